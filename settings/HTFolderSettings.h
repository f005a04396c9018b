#pragma once

#include "toolkit/_PWSettings.h"

#include <memory>

class TNSModule;

// The tunables of home-screen folders: nesting, closing with a pinch, making icon views one
// column at a time, and sorting icons alphabetically over the user's order.
class HTFolderSettings : public _PWSettings {
public:
    HTFolderSettings();

    void setDefaultValues() override;

    bool allowNestedFolders() const { return boolForKey("allowNestedFolders"); }
    void setAllowNestedFolders(bool flag) { setBoolForKey(flag, "allowNestedFolders"); }
    bool pinchToClose() const { return boolForKey("pinchToClose"); }
    void setPinchToClose(bool flag) { setBoolForKey(flag, "pinchToClose"); }
    bool oneColumnAtATime() const { return boolForKey("oneColumnAtATime"); }
    void setOneColumnAtATime(bool flag) { setBoolForKey(flag, "oneColumnAtATime"); }
    bool sortsIconsAlphabetically() const { return boolForKey("sortsIconsAlphabetically"); }
    void setSortsIconsAlphabetically(bool flag) { setBoolForKey(flag, "sortsIconsAlphabetically"); }

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
