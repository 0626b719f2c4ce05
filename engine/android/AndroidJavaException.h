#pragma once
// What the Java side throws back through the bridge: a missing class, method or field, a wrong
// argument, or an exception raised by the Java code itself. The message reads as Java prints it,
// "java.lang.ClassNotFoundException: com.example.Missing".
#include <stdexcept>
#include <string>

namespace engine {

class AndroidJavaException : public std::runtime_error {
  public:
    AndroidJavaException(std::string javaClass, std::string detail)
        : std::runtime_error(detail.empty() ? javaClass : javaClass + ": " + detail),
          javaClass_(std::move(javaClass)),
          detail_(std::move(detail)) {}

    // The Java exception's class, "java.lang.NoSuchMethodError".
    const std::string& javaClass() const { return javaClass_; }
    const std::string& detail() const { return detail_; }

  private:
    std::string javaClass_;
    std::string detail_;
};

}  // namespace engine
