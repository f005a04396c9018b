#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <optional>
#include <string>

// The sections a button module may sit in.
inline constexpr int kHTCCButtonSectionSettings = 0;
inline constexpr int kHTCCButtonSectionShortcuts = 1;

// A button of the control centre's settings or shortcut row. So far only its class operations,
// which the tunable sections ask to list their members; a module class hides those it answers
// otherwise.
class HTCCButtonModule : public FNObject {
public:
    // Nothing in the base; each module its own.
    static std::optional<std::string> identifier() { return std::nullopt; }
    static bool isSupported(int /*section*/) { return true; }
    static bool enabledByDefault() { return true; }
};

// A module class as a value: its class operations, asked without an instance. A class that does
// not name itself answers its class's name as its display name.
struct HTCCButtonModuleClass {
    std::string name;
    std::function<std::optional<std::string>()> identifier;
    std::function<std::string()> displayName;
    std::function<bool()> enabledByDefault;
    std::function<bool(int section)> isSupported;

    template <typename Module> static HTCCButtonModuleClass of()
    {
        HTCCButtonModuleClass moduleClass{FNClassNameOfType(typeid(Module)), &Module::identifier, nullptr,
                                          &Module::enabledByDefault, &Module::isSupported};
        if constexpr (requires { Module::displayName(); })
            moduleClass.displayName = &Module::displayName;
        else
            moduleClass.displayName = [name = moduleClass.name] { return name; };
        return moduleClass;
    }
};
