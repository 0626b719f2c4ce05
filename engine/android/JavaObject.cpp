/*
 * Numbers objects from one atomic counter starting at 1, so constructors running on different
 * threads never draw the same id.
 */
#include "engine/android/JavaObject.h"

#include <fmt/format.h>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextId{1};
}

JavaObject::JavaObject(std::string javaClass)
    : javaClass_(std::move(javaClass)), id_(g_nextId.fetch_add(1)) {}

std::string JavaObject::ToJavaString() const { return fmt::format("{}@{:x}", javaClass_, id_); }

}  // namespace engine
