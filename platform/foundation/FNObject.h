#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

// Root of every class of the system: identity, equality, hashing and a description for logs.
class FNObject : public std::enable_shared_from_this<FNObject> {
public:
    FNObject() = default;
    FNObject(const FNObject&) = delete;
    FNObject& operator=(const FNObject&) = delete;
    virtual ~FNObject();

    // The class's own name, as written in the code ("HTIconModel"); it lives as long as the process.
    const std::string& className() const;

    // "<ClassName: 0x...>" unless a class says more about itself.
    virtual std::string description() const;
    virtual std::string debugDescription() const { return description(); }

    // Identity unless a class defines value equality; equal objects must hash alike.
    virtual bool isEqual(const FNObject* other) const { return other == this; }
    virtual std::size_t hash() const;

    // Whether this object is a T or derives from it.
    template <typename T> bool isKindOf() const { return dynamic_cast<const T*>(this) != nullptr; }
};

using FNObjectRef = std::shared_ptr<FNObject>;

// The class name of a type, demangled; the string lives as long as the process.
const std::string& FNClassNameOfType(const std::type_info& type);

// The dynamic type of an object. Taking a reference keeps the operand of typeid free of calls, so
// dereferencing a smart pointer in place does not read as an expression with side effects.
template <typename T> std::type_index FNTypeOf(const T& object) { return std::type_index(typeid(object)); }

// The object when it is a T (or derives from it), else nullptr.
template <typename T, typename U> std::shared_ptr<T> FNDynamicCast(const std::shared_ptr<U>& object)
{
    return std::dynamic_pointer_cast<T>(object);
}
