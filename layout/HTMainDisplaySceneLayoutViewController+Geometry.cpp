/*
 * Computes where each role of the main display layout sits, how large it is, and how far it moves
 * when hidden, dragged or animated. A role first gets an anchor edge (0 left, 1 top, 2 right, 3
 * bottom), mirrored for a reversed layout direction. Its size comes from the layout state, and the
 * edge then places that size in a layout space that follows the interface orientation. Reference
 * sizes and frames express the same geometry on fixed portrait axes, which the hiding and sliding
 * transforms work in. Where a passed state is null, the controller's current orientation stands
 * in.
 */
#include "layout/HTMainDisplaySceneLayoutViewController.h"

#include "toolkit/_PWDynamicValueAnimation.h"

#include "applications/HTActivationSettings.h"
#include "core/HTDeviceClass.h"
#include "hearthuiservices/HTUICommon.h"
#include "layout/HTAppResizeGestureWorkspaceTransaction.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutElementContainerView.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/_HTSceneLayoutCoordinateSpace.h"
#include "toolkit/PWApplication.h"
#include "toolkit/_PWDynamicValueAnimation.h"
#include "workspace/HTWorkspaceEntity.h"

#include <algorithm>

namespace {

// The visible strip of the breadcrumb application, and the primary's offset beside it.
constexpr double kBreadcrumbStripWidth = 64.0;
// How much further than its width the side application moves to leave the screen.
constexpr double kSideHidingExtraDistance = 10.0;

// Orientations 3 and 4 are the sideways ones, where layout width runs along the reference height.
// Any other value, including 0, is handled as portrait.
bool isLandscapeOrientation(int orientation)
{
    return orientation == 3 || orientation == 4;
}

} // namespace

// Anchor edges.

bool HTMainDisplaySceneLayoutViewController::getAnchorEdgeForLayoutRoleShouldReverseLayoutDirection(int* edge, HTLayoutRole role,
                                                                                                 bool reverse)
{
    // Breadcrumb and primary share the leading edge and the side role takes the opposite one, so
    // reversing the direction swaps 0 and 2. Top and bottom come up only later, through the
    // orientation conversion.
    int anchor = 0;
    switch (role) {
    case HTLayoutRoleBreadcrumb:
    case HTLayoutRolePrimary:
        anchor = reverse ? 2 : 0;
        break;
    case HTLayoutRoleSide:
        anchor = reverse ? 0 : 2;
        break;
    default:
        // Leaves the caller's edge untouched, so callers must initialise it or check the result.
        return false;
    }
    // A null edge is allowed, which lets a caller ask merely whether the role has an anchor.
    if (edge)
        *edge = anchor;
    return true;
}

// Turns an edge of the rotated layout into the matching edge on the portrait axes. The left edge 0
// becomes 2 in orientation 2, 1 in orientation 3 and 3 in orientation 4; the right edge 2 becomes
// 0, 3 and 1.
int HTMainDisplaySceneLayoutViewController::convertAnchorEdgeToLayoutOrientation(int edge, int orientation)
{
    // Values outside 0 to 3 are not edges and pass through unchanged, so the modulo never sees a
    // negative number.
    if (edge >= 4 || edge < 0)
        return edge;
    switch (orientation) {
    case 2:
        return (edge + 2) % 4;
    case 3:
        return (edge + 1) % 4;
    case 4:
        return 3 - edge;
    default:
        return edge;
    }
}

bool HTMainDisplaySceneLayoutViewController::shouldReverseLayoutDirection() const
{
    auto application = PWApplication::sharedApplication();
    // Direction 1 is right-to-left. Without a shared application the layout counts as
    // left-to-right.
    return application && application->userInterfaceLayoutDirection() == 1;
}

bool HTMainDisplaySceneLayoutViewController::getAnchorEdgeForLayoutRole(int* edge, HTLayoutRole role) const
{
    return getAnchorEdgeForLayoutRoleShouldReverseLayoutDirection(edge, role, shouldReverseLayoutDirection());
}

