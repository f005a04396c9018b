/*
 * Turns a divider position, given as a fraction of the layout width, into where the primary and
 * side apps are drawn during a resize drag. The position is first sorted into a region; the region
 * picks the half-screen or narrow resting widths, and the same position then yields either real
 * frames or transforms against those widths. Frames and transforms share one rubber-banding curve,
 * which slows an app that is stretched too far. Almost everything here is a const calculation over
 * the layout controller, which has to be non-null, and results go out through pointers that may be
 * null where the caller wants just some of them.
 */
#include "layout/HTAppResizeGestureWorkspaceTransaction.h"

#include "hearthuiservices/HTUICommon.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTSceneResizeSnakebiteGestureRecognizer.h"
#include "layout/_HTSceneLayoutCoordinateSpace.h"
#include "toolkit/PWView.h"

#include <cmath>

namespace {

// Both are fractions of a width, not points: on a 1000 point layout the speculative margin is 40
// and the rubber band can stretch by up to 100.
constexpr double kSpeculativeMargin = 0.04;
constexpr double kRubberBandRangeFraction = 0.1;

// A slice of the rectangle of that extent, taken from the edge (0 left, 1 top, 2 right, 3 bottom);
// the rest is what remains.
FNRect sliceFromEdge(const FNRect& rect, double extent, int edge, FNRect* rest = nullptr)
{
    // Edge 2 of a rectangle at x 0 and 1000 wide, with extent 300, gives a slice at x 700 and a
    // rest 700 wide from x 0. An edge outside 0 to 3 leaves both the slice and the rest equal to
    // the whole rectangle. The extent isn't clamped, so one larger than the rectangle gives the
    // rest a negative size.
    FNRect slice = rect;
    FNRect remainder = rect;
    switch (edge) {
    case 0:
        slice.size.width = extent;
        remainder.origin.x += extent;
        remainder.size.width -= extent;
        break;
    case 1:
        slice.size.height = extent;
        remainder.origin.y += extent;
        remainder.size.height -= extent;
        break;
    case 2:
        slice.origin.x = rect.maxX() - extent;
        slice.size.width = extent;
        remainder.size.width -= extent;
        break;
    case 3:
        slice.origin.y = rect.maxY() - extent;
        slice.size.height = extent;
        remainder.size.height -= extent;
        break;
    default:
        break;
    }
    if (rest)
        *rest = remainder;
    return slice;
}

void moveAlongLayoutAxis(FNRect& frame, double offset, int orientation)
{
    // Orientations 1 and 2 run along x in opposite directions, 3 and 4 along y, so one signed
    // offset serves every layout. Any other value leaves the frame where it is.
    switch (orientation) {
    case 1:
        frame.origin.x += offset;
        break;
    case 2:
        frame.origin.x -= offset;
        break;
    case 3:
        frame.origin.y += offset;
        break;
    case 4:
        frame.origin.y -= offset;
        break;
    default:
        break;
    }
}

// The space's width, the pinned primary and side widths for the side width, the separator and the
// divider's x.
struct Amounts {
    double W, o, t, s, x;
};

Amounts amountsFor(const HTMainDisplaySceneLayoutViewController& layout, HTSideAppPresentationWidth width, double location)
{
    // The widths are those of the pinned style whatever style is showing now, because the drag is
    // measured against the pinned resting layout. A location of 0.8 on a width of 1000 puts x at
    // 800.
    const double W = layout.coordinateSpace()->bounds().size.width;
    return {W,
            layout._layoutWidthForLayoutRoleWithSideAppPresentationStyleSideAppWidth(HTLayoutRolePrimary, HTSideAppPresentationStylePinned,
                                                                                   width),
            layout._layoutWidthForLayoutRoleWithSideAppPresentationStyleSideAppWidth(HTLayoutRoleSide, HTSideAppPresentationStylePinned,
                                                                                   width),
            layout._separatorWidth(), location * W};
}

} // namespace

