#pragma once
// The feedback form's block of device and game parameters ("common_code"): the parameter string
// clientId=...&pid=...&versionCode=...&... read through the Java bridge, enciphered with the
// cipher key of the settings ("feedback.cipherKey"), Base64 and URL-escaped.
#include <optional>
#include <string>

class FeedbackParamUtil {
  public:
    enum class ParamKey {
        client_id = 0,
        product_id = 1,
        channel_id = 2,
        version_code = 3,
        version_name = 4,
        mode = 5,
        manufacturer = 6,
        sdk = 7,
        os = 8,
        network = 9,
        country_code = 10,
        locale = 11,
        pkg = 12,
        width = 13,
        height = 14,
        densityDpi = 15,
        network_int = 16,
    };

    static FeedbackParamUtil& Instance();

    // The encoded parameters for product `pid`. A failure of the SDK's "getCID" is passed on (as
    // the bridge's exception); nothing when the parameters cannot be enciphered, so that they
    // are never sent in the clear.
    std::optional<std::string> GetCommonCode(int pid);
    // Cipher, Base64, URL escape; nothing when the key is unusable.
    std::optional<std::string> Encode(const std::string& json);
    // The plain parameter string, without a leading "&".
    std::string getCommonParams(int pid);
    // The builder's second mode escapes model and manufacturer.
    std::string getParams(int pid, bool escapeDevice);

  private:
    FeedbackParamUtil() = default;
    std::string Fragment(ParamKey key, int pid, bool escapeDevice);
};
