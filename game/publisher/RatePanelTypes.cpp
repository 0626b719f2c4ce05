/*
 * Turns the feedback service's answer into text fields and builds the upload address for an
 * environment. FromJson reports bad input through its return value and does not rely on exceptions
 * for malformed JSON.
 */
#include "game/publisher/RatePanelTypes.h"

#include <nlohmann/json.hpp>

#include "engine/core/Settings.h"

bool FeedbackResult::FromJson(const std::string& body, FeedbackResult& out) {
    // With exceptions switched off, malformed text yields a discarded value, which the next line
    // rejects.
    const auto doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    auto text = [&](const char* key, std::string& field) {
        auto it = doc.find(key);
        if (it == doc.end() || it->is_null()) return true;  // absent: empty
        if (it->is_string()) {
            field = it->get<std::string>();
            return true;
        }
        if (it->is_number_integer()) {
            // A numeric 0 becomes "0", so it counts as success just like the string. Fractions,
            // booleans and nested values are refused.
            field = std::to_string(it->get<int64_t>());
            return true;
        }
        return false;
    };
    FeedbackResult r;
    if (!text("log_id", r.log_id) || !text("error_code", r.error_code) ||
        !text("error_msg", r.error_msg))
        return false;
    // Written only after all three fields were read, so a failure leaves the caller's object
    // untouched.
    out = std::move(r);
    return true;
}

std::string FeedbackUploadUrl(UrlType type) {
    const char* key = type == UrlType::Release      ? "feedback.urls.release"
                      : type == UrlType::PreRelease ? "feedback.urls.preRelease"
                                                    : "feedback.urls.test";
    return engine::Settings::GetString(key) + "/help_upload/v1";
}
