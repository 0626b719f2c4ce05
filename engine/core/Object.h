#pragma once
// Every engine object (game objects and components) has an id with a generation counter in a
// process-wide slot table. A Ref<T> holds only that id, so a reference to a destroyed object reads
// as null instead of dangling: the rule the whole game relies on.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is the null id
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return index != 0; }
};

class Object;

class ObjectTable {
  public:
    static ObjectId Add(Object* o);
    static void Remove(ObjectId id);
    // The same slot under the next generation (one on): `id` reads as null from now on. Returns
    // the new id (or `id` itself when it names nothing).
    static ObjectId Renew(ObjectId id);
    static Object* Lookup(ObjectId id) noexcept;
    static size_t LiveCount();
};

class Object {
  public:
    Object() : id_(ObjectTable::Add(this)) {}
    // A copy is a new object with a new id.
    Object(const Object&) : id_(ObjectTable::Add(this)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { ObjectTable::Remove(id_); }

    ObjectId id() const { return id_; }
    // Engine use (the object pool): this object takes a new generation of its id, so every
    // reference made before reads as null, as for a destroyed object.
    void RenewId() { id_ = ObjectTable::Renew(id_); }

  private:
    ObjectId id_;
};

[[noreturn]] void NullRefAbort(const char* what);

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : id_(other.id()) {}

    static Ref FromId(ObjectId id) {
        Ref r;
        r.id_ = id;
        return r;
    }

    T* get() const noexcept {
        Object* o = ObjectTable::Lookup(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    // Dereferencing a destroyed or unset reference is a programming fault: stop with a clear
    // message rather than touch freed memory.
    T* operator->() const {
        T* p = get();
        if (!p) NullRefAbort("dereferenced a null or destroyed reference");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const noexcept { return get() != nullptr; }
    operator T*() const noexcept { return get(); }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    ObjectId id() const { return id_; }
    void Reset() { id_ = {}; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

  private:
    ObjectId id_{};
};

}  // namespace engine
