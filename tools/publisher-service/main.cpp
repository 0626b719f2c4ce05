// publisher-service: the publisher's web services for development and tests (see README.md).
//
//   publisher-service --folder DIR [--port N] [--host 127.0.0.1] [--key KEY | --settings FILE]
//   publisher-service --make-sample DIR
//
// Prints "listening on http://HOST:PORT" once it serves; stops cleanly on SIGINT or SIGTERM.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tools/publisher-service/PublisherService.h"

namespace {

// The only state shared with the signal handler. volatile sig_atomic_t is a type a handler may
// portably write, so the handler just sets it and main does the stopping.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

// Returns 2 so that main can return the result directly; failures while running return 1 instead.
int Usage(const char* why) {
    std::fprintf(stderr,
                 "publisher-service: %s\n"
                 "usage: publisher-service --folder DIR [--port N] [--host ADDR] "
                 "[--key KEY | --settings FILE]\n"
                 "       publisher-service --make-sample DIR\n",
                 why);
    return 2;
}

// The feedback cipher key from the game's settings file ("feedback.cipherKey").
std::string KeyFromSettings(const std::string& path) {
    // A file that cannot be opened needs no check of its own: parsing the failed stream gives a
    // discarded value, which becomes an empty key.
    std::ifstream in(path);
    // The false turns off parse exceptions, so malformed JSON also comes back as discarded.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("feedback")) return "";
    return doc["feedback"].value("cipherKey", "");
}

}  // namespace

// Parses the options, settles the key, then serves until a signal arrives. When an option is
// repeated, the last value wins.
int main(int argc, char** argv) {
    publisher_service::ServiceConfig config;
    std::string settings = "assets/settings.json";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value matches no branch and ends in the usage message.
        const bool hasValue = i + 1 < argc;
        // Acts at once and exits, so options before it have no effect and later ones are never
        // read.
        if (arg == "--make-sample" && hasValue) {
            std::string error;
            if (!publisher_service::WriteSampleFolder(argv[++i], &error)) {
                std::fprintf(stderr, "publisher-service: %s\n", error.c_str());
                return 1;
            }
            return 0;
        } else if (arg == "--folder" && hasValue) {
            config.folder = argv[++i];
        } else if (arg == "--port" && hasValue) {
            char* end = nullptr;
            const long port = std::strtol(argv[++i], &end, 10);
            // *end is nonzero when text follows the digits, so "8080x" is refused. The range is
            // checked while the value is still a long, before narrowing to int.
            if (*end || port < 0 || port > 65535) return Usage("bad port");
            config.port = static_cast<int>(port);
        } else if (arg == "--host" && hasValue) {
            config.host = argv[++i];
        } else if (arg == "--key" && hasValue) {
            config.cipherKey = argv[++i];
        } else if (arg == "--settings" && hasValue) {
            settings = argv[++i];
        } else {
            return Usage(("unknown or incomplete argument " + arg).c_str());
        }
    }
    if (config.folder.empty()) return Usage("--folder is required");
    // The settings file is read only after all arguments are parsed and only without a key, so
    // --key wins wherever it stands.
    if (config.cipherKey.empty()) config.cipherKey = KeyFromSettings(settings);
    if (config.cipherKey.empty()) return Usage("no cipher key (--key, or --settings FILE)");

    // Installed before Start, so a signal during startup is kept in gStop and ends the wait loop
    // on its first check.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    publisher_service::PublisherService service(config);
    if (service.Start() < 0) {
        std::fprintf(stderr, "publisher-service: cannot listen on %s:%d\n", config.host.c_str(),
                     config.port);
        return 1;
    }
    // Printed after Start because with port 0 the real port is not known until the service has
    // bound.
    std::printf("listening on %s\n", service.BaseUrl().c_str());
    // Output to a pipe is normally block-buffered; without the flush, a script waiting for this
    // line could wait until the program exits.
    std::fflush(stdout);
    // The signal may land on any of the server's threads: poll the flag.
    while (!gStop)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Reached roughly 50 ms after the signal at the latest, since the loop sleeps between checks.
    service.Stop();
    std::printf("stopped after %d uploads\n", service.uploads());
    return 0;
}
