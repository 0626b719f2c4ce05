/*
 * Feeds bytes through nettle's MD5 context and renders the raw digest as hexadecimal text. The
 * one-shot and whole-file helpers both run through the same stream object, so equal bytes give
 * equal text by either route.
 */
#include "engine/net/Md5.h"

#include <cstdio>
#include <memory>

namespace engine::net {

Md5Stream::Md5Stream() { md5_init(&ctx_); }

void Md5Stream::Update(const void* data, size_t size) {
    md5_update(&ctx_, size, static_cast<const uint8_t*>(data));
}

std::string Md5Stream::HexDigest() {
    uint8_t digest[MD5_DIGEST_SIZE];
    // nettle's md5_digest also reinitialises the context, which is what lets the stream start
    // over.
    md5_digest(&ctx_, sizeof digest, digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * MD5_DIGEST_SIZE);
    for (uint8_t b : digest) {
        // High half first: the byte 0xA7 becomes "a7".
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::string Md5Hex(std::string_view bytes) {
    Md5Stream s;
    s.Update(bytes.data(), bytes.size());
    return s.HexDigest();
}

std::optional<std::string> Md5FileHex(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return std::nullopt;
    Md5Stream s;
    char buf[64 * 1024];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0)
        s.Update(buf, n);
    // fread returns 0 at the end of the file and on an error alike; without this check a half-read
    // file would yield a plausible digest.
    if (std::ferror(f.get())) return std::nullopt;
    return s.HexDigest();
}

bool IsMd5Hex(std::string_view text) {
    if (text.size() != 2 * MD5_DIGEST_SIZE) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace engine::net