std::string HTStringFromAppResizeGestureRegion(unsigned region)
{
    // A value outside the listed regions gives an empty string instead of failing.
    switch (region) {
    case HTAppResizeGestureRegionNone:
        return "none";
    case HTAppResizeGestureRegionWillSuspendPrimary:
        return "will suspend primary";
    case HTAppResizeGestureRegionSlidePrimaryOff:
        return "slide primary off";
    case HTAppResizeGestureRegionHalfAndHalf:
        return "half-and-half (stretch to narrow)";
    case HTAppResizeGestureRegionNarrow:
        return "narrow (stretch to half-and-half)";
    case HTAppResizeGestureRegionSlideSideOff:
        return "slide side off";
    case HTAppResizeGestureRegionWillSuspendSide:
        return "will suspend side";
    default:
        return "";
    }
}

unsigned HTAppResizeGestureWorkspaceTransaction::_resizeGestureRegionForLocation(double p) const
{
    // The tests run from the lowest limit upward, so each one may assume the earlier ones failed,
    // and a position exactly on a limit belongs to the region after it. Take limits of 0.2 and 0.9
    // for suspending, half at 0.5 and narrow at 0.7: 0.55 is half-and-half, 0.65 is narrow, 0.8
    // slides the side off and 0.95 suspends it. Where half screen isn't possible, 0.55 slides the
    // primary off instead.
    const auto& layout = *layoutViewController_;
    const double h = layout._normalizedHalfScreenAppLocation();
    const double n = layout._normalizedNarrowAppLocation();
    if (p < layout.normalizedSuspendPrimaryLocation())
        return HTAppResizeGestureRegionWillSuspendPrimary;
    if (layout._canResizeToHalfScreen()) {
        if (p < h)
            return HTAppResizeGestureRegionSlidePrimaryOff;
        // The midpoint between the two resting places divides them, 0.6 for half at 0.5 and narrow
        // at 0.7.
        if (p < h + (n - h) * 0.5)
            return HTAppResizeGestureRegionHalfAndHalf;
        if (p < n)
            return HTAppResizeGestureRegionNarrow;
    } else if (p < n) {
        return HTAppResizeGestureRegionSlidePrimaryOff;
    }
    return p < layout.normalizedSuspendSideLocation() ? HTAppResizeGestureRegionSlideSideOff : HTAppResizeGestureRegionWillSuspendSide;
}

bool HTAppResizeGestureWorkspaceTransaction::_isResizeGestureInSpeculativeResizeRegionForLocation(double p) const
{
    // The margin keeps small movements around either resting place from counting. With half at 0.5
    // and narrow at 0.7, positions strictly between 0.54 and 0.66 qualify.
    const auto& layout = *layoutViewController_;
    return layout._canResizeToHalfScreen() && p > layout._normalizedHalfScreenAppLocation() + kSpeculativeMargin &&
           p < layout._normalizedNarrowAppLocation() - kSpeculativeMargin;
}

HTSideAppPresentationWidth HTAppResizeGestureWorkspaceTransaction::_sideAppWidthForResizeGestureRegion(unsigned region) const
{
    // This is a range test on the enumerator values, so it depends on the numeric order of the
    // region constants. Reordering them would change which resting widths the frames and
    // transforms are measured against.
    const bool halfRegion = region >= HTAppResizeGestureRegionWillSuspendPrimary && region <= HTAppResizeGestureRegionHalfAndHalf;
    return halfRegion && layoutViewController_->_canResizeToHalfScreen() ? HTSideAppPresentationWidthHalfScreen
                                                                          : HTSideAppPresentationWidthNarrow;
}

bool HTAppResizeGestureWorkspaceTransaction::_canTransitionIntoFullResizeWithLayoutState(const std::shared_ptr<HTLayoutState>& state) const
{
    // Every condition has to hold: pinning is switched on, both roles are filled, the primary and
    // the side each carry their own required attribute, and the drag started near the divider. A
    // null state or a recognizer of another type gives false.
    if (!_pinningEnabled() || !state)
        return false;
    auto primary = state->elementWithRole(HTLayoutRolePrimary);
    auto side = state->elementWithRole(HTLayoutRoleSide);
    auto recognizer = resizeGestureRecognizer();
    return primary && primary->hasLayoutAttributes(HTLayoutElementAttributeMosaicCapable) && side &&
           side->hasLayoutAttributes(HTLayoutElementAttributeDynamicResizing) && recognizer && recognizer->beganTrackingNearDivider();
}

