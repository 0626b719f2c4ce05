/*
 * Runs a small HTTP server that hands out a recommendation list, a rules document and plain files
 * from one configured folder, and stores uploaded feedback there. The constructor sets limits and
 * registers the handlers, Start binds the port and listens on a thread of its own, and Stop ends
 * that loop and joins the thread. Both JSON documents are read again for each request and pass
 * through Expand, which fills in the server's address and file checksums, so edits show without a
 * restart. Uploads are parsed, deciphered and appended as one JSON line each under a mutex.
 */
#include "tools/publisher-service/PublisherService.h"

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/net/Md5.h"
#include "game/publisher/EncryptUtil.h"

namespace publisher_service {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// An empty file gives empty text, while one that cannot be opened gives nullopt; the handlers turn
// only the latter into an error. Binary mode keeps the bytes as stored.
std::optional<std::string> ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Leaves the HTTP status alone, so the errors sent through here are told by the body's error_code.
void Answer(httplib::Response& res, const json& body) {
    res.set_content(body.dump(), "application/json");
}

// One upload's answer in the service's own shape: error_code "0" is success.
json FeedbackAnswer(int logId, const std::string& code, const std::string& message) {
    return {{"log_id", std::to_string(logId)}, {"error_code", code}, {"error_msg", message}};
}

}  // namespace

// Keeps the order of the fields and any repeated names. Pairs that do not decode or have an empty
// name are dropped: "a=1&&=x" yields just a with value 1.
std::vector<std::pair<std::string, std::string>> ParseForm(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t at = 0;
    // After the last pair, at becomes size + 1 and ends the loop. A trailing '&' leaves at equal
    // to size, which gives one more empty pair that is dropped below.
    while (at <= body.size() && !body.empty()) {
        size_t end = body.find('&', at);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(at, end - at);
        const size_t eq = pair.find('=');
        // Splitting comes before decoding, so an escaped '&' or '=' stays part of its value. The
        // cut is at the first '=', so "a=b=c" has the value "b=c".
        auto name = a::EncryptUtil::UrlDecode(pair.substr(0, eq));
        auto value = a::EncryptUtil::UrlDecode(eq == std::string::npos ? "" : pair.substr(eq + 1));
        if (name && value && !name->empty()) out.emplace_back(*name, *value);
        at = end + 1;
    }
    return out;
}

PublisherService::PublisherService(ServiceConfig config)
    : config_(std::move(config)), server_(std::make_unique<httplib::Server>()) {
    // Bounded reads: a client that trickles its request is cut off.
    server_->set_read_timeout(5, 0);
    server_->set_write_timeout(5, 0);
    // 1 << 20 is 1,048,576 bytes, the largest request body accepted.
    server_->set_payload_max_length(1 << 20);
    // One request per connection, so that stopping never waits on an idle client.
    server_->set_keep_alive_max_count(1);
    Routes();
}

// The listening thread uses server_, and destroying a std::thread that is still joinable ends the
// program, so both need Stop first.
PublisherService::~PublisherService() { Stop(); }

// Returns the bound port, or -1 when binding fails. A configured port above 0 is taken exactly;
// otherwise the system picks a free one. Once bound, further calls return the same port.
int PublisherService::Start() {
    if (port_ >= 0) return port_;
    port_ = config_.port > 0
                ? (server_->bind_to_port(config_.host, config_.port) ? config_.port : -1)
                : server_->bind_to_any_port(config_.host);
    if (port_ < 0) return -1;
    // The port is bound before the thread starts, so the caller learns of a failure directly and
    // port_ is set before a handler can build an address from it.
    thread_ = std::thread([s = server_.get()] { s->listen_after_bind(); });
    // Waits up to 5 s for the loop to run, so that a Stop right after Start does not come before
    // there is a loop to stop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void PublisherService::Stop() {
    server_->stop();
    // The check lets Stop run when Start never did, and again from the destructor after an
    // explicit call.
    if (thread_.joinable()) thread_.join();
}

// Needs Start to have run: when the system picks the port, its number is known only from the bind.
std::string PublisherService::BaseUrl() const {
    return "http://" + config_.host + ":" + std::to_string(port_);
}

