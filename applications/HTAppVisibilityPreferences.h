#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

// The icon visibility an application declares for itself: a default, and the current answer of
// the application's own preference "HTIconVisibility".
class HTAppVisibilityPreferences : public FNObject {
public:
    // Starts at the default, then reads the preference.
    HTAppVisibilityPreferences(bool defaultVisible, std::string bundleID);

    const std::string& bundleID() const { return bundleID_; }
    bool defaultVisible() const { return defaultVisible_; }
    bool currentlyVisible() const { return currentlyVisible_; }
    void setCurrentlyVisible(bool visible) { currentlyVisible_ = visible; }

    // Reads the preference again; whether the current visibility changed.
    bool update();

    std::string description() const override;

private:
    const std::string bundleID_;
    const bool defaultVisible_;
    bool currentlyVisible_;
};
