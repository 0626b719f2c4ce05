#pragma once
// The rating panel's two faces and the feedback service's three environments.
#include <string>

enum class RatePanelType { RatePanel = 0, Suggestion = 1 };

enum class UrlType { Test = 0, PreRelease = 1, Release = 2 };

// The service's answer to an upload; only error_code "0" means success.
struct FeedbackResult {
    std::string log_id;
    std::string error_code;
    std::string error_msg;

    // Reads an answer body; false when it is not an object with those fields as text (numbers
    // are taken as their decimal text).
    static bool FromJson(const std::string& body, FeedbackResult& out);
};

// The upload address of an environment: its base address (the settings "feedback.urls.test",
// ".preRelease", ".release") followed by "/help_upload/v1".
std::string FeedbackUploadUrl(UrlType type);
