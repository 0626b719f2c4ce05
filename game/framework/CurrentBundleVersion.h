#pragma once
// The application's bundle version, as the feedback form reports it.
struct CurrentBundleVersion {
    static constexpr const char* version = "14";
};
