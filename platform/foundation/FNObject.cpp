#include "foundation/FNObject.h"

#include "foundation/FNFormat.h"

#include <cxxabi.h>

#include <cstdlib>
#include <functional>

FNObject::~FNObject() = default;

std::string FNClassNameOfType(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string FNObject::className() const
{
    return FNClassNameOfType(typeid(*this));
}

std::string FNObject::description() const
{
    return FNFormat("<%s: %p>", className(), static_cast<const void*>(this));
}

std::size_t FNObject::hash() const
{
    return std::hash<const void*>()(this);
}
