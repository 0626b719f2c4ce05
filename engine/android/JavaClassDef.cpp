/*
 * Builds up the description of one Java class, a call at a time. The builder calls append a record
 * to the matching list, or set the super class, and return the same object so that they chain.
 * Repeated names are not merged, so overloads sit side by side in the order they were declared.
 * The lists have no lock, so a definition should be complete before threads share it.
 */
#include "engine/android/JavaClassDef.h"

namespace engine {

// The super class is chosen from name_, so name_ must stay declared before super_. Only
// java.lang.Object gets an empty super class, which ends a walk up the chain.
JavaClassDef::JavaClassDef(std::string name)
    : name_(std::move(name)), super_(name_ == "java.lang.Object" ? "" : "java.lang.Object") {}

JavaClassDef& JavaClassDef::Extends(std::string superClass) {
    super_ = std::move(superClass);
    return *this;
}

JavaClassDef& JavaClassDef::Implements(std::string interfaceName) {
    interfaces_.push_back(std::move(interfaceName));
    return *this;
}

JavaClassDef& JavaClassDef::Constructor(std::vector<JavaType> params, JavaCtorFn fn) {
    ctors_.push_back({std::move(params), std::move(fn)});
    return *this;
}

JavaClassDef& JavaClassDef::Static(std::string name, JavaType returnType,
                                   std::vector<JavaType> params, JavaStaticFn fn) {
    JavaMethodDef m;
    m.name = std::move(name);
    m.params = std::move(params);
    m.returnType = std::move(returnType);
    m.isStatic = true;
    m.staticFn = std::move(fn);
    methods_.push_back(std::move(m));
    return *this;
}

JavaClassDef& JavaClassDef::Method(std::string name, JavaType returnType,
                                   std::vector<JavaType> params, JavaMethodFn fn) {
    JavaMethodDef m;
    m.name = std::move(name);
    m.params = std::move(params);
    m.returnType = std::move(returnType);
    // Only instanceFn is filled; isStatic keeps its default of false and staticFn stays empty.
    m.instanceFn = std::move(fn);
    methods_.push_back(std::move(m));
    return *this;
}

JavaClassDef& JavaClassDef::StaticProperty(std::string name, JavaType type, JavaStaticGetter get,
                                           JavaStaticSetter set) {
    JavaFieldDef f;
    f.name = std::move(name);
    f.type = std::move(type);
    f.isStatic = true;
    f.staticGet = std::move(get);
    f.staticSet = std::move(set);
    fields_.push_back(std::move(f));
    return *this;
}

JavaClassDef& JavaClassDef::Property(std::string name, JavaType type, JavaFieldGetter get,
                                     JavaFieldSetter set) {
    JavaFieldDef f;
    f.name = std::move(name);
    f.type = std::move(type);
    f.get = std::move(get);
    f.set = std::move(set);
    fields_.push_back(std::move(f));
    return *this;
}

JavaClassDef& JavaClassDef::StaticField(std::string name, JavaValue initial, bool isFinal) {
    // Read the type first, because the call below moves the value away.
    JavaType type = initial.SignatureType();
    return StaticField(std::move(name), std::move(type), std::move(initial), isFinal);
}

JavaClassDef& JavaClassDef::StaticField(std::string name, JavaType type, JavaValue initial,
                                        bool isFinal) {
    // The definition is shared and read from any thread; the stored value has its own lock.
    struct Cell {
        std::mutex mutex;
        JavaValue value;
    };
    // Getter and setter both hold the cell, so it lives as long as either does, and copies of the
    // definition share one value.
    auto cell = std::make_shared<Cell>();
    cell->value = std::move(initial);
    JavaStaticGetter get = [cell] {
        std::lock_guard lock(cell->mutex);
        return cell->value;
    };
    JavaStaticSetter set;
    // Without a setter the field counts as final.
    if (!isFinal) {
        set = [cell](const JavaValue& v) {
            std::lock_guard lock(cell->mutex);
            cell->value = v;
        };
    }
    return StaticProperty(std::move(name), std::move(type), std::move(get), std::move(set));
}

}  // namespace engine
