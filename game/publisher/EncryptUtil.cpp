/*
 * Enciphers and deciphers text with DES, and converts bytes to and from Base64 and URL-escaped
 * form. Encryption pads, enciphers and then encodes; decryption undoes these steps in reverse and
 * checks the padding last. URL escaping is a separate step left to the caller. Failures come back
 * as an empty optional, except in DesEncrypt, which returns its input.
 */
#include "game/publisher/EncryptUtil.h"

#include <nettle/base64.h>
#include <nettle/des.h>

#include <cstdint>

namespace a {

namespace {

constexpr char kLowerHex[] = "0123456789abcdef";

std::optional<des_ctx> Key(const std::string& key) {
    // des_set_key takes a bare pointer and reads eight bytes, so the length is checked first.
    if (key.size() != DES_KEY_SIZE) return std::nullopt;
    des_ctx ctx;
    // Parity bits are ignored; a weak key is refused.
    if (!des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.data()))) return std::nullopt;
    return ctx;
}

// Both cases are accepted, although UrlEncode writes lower case; -1 marks a character that is no
// hexadecimal digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> EncryptUtil::TryDesEncrypt(const std::string& str,
                                                      const std::string& sKey) {
    auto ctx = Key(sKey);
    if (!ctx) return std::nullopt;
    // PKCS#7: always 1 to 8 bytes of padding, each holding the padding's length.
    const size_t pad = DES_BLOCK_SIZE - str.size() % DES_BLOCK_SIZE;
    std::string block = str + std::string(pad, static_cast<char>(pad));
    std::string out(block.size(), '\0');
    // Block by block is ECB.
    des_encrypt(&*ctx, block.size(), reinterpret_cast<uint8_t*>(out.data()),
                reinterpret_cast<const uint8_t*>(block.data()));
    return Base64Encode(out);
}

std::string EncryptUtil::DesEncrypt(const std::string& str, const std::string& sKey) {
    return TryDesEncrypt(str, sKey).value_or(str);
}

std::optional<std::string> EncryptUtil::DesDecrypt(const std::string& base64,
                                                   const std::string& sKey) {
    auto ctx = Key(sKey);
    auto bytes = Base64Decode(base64);
    // The empty case is tested by itself because 0 is a multiple of 8 and back() below needs a
    // last byte.
    if (!ctx || !bytes || bytes->empty() || bytes->size() % DES_BLOCK_SIZE != 0)
        return std::nullopt;
    std::string out(bytes->size(), '\0');
    des_decrypt(&*ctx, bytes->size(), reinterpret_cast<uint8_t*>(out.data()),
                reinterpret_cast<const uint8_t*>(bytes->data()));
    const auto pad = static_cast<unsigned char>(out.back());
    // With at least 8 bytes and a pad of at most 8, the subtractions below cannot wrap. A block
    // ending in 3, 3, 3 leaves five bytes of text.
    if (pad < 1 || pad > DES_BLOCK_SIZE) return std::nullopt;
    for (size_t i = out.size() - pad; i < out.size(); ++i)
        if (static_cast<unsigned char>(out[i]) != pad) return std::nullopt;
    out.resize(out.size() - pad);
    return out;
}

std::string EncryptUtil::UrlEncode(const std::string& str) {
    std::string out;
    out.reserve(str.size());
    // Unsigned, so that bytes above 127 give a table index from 0 to 15 when shifted.
    for (unsigned char c : str) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~' ||
                           c == '*' || c == '(' || c == ')';
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            // A slash, 0x2F, becomes "%2f". A literal plus sign becomes "%2b", which keeps it
            // apart from an escaped space.
            out += '%';
            out += kLowerHex[c >> 4];
            out += kLowerHex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> EncryptUtil::UrlDecode(const std::string& str) {
    std::string out;
    out.reserve(str.size());
    for (size_t i = 0; i < str.size(); ++i) {
        if (str[i] == '+') {
            out += ' ';
        } else if (str[i] == '%') {
            // Two digits must follow: in "%4" the index is 0 and the size 2, so it is refused.
            if (i + 2 >= str.size()) return std::nullopt;
            const int hi = HexValue(str[i + 1]), lo = HexValue(str[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else {
            out += str[i];
        }
    }
    return out;
}

std::string EncryptUtil::Base64Encode(const std::string& bytes) {
    // The raw length counts the padding but no terminator: 8 bytes give 12 characters.
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    return out;
}

std::optional<std::string> EncryptUtil::Base64Decode(const std::string& text) {
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    // An upper bound: 12 characters reserve 9 bytes, and n then says how many were really written,
    // such as 8 when the text ends in one "=".
    std::string out(BASE64_DECODE_LENGTH(text.size()), '\0');
    size_t n = out.size();
    // The final check refuses text that stops in the middle of a group.
    if (!base64_decode_update(&ctx, &n, reinterpret_cast<uint8_t*>(out.data()), text.size(),
                              text.data()) ||
        !base64_decode_final(&ctx))
        return std::nullopt;
    out.resize(n);
    return out;
}

}  // namespace a