double HTAppResizeGestureWorkspaceTransaction::_rubberbandingStartScreenEdgeMargin()
{
    return HTLayoutDefaultSideLayoutElementWidth() * 0.5;
}

double HTAppResizeGestureWorkspaceTransaction::_maxRubberBandOffsetForAppWidth(double) const
{
    // The argument is ignored; the limit is the same for either app. A default side width of 320
    // on a 1000 point layout gives 1000 - 160 = 840.
    return layoutViewController_->coordinateSpace()->bounds().size.width - _rubberbandingStartScreenEdgeMargin();
}

double HTAppResizeGestureWorkspaceTransaction::_rubberBandOffsetForOffsetMaxOffsetMinOffsetRangeOutside(double v, double maximum,
                                                                                                       double minimum, double range,
                                                                                                       bool* outside)
{
    // The curve divides by the range, so a range of practically zero returns the value unchanged
    // and unlimited.
    if (std::fabs(range) < 1.1920929e-7)
        return v;
    // Crossed limits collapse onto the minimum, so the two branches below can't both apply to one
    // value.
    maximum = std::max(maximum, minimum);
    if (v > maximum) {
        // The flag is set but never cleared here, so a caller that passes one has to start it at
        // false.
        if (outside)
            *outside = true;
        // The excess is squeezed so that it starts at 0.55 of the finger's speed and never reaches
        // a full range beyond the limit. With a maximum of 840, a range of 100 and a value of 940,
        // the excess becomes 100 * (1 - 1 / 1.55), about 35.5, giving 875.5.
        return maximum + range * (1 - 1 / ((v - maximum) / range * 0.55 + 1));
    }
    if (v < minimum) {
        if (outside)
            *outside = true;
        return minimum - range * (1 - 1 / ((minimum - v) / range * 0.55 + 1));
    }
    return v;
}

