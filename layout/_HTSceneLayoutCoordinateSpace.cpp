#include "layout/_HTSceneLayoutCoordinateSpace.h"

#include "groundwork/GWDescriptionBuilder.h"
#include "layout/HTLayoutState.h"
#include "toolkit/PWWindow.h"

#include <array>
#include <cstring>

_HTSceneLayoutCoordinateSpace::_HTSceneLayoutCoordinateSpace(int orientation, const FNRect& referenceBounds)
    : referenceBounds_(referenceBounds), orientation_(orientation)
{
}

std::shared_ptr<_HTSceneLayoutCoordinateSpace>
_HTSceneLayoutCoordinateSpace::coordinateSpaceForInterfaceOrientationWithReferenceBounds(int orientation,
                                                                                          const FNRect& referenceBounds)
{
    // Layout asks for the same few spaces over and over. A space never changes, so the last one
    // made for an orientation serves every later ask with the same bounds (to the bit).
    thread_local std::array<std::shared_ptr<_HTSceneLayoutCoordinateSpace>, 5> recent;
    if (orientation < 0 || orientation >= int(recent.size()))
        return std::make_shared<_HTSceneLayoutCoordinateSpace>(orientation, referenceBounds);
    auto& kept = recent[std::size_t(orientation)];
    if (!kept || std::memcmp(&kept->referenceBounds_, &referenceBounds, sizeof referenceBounds) != 0)
        kept = std::make_shared<_HTSceneLayoutCoordinateSpace>(orientation, referenceBounds);
    return kept;
}

FNRect _HTSceneLayoutCoordinateSpace::bounds() const
{
    if (orientation_ == 3 || orientation_ == 4)
        return FNRect::make(0, 0, referenceBounds_.size.height, referenceBounds_.size.width);
    return referenceBounds_;
}

FNPoint _HTSceneLayoutCoordinateSpace::convertPointToCoordinateSpace(FNPoint point,
                                                                     const _HTSceneLayoutCoordinateSpace* space) const
{
    FNPoint reference = PWWindowConvertPointFromOrientationToOrientation(point, orientation_, 1, referenceBounds_.size);
    return space ? space->convertPointFromCoordinateSpace(reference, nullptr) : reference;
}

FNPoint _HTSceneLayoutCoordinateSpace::convertPointFromCoordinateSpace(FNPoint point,
                                                                       const _HTSceneLayoutCoordinateSpace* space) const
{
    if (space)
        point = space->convertPointToCoordinateSpace(point, nullptr);
    return PWWindowConvertPointFromOrientationToOrientation(point, 1, orientation_, referenceBounds_.size);
}

FNRect _HTSceneLayoutCoordinateSpace::convertRectToCoordinateSpace(const FNRect& rect,
                                                                   const _HTSceneLayoutCoordinateSpace* space) const
{
    FNRect reference = PWWindowConvertRectFromOrientationToOrientation(rect, orientation_, 1, referenceBounds_.size);
    return space ? space->convertRectFromCoordinateSpace(reference, nullptr) : reference;
}

FNRect _HTSceneLayoutCoordinateSpace::convertRectFromCoordinateSpace(const FNRect& rect,
                                                                     const _HTSceneLayoutCoordinateSpace* space) const
{
    const FNRect reference = space ? space->convertRectToCoordinateSpace(rect, nullptr) : rect;
    return PWWindowConvertRectFromOrientationToOrientation(reference, 1, orientation_, referenceBounds_.size);
}

std::string _HTSceneLayoutCoordinateSpace::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(FNStringFromRect(bounds()), "bounds");
    builder->appendString(HTInterfaceOrientationName(orientation_), "interfaceOrientation");
    return builder->build();
}