int HTMainDisplaySceneLayoutViewController::anchorEdgeForLayoutRole(HTLayoutRole role) const
{
    // The initial 0 is the answer for roles that have no anchor, so the result alone cannot tell
    // them from roles anchored left. Use getAnchorEdgeForLayoutRole where that difference matters.
    int edge = 0;
    getAnchorEdgeForLayoutRole(&edge, role);
    return edge;
}

int HTMainDisplaySceneLayoutViewController::layoutSpaceAnchorEdgeForPrimaryLayoutRole() const
{
    return convertAnchorEdgeToLayoutOrientation(anchorEdgeForPrimaryLayoutRole(), layoutOrientation());
}

int HTMainDisplaySceneLayoutViewController::layoutSpaceAnchorEdgeForSideLayoutRole() const
{
    return convertAnchorEdgeToLayoutOrientation(anchorEdgeForSideLayoutRole(), layoutOrientation());
}

int HTMainDisplaySceneLayoutViewController::_edgeToAlignLayoutFrameForRoleInLayoutState(HTLayoutRole role,
                                                                                       const std::shared_ptr<HTLayoutState>&) const
{
    // Translates the edge index into a bit-style edge value: 1 top, 2 left, 4 bottom, 8 right. A
    // result of 0 means no alignment, unlike edge index 0, which means left. The edge stays in
    // layout space, without conversion for orientation.
    int edge = -1;
    if (!getAnchorEdgeForLayoutRole(&edge, role))
        return 0;
    switch (edge) {
    case 0:
        return 2;
    case 1:
        return 1;
    case 2:
        return 8;
    case 3:
        return 4;
    default:
        return 0;
    }
}

// Widths, sizes and frames.

double HTMainDisplaySceneLayoutViewController::_defaultWidthForSideApp()
{
    return HTLayoutDefaultSideLayoutElementWidth();
}

double HTMainDisplaySceneLayoutViewController::_halfWidthForLayoutWidth(double width)
{
    // The separator comes off before halving, so two halves plus the separator fill the width,
    // apart from rounding to the screen scale. With a separator of 10, a width of 1024 gives 507
    // for each half.
    return HTFloatRoundForMainScreenScale((width - _separatorWidth()) * 0.5);
}

// Answers for a given style and width choice without needing a layout state that contains them. It
// measures against the controller's own coordinate space, and a result of 0 means the combination
// has no width.
double HTMainDisplaySceneLayoutViewController::_layoutWidthForLayoutRoleWithSideAppPresentationStyleSideAppWidth(
    HTLayoutRole role, HTSideAppPresentationStyle style, HTSideAppPresentationWidth width) const
{
    const double screen = coordinateSpace()->bounds().size.width;
    const double narrow = _defaultWidthForSideApp();
    const bool known = width == HTSideAppPresentationWidthNarrow || width == HTSideAppPresentationWidthHalfScreen;
    if (style == HTSideAppPresentationStylePinned) {
        // This test comes before the role is looked at because both halves are equally wide, so
        // the same width is returned whatever the role.
        if (width == HTSideAppPresentationWidthHalfScreen)
            return _halfWidthForLayoutWidth(screen);
        if (width != HTSideAppPresentationWidthNarrow)
            return 0;
        if (role == HTLayoutRoleSide)
            return narrow;
        // Pinned apps share the screen: primary, separator and side add up to the full width. With
        // a screen of 1024, a separator of 10 and a side of 320, the primary gets 694.
        return role == HTLayoutRolePrimary ? screen - _separatorWidth() - narrow : 0;
    }
    if (style == HTSideAppPresentationStyleOverlay) {
        // An overlay side app floats above the primary, which therefore keeps the full screen
        // width even when the width choice is not a known one.
        if (role == HTLayoutRolePrimary)
            return screen;
        if (role != HTLayoutRoleSide || !known)
            return 0;
        return width == HTSideAppPresentationWidthNarrow ? narrow : _halfWidthForLayoutWidth(screen);
    }
    return 0;
}

