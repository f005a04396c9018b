#include "foundation/FNObject.h"

#include "foundation/FNFormat.h"

#include <cxxabi.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

FNObject::~FNObject() = default;

namespace {

std::string demangledName(const char* mangled)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

} // namespace

const std::string& FNClassNameOfType(const std::type_info& type)
{
    // Descriptions ask for class names all the time and demangling is dear; a type's name never
    // changes. Keyed by the name's address: a type seen under two addresses only gets two entries.
    static auto* mutex = new std::mutex;
    static auto* names = new std::unordered_map<const char*, std::string>; // outlives statics that describe
    const char* mangled = type.name();
    // The lock showed in profiles too: each thread remembers a few answers, which stay good as
    // names are never dropped.
    struct Remembered {
        const char* mangled = nullptr;
        const std::string* name = nullptr;
    };
    thread_local std::array<Remembered, 64> remembered;
    Remembered& slot = remembered[(reinterpret_cast<std::uintptr_t>(mangled) * 0x9E3779B97F4A7C15u) >> 58];
    if (slot.mangled == mangled)
        return *slot.name;
    const std::string* name = nullptr;
    {
        std::lock_guard lock(*mutex);
        if (auto found = names->find(mangled); found != names->end())
            name = &found->second;
    }
    if (!name) {
        std::string demangled = demangledName(mangled);
        std::lock_guard lock(*mutex);
        name = &names->try_emplace(mangled, std::move(demangled)).first->second;
    }
    slot = {mangled, name};
    return *name;
}

const std::string& FNObject::className() const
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
