#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"

#include <memory>
#include <vector>

using HTPIPContentViewPosition = int;
inline constexpr HTPIPContentViewPosition HTPIPContentViewPositionTopLeft = 0;
inline constexpr HTPIPContentViewPosition HTPIPContentViewPositionTopRight = 1;
inline constexpr HTPIPContentViewPosition HTPIPContentViewPositionBottomLeft = 2;
inline constexpr HTPIPContentViewPosition HTPIPContentViewPositionBottomRight = 3;

class HTPIPContentViewLayoutSettingsObserver {
public:
    virtual ~HTPIPContentViewLayoutSettingsObserver() = default;
    virtual void contentViewLayoutSettingsDidChange() {}
};

// The corner and size the user last left a floating video at, shared by every floating video, and
// the sizes a video of an aspect ratio may take. One shared instance. Main thread.
class HTPIPContentViewLayoutSettings : public FNObject {
public:
    static std::shared_ptr<HTPIPContentViewLayoutSettings> sharedInstance();
    HTPIPContentViewLayoutSettings();

    static void setContentViewPosition(HTPIPContentViewPosition position) { sharedInstance()->setPosition(position); }
    static HTPIPContentViewPosition currentContentViewPosition() { return sharedInstance()->position(); }
    // Keeps the longer side.
    static void setContentViewSize(FNSize size);
    static FNSize currentContentViewSizeForAspectRatio(FNSize ratio);
    static FNSize defaultContentViewSizeForAspectRatio(FNSize ratio);
    static FNSize minimumContentViewSizeForAspectRatio(FNSize ratio);
    static FNSize maximumContentViewSizeForAspectRatio(FNSize ratio);
    // The size of the ratio whose longer side is the length (a square for a ratio with no side).
    static FNSize sizeForAspectRatioWithLength(FNSize ratio, double length);
    static double defaultLength();
    static double maximumLength();
    static constexpr double kMinimumLength = 220;

    static void addObserver(const std::shared_ptr<HTPIPContentViewLayoutSettingsObserver>& observer);
    static void removeObserver(const HTPIPContentViewLayoutSettingsObserver* observer);

    HTPIPContentViewPosition position() const { return position_; }
    void setPosition(HTPIPContentViewPosition position);
    float size() const { return size_; }
    void setSize(float size);

private:
    void notifyObservers();

    HTPIPContentViewPosition position_ = HTPIPContentViewPositionBottomRight;
    float size_;
    // Held weakly, so a floating video that went stops listening without asking.
    FNWeakCollection<HTPIPContentViewLayoutSettingsObserver> observers_;
};
