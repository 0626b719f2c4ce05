/*
 * Splits a link into scheme, host, path and query once, in the constructor, by cutting pieces off
 * a working copy while the full text stays untouched. The parts are stored still escaped; only
 * QueryParameter decodes, at each lookup. The Java methods turn empty parts into null, and
 * equality compares the full text rather than the parts.
 */
#include "plugins/android/Uri.h"

#include <cctype>
#include <memory>

#include "engine/android/JavaClassRegistry.h"

namespace plugins::android {
namespace {

// Needs a leading letter, then letters, digits, '+', '-' or '.'. This keeps a colon further along
// from making a scheme: in "a/b:c" the part "a/b" fails on the slash.
bool IsScheme(const std::string& s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    return true;
}

std::string Decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Both hex digits must be present, otherwise the '%' is copied as it stands: "%41+b"
        // becomes "A b", while "100%" and "%4" stay unchanged.
        if (s[i] == '%' && i + 2 < s.size() &&
            std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else if (s[i] == '+') {
            out += ' ';
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

Uri::Uri(std::string text) : JavaObject(kJavaClass), text_(std::move(text)) {
    std::string rest = text_;
    // The fragment goes first, so a '?' or ':' inside it cannot be taken for a query or scheme.
    if (const size_t hash = rest.find('#'); hash != std::string::npos) rest.resize(hash);
    if (const size_t colon = rest.find(':');
        colon != std::string::npos && IsScheme(rest.substr(0, colon))) {
        scheme_ = rest.substr(0, colon);
        rest = rest.substr(colon + 1);
    }
    // The query is cut before the authority is searched, so a '/' in it cannot end the host:
    // "//h?x=/y" gives host "h" and an empty path.
    if (const size_t q = rest.find('?'); q != std::string::npos) {
        query_ = rest.substr(q + 1);
        rest.resize(q);
    }
    if (rest.starts_with("//")) {
        const size_t end = rest.find('/', 2);
        std::string authority =
            rest.substr(2, end == std::string::npos ? std::string::npos : end - 2);
        rest = end == std::string::npos ? "" : rest.substr(end);
        // User information is dropped before the port search; otherwise the colon in
        // "user:pw@host" would be taken for the start of a port.
        if (const size_t at = authority.rfind('@'); at != std::string::npos)
            authority = authority.substr(at + 1);
        if (const size_t port = authority.rfind(':'); port != std::string::npos)
            authority.resize(port);
        host_ = authority;
    }
    path_ = rest;
}

std::optional<std::string> Uri::QueryParameter(const std::string& name) const {
    size_t start = 0;
    // The <= lets an empty last piece be examined too. When no '&' is left, end is the query's
    // size and start moves one past it, which ends the loop.
    while (start <= query_.size()) {
        size_t end = query_.find('&', start);
        if (end == std::string::npos) end = query_.size();
        const std::string pair = query_.substr(start, end - start);
        const size_t eq = pair.find('=');
        // Only the first '=' separates, so "x=a=b" gives "a=b" for "x". A name without '=' gives
        // an empty string, which differs from the nullopt of an absent name.
        if (Decode(pair.substr(0, eq)) == name)
            return eq == std::string::npos ? "" : Decode(pair.substr(eq + 1));
        start = end + 1;
    }
    return std::nullopt;
}

void RegisterUriClass() {
    engine::JavaClassDef c(Uri::kJavaClass);
    c.Static("parse", [](std::string text) { return std::make_shared<Uri>(text); });
    auto orNull = [](const std::string& s) {
        return s.empty() ? std::nullopt : std::optional<std::string>(s);
    };
    c.Method("getScheme", [orNull](Uri& u) { return orNull(u.scheme()); });
    c.Method("getHost", [orNull](Uri& u) { return orNull(u.host()); });
    c.Method("getPath", [orNull](Uri& u) { return orNull(u.path()); });
    c.Method("getQueryParameter", [](Uri& u, std::string name) { return u.QueryParameter(name); });
    c.Method("equals", [](Uri& u, engine::JavaValue other) {
        if (other.kind() != engine::JavaValue::Kind::Object) return false;
        auto o = std::dynamic_pointer_cast<Uri>(other.asObject());
        return o && o->text() == u.text();
    });
    engine::JavaClassRegistry::Register(std::move(c));
}

}  // namespace plugins::android