double HTMainDisplaySceneLayoutViewController::_layoutWidthForLayoutRoleInLayoutState(HTLayoutRole role,
                                                                                     const std::shared_ptr<HTLayoutState>& state) const
{
    // A null state or one of another class fails the cast and is treated as a narrow overlay,
    // giving the primary the full width.
    auto main = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(state);
    return _layoutWidthForLayoutRoleWithSideAppPresentationStyleSideAppWidth(
        role, main ? main->sideAppPresentationStyle() : HTSideAppPresentationStyleOverlay,
        main ? main->sideAppWidth() : HTSideAppPresentationWidthNarrow);
}

// Sizes a role from what the state actually contains, in the space of that state's orientation.
// Height is the full space height for each role; just the width varies. Roles not listed in the
// switch, such as the undefined one, get the whole space.
FNSize HTMainDisplaySceneLayoutViewController::_layoutSizeForRoleWithLayoutContext(HTLayoutRole role,
                                                                                  const std::shared_ptr<HTLayoutState>& context) const
{
    const FNSize space = coordinateSpaceForState(context)->bounds().size;
    auto main = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(context);
    // The lambda captures the space but not this, so both width helpers have to stay static.
    const auto widthFor = [&space](HTSideAppPresentationWidth width) {
        return width == HTSideAppPresentationWidthHalfScreen ? _halfWidthForLayoutWidth(space.width) : _defaultWidthForSideApp();
    };
    const bool hasSide = context && context->layoutContainsRole(HTLayoutRoleSide);
    const bool hasManagedSide = context && context->layoutContainsRole(HTLayoutRoleExternallyManagedSide);
    // Without the side role the width is 0, so asking for the side size of a state that has no
    // side gives an empty width. A state that has one but is not a main display state falls back
    // to the default width.
    const double side = hasSide && main ? widthFor(main->sideAppWidth()) : hasSide ? _defaultWidthForSideApp() : 0;
    const double managedSide = hasManagedSide && main ? widthFor(main->externallyManagedSideAppWidth())
                               : hasManagedSide        ? _defaultWidthForSideApp()
                                                       : 0;
    double width = space.width;
    switch (role) {
    case HTLayoutRoleBreadcrumb:
    case HTLayoutRolePrimary:
        // The breadcrumb role is excluded here: it keeps its full layout width, and the narrow
        // strip is applied separately when the visible frame is computed.
        if (role == HTLayoutRolePrimary && context && context->layoutContainsRole(HTLayoutRoleBreadcrumb) && HTDeviceIsTablet())
            width -= kBreadcrumbStripWidth;
        // An overlay side leaves this width alone. With a pinned side of 320, a separator of 10
        // and the strip on a tablet, a space of 1366 shrinks to 1302 and then to 972.
        if (hasSide && main && main->sideAppPresentationStyle() == HTSideAppPresentationStylePinned)
            width -= side + _separatorWidth();
        break;
    case HTLayoutRoleSide:
        width = side;
        break;
    case HTLayoutRoleExternallyManagedPrimary:
        // The externally managed pair follows its own style and width settings, independent of the
        // ordinary side app.
        if (hasManagedSide && main && main->externallyManagedSideAppPresentationStyle() == HTSideAppPresentationStylePinned)
            width -= managedSide + _separatorWidth();
        break;
    case HTLayoutRoleExternallyManagedSide:
        width = managedSide;
        break;
    default:
        break;
    }
    return {width, space.height};
}

FNRect HTMainDisplaySceneLayoutViewController::_layoutFrameForSizeWithRoleInLayoutState(FNSize size, HTLayoutRole role,
                                                                                       const std::shared_ptr<HTLayoutState>& state) const
{
    const FNRect bounds = coordinateSpaceForState(state)->bounds();
    // Starts at the origin and moves along one axis to meet the anchor edge. Roles without an
    // anchor match no case and stay at 0, 0.
    FNRect frame{{0, 0}, size};
    switch (_edgeToAlignLayoutFrameForRoleInLayoutState(role, state)) {
    case 1:
        frame.origin.y = 0;
        break;
    case 2:
        frame.origin.x = 0;
        break;
    case 4:
        frame.origin.y = bounds.size.height - size.height;
        break;
    case 8:
        frame.origin.x = bounds.size.width - size.width;
        break;
    default:
        break;
    }
    // Moves the primary past the strip. For a left-anchored primary this puts its left edge at 64,
    // directly beside the strip.
    if (role == HTLayoutRolePrimary && state && state->layoutContainsRole(HTLayoutRoleBreadcrumb))
        frame.origin.x += kBreadcrumbStripWidth;
    return frame;
}

