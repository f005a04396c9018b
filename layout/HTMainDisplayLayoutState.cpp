/*
 * Builds the main display's layout states and the transition contexts that ask for changes to
 * them. The factories lead to one that fills in missing parts, and successors inherit the scene
 * manager and workspace of the state they come from. The context methods change nothing
 * themselves: they file entities per role and set activation settings 48, 49 and 50, which
 * _layoutStateForTransitionContext reads to choose the side application's style and width.
 * Equality, wallpaper modes and the description are worked out from the stored elements and side
 * state.
 */
#include "layout/HTMainDisplayLayoutState.h"

#include "core/Hearth.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "layout/HTBreadcrumbState.h"
#include "layout/HTLayoutElement.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceDeactivatingEntity.h"

namespace {

std::shared_ptr<HTWorkspaceEntity> entityOf(const std::shared_ptr<HTLayoutElement>& element)
{
    return element ? element->workspaceEntity() : nullptr;
}

} // namespace

HTMainDisplayLayoutState::HTMainDisplayLayoutState(Elements elements, std::shared_ptr<HTBreadcrumbState> breadcrumbState,
                                                   std::shared_ptr<HTSideAppState> sideAppState,
                                                   std::shared_ptr<HTSideAppState> externallyManagedSideAppState,
                                                   int orientation, std::shared_ptr<HTMainDisplaySceneManager> sceneManager,
                                                   std::shared_ptr<HTMainWorkspace> workspace)
    : HTLayoutState(std::move(elements), orientation), breadcrumbState_(std::move(breadcrumbState)),
      sideAppState_(std::move(sideAppState)), externallyManagedSideAppState_(std::move(externallyManagedSideAppState)),
      sceneManager_(std::move(sceneManager)), workspace_(std::move(workspace))
{
}

// Built in two steps because the default orientation is a virtual method and needs an object to
// ask. The first state, with orientation 0, serves only for that; the second stores the answer, 1
// when there is no application yet.
std::shared_ptr<HTMainDisplayLayoutState> HTMainDisplayLayoutState::initialLayoutState()
{
    auto state = withElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientation(
        {}, HTBreadcrumbState::initialState(), HTSideAppState::initialState(), HTSideAppState::initialState(), 0);
    return withElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientation(
        {}, state->breadcrumbState(), state->sideAppState(), state->externallyManagedSideAppState(),
        state->_defaultOrientation());
}

std::shared_ptr<HTMainDisplayLayoutState>
HTMainDisplayLayoutState::withElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientation(
    Elements elements, std::shared_ptr<HTBreadcrumbState> breadcrumbState, std::shared_ptr<HTSideAppState> sideAppState,
    std::shared_ptr<HTSideAppState> externallyManagedSideAppState, int orientation)
{
    // The workspace may not exist yet. A state built then has none, and the next-layout
    // computation treats splitting as turned off for it.
    return withElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientationSceneManagerWorkspace(
        std::move(elements), std::move(breadcrumbState), std::move(sideAppState), std::move(externallyManagedSideAppState),
        orientation, HTMainDisplaySceneManager::sharedInstance(), HTMainWorkspace::_instanceIfExists());
}

std::shared_ptr<HTMainDisplayLayoutState>
HTMainDisplayLayoutState::withElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientationSceneManagerWorkspace(
    Elements elements, std::shared_ptr<HTBreadcrumbState> breadcrumbState, std::shared_ptr<HTSideAppState> sideAppState,
    std::shared_ptr<HTSideAppState> externallyManagedSideAppState, int orientation,
    std::shared_ptr<HTMainDisplaySceneManager> sceneManager, std::shared_ptr<HTMainWorkspace> workspace)
{
    // Missing states are replaced by initial ones here, because wallpaperMode and
    // isEqualToLayoutState use sideAppState_ without a null test.
    return std::shared_ptr<HTMainDisplayLayoutState>(new HTMainDisplayLayoutState(
        std::move(elements), breadcrumbState ? std::move(breadcrumbState) : HTBreadcrumbState::initialState(),
        sideAppState ? std::move(sideAppState) : HTSideAppState::initialState(),
        externallyManagedSideAppState ? std::move(externallyManagedSideAppState) : HTSideAppState::initialState(),
        orientation, std::move(sceneManager), std::move(workspace)));
}

std::shared_ptr<HTMainDisplayLayoutState>
HTMainDisplayLayoutState::_stateWithElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientation(
    Elements elements, std::shared_ptr<HTBreadcrumbState> breadcrumbState, std::shared_ptr<HTSideAppState> sideAppState,
    std::shared_ptr<HTSideAppState> externallyManagedSideAppState, int orientation) const
{
    // The successor gets the receiver's own scene manager and workspace, not the shared instances,
    // so a state given others passes them on. One that has gone away is passed on as null.
    return withElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientationSceneManagerWorkspace(
        std::move(elements), std::move(breadcrumbState), std::move(sideAppState), std::move(externallyManagedSideAppState),
        orientation, sceneManager_.lock(), workspace_.lock());
}

std::shared_ptr<HTLayoutState> HTMainDisplayLayoutState::_stateWithElementsInterfaceOrientation(Elements elements,
                                                                                                int orientation) const
{
    // A state made through the base class interface keeps no breadcrumb stack or side state from
    // the receiver.
    return _stateWithElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientation(
        std::move(elements), HTBreadcrumbState::initialState(), HTSideAppState::initialState(),
        HTSideAppState::initialState(), orientation);
}

