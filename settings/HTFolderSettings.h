#pragma once

#include "toolkit/_PWSettings.h"

// The tunables of folder views: whether a folder view keeps icon views only for the columns on
// screen of its current and next page.
class HTFolderSettings : public _PWSettings {
public:
    HTFolderSettings();

    void setDefaultValues() override;

    bool oneColumnAtATime() const { return boolForKey("oneColumnAtATime"); }
    void setOneColumnAtATime(bool flag) { setBoolForKey(flag, "oneColumnAtATime"); }
};
