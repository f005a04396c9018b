#pragma once

#include "core/HTVolumePressBandit.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class FNObject;

// A test aid that the tunable-settings screen can make active: while it is, it receives the
// volume-button presses. Recipe classes are made by name and show a title on the screen; each
// registers itself with registerRecipeClass.
class HTTestRecipe : public HTVolumePressBandit {
public:
    // Makes the class known by name to the class registry (made with plain construction) with
    // its title. The object the factory makes must be a recipe.
    static void registerRecipeClass(const std::string& className, const std::string& title,
                                    std::function<std::shared_ptr<FNObject>()> factory);
    // The title of the recipe class of that name, or nothing for a name no recipe has.
    static std::optional<std::string> titleForClassName(const std::string& className);
};

// Registers every recipe class the shell has with its title (the settings screens call it before
// they list or make recipes; calling it again changes nothing).
void HTRegisterTestRecipeClasses();
