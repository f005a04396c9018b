#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>

// A display's layout as one interface orientation sees it. Every such space converts through the
// reference space: portrait with the display's reference bounds (named by nullptr).
class _HTSceneLayoutCoordinateSpace : public FNObject {
public:
    _HTSceneLayoutCoordinateSpace(int orientation, const FNRect& referenceBounds);
    static std::shared_ptr<_HTSceneLayoutCoordinateSpace>
    coordinateSpaceForInterfaceOrientationWithReferenceBounds(int orientation, const FNRect& referenceBounds);

    int interfaceOrientation() const { return orientation_; }
    // Landscape spaces have the reference sides exchanged, at the origin.
    FNRect bounds() const;

    FNPoint convertPointToCoordinateSpace(FNPoint point, const _HTSceneLayoutCoordinateSpace* space) const;
    FNPoint convertPointFromCoordinateSpace(FNPoint point, const _HTSceneLayoutCoordinateSpace* space) const;
    FNRect convertRectToCoordinateSpace(const FNRect& rect, const _HTSceneLayoutCoordinateSpace* space) const;
    FNRect convertRectFromCoordinateSpace(const FNRect& rect, const _HTSceneLayoutCoordinateSpace* space) const;

    std::string description() const override;

private:
    const FNRect referenceBounds_;
    const int orientation_;
};
