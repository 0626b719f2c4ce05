/*
 * Builds a form body by escaping each name and value separately, so the raw "&" and "=" left in
 * the result are separators and not data.
 */
#include "engine/net/WebForm.h"

namespace engine::net {

std::string FormEscape(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so bytes from 0x80 up give valid table indexes: the UTF-8 pair C3 A9 becomes
    // "%C3%A9". A space becomes "%20", not "+".
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string WebForm::Encoded() const {
    std::string out;
    for (const auto& [name, value] : fields_) {
        // Even a field with an empty name and value adds "=", so an empty result reliably means
        // the first field.
        if (!out.empty()) out += '&';
        out += FormEscape(name);
        out += '=';
        out += FormEscape(value);
    }
    return out;
}

}  // namespace engine::net
