/*
 * Turns SDK calls into JSON lines and appends them to a file shared by the whole process. Append
 * first tries PlainLine, which builds the text straight into the shared buffer; values it does not
 * handle go through Describe and the JSON library to AppendLine. Both routes end in WriteLine,
 * which works out the path again for each line and reopens the file if needed. One mutex guards
 * the descriptor, the paths and the buffer, so the private helpers that take a LogFile must be
 * called with it held.
 */
#include "plugins/publisher/AnalyticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "plugins/android/Bundle.h"
#include "plugins/android/HashMap.h"

namespace plugins::publisher {

using engine::JavaType;
using engine::JavaValue;
using json = nlohmann::ordered_json;
using Kind = JavaValue::Kind;

namespace {

// The log file, kept open between lines and opened again when the data folder changes or the
// file was removed or replaced; its buffers keep their room, so that a line of plain values
// allocates nothing once warm.
struct LogFile {
    std::mutex mutex;
    int fd = -1;
    std::string openPath;  // what `fd` was opened as
    std::string path;      // the file for the current data folder
    std::string line;
};

// Never destroyed: a destructor at exit may still log a line.
LogFile& File() {
    static LogFile* f = new LogFile;
    return *f;
}

// "<data folder>/analytics.jsonl" into `out`, reusing its room.
void BuildPath(std::string& out) {
    out.assign(engine::Application::persistentDataPath());
    if (!out.empty() && out.back() != '/') out += '/';
    out += AnalyticsLog::kFileName;
}

// Compares device and inode, because a name can point to a new file while the descriptor still
// refers to the old one. A removed file makes stat fail, which also counts as different.
bool SameFile(int fd, const std::string& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool OpenFor(LogFile& f) {
    if (f.fd >= 0 && f.openPath == f.path && SameFile(f.fd, f.path)) return true;
    // The old descriptor is closed before a new one replaces it, or each change of folder would
    // leak one.
    if (f.fd >= 0) ::close(f.fd);
    const std::filesystem::path path(f.path);
    std::error_code ec;
    // The error code is ignored because a folder that could not be made shows up as a failing open
    // just below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // O_APPEND places each write at the current end of the file, even if something else has added
    // to it since. A failed open leaves fd at -1, so the next line tries again.
    f.fd = ::open(f.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    f.openPath = f.path;
    return f.fd >= 0;
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text, so the loop goes on from what was done. An
        // interrupted call is repeated; a result of zero counts as failure, since repeating it
        // might never end.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Under the file's lock: writes f.line.
void WriteLine(LogFile& f) {
    BuildPath(f.path);
    if (!OpenFor(f) || !WriteAll(f.fd, f.line))
        engine::Debug::LogWarning("analytics log: cannot write " + f.path);
}

// ---- plain lines, written as the JSON library writes them

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool ValidUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned c = *p;
        int more = 0;
        // lo and hi bound the second byte only; later bytes use 0x80 to 0xBF. The narrowed ranges
        // reject what the lead byte alone cannot: E0 80 80 is overlong, ED A0 80 is a surrogate,
        // and F4 90 80 80 lies above U+10FFFF.
        unsigned lo = 0x80, hi = 0xBF;
        if (c < 0x80) {
            ++p;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // Checks that the whole sequence fits before p[i] is read: a lone E2 at the end has end -
        // p = 1 and more = 2, so it is rejected.
        if (end - p <= more) return false;
        for (int i = 1; i <= more; ++i) {
            const unsigned b = p[i];
            if (b < (i == 1 ? lo : 0x80u) || b > (i == 1 ? hi : 0xBFu)) return false;
        }
        p += more + 1;
    }
    return true;
}

void Quoted(std::string& out, const std::string& s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (c <= 0x1F) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

template <class N>
void Number(std::string& out, N n) {
    // The longest 64-bit value, the minimum with its sign, takes 20 characters, so to_chars cannot
    // run out of room for the integers passed here.
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, r.ptr);
}

// Returns a reference into one of its arguments, so the result must not outlive them.
const std::string& TypeName(const JavaValue& value, const JavaType& declared) {
    // Declared primitives and strings say what Java received; a general Object parameter is
    // better shown with the class of what was actually passed.
    if (declared.isPrimitive() || declared.isString() || value.isNull()) return declared.JavaName();
    return value.JavaClassName();
}

// Recurses through Describe for containers: each entry becomes an object with its own type and
// value, so nested bundles and maps keep their types at every depth. Objects of other classes and
// proxies are reduced to their Java text.
json ValueOf(const JavaValue& v) {
    switch (v.kind()) {
        case Kind::Null:
            return nullptr;
        case Kind::Boolean:
            return v.asBool();
        case Kind::Int:
            return v.asInt();
        case Kind::Long:
            return v.asLong();
        case Kind::Float:
            return v.asFloat();
        case Kind::Double:
            return v.asDouble();
        case Kind::String:
            return v.asString();
        case Kind::Object:
            if (auto bundle = std::dynamic_pointer_cast<android::Bundle>(v.asObject())) {
                json entries = json::object();
                for (const auto& [key, value] : bundle->entries())
                    entries[key] = AnalyticsLog::Describe(value, value.SignatureType());
                return entries;
            }
            if (auto map = std::dynamic_pointer_cast<android::HashMap>(v.asObject())) {
                json entries = json::object();
                for (const auto& [key, value] : map->entries())
                    entries[key.ToJavaString()] =
                        AnalyticsLog::Describe(value, value.SignatureType());
                return entries;
            }
            return v.ToJavaString();
        case Kind::Proxy:
            return v.ToJavaString();
    }
    return nullptr;
}

// The line of a call whose arguments are all null, booleans, ints, longs or valid texts, into
// `out`; false (and `out` unfinished) for any other call, which the JSON library writes.
bool PlainLine(std::string& out, const std::string& event, const std::vector<JavaType>& params,
               const engine::JavaArgs& args, int64_t timeMs) {
    // params[i] is read for each argument below, so a call with more arguments than declared types
    // must take the other route.
    if (args.size() > params.size()) return false;
    out.assign("{\"time\":");
    Number(out, timeMs);
    if (!ValidUtf8(event)) return false;
    out += ",\"event\":";
    Quoted(out, event);
    out += ",\"params\":[";
    for (size_t i = 0; i < args.size(); ++i) {
        const JavaValue& v = args[i];
        const std::string& type = TypeName(v, params[i]);
        if (!ValidUtf8(type)) return false;
        if (i > 0) out += ',';
        out += "{\"type\":";
        Quoted(out, type);
        out += ",\"value\":";
        switch (v.kind()) {
            case Kind::Null:
                out += "null";
                break;
            case Kind::Boolean:
                out += v.asBool() ? "true" : "false";
                break;
            case Kind::Int:
                Number(out, v.asInt());
                break;
            case Kind::Long:
                Number(out, v.asLong());
                break;
            case Kind::String:
                if (!ValidUtf8(v.asString())) return false;
                Quoted(out, v.asString());
                break;
            // Floats, doubles, objects and proxies end here. The partly built text does no harm,
            // because both assign in this function and the move in AppendLine replace the buffer.
            default:
                return false;
        }
        out += '}';
    }
    out += "]}\n";
    return true;
}

}  // namespace

std::string AnalyticsLog::Path() {
    std::string path;
    BuildPath(path);
    return path;
}

json AnalyticsLog::Describe(const JavaValue& value, const JavaType& declared) {
    json j = json::object();
    j["type"] = TypeName(value, declared);
    j["value"] = ValueOf(value);
    return j;
}

void AnalyticsLog::Append(const std::string& event, const std::vector<JavaType>& params,
                          const engine::JavaArgs& args, int64_t timeMs) {
    LogFile& f = File();
    {
        // The lock covers building as well as writing, because PlainLine fills the shared buffer.
        // It ends with this block, before AppendLine locks the same non-recursive mutex; calling
        // AppendLine inside would deadlock.
        std::lock_guard lock(f.mutex);
        if (PlainLine(f.line, event, params, args, timeMs)) {
            WriteLine(f);
            return;
        }
    }
    json line = json::object();
    line["time"] = timeMs;
    line["event"] = event;
    json list = json::array();
    // An argument beyond the declared parameters is described by its own signature type instead of
    // being dropped.
    for (size_t i = 0; i < args.size(); ++i)
        list.push_back(Describe(args[i], i < params.size() ? params[i] : args[i].SignatureType()));
    line["params"] = std::move(list);
    AppendLine(line);
}

void AnalyticsLog::AppendLine(const json& line) {
    // Invalid UTF-8 in a game string must not lose the line: replace it rather than throw.
    std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
    LogFile& f = File();
    std::lock_guard lock(f.mutex);
    f.line = std::move(text);
    WriteLine(f);
}

}  // namespace plugins::publisher