void HTAppResizeGestureWorkspaceTransaction::
    _getPrimaryAppFrameSideAppFrameGrabberHorizontalOffsetForResizeGestureLocationRegionAllowRubberbanding(
        FNRect* primaryFrame, FNRect* sideFrame, double* grabberOffset, double location, unsigned region, bool rubberband) const
{
    const auto& layout = *layoutViewController_;
    const FNRect B = layoutViewController_->view()->bounds();
    const auto [W, o, t, s, x] = amountsFor(layout, _sideAppWidthForResizeGestureRegion(region), location);
    // d and e are the lengths left for the primary and the side once the separator is centred on
    // x. For W 1000, s 10 and x 800 they are 795 and 195, and d + s + e is W again.
    double d = x - s / 2;
    double e = W - x - s / 2;
    // Unless a full resize is possible, the side may not grow past its resting width, however far
    // the divider moves towards the primary.
    if (t < e && !_canTransitionIntoFullResizeWithLayoutState(layout.layoutState()))
        e = t;
    const double range = B.size.width * kRubberBandRangeFraction;
    double primaryOffset = 0, sideOffset = 0, grabber = 0;
    double primaryExtent = d, sideExtent = e;
    if (region == HTAppResizeGestureRegionSlideSideOff || region == HTAppResizeGestureRegionWillSuspendSide) {
        if (rubberband)
            d = _rubberBandOffsetForOffsetMaxOffsetMinOffsetRangeOutside(d, _maxRubberBandOffsetForAppWidth(d), o, range, nullptr);
        primaryExtent = d;
        // The side keeps its resting width and slides out while the primary stretches. With t 300
        // and e 195 it moves by 105, which puts its near edge at 805, just past a separator
        // centred on 800.
        sideOffset = t - e;
        sideExtent = t;
    } else if (region == HTAppResizeGestureRegionWillSuspendPrimary || region == HTAppResizeGestureRegionSlidePrimaryOff) {
        // Here the primary keeps its resting width and slides out while the side stretches. For o
        // 495 and d 295 it moves by -200.
        primaryOffset = d - o;
        if (rubberband)
            e = _rubberBandOffsetForOffsetMaxOffsetMinOffsetRangeOutside(e, _maxRubberBandOffsetForAppWidth(e), t, range, nullptr);
        sideExtent = e;
        // While the side follows the divider the two terms cancel: d 295 and e 695 against o and t
        // of 495 give -200 + 200 = 0. Once rubber banding holds the side back, the remainder is
        // how far the grabber has to shift to stay with the divider.
        grabber = (d - o) + (e - t);
        primaryExtent = o;
    }
    // Extents are lengths and stay as they are; just the offsets have a direction to flip.
    if (layout.shouldReverseLayoutDirection()) {
        primaryOffset = -primaryOffset;
        sideOffset = -sideOffset;
    }
    FNRect rest;
    FNRect primary = sliceFromEdge(B, primaryExtent, layout.layoutSpaceAnchorEdgeForPrimaryLayoutRole(), &rest);
    // With no offsets the two apps tile the bounds, so the side is cut from what the primary left.
    // When one of them slides, the side is measured from the full bounds instead.
    FNRect side = sliceFromEdge(primaryOffset == 0 && sideOffset == 0 ? rest : B, sideExtent,
                                layout.layoutSpaceAnchorEdgeForSideLayoutRole());
    const int orientation = layout.layoutOrientation();
    if (primaryOffset != 0)
        moveAlongLayoutAxis(primary, primaryOffset, orientation);
    if (sideOffset != 0)
        moveAlongLayoutAxis(side, sideOffset, orientation);
    if (primaryFrame)
        *primaryFrame = primary;
    if (sideFrame)
        *sideFrame = side;
    if (grabberOffset)
        *grabberOffset = grabber;
}

void HTAppResizeGestureWorkspaceTransaction::
    _getPrimaryAppTransformSideAppTransformGrabberHorizontalOffsetForResizeGestureRegionLocationAllowRubberbanding(
        FNAffineTransform* primaryTransform, FNAffineTransform* sideTransform, double* grabberOffset, unsigned region,
        double location, bool rubberband) const
{
    // This expresses the same drag relative to the resting frames, so every branch gives a scale
    // against o or t and a translation from the resting place. A region not listed below keeps
    // scale 1 and translation 0, and the outputs are still written.
    const auto [W, o, t, s, x] = amountsFor(*layoutViewController_, _sideAppWidthForResizeGestureRegion(region), location);
    const double range = W * kRubberBandRangeFraction;
    double primaryScale = 1, sideScale = 1, primaryTranslation = 0, sideTranslation = 0, grabber = 0;
    switch (region) {
    case HTAppResizeGestureRegionWillSuspendPrimary:
    case HTAppResizeGestureRegionSlidePrimaryOff: {
        double e = W - x - s / 2;
        if (rubberband)
            e = _rubberBandOffsetForOffsetMaxOffsetMinOffsetRangeOutside(e, _maxRubberBandOffsetForAppWidth(e), t, range, nullptr);
        sideScale = e / t;
        // Scaling about the centre moves both edges, so half of the growth is given back as
        // translation to hold the side's outer edge in place. A side stretched from 300 to 400
        // moves by -50.
        sideTranslation = -(e - t) / 2;
        primaryTranslation = x - o;
        grabber = t - e;
        break;
    }
    case HTAppResizeGestureRegionHalfAndHalf:
    case HTAppResizeGestureRegionNarrow: {
        const double d = x - s / 2;
        const double e = W - x - s / 2;
        primaryScale = d / o;
        sideScale = e / t;
        primaryTranslation = (d - o) / 2;
        sideTranslation = -(e - t) / 2;
        break;
    }
    case HTAppResizeGestureRegionSlideSideOff:
    case HTAppResizeGestureRegionWillSuspendSide: {
        double d = x - s / 2;
        if (rubberband)
            d = _rubberBandOffsetForOffsetMaxOffsetMinOffsetRangeOutside(d, _maxRubberBandOffsetForAppWidth(d), o, range, nullptr);
        primaryScale = d / o;
        primaryTranslation = (d - o) / 2;
        // This is the side's new near edge minus its resting one: x 800, s 10 and o 690 give 805 -
        // 700 = 105, the same distance as in the frame version.
        sideTranslation = x + s / 2 - (o + s);
        break;
    }
    default:
        break;
    }
    _getPrimaryAppTransformSideAppTransformForPrimaryTranslationAmountPrimaryScaleAmountSideTranslationAmountSideScaleAmount(
        primaryTransform, sideTransform, primaryTranslation, primaryScale, sideTranslation, sideScale);
    if (grabberOffset)
        *grabberOffset = grabber;
}

