#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>
#include <vector>

// A hit-test region of a display: a scene's rectangle and the part of it, in units of its own width
// and height, whose touches go to that scene alone; touches elsewhere in the region may go to
// the system application first. Compared by value.
class KLSHitTestRegion : public FNObject {
public:
    explicit KLSHitTestRegion(const FNRect& rect) : rect_(rect), exclusiveTouchNormalizedSubRect_(FNRect::make(0, 0, 1, 1)) {}
    static std::shared_ptr<KLSHitTestRegion> initWithRect(const FNRect& rect) { return std::make_shared<KLSHitTestRegion>(rect); }

    const FNRect& rect() const { return rect_; }
    const FNRect& exclusiveTouchNormalizedSubRect() const { return exclusiveTouchNormalizedSubRect_; }
    void setExclusiveTouchNormalizedSubRect(const FNRect& rect) { exclusiveTouchNormalizedSubRect_ = rect; }

    bool isEqualToRegion(const KLSHitTestRegion& other) const
    {
        return rect_ == other.rect_ && exclusiveTouchNormalizedSubRect_ == other.exclusiveTouchNormalizedSubRect_;
    }
    std::string description() const override;

private:
    FNRect rect_;
    FNRect exclusiveTouchNormalizedSubRect_;
};

// Hands the server the display's hit-test regions, replacing those it had.
void KLSHIDServicesSetHitTestRegionsForDisplay(const std::vector<std::shared_ptr<KLSHitTestRegion>>& regions,
                                               const std::string& displayIdentifier);
// The regions the server was last given for the display, and how many times it was given any.
std::vector<std::shared_ptr<KLSHitTestRegion>> KLSHIDServicesHitTestRegionsForDisplay(const std::string& displayIdentifier);
int KLSHIDServicesHitTestRegionUpdateCountForDisplay(const std::string& displayIdentifier);
