/*
 * Collects device and game details into one query-style string and enciphers it for the feedback
 * form. getParams walks the parameter kinds in the order of their numbers and joins the piece
 * Fragment builds for each; Encode then enciphers and escapes the whole. Java errors on the way
 * reach the caller as exceptions, while an unusable key gives an empty optional.
 */
#include "game/publisher/FeedbackParamUtil.h"

#include <algorithm>
#include <cctype>

#include "engine/android/AndroidJava.h"
#include "engine/android/AndroidJavaException.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/framework/CurrentBundleVersion.h"
#include "game/publisher/EncryptUtil.h"

namespace {

constexpr const char* kSdkClass = "com.tarnwick.library.TarnWickSDK";

// Goes through unsigned char because tolower is undefined for negative values.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string BuildString(const char* field) {
    return engine::AndroidJavaClass("android.os.Build").GetStatic<std::string>(field);
}

// language "_" country of the default locale, lower case; "" without one.
std::string LocaleText() {
    auto locale = engine::AndroidJavaClass("java.util.Locale")
                      .CallStatic<engine::AndroidJavaObject>("getDefault");
    if (locale.isNull()) return "";
    // Language "en" and country "US" give "en_us".
    return Lower(locale.Call<std::string>("getLanguage") + "_" +
                 locale.Call<std::string>("getCountry"));
}

std::string OperatingSystem() {
    engine::AndroidJavaClass version("android.os.Build$VERSION");
    // A release "13" at level 33 reads "Android OS 13 / API-33"; its spaces and slash are not
    // escaped at this stage.
    return "Android OS " + version.GetStatic<std::string>("RELEASE") + " / API-" +
           std::to_string(version.GetStatic<int>("SDK_INT"));
}

}  // namespace

FeedbackParamUtil& FeedbackParamUtil::Instance() {
    static FeedbackParamUtil instance;
    return instance;
}

std::string FeedbackParamUtil::Fragment(ParamKey key, int pid, bool escapeDevice) {
    // Lower-casing comes before escaping and applies in both modes: "Model X" becomes "model x",
    // or "model+x" when escaped. Only model and manufacturer go through this helper.
    auto device = [escapeDevice](std::string text) {
        text = Lower(std::move(text));
        return escapeDevice ? a::EncryptUtil::UrlEncode(text) : text;
    };
    switch (key) {
        case ParamKey::client_id:
            // Only this read is logged here; Java errors from the other cases leave the method
            // without a message.
            try {
                return "&clientId=" +
                       engine::AndroidJavaClass(kSdkClass).CallStatic<std::string>("getCID");
            } catch (const engine::AndroidJavaException& e) {
                // Written to the console (never the id itself), then passed on.
                engine::Debug::LogError(std::string("FeedbackParamUtil: getCID failed: ") +
                                        e.what());
                throw;
            }
        case ParamKey::product_id:
            return "&pid=" + std::to_string(pid);
        case ParamKey::version_code:
            return std::string("&versionCode=") + CurrentBundleVersion::version;
        case ParamKey::version_name:
            return "&versionName=" + engine::Settings::GetString("app.version");
        case ParamKey::mode:
            // The key is called mode, but the name written into the string is "model".
            return "&model=" + device(BuildString("MODEL"));
        case ParamKey::manufacturer:
            return "&manufacturer=" + device(BuildString("MANUFACTURER"));
        case ParamKey::os:
            return "&os=" + OperatingSystem();
        case ParamKey::country_code:
            return "&ccode=" + LocaleText();
        case ParamKey::locale:
            return "&locale=" + LocaleText();
        case ParamKey::pkg:
            return "&packageName=" + engine::Settings::GetString("app.identifier");
        // Kinds without a case add nothing, not even an empty name, so the loop in getParams can
        // run over them.
        default:
            return "";
    }
}

std::string FeedbackParamUtil::getParams(int pid, bool escapeDevice) {
    std::string out;
    // Stops at densityDpi, so network_int is not visited. The numbers of the enum set the order of
    // the output; renumbering it would reorder the string.
    for (int k = static_cast<int>(ParamKey::client_id); k <= static_cast<int>(ParamKey::densityDpi);
         ++k)
        out += Fragment(static_cast<ParamKey>(k), pid, escapeDevice);
    // Each piece brings its own leading "&", so only the very first has to go: "&clientId=7&pid=3"
    // becomes "clientId=7&pid=3".
    if (!out.empty() && out.front() == '&') out.erase(0, 1);
    return out;
}

std::string FeedbackParamUtil::getCommonParams(int pid) { return getParams(pid, false); }

std::optional<std::string> FeedbackParamUtil::Encode(const std::string& json) {
    const std::string key = engine::Settings::GetString("feedback.cipherKey");
    // The Try form is needed here: DesEncrypt would return the plain text for a bad key, and that
    // would pass for a cipher text.
    auto cipher = a::EncryptUtil::TryDesEncrypt(json, key);
    if (!cipher) {
        engine::Debug::LogError("FeedbackParamUtil: the feedback cipher key is unusable");
        return std::nullopt;
    }
    // Base64 may contain "+", "/" and "=", which have meanings of their own in a URL; they become
    // "%2b", "%2f" and "%3d".
    return a::EncryptUtil::UrlEncode(*cipher);
}

std::optional<std::string> FeedbackParamUtil::GetCommonCode(int pid) {
    // Uses the unescaped mode, so model and manufacturer are escaped once, with the finished
    // cipher text.
    return Encode(getCommonParams(pid));
}
