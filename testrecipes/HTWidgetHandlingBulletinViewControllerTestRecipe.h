#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <memory>
#include <string>

// "Reload Today View Data": volume up reloads a widget column's table once, volume down twice
// (only while the notification centre exists).
class HTWidgetHandlingBulletinViewControllerTestRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Reload Today View Data"; }

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

private:
    static void _reloadTodayViewData(unsigned count);
};