FNRect HTMainDisplaySceneLayoutViewController::_visibleLayoutFrameForElementInLayoutState(
    const std::shared_ptr<HTLayoutElement>& element, const std::shared_ptr<HTLayoutState>& state) const
{
    // The breadcrumb's layout frame is wider than what shows of it, so the visible frame is cut to
    // the strip. For other roles the visible and layout frames are the same. The element must not
    // be null here, unlike in the reference-frame helpers.
    if (element->role() == HTLayoutRoleBreadcrumb && state && state->layoutContainsRole(HTLayoutRoleBreadcrumb)) {
        const FNRect bounds = coordinateSpaceForState(state)->bounds();
        return {bounds.origin, {kBreadcrumbStripWidth, bounds.size.height}};
    }
    return _layoutFrameForSizeWithRoleInLayoutState(_layoutSizeForRoleWithLayoutContext(element->role(), state), element->role(),
                                                    state);
}

FNSize HTMainDisplaySceneLayoutViewController::_referenceSizeForRoleWithLayoutContext(
    HTLayoutRole role, const std::shared_ptr<HTLayoutState>& context) const
{
    const FNSize size = _layoutSizeForRoleWithLayoutContext(role, context);
    const int orientation = context ? context->interfaceOrientation() : layoutOrientation();
    // Swaps the sides in landscape to get back to portrait axes: a layout size of 1024 by 768
    // becomes 768 by 1024.
    return isLandscapeOrientation(orientation) ? FNSize{size.height, size.width} : size;
}

FNSize HTMainDisplaySceneLayoutViewController::_referenceSizeForLayoutElementInLayoutState(
    const std::shared_ptr<HTLayoutElement>& element, const std::shared_ptr<HTLayoutState>& state) const
{
    // A null element becomes the undefined role and so yields the size of the whole space.
    return _referenceSizeForRoleWithLayoutContext(element ? element->role() : HTLayoutRoleUndefined, state);
}

FNSize HTMainDisplaySceneLayoutViewController::_referenceSizeForEntityInLayoutState(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                                                   const std::shared_ptr<HTLayoutState>& state) const
{
    // The state's element decides the role, not the entity itself. A suspended entity, one without
    // an identifier or one the state does not hold drops through to the full-space size.
    if (entity && !entity->boolForActivationSetting(HTActivationSettingSuspended) && entity->identifier() && state)
        if (auto element = state->elementWithIdentifier(*entity->identifier()))
            return _referenceSizeForLayoutElementInLayoutState(element, state);
    return _referenceSizeForRoleWithLayoutContext(HTLayoutRoleUndefined, state);
}

std::shared_ptr<_HTSceneLayoutCoordinateSpace> HTMainDisplaySceneLayoutViewController::coordinateSpaceForState(
    const std::shared_ptr<HTLayoutState>& state) const
{
    // Size, alignment and conversion all have to use this same space; mixing it with the
    // controller's current one would give wrong results while a rotation is changing the
    // orientation.
    return coordinateSpaceForInterfaceOrientation(state ? state->interfaceOrientation() : layoutOrientation());
}

FNRect HTMainDisplaySceneLayoutViewController::_referenceFrameForLayoutElementInLayoutState(
    const std::shared_ptr<HTLayoutElement>& element, const std::shared_ptr<HTLayoutState>& state) const
{
    const HTLayoutRole role = element ? element->role() : HTLayoutRoleUndefined;
    // Size and alignment are worked out in layout space first and the finished rectangle is
    // converted last, since the anchor edges used for alignment are not yet rotated.
    const FNRect layoutFrame = _layoutFrameForSizeWithRoleInLayoutState(_layoutSizeForRoleWithLayoutContext(role, state), role, state);
    return coordinateSpaceForState(state)->convertRectToCoordinateSpace(layoutFrame, nullptr);
}