int HTMainDisplayLayoutState::_defaultOrientation() const
{
    auto application = Hearth::sharedApplicationIfExists();
    int orientation = application ? application->activeInterfaceOrientation() : 0;
    return orientation ? orientation : 1;
}

HTLayoutWallpaperMode HTMainDisplayLayoutState::wallpaperMode() const
{
    if (layoutContainsRole(HTLayoutRoleBreadcrumb))
        return HTLayoutWallpaperModeStyled;
    // The element and the identifier are both tested, since the side state can name an application
    // that is not shown. A floating side application leaves the wallpaper unstyled.
    if (layoutContainsRole(HTLayoutRoleSide) && sideAppState_->sideAppIdentifier() && sideAppState_->isPinned())
        return HTLayoutWallpaperModeStyled;
    return HTLayoutWallpaperModeUnstyled;
}

HTLayoutWallpaperMode HTMainDisplayLayoutState::wallpaperModeForLayoutRole(HTLayoutRole role) const
{
    if (!layoutContainsRole(role))
        return HTLayoutWallpaperModeNone;
    auto mode = wallpaperMode();
    // Roles other than the primary get a styled wallpaper even when the layout as a whole does
    // not: with a floating side application, the primary is unstyled and the side styled.
    if (mode == HTLayoutWallpaperModeUnstyled && role != HTLayoutRolePrimary)
        return HTLayoutWallpaperModeStyled;
    return mode;
}

std::shared_ptr<HTWorkspaceApplicationTransitionContext> HTMainDisplayLayoutState::transitionContextForSuspendingSideApp() const
{
    auto context = HTWorkspaceApplicationTransitionContext::context();
    context->setAlwaysRunsWatchdog(true);
    context->setApplicationForLayoutRole(entityOf(elementWithRole(HTLayoutRolePrimary)), HTLayoutRolePrimary);
    // A deactivating entity, unlike an empty role, tells the next layout that the side application
    // was dismissed, so a remembered pinned one is not brought back.
    context->setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
    return context;
}

std::shared_ptr<HTWorkspaceApplicationTransitionContext> HTMainDisplayLayoutState::transitionContextForSuspendingPrimaryApp() const
{
    auto context = HTWorkspaceApplicationTransitionContext::context();
    context->setAlwaysRunsWatchdog(true);
    context->setAnimationDisabled(true);
    // Needed for the move to primary: without the deactivating entity, the next layout would take
    // the side application's request to be primary as a reason to keep both applications where
    // they are.
    context->setEntityForLayoutRole(HTWorkspaceDeactivatingEntity::entity(), HTLayoutRoleSide);
    context->setApplicationForLayoutRole(entityOf(elementWithRole(HTLayoutRoleSide)), HTLayoutRolePrimary);
    return context;
}

std::shared_ptr<HTWorkspaceApplicationTransitionContext> HTMainDisplayLayoutState::transitionContextForSettingSideAppPinned(
    bool pinned) const
{
    auto context = HTWorkspaceApplicationTransitionContext::context();
    context->setAlwaysRunsWatchdog(true);
    context->setApplicationForLayoutRole(entityOf(elementWithRole(HTLayoutRolePrimary)), HTLayoutRolePrimary);
    context->setApplicationForLayoutRole(entityOf(elementWithRole(HTLayoutRoleSide)), HTLayoutRoleSide);
    // Read back from the context, so nothing is set when no side entity was filed. The next layout
    // tells an explicit no, which floats the application already shown, from an unset flag, which
    // keeps the style of its base state.
    if (auto side = context->entityForLayoutRole(HTLayoutRoleSide))
        side->setFlagForActivationSetting(GWSettingFlagForBool(pinned), 48);
    return context;
}

std::shared_ptr<HTWorkspaceApplicationTransitionContext> HTMainDisplayLayoutState::transitionContextForResizingSideAppToWidth(
    HTSideAppPresentationWidth width) const
{
    // Resizing also pins, because the next layout narrows a floating side application that is half
    // screen. Asking for half screen sets 48 and 50; a width that is neither narrow nor half
    // screen sets 48 alone, and the width then comes from the base state.
    auto context = transitionContextForSettingSideAppPinned(true);
    auto side = context->entityForLayoutRole(HTLayoutRoleSide);
    if (side && width == HTSideAppPresentationWidthNarrow)
        side->setFlagForActivationSetting(GWSettingFlagYes, 49);
    else if (side && width == HTSideAppPresentationWidthHalfScreen)
        side->setFlagForActivationSetting(GWSettingFlagYes, 50);
    return context;
}

bool HTMainDisplayLayoutState::isEqualToLayoutState(const HTLayoutState* other) const
{
    if (other == this)
        return true;
    // The cast gives null for a null or different kind of state, which makes the two unequal. The
    // breadcrumb stack and the externally managed side state are not compared, so states that
    // differ only there are equal.
    auto state = dynamic_cast<const HTMainDisplayLayoutState*>(other);
    return state && HTLayoutState::isEqualToLayoutState(other) && sideAppState_->isEqual(state->sideAppState_.get());
}

std::shared_ptr<GWDescriptionBuilder> HTMainDisplayLayoutState::descriptionBuilderWithMultilinePrefix(
    const std::string& prefix) const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendBodySectionWithName("", prefix, [&] {
        // This is the effective orientation: a home screen state that stores 0 shows the default
        // of the moment. A value without a name is left out.
        if (auto name = HTInterfaceOrientationName(interfaceOrientation()); !name.empty())
            builder->appendString(name, "orientation");
        builder->appendObject(breadcrumbState_, "breadcrumbState");
        builder->appendObject(sideAppState_, "sideAppState");
        _appendElements(*builder);
    });
    return builder;
}
