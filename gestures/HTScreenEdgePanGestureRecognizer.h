#pragma once

#include "toolkit/PWScreenEdgePanGestureRecognizer.h"

// The shell's pan from a screen edge, used by the notification and control centres and the
// grabber tongues: it measures fingers in screen coordinates, follows the shell's interface
// orientation, and tells whether the gesture lies near the middle of its edge (the grabber's
// active zone) in its delegate's view. Main thread.
class HTScreenEdgePanGestureRecognizer : public PWScreenEdgePanGestureRecognizer {
public:
    static constexpr double kDefaultGrabberActiveZoneWidth = 100;

    explicit HTScreenEdgePanGestureRecognizer(int type = kTypePan);

    // Within the zone's width of the middle of the delegate's view along each of its edges;
    // always with no edge.
    bool isLocationWithinGrabberActiveZone() const;
    // 0 (unset) answers the default.
    double grabberActiveZoneWidth() const { return grabberActiveZoneWidth_ > 0 ? grabberActiveZoneWidth_ : kDefaultGrabberActiveZoneWidth; }
    void setGrabberActiveZoneWidth(double width) { grabberActiveZoneWidth_ = width; }
    bool shouldUsePomaceFlags() const { return shouldUsePomaceFlags_; }
    void setShouldUsePomaceFlags(bool flag) { shouldUsePomaceFlags_ = flag; }

    // PWScreenEdgePanGestureRecognizer
    FNPoint _locationForTouch(const std::shared_ptr<PWTouch>& touch) const override;
    int _touchInterfaceOrientation() const override;
    bool _shouldUsePomaceFlags() const override { return shouldUsePomaceFlags_; }

private:
    double grabberActiveZoneWidth_ = 0;
    bool shouldUsePomaceFlags_ = false;
};
