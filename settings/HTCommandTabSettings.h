#pragma once

#include "toolkit/_PWSettings.h"

#include <memory>

class TNSModule;

// The metrics of the command-tab application bar shown with a hardware keyboard.
class HTCommandTabSettings : public _PWSettings {
public:
    HTCommandTabSettings();

    // A large tablet shows more icons.
    void setDefaultValues() override;

#define HT_COMMAND_TAB_FLOAT(key, Key)                                                                           \
    float key() const { return floatForKey(#key); }                                                              \
    void set##Key(float value) { setFloatForKey(value, #key); }
    HT_COMMAND_TAB_FLOAT(numberOfAppsLandscape, NumberOfAppsLandscape)
    HT_COMMAND_TAB_FLOAT(numberOfAppsPortrait, NumberOfAppsPortrait)
    HT_COMMAND_TAB_FLOAT(barHeight, BarHeight)
    HT_COMMAND_TAB_FLOAT(barEdgeMarginLandscape, BarEdgeMarginLandscape)
    HT_COMMAND_TAB_FLOAT(barEdgeMarginPortrait, BarEdgeMarginPortrait)
    HT_COMMAND_TAB_FLOAT(iconMargin, IconMargin)
    HT_COMMAND_TAB_FLOAT(selectionSquareSize, SelectionSquareSize)
#undef HT_COMMAND_TAB_FLOAT
    bool dimmingView() const { return boolForKey("dimmingView"); }
    void setDimmingView(bool dims) { setBoolForKey(dims, "dimmingView"); }

    static std::shared_ptr<TNSModule> settingsControllerModule();
};
