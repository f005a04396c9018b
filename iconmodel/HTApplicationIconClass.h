#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class HTApplication;
class HTApplicationIcon;

// A class of application icon as an application's information names it ("HTIconClass"): its name
// and how to make one for an application. The plain application icon and the icons that follow
// the date, the locale or the time are the classes there are.
struct HTApplicationIconClass {
    std::string name;
    std::function<std::shared_ptr<HTApplicationIcon>(const std::shared_ptr<HTApplication>&)> make;

    // Asked for every icon made: not copied.
    static const HTApplicationIconClass& base();
    // The class of that name; nothing when no application icon class has it.
    static std::optional<HTApplicationIconClass> named(const std::string& name);

    bool operator==(const HTApplicationIconClass& other) const { return name == other.name; }
};
