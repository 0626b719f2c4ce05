#pragma once
// MD5 digests as lower-case hexadecimal (two digits per byte), the form downloads are checked by.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nettle/md5.h>

namespace engine::net {

// Incremental digest of a byte stream (a download as it arrives).
class Md5Stream {
  public:
    Md5Stream();
    void Update(const void* data, size_t size);
    // The digest of everything fed so far; the stream starts over afterwards.
    std::string HexDigest();

  private:
    md5_ctx ctx_;
};

std::string Md5Hex(std::string_view bytes);
// The digest of a whole file, or nothing when it cannot be read.
std::optional<std::string> Md5FileHex(const std::string& path);
// Whether `text` has the form of a digest: exactly 32 lower-case hexadecimal characters. Only such
// a text may become part of a file name.
bool IsMd5Hex(std::string_view text);

}  // namespace engine::net