FNRect HTMainDisplaySceneLayoutViewController::_visibleReferenceFrameForElementInLayoutState(
    const std::shared_ptr<HTLayoutElement>& element, const std::shared_ptr<HTLayoutState>& state) const
{
    return coordinateSpaceForState(state)->convertRectToCoordinateSpace(_visibleLayoutFrameForElementInLayoutState(element, state),
                                                                        nullptr);
}

FNRect HTMainDisplaySceneLayoutViewController::referenceBoundsForEntityInLayoutState(
    const std::shared_ptr<HTWorkspaceEntity>& entity, const std::shared_ptr<HTLayoutState>& layoutState) const
{
    // Bounds carry just a size, so the origin is zero wherever the entity is placed.
    return {{0, 0}, _referenceSizeForEntityInLayoutState(entity, layoutState)};
}

FNRect HTMainDisplaySceneLayoutViewController::referenceBoundsForIdentifierInLayoutState(
    const std::string& identifier, const std::shared_ptr<HTLayoutState>& layoutState) const
{
    // An unknown identifier or a null state gives a null element, which resolves to the whole
    // space rather than an empty rectangle.
    auto element = layoutState ? layoutState->elementWithIdentifier(identifier) : nullptr;
    return {{0, 0}, _referenceSizeForLayoutElementInLayoutState(element, layoutState)};
}

FNRect HTMainDisplaySceneLayoutViewController::referenceFrameForEntityInLayoutState(
    const std::shared_ptr<HTWorkspaceEntity>& entity, const std::shared_ptr<HTLayoutState>& layoutState) const
{
    // Takes the role from the entity without looking it up in the state, so it can place an entity
    // the state does not contain. Unlike referenceBoundsForEntityInLayoutState, it ignores the
    // suspended setting, and a side entity gets zero width if the state has no side.
    const HTLayoutRole role = entity ? entity->layoutRole() : HTLayoutRoleUndefined;
    const FNRect layoutFrame =
        _layoutFrameForSizeWithRoleInLayoutState(_layoutSizeForRoleWithLayoutContext(role, layoutState), role, layoutState);
    return coordinateSpaceForState(layoutState)->convertRectToCoordinateSpace(layoutFrame, nullptr);
}

FNRect HTMainDisplaySceneLayoutViewController::referenceFrameForIdentifierInLayoutState(
    const std::string& identifier, const std::shared_ptr<HTLayoutState>& layoutState) const
{
    auto element = layoutState ? layoutState->elementWithIdentifier(identifier) : nullptr;
    return _referenceFrameForLayoutElementInLayoutState(element, layoutState);
}

// Adds to the base transform the translation that pushes an element out past its anchor edge. The
// frame must be on reference axes, because the edge is converted to them first.
FNAffineTransform HTMainDisplaySceneLayoutViewController::_transformForHidingElementWithRoleFrameBaseTransformWithLayoutState(
    HTLayoutRole role, const FNRect& frame, const FNAffineTransform& base, const std::shared_ptr<HTLayoutState>& state) const
{
    const int orientation = state ? state->interfaceOrientation() : layoutOrientation();
    double dx = 0;
    double dy = 0;
    // The breadcrumb shows just its strip, so moving it by the strip width is enough and the frame
    // size is not used. An unknown orientation leaves the base unchanged.
    if (role == HTLayoutRoleBreadcrumb) {
        switch (orientation) {
        case 1:
            dx = -kBreadcrumbStripWidth;
            break;
        case 2:
            dx = kBreadcrumbStripWidth;
            break;
        case 3:
            dy = -kBreadcrumbStripWidth;
            break;
        case 4:
            dy = kBreadcrumbStripWidth;
            break;
        default:
            return base;
        }
    } else {
        // The side app travels a little further than its own extent. At 320 wide on edge 2 in
        // orientation 1 it moves 330 to the right; in orientation 3 edge 2 becomes 3, so it moves
        // down by its height plus 10.
        const double extra = role == HTLayoutRoleSide ? kSideHidingExtraDistance : 0;
        switch (convertAnchorEdgeToLayoutOrientation(anchorEdgeForLayoutRole(role), orientation)) {
        case 0:
            dx = -frame.size.width - extra;
            break;
        case 1:
            dy = -frame.size.height - extra;
            break;
        case 2:
            dx = frame.size.width + extra;
            break;
        case 3:
            dy = frame.size.height + extra;
            break;
        default:
            return base;
        }
    }
    return base.concatenating(FNAffineTransform::translation(dx, dy));
}

