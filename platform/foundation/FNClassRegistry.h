#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Classes that are made by name (the application class handed to the system-app entry, test
// recipes chosen on a settings screen). Code in a static library registers its classes from a
// function that something calls: the linker drops an object file nobody refers to, and its
// FN_REGISTER_CLASS with it.
class FNClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<FNObject>()>;

    static void registerClass(const std::string& name, Factory factory);
    static bool hasClass(const std::string& name);
    // A new instance of the named class; nullptr for an unknown name.
    static std::shared_ptr<FNObject> instantiate(const std::string& name);
    static std::vector<std::string> registeredClassNames();
};

// The new object as a T, or nullptr when the name is unknown or names another kind of class.
template <typename T> std::shared_ptr<T> FNInstantiateClassNamed(const std::string& name)
{
    return std::dynamic_pointer_cast<T>(FNClassRegistry::instantiate(name));
}

#define FN_REGISTER_CLASS(ClassName)                                                                         \
    namespace {                                                                                              \
    const bool ClassName##Registered_ = [] {                                                                 \
        FNClassRegistry::registerClass(#ClassName, [] { return std::static_pointer_cast<FNObject>(std::make_shared<ClassName>()); }); \
        return true;                                                                                         \
    }();                                                                                                     \
    }
