#pragma once

#include "homescreen/icons/HTIconBadgeView.h"

#include <memory>

class HTFParallaxSettings;

// A badge that floats over its icon as the device tilts: two motion effects move its layer up to
// half the tunable slide each way along x and y, re-applied whenever those tunables change.
class HTIconParallaxBadgeView : public HTIconBadgeView {
public:
    HTIconParallaxBadgeView();
    ~HTIconParallaxBadgeView() override;

    const std::shared_ptr<HTFParallaxSettings>& parallaxSettings() const { return parallaxSettings_; }

private:
    class SettingsObserver;
    void applyParallaxSettings();

    std::shared_ptr<HTFParallaxSettings> parallaxSettings_;
    std::shared_ptr<SettingsObserver> observer_;
};