// Replaces {base} and {md5:name}; other braces, such as the JSON's own, do not match and stay. In
// "x{base}y" the match is at 1 with length 6: "x" is copied, the address added, last becomes 7 and
// the tail "y" follows. Inserted text is not scanned again.
std::string PublisherService::Expand(const std::string& text) const {
    std::string out;
    static const std::regex token(R"(\{base\}|\{md5:([A-Za-z0-9._-]+)\})");
    auto begin = std::sregex_iterator(text.begin(), text.end(), token);
    size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        out.append(text, last, static_cast<size_t>(it->position()) - last);
        // Group 1 takes part only in the md5 form, which tells the two tokens apart. A file whose
        // checksum cannot be had leaves empty text.
        if ((*it)[1].matched) {
            // A plain file name only (the pattern allows no slash).
            out += engine::net::Md5FileHex(
                       (fs::path(config_.folder) / "files" / (*it)[1].str()).string())
                       .value_or("");
        } else {
            out += BaseUrl();
        }
        last = static_cast<size_t>(it->position() + it->length());
    }
    out.append(text, last);
    return out;
}

void PublisherService::Routes() {
    httplib::Server& s = *server_;
    // The first path segment may be any letters and digits; the handler does not read it, so each
    // gets the same list.
    s.Post(R"(/([A-Za-z0-9]+)/recommendation/list)",
           [this](const httplib::Request& req, httplib::Response& res) {
               const auto fields = ParseForm(req.body);
               const bool hasClient = std::any_of(fields.begin(), fields.end(), [](const auto& f) {
                   return f.first == "clientId";
               });
               auto text = ReadText(fs::path(config_.folder) / "recommendation.json");
               // Only the presence of clientId counts, not its value. The error_code is a number
               // here, whereas the upload answers carry it as text.
               if (!hasClient) {
                   Answer(res, {{"traceId", ""},
                                {"error_code", 1},
                                {"error_message", "no clientId"},
                                {"data", json::array()}});
               } else if (!text) {
                   Answer(res, {{"traceId", ""},
                                {"error_code", 2},
                                {"error_message", "no recommendation.json"},
                                {"data", json::array()}});
               } else {
                   res.set_content(Expand(*text), "application/json");
               }
           });

    s.Post("/help_upload/v1", [this](const httplib::Request& req, httplib::Response& res) {
        const auto fields = ParseForm(req.body);
        json record = {{"fields", json::array()}};
        std::string commonCode;
        bool hasContent = false;
        for (const auto& [name, value] : fields) {
            // Stored as a two-element array rather than an object key, so repeated names and their
            // order survive in the record.
            record["fields"].push_back({name, value});
            if (name == "common_code") commonCode = value;
            if (name == "content" && !value.empty()) hasContent = true;
        }
        // The game escapes the Base64 text before the form escapes it again.
        std::optional<std::string> common;
        if (auto base64 = a::EncryptUtil::UrlDecode(commonCode))
            common = a::EncryptUtil::DesDecrypt(*base64, config_.cipherKey);
        // The number is used up only by a stored upload: after four stored ones, a refused upload
        // is answered with 5 and the next stored one gets 5 as well.
        const int logId = uploads_ + 1;
        if (!common) {
            Answer(res, FeedbackAnswer(logId, "1", "common_code cannot be deciphered"));
            return;
        }
        if (!hasContent) {
            Answer(res, FeedbackAnswer(logId, "2", "content is empty"));
            return;
        }
        record["common"] = *common;
        record["log_id"] = std::to_string(logId);
        {
            // The server may run handlers on several threads at once; holding the lock over the
            // whole append keeps each record on its own line.
            std::lock_guard lock(fileMutex_);
            std::ofstream out(fs::path(config_.folder) / "feedback.jsonl", std::ios::app);
            out << record.dump() << '\n';
            if (!out) {
                Answer(res, FeedbackAnswer(logId, "3", "cannot store the upload"));
                return;
            }
            ++uploads_;
        }
        Answer(res, FeedbackAnswer(logId, "0", ""));
    });

    s.Get("/recommend/rules", [this](const httplib::Request&, httplib::Response& res) {
        auto text = ReadText(fs::path(config_.folder) / "rules.json");
        // Answers with a bare 404, unlike the recommendation list, which reports its missing file
        // in a JSON body.
        if (!text) {
            res.status = 404;
            return;
        }
        res.set_content(Expand(*text), "application/json");
    });

    // Mount points refuse paths that climb out of the folder.
    s.set_mount_point("/files", (fs::path(config_.folder) / "files").string());
}

}  // namespace publisher_service