void HTAppResizeGestureWorkspaceTransaction::
    _getPrimaryAppTransformSideAppTransformForPrimaryTranslationAmountPrimaryScaleAmountSideTranslationAmountSideScaleAmount(
        FNAffineTransform* primary, FNAffineTransform* side, double primaryTranslation, double primaryScale, double sideTranslation,
        double sideScale) const
{
    _getPrimaryAppTransformForPrimaryTranslationAmountPrimaryScaleAmount(primary, primaryTranslation, primaryScale);
    _getSideAppTransformForSideTranslationAmountSideScaleAmount(side, sideTranslation, sideScale);
}

namespace {

FNAffineTransform transformForEdge(int edge, double a, double b)
{
    // a is the distance towards the given edge and b the scale along that axis. Edges 0 and 1
    // negate a because coordinates shrink in that direction, and the other axis keeps scale 1.
    switch (edge) {
    case 0:
        return {b, 0, 0, 1, -a, 0};
    case 1:
        return {1, 0, 0, b, 0, -a};
    case 2:
        return {b, 0, 0, 1, a, 0};
    case 3:
        return {1, 0, 0, b, 0, a};
    default:
        return FNAffineTransform::identity();
    }
}

} // namespace

void HTAppResizeGestureWorkspaceTransaction::_getPrimaryAppTransformForPrimaryTranslationAmountPrimaryScaleAmount(
    FNAffineTransform* primary, double translation, double scale) const
{
    // The side's edge is used for the primary too, since a positive translation means towards the
    // side for both apps. Using the primary's own edge would send it the opposite way.
    if (primary)
        *primary = transformForEdge(layoutViewController_->layoutSpaceAnchorEdgeForSideLayoutRole(), translation, scale);
}

void HTAppResizeGestureWorkspaceTransaction::_getSideAppTransformForSideTranslationAmountSideScaleAmount(FNAffineTransform* side,
                                                                                                      double translation,
                                                                                                      double scale) const
{
    if (side)
        *side = transformForEdge(layoutViewController_->layoutSpaceAnchorEdgeForSideLayoutRole(), translation, scale);
}

FNRect HTAppResizeGestureWorkspaceTransaction::
    _appFrameForElementWithRoleInLayoutStateWithSideAppPresentationStyleSideAppWidthInCoordinateSpaceWithHeight(
        HTLayoutRole role, const std::shared_ptr<HTLayoutState>& state, HTSideAppPresentationStyle style,
        HTSideAppPresentationWidth width, const std::shared_ptr<_HTSceneLayoutCoordinateSpace>& space, double height) const
{
    const auto& layout = *layoutViewController_;
    // The width comes from the role, style and side width, while the height is the caller's. A
    // null space returns the layout frame unconverted.
    const double appWidth = layout._layoutWidthForLayoutRoleWithSideAppPresentationStyleSideAppWidth(role, style, width);
    const FNRect frame = layout._layoutFrameForSizeWithRoleInLayoutState({appWidth, height}, role, state);
    // Into the portrait-fixed reference space of the controller's view.
    return space ? space->convertRectToCoordinateSpace(frame, nullptr) : frame;
}
