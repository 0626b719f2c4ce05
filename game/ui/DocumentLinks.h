#pragma once
// The publisher's two documents shown from the consent and settings panels. Their addresses are
// build settings; they open in the system browser through an Android view intent.
#include <string>

class DocumentLinks {
  public:
    static constexpr const char* kUserAgreementSetting = "documents.userAgreement";
    static constexpr const char* kPrivacyPolicySetting = "documents.privacyPolicy";

    static bool OpenUserAgreement();
    static bool OpenPrivacyPolicy();
    // Opens the address of `setting`; false (with a warning) when the setting is empty or no
    // app on the device can show it.
    static bool OpenSetting(const std::string& setting);
    static bool Open(const std::string& address);
};
