#include "engine/android/JavaType.h"

#include <algorithm>

namespace engine {

bool JavaType::isPrimitive() const {
    switch (kind_) {
        case Kind::Boolean:
        case Kind::Int:
        case Kind::Long:
        case Kind::Float:
        case Kind::Double:
            return true;
        default:
            return false;
    }
}

std::string JavaClassDescriptor(const std::string& className) {
    std::string d = "L" + className + ";";
    std::replace(d.begin(), d.end(), '.', '/');
    return d;
}

std::string JavaType::Descriptor() const {
    switch (kind_) {
        case Kind::Void:
            return "V";
        case Kind::Boolean:
            return "Z";
        case Kind::Int:
            return "I";
        case Kind::Long:
            return "J";
        case Kind::Float:
            return "F";
        case Kind::Double:
            return "D";
        case Kind::Object:
            return JavaClassDescriptor(className_);
        case Kind::Any:
            return "Ljava/lang/Object;";
    }
    return "?";
}

std::string JavaType::JavaName() const {
    switch (kind_) {
        case Kind::Void:
            return "void";
        case Kind::Boolean:
            return "boolean";
        case Kind::Int:
            return "int";
        case Kind::Long:
            return "long";
        case Kind::Float:
            return "float";
        case Kind::Double:
            return "double";
        case Kind::Object:
            return className_;
        case Kind::Any:
            return "java.lang.Object";
    }
    return "?";
}

}  // namespace engine
