#pragma once
// The Java type of a parameter, return value or field, as the bridge resolves calls with it.
#include <string>

namespace engine {

class JavaType {
  public:
    // `Any` is only asked for by callers that take whatever comes back (a raw JavaValue).
    enum class Kind { Void, Boolean, Int, Long, Float, Double, Object, Any };

    static JavaType Void() { return JavaType(Kind::Void); }
    static JavaType Boolean() { return JavaType(Kind::Boolean); }
    static JavaType Int() { return JavaType(Kind::Int); }
    static JavaType Long() { return JavaType(Kind::Long); }
    static JavaType Float() { return JavaType(Kind::Float); }
    static JavaType Double() { return JavaType(Kind::Double); }
    static JavaType String() { return Object("java.lang.String"); }
    // A reference type by its Java name ("android.os.Bundle", "java.lang.Runnable").
    static JavaType Object(std::string className = "java.lang.Object") {
        return JavaType(Kind::Object, std::move(className));
    }
    static JavaType Any() { return JavaType(Kind::Any); }

    Kind kind() const { return kind_; }
    // For references only.
    const std::string& className() const { return className_; }
    bool isPrimitive() const;
    bool isReference() const { return kind_ == Kind::Object; }
    bool isString() const { return kind_ == Kind::Object && className_ == "java.lang.String"; }

    // The type as a method signature writes it: "I", "Ljava/lang/String;".
    std::string Descriptor() const;
    // The type as Java source writes it: "int", "java.lang.String"; it lives as long as the type.
    const std::string& JavaName() const;

    bool operator==(const JavaType&) const = default;

  private:
    explicit JavaType(Kind kind, std::string className = {})
        : kind_(kind), className_(std::move(className)) {}
    Kind kind_;
    std::string className_;
};

// "android.os.Bundle" -> "Landroid/os/Bundle;"
std::string JavaClassDescriptor(const std::string& className);

}  // namespace engine
