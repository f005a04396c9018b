#pragma once

#include "foundation/FNGeometry.h"
#include "homescreen/lists/HTReusableView.h"

#include <functional>
#include <memory>

class HTIcon;

// An icon view's accessory (the badge): configured from the icon at a location, placed at the
// icon image's corner, dimmed with the icon, and recycled through the accessory view map.
class HTIconAccessoryView : public HTReusableView {
public:
    using Block = std::function<void()>;
    using Completion = std::function<void(bool finished)>;

    virtual void configureForIconLocationHighlighted(const std::shared_ptr<HTIcon>& icon, int location,
                                                     bool highlighted) = 0;
    virtual void configureAnimatedForIconLocationHighlightedWithPreparationAnimationCompletion(
        const std::shared_ptr<HTIcon>& icon, int location, bool highlighted, Block preparation, Block animation,
        Completion completion) = 0;
    virtual bool displayingAccessory() const = 0;
    virtual FNPoint accessoryOriginForIconBounds(const FNRect& bounds) const = 0;
    virtual void setAccessoryBrightness(float brightness) = 0;
};
