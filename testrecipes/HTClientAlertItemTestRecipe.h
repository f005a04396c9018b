#pragma once

#include "testrecipes/HTAlertItemTourRecipe.h"

#include <memory>
#include <string>

// "External HTAlertItem Tour": twelve alert items of platform frameworks the shell does not link,
// looked up by class name (a missing one is passed over), then an "All Done" item that starts
// the tour again.
class HTClientAlertItemTestRecipe : public HTAlertItemTourRecipe {
public:
    static constexpr int kNumberOfSteps = 13;
    static std::string title() { return "External HTAlertItem Tour"; }

protected:
    std::shared_ptr<HTAlertItem> _nextAlertItemToTest() override;
    int _numberOfSteps() const override { return kNumberOfSteps; }
};