// Resize-gesture positions.

bool HTMainDisplaySceneLayoutViewController::_canResizeToHalfScreen() const
{
    const auto layout = layoutState();
    auto primary = layout->elementWithRole(HTLayoutRolePrimary);
    // Requires landscape, a primary that declares the mosaic attribute, and a side element that is
    // not the side switcher.
    return isLandscapeOrientation(layoutOrientation()) && primary && primary->hasLayoutAttributes(HTLayoutElementAttributeMosaicCapable) &&
           !elementIsSideSwitcher(layout->elementWithRole(HTLayoutRoleSide));
}

double HTMainDisplaySceneLayoutViewController::normalizedSuspendPrimaryLocation() const
{
    // Half the rubber-banding margin as a fraction of the current layout width. With a margin of
    // 40 and a width of 1000 this is 0.02, and the side counterpart mirrors it at 0.98.
    return HTAppResizeGestureWorkspaceTransaction::_rubberbandingStartScreenEdgeMargin() / coordinateSpace()->bounds().size.width * 0.5;
}

double HTMainDisplaySceneLayoutViewController::normalizedSuspendSideLocation() const
{
    return 1.0 - HTAppResizeGestureWorkspaceTransaction::_rubberbandingStartScreenEdgeMargin() / coordinateSpace()->bounds().size.width * 0.5;
}

double HTMainDisplaySceneLayoutViewController::_normalizedNarrowAppLocation() const
{
    // Position of the narrow side app's inner boundary, measured from the left as a fraction. A
    // default width of 320 on a screen of 1000 gives 1 - 325 / 1000 = 0.675.
    return 1.0 - (_defaultWidthForSideApp() + 5.0) / coordinateSpace()->bounds().size.width;
}

// Measures how far the side view currently reaches in from its anchored edge;
// _slidingTransformForSideAppViewWithNewDistance takes a distance of the same kind.
double HTMainDisplaySceneLayoutViewController::_distanceFromEdgeForSideAppView() const
{
    auto side = sideLayoutElementController();
    if (!side)
        return 0;
    const FNRect frame = side->view()->frame();
    // Orientation 1 supplies the portrait bounds, matching the converted edge used below. On edge
    // 2 with a screen 768 wide, a view starting at x 448 gives a distance of 320.
    const FNRect screen = coordinateSpaceForInterfaceOrientation(1)->bounds();
    double distance = 0;
    switch (layoutSpaceAnchorEdgeForSideLayoutRole()) {
    case 0:
        distance = frame.maxX();
        break;
    case 1:
        distance = frame.maxY();
        break;
    case 3:
        distance = screen.maxY() - frame.origin.y;
        break;
    default:
        distance = screen.maxX() - frame.origin.x;
        break;
    }
    // A view fully beyond its edge would give a negative value, which is reported as 0.
    return std::max(distance, 0.0);
}

