/*
 * Turns a JavaType into the two spellings the bridge needs: the compact descriptor used in
 * signatures and the name used in Java source. Both switch on the kind, and only Object consults
 * className_. Any is spelled as java.lang.Object in both forms, although its kind stays distinct
 * from Object.
 */
#include "engine/android/JavaType.h"

#include <algorithm>

namespace engine {

// Void and Any are not primitive, and isReference accepts Object alone, so these two are neither;
// code that tests for both must expect a type to fail each test.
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

const std::string& JavaType::JavaName() const {
    // Static because the method returns a reference: a local string would be gone before the
    // caller reads it.
    static const std::string kVoid = "void", kBoolean = "boolean", kInt = "int", kLong = "long",
                             kFloat = "float", kDouble = "double", kObject = "java.lang.Object",
                             kUnknown = "?";
    switch (kind_) {
        case Kind::Void:
            return kVoid;
        case Kind::Boolean:
            return kBoolean;
        case Kind::Int:
            return kInt;
        case Kind::Long:
            return kLong;
        case Kind::Float:
            return kFloat;
        case Kind::Double:
            return kDouble;
        case Kind::Object:
            return className_;
        case Kind::Any:
            return kObject;
    }
    return kUnknown;
}

}  // namespace engine
