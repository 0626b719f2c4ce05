#pragma once
// The development stand-in for the publisher's web services, on cpp-httplib:
//
//   POST /<gameId>/recommendation/list   the recommended games: <folder>/recommendation.json
//   POST /help_upload/v1                 a feedback upload; its "common_code" is deciphered with
//                                        the cipher key and the upload appended as one JSON line
//                                        to <folder>/feedback.jsonl
//   GET  /recommend/rules                the recommendation library's rules: <folder>/rules.json
//   GET  /files/<name>                   pictures and trailers from <folder>/files
//
// In the JSON answers "{base}" stands for the service's own address and "{md5:NAME}" for the MD5
// of <folder>/files/NAME, so a folder can describe its pictures without knowing where it runs.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace publisher_service {

struct ServiceConfig {
    std::string folder;     // the data folder (see above)
    std::string cipherKey;  // the feedback cipher key; must match the game's
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port
};

class PublisherService {
  public:
    explicit PublisherService(ServiceConfig config);
    ~PublisherService();
    PublisherService(const PublisherService&) = delete;
    PublisherService& operator=(const PublisherService&) = delete;

    // Binds and serves from a thread of its own. Returns the port, or -1 when it cannot bind.
    int Start();
    void Stop();
    // "http://<host>:<port>"
    std::string BaseUrl() const;
    int port() const { return port_; }
    // Uploads accepted so far.
    int uploads() const { return uploads_; }

  private:
    void Routes();
    std::string Expand(const std::string& text) const;

    ServiceConfig config_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = -1;
    std::mutex fileMutex_;
    std::atomic<int> uploads_{0};
};

// The fields of an application/x-www-form-urlencoded body, in the order sent.
std::vector<std::pair<std::string, std::string>> ParseForm(const std::string& body);

// Writes a sample data folder: a recommendation list of three games, rules for the library and
// the pictures they name (drawn here, so nothing binary is kept in the repository).
bool WriteSampleFolder(const std::string& folder, std::string* error);

}  // namespace publisher_service