FNAffineTransform HTMainDisplaySceneLayoutViewController::_slidingTransformForSideAppViewWithNewDistance(double distance) const
{
    auto side = sideLayoutElementController();
    const auto layout = layoutState();
    auto element = layout->elementWithRole(HTLayoutRoleSide);
    // With no side view or no side element there is nothing to slide, so the identity is returned.
    if (!side || !element)
        return FNAffineTransform::identity();
    const FNSize current = side->view()->frame().size;
    // Limits the distance to the view's extent along the sliding axis, which on portrait axes is
    // its height in landscape and its width otherwise.
    const double reach = std::min(std::max(distance, 0.0), isLandscapeOrientation(layoutOrientation()) ? current.height : current.width);
    const FNRect reference = _referenceFrameForLayoutElementInLayoutState(element, layout);
    // The translation is relative to the resting frame, so full reach gives no movement. For a
    // width of 320 and a reach of 100, edge 0 gives -220 and edge 2 gives 220. The comparisons
    // with 0 keep the view from sliding inwards past its resting place if it is currently larger
    // than the reference frame.
    switch (layoutSpaceAnchorEdgeForSideLayoutRole()) {
    case 0:
        return FNAffineTransform::translation(std::min(reach - reference.size.width, 0.0), 0);
    case 1:
        return FNAffineTransform::translation(0, std::min(reach - reference.size.height, 0.0));
    case 3:
        return FNAffineTransform::translation(0, std::max(reference.size.height - reach, 0.0));
    default:
        return FNAffineTransform::translation(std::max(reference.size.width - reach, 0.0), 0);
    }
}

std::shared_ptr<_PWDynamicValueAnimation>
HTMainDisplaySceneLayoutViewController::_newSidePullDynamicAnimationForTargetValueWithStartValueWithInitialVelocityUnitSize(
    double target, double start, double velocity, double unitSize)
{
    // Shared setup for both side animations, with the target as the sole active value. Start,
    // target, velocity and unit size must use the same scale, since nothing is converted here.
    auto animation = std::make_shared<_PWDynamicValueAnimation>(start, velocity, unitSize);
    animation->setActiveValues({{target, _PWDynamicAnimationActiveValue::Pull, 0.3}});
    animation->setFriction(0);
    animation->setDecelerationFactor(0.97);
    return animation;
}

std::shared_ptr<_PWDynamicValueAnimation> HTMainDisplaySceneLayoutViewController::_newSideAppDynamicAnimationForTargetValueStartValueWithInitialVelocity(
    double target, double start, double velocity) const
{
    // Runs directly in translation distances, so the velocity goes through unscaled, unlike in the
    // side switcher variant.
    return _newSidePullDynamicAnimationForTargetValueWithStartValueWithInitialVelocityUnitSize(target, start, velocity,
                                                                                               PWDynamicAnimationUnitSizeTranslation);
}

// The value runs in fractions of the side element's extent.
std::shared_ptr<_PWDynamicValueAnimation>
HTMainDisplaySceneLayoutViewController::_newSideSwitcherDynamicAnimationForTargetValueWithStartValueWithInitialVelocity(
    double target, double start, double velocity) const
{
    const auto layout = layoutState();
    auto element = layout ? layout->elementWithRole(HTLayoutRoleSide) : nullptr;
    const FNRect reference = element ? _referenceFrameForLayoutElementInLayoutState(element, layout) : FNRect{};
    // The sliding axis on reference axes is the height in landscape. A missing layout is treated
    // as portrait.
    double extent = isLandscapeOrientation(layout ? layout->interfaceOrientation() : 1) ? reference.size.height : reference.size.width;
    // A missing side element leaves an empty rectangle; an extent of 1 avoids dividing by zero and
    // leaves velocity and unit size unscaled.
    if (extent <= 0)
        extent = 1;
    // Start and target are already fractions, so just the velocity and unit size are divided. With
    // an extent of 400, a velocity of 100 becomes 0.25.
    return _newSidePullDynamicAnimationForTargetValueWithStartValueWithInitialVelocityUnitSize(
        target, start, velocity / extent, PWDynamicAnimationUnitSizeTranslation / extent);
}

std::shared_ptr<_PWDynamicValueAnimation>
HTMainDisplaySceneLayoutViewController::_newSideSwitcherDynamicAnimationForPresenting(bool presenting) const
{
    // Fraction 1 is fully presented and 0 fully hidden. The velocity is given as a distance, which
    // the callee scales, and its sign has to point towards the target.
    return presenting ? _newSideSwitcherDynamicAnimationForTargetValueWithStartValueWithInitialVelocity(1.0, 0.0, 100.0)
                      : _newSideSwitcherDynamicAnimationForTargetValueWithStartValueWithInitialVelocity(0.0, 1.0, -100.0);
}
