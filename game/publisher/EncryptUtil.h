#pragma once
// The feedback parameters' cipher and the escaper of its text: DES in ECB mode with PKCS#7
// padding, standard Base64 with padding, and URL escaping with lower-case hexadecimal escapes.
#include <optional>
#include <string>

namespace a {

class EncryptUtil {
  public:
    // Base64 of the DES-ECB/PKCS#7 cipher text of the UTF-8 bytes of `str` under the 8-byte key
    // `sKey`; `str` unchanged when the key cannot be used.
    static std::string DesEncrypt(const std::string& str, const std::string& sKey);
    // The same, with the failure told apart: nothing when the key is not 8 bytes or is weak.
    static std::optional<std::string> TryDesEncrypt(const std::string& str,
                                                    const std::string& sKey);
    // The inverse: the plain text of a Base64 cipher text; nothing when the Base64, the length
    // or the padding is wrong, or the key cannot be used.
    static std::optional<std::string> DesDecrypt(const std::string& base64,
                                                 const std::string& sKey);
    // Letters, digits and "-_.~*()" stay, a space becomes "+", every other byte "%xx".
    static std::string UrlEncode(const std::string& str);
    // The inverse of UrlEncode (and of any %XX escaping); nothing for a broken escape.
    static std::optional<std::string> UrlDecode(const std::string& str);

    static std::string Base64Encode(const std::string& bytes);
    static std::optional<std::string> Base64Decode(const std::string& text);
};

}  // namespace a
