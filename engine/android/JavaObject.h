#pragma once
// An instance of a stand-in Java class. Stand-ins with state derive from it and name their Java
// class in `kJavaClass`; a class without state can use a plain JavaObject. Like Java objects they
// carry no lock: one shared between threads is the caller's to guard.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class JavaObject : public std::enable_shared_from_this<JavaObject> {
  public:
    explicit JavaObject(std::string javaClass);
    virtual ~JavaObject() = default;
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    // The Java class this instance belongs to; its methods are looked up there.
    const std::string& javaClass() const { return javaClass_; }
    // A number unique in the process, Java's identity hash.
    uint64_t javaId() const { return id_; }
    // Java's toString(); "<class>@<hex id>" unless the stand-in knows better.
    virtual std::string ToJavaString() const;

  private:
    std::string javaClass_;
    uint64_t id_;
};

}  // namespace engine
