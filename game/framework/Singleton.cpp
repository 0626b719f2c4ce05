/*
 * Logs the error for a second instance of a single component, with a readable type name where
 * demangling succeeds.
 */
#include "game/framework/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace GameCenter::Util::detail {

void LogSecondInstance(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const std::string fullName = status == 0 && name ? name : type.name();
    // The demangler allocates the name with malloc; it is already copied into fullName.
    std::free(name);
    engine::Debug::LogError("场景中已经有一个实例化的" + fullName + "脚本");
}

}  // namespace GameCenter::Util::detail
