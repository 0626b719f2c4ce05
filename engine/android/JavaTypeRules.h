#pragma once
// Java's rules for the values that cross the bridge, as the dispatch in JavaBridge.cpp applies
// them: which method's declared result can answer what the caller takes, the checked cast of a
// result, and the widening of arguments to their parameters. The overload choice itself is
// JavaBridge::ChooseOverload, defined with these in JavaTypeRules.cpp.
#include <vector>

#include "engine/android/JavaType.h"
#include "engine/android/JavaValue.h"

namespace engine::java_rules {

// Whether a method declared to return `declared` can answer a caller who takes `requested`.
bool ReturnCompatible(const JavaType& declared, const JavaType& requested);
// The result as the caller asked for it: a checked cast, as Java casts a returned Object.
JavaValue CastResult(const JavaValue& v, const JavaType& requested);
// Whether no argument needs widening to its parameter's type.
bool Exact(const JavaArgs& args, const std::vector<JavaType>& params);
// Every argument as its parameter receives it.
JavaArgs ConvertAll(const JavaArgs& args, const std::vector<JavaType>& params);

}  // namespace engine::java_rules
