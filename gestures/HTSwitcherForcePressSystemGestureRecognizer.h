#pragma once

#include "gestures/HTScreenEdgePanGestureRecognizer.h"
#include "toolkit/_PWSettings.h"

#include <memory>

class HTAppSwitcherSettings;

// A firm press at the leading side edge of the screen (left, right in a right-to-left
// interface) that reveals the app switcher. Its edge region is a share of the main screen's
// width, from the app-switcher settings, followed as they change. Main thread.
class HTSwitcherForcePressSystemGestureRecognizer : public HTScreenEdgePanGestureRecognizer, public _PWSettingsKeyObserver {
public:
    HTSwitcherForcePressSystemGestureRecognizer();
    ~HTSwitcherForcePressSystemGestureRecognizer() override;

    // _PWSettingsKeyObserver
    void settingsChangedValueForKey(const std::shared_ptr<_PWSettings>& settings, const std::string& key) override;

private:
    void _updateEdgeRegionSize();

    std::shared_ptr<HTAppSwitcherSettings> settings_;
    // Observes the settings in the recognizer's name, since the recognizer is not shared yet when made.
    std::shared_ptr<_PWSettingsKeyObserver> observer_;
};
