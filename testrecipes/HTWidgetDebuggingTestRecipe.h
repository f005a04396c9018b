#pragma once

#include "foundation/FNObject.h"
#include "testrecipes/HTTestRecipe.h"

#include <memory>
#include <string>

class SHSSystemService;

// "Trigger NC for debugging": volume up asks the system to open the shell with the today widget
// to debug; volume down asks the notification centre to enable all its widgets.
class HTWidgetDebuggingTestRecipe : public FNObject, public HTTestRecipe {
public:
    static std::string title() { return "Trigger NC for debugging"; }
    // The client the requests go through, made once for the process.
    static std::shared_ptr<SHSSystemService> systemService();

    // HTVolumePressBandit
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

private:
    static void _openNotificationCenter();
    static void _enableAllWidgets();
};
