#pragma once
// The value types of the publisher SDK facade: its enumerations, and the string forms the
// arguments take.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

enum class QuestType : int32_t { NEW = 0, MAIN = 1, SUB = 2 };
enum class ADVType : int32_t { REWARD = 0, INTERSTITIAL = 1, BANNER = 2, NATIVE = 3 };
enum class CoreOpeStatus : int32_t { BEGIN = 0, COMPLETED = 1, FAILED = 2 };
enum class Gender : int32_t { MALE = 0, FEMALE = 1, OTHER = 2 };

// A string argument for Java: nullopt crosses as a Java null.
using JavaString = std::optional<std::string>;
// String-to-string parameters of an event, in the map's enumeration order.
using StringMap = std::map<std::string, std::string>;
