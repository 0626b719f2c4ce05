/*
 * Flattens the MD5 helper's optional result into a plain string.
 */
#include "game/promo/Utils.h"

#include "engine/net/Md5.h"

namespace GameCenter::Utils {

std::string CalculateMD5Hash(const std::string& filePath) {
    return engine::net::Md5FileHex(filePath).value_or("");
}

}  // namespace GameCenter::Utils
