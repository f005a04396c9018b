/*
 * Shows an application's live view on a switcher card by placing it, together with a fake status
 * bar, inside a wrapper that handles the orientation difference between page and application. The
 * factory assembles the views. Later changes of app view, content mode or orientation just ask for
 * layout, and layoutSubviews then derives the wrapper's frame from the layout state and places the
 * bar. Around a presentation the application's mask of suppressed status bar overrides is saved,
 * replaced and later put back, so the saved value links the three transition callbacks.
 */
#include "switcher/HTSwitcherAppViewWrapperPageContentView.h"

#include "applications/HTApplication.h"
#include "compositing/LYLayer.h"
#include "foundation/FNAssert.h"
#include "layout/HTAppView.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTMainDisplayLayoutState.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "layout/HTSceneLayoutViewController.h"
#include "layout/HTSideAppState.h"
#include "layout/_HTSceneLayoutCoordinateSpace.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "statusbar/HTFakeStatusBarView.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWSystemNavigationAction.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

namespace {

// Every bit set, so no kind of override is left out of the suppression.
constexpr std::uint32_t kAppViewWrapperSuppressAllOverrides = ~0u;

// A null state, or one that isn't of the main display, fails the cast and counts as not pinned.
bool appViewWrapperHasPinnedSideApplication(const std::shared_ptr<HTLayoutState>& state)
{
    auto mainState = std::dynamic_pointer_cast<HTMainDisplayLayoutState>(state);
    return mainState && mainState->layoutContainsRole(HTLayoutRoleSide) && mainState->sideAppState() &&
           mainState->sideAppState()->presentationStyle() == HTSideAppPresentationStylePinned;
}

// The way back the application in front was handed, on its fake bar: where the user came from,
// and the link it may escape to; none clears both.
void showBreadcrumbTitles(HTFakeStatusBarView& bar)
{
    // With no manager or no valid action both strings stay empty and are still handed to the bar,
    // which is how titles from an earlier action get cleared.
    const auto manager = HTMainDisplaySceneManager::sharedInstance();
    const auto action = manager ? manager->currentBreadcrumbNavigationAction() : nullptr;
    std::string title, secondaryTitle;
    if (action && action->isValid()) {
        // Destination 0 gives the title and destination 1 the link. The map is searched with find,
        // so a missing or null origin just leaves the title empty.
        const auto& destinations = action->destinationContexts();
        if (const auto origin = destinations.find(0); origin != destinations.end() && origin->second)
            title = origin->second->title().value_or("");
        secondaryTitle = action->URLForDestination(1).value_or("");
    }
    bar.setOverrideBreadcrumbTitleSecondaryTitle(title, secondaryTitle);
}

} // namespace

std::shared_ptr<HTSwitcherAppViewWrapperPageContentView> HTSwitcherAppViewWrapperPageContentView::make(
    const FNRect& frame, std::shared_ptr<HTAppView> appView, std::shared_ptr<HTDisplayItem> displayItem,
    std::shared_ptr<HTLayoutState> layoutState, const std::shared_ptr<HTSwitcherAppViewWrapperPageContentViewDelegate>& delegate)
{
    // These checks come before the moves below, which leave the parameters empty.
    FN_PARAMETER_ASSERT_TEXT(appView, "appView");
    FN_PARAMETER_ASSERT_TEXT(displayItem, "displayItem");
    FN_PARAMETER_ASSERT_TEXT(delegate, "delegate");
    FN_PARAMETER_ASSERT_TEXT(layoutState, "layoutState");
    auto view = std::make_shared<HTSwitcherAppViewWrapperPageContentView>(frame, std::move(appView), std::move(displayItem),
                                                                        std::move(layoutState), delegate);
    // Subviews need the view shared.
    view->addSubview(view->appTransformView_);
    view->appTransformView_->addContentView(view->appView_);
    view->setNeedsLayout();
    const auto application = view->appView_->application();
    if (application) {
        // A translucent application brings its own wallpaper style. An opaque one gets a style
        // just when a side application is pinned beside it; otherwise the base's style stays
        // untouched.
        if (application->isTranslucent())
            view->setWallpaperStyle(application->wallpaperStyle());
        else if (appViewWrapperHasPinnedSideApplication(view->layoutState_))
            view->setWallpaperStyle(12);
    }
    // This may make no bar, for instance while the application hides its own;
    // prepareToBecomeVisibleIfNecessary tries again later.
    view->_createFakeStatusBarIfNecessary();
    view->savedStatusBarStyleOverride_ = 0;
    return view;
}

// The wrapper starts at the page's size with its origin at zero and keeps that frame until
// layoutSubviews finds a layout controller and a primary element.
HTSwitcherAppViewWrapperPageContentView::HTSwitcherAppViewWrapperPageContentView(
    const FNRect& frame, std::shared_ptr<HTAppView> appView, std::shared_ptr<HTDisplayItem> displayItem,
    std::shared_ptr<HTLayoutState> layoutState, const std::shared_ptr<HTSwitcherAppViewWrapperPageContentViewDelegate>& delegate)
    : HTSwitcherWallpaperPageContentView(frame),
      appView_(std::move(appView)),
      appTransformView_(std::make_shared<HTOrientationTransformWrapperView>(FNRect{{0, 0}, frame.size})),
      displayItem_(std::move(displayItem)),
      layoutState_(std::move(layoutState)),
      delegate_(delegate),
      settings_(HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings())
{
    // The layout may place the app view partly beyond the page, as the bottom content mode does
    // with a tall frame; clipping keeps that part off the neighbouring cards.
    setClipsToBounds(true);
}

void HTSwitcherAppViewWrapperPageContentView::setAppView(const std::shared_ptr<HTAppView>& appView)
{
    // Setting the same view again must not take it out of the hierarchy and put it back.
    if (appView == appView_)
        return;
    if (appView_)
        appView_->removeFromSuperview();
    appView_ = appView;
    if (appView_)
        appTransformView_->addContentView(appView_);
    // Besides placing the new view, the layout pass raises the fake status bar again, which the
    // view just added could cover. A null app view leaves the wrapper without application content.
    setNeedsLayout();
}

void HTSwitcherAppViewWrapperPageContentView::setContentMode(int mode)
{
    contentMode_ = mode;
    setNeedsLayout();
}

void HTSwitcherAppViewWrapperPageContentView::invalidate()
{
    if (appView_)
        appView_->invalidate();
}

void HTSwitcherAppViewWrapperPageContentView::setCornerRadius(double radius)
{
    // The base gets the radius for its own content and the layer for this view; cornerRadius()
    // reads it back from the layer.
    HTSwitcherWallpaperPageContentView::setCornerRadius(radius);
    layer()->setCornerRadius(radius);
}

double HTSwitcherAppViewWrapperPageContentView::cornerRadius() const
{
    return layer()->cornerRadius();
}

// The orientation the application draws in, which may differ from the page's. With the page at 3
// and the application at 1 the result is 1; if the application reports 0, it is the orientation it
// would launch in for 3. Without an application the page's own value is used.
int HTSwitcherAppViewWrapperPageContentView::_applicationOrientation() const
{
    const auto application = appView_ ? appView_->application() : nullptr;
    if (!application)
        return orientation();
    const int current = application->currentInterfaceOrientation();
    return current ? current : application->_launchingInterfaceOrientationForOrientation(orientation());
}

void HTSwitcherAppViewWrapperPageContentView::setOrientation(int orientation)
{
    // The base goes first because _applicationOrientation falls back on orientation(), which has
    // to be the new value by then.
    HTSwitcherWallpaperPageContentView::setOrientation(orientation);
    const int applicationOrientation = _applicationOrientation();
    appTransformView_->setContainerOrientation(orientation);
    appTransformView_->setContentOrientation(applicationOrientation);
    // The wallpaper is turned with the application and not with the page, so the two match when
    // the application stays in portrait on a landscape page.
    setDesiredWallpaperOrientation(applicationOrientation);
    setNeedsLayout();
}

void HTSwitcherAppViewWrapperPageContentView::layoutSubviews()
{
    HTSwitcherWallpaperPageContentView::layoutSubviews();
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto layout = manager ? manager->layoutController() : nullptr;
    auto primary = layoutState_ ? layoutState_->elementWithRole(HTLayoutRolePrimary) : nullptr;
    // Without a layout controller or a primary element the wrapper keeps its last frame; the
    // status bar below is laid out either way.
    if (layout && primary) {
        FNRect frame = layout->referenceFrameForIdentifierInLayoutState(primary->identifier(), layoutState_);
        // An orientation not set yet (0) counts as 1.
        const int pageOrientation = orientation() ? orientation() : 1;
        // The reference frame is given in the coordinate space of orientation 1 and has to be
        // turned into the page's before the wrapper can use it.
        frame = layout->coordinateSpaceForInterfaceOrientation(1)->convertRectToCoordinateSpace(
            frame, layout->coordinateSpaceForInterfaceOrientation(pageOrientation).get());
        // Aligns the bottom edges: on a page 600 high, a frame of 400 starts at y 200 and one of
        // 700 at y -100, losing its top.
        if (contentMode_ == kContentModeBottom)
            frame.origin.y = bounds().size.height - frame.size.height;
        appTransformView_->setFrame(frame);
    }
    _layoutFakeStatusBar();
}

void HTSwitcherAppViewWrapperPageContentView::_createFakeStatusBarIfNecessary()
{
    const auto application = appView_ ? appView_->application() : nullptr;
    // An existing bar is kept, so both the factory and prepareToBecomeVisibleIfNecessary can call
    // this freely.
    if (fakeStatusBar_ || !application)
        return;
    if (settings_ && settings_->shouldSimplifyForOptions(HTAppSwitcherSettings::kSimplifyStatusBars))
        return;
    // Asked for the application's orientation, since an application may hide its bar in landscape
    // and show it in portrait.
    if (application->statusBarHiddenForOrientation(_applicationOrientation()))
        return;
    // The width is settled here, as _layoutFakeStatusBar sets just the height and the vertical
    // position.
    fakeStatusBar_ = std::make_shared<HTFakeStatusBarView>(FNRect::make(0, 0, appTransformView_->bounds().size.width, PWStatusBar::kHeight));
    fakeStatusBar_->setStyleRequest(application->effectiveStatusBarStyleRequest());
    appTransformView_->addContentView(fakeStatusBar_);
    showBreadcrumbTitles(*fakeStatusBar_);
    _layoutFakeStatusBar();
}


void HTSwitcherAppViewWrapperPageContentView::_layoutFakeStatusBar()
{
    if (!fakeStatusBar_)
        return;
    const auto request = fakeStatusBar_->styleRequest();
    // A bar without a style request is measured as style 0, and a page without an orientation as
    // 1.
    const double height = PWStatusBar::heightForStyleOrientation(request ? request->style() : 0, orientation() ? orientation() : 1);
    const auto application = appView_ ? appView_->application() : nullptr;
    // Starts from the present frame so that x and width carry over. With a height of 20 a legacy
    // application's bar gets y -20, directly above the content, and other bars get y 0.
    FNRect frame = fakeStatusBar_->frame();
    frame.size.height = height;
    // Measured from the top each time, so repeated layouts leave a legacy bar where it was.
    frame.origin.y = application && application->usesLegacyStatusBar() ? -height : 0;
    fakeStatusBar_->setFrame(frame);
    if (auto container = fakeStatusBar_->superview())
        container->bringSubviewToFront(fakeStatusBar_);
}

// Can run more than once for one presentation, because the saved mask isn't changed by restoring
// it.
void HTSwitcherAppViewWrapperPageContentView::_restoreStatusBarOverrides()
{
    if (auto application = appView_ ? appView_->application() : nullptr)
        application->setForceSuppressStatusBarOverrides(savedStatusBarStyleOverride_);
}

void HTSwitcherAppViewWrapperPageContentView::viewPresentingWithInteractionAndInitialProgressForTransitionRequest(
    const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    if (auto application = appView_ ? appView_->application() : nullptr) {
        // The mask must be read before the next line overwrites it, or restoring would bring back
        // the full suppression.
        savedStatusBarStyleOverride_ = application->statusBarStyleOverridesToSuppress();
        application->setForceSuppressStatusBarOverrides(kAppViewWrapperSuppressAllOverrides);
    }
    HTSwitcherWallpaperPageContentView::viewPresentingWithInteractionAndInitialProgressForTransitionRequest(item, interactive,
                                                                                                          progress, request);
}

void HTSwitcherAppViewWrapperPageContentView::viewDismissingWithInteractionAndInitialProgressForTransitionRequest(
    const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    // The application gets its overrides back as the dismissal starts, not when it ends.
    _restoreStatusBarOverrides();
    HTSwitcherWallpaperPageContentView::viewDismissingWithInteractionAndInitialProgressForTransitionRequest(item, interactive,
                                                                                                         progress, request);
}

void HTSwitcherAppViewWrapperPageContentView::interactionDidEnd(bool committed)
{
    // A presentation that didn't commit has to undo its suppression here. After a committed one
    // the overrides stay suppressed until the dismissal begins.
    if (!committed)
        _restoreStatusBarOverrides();
    HTSwitcherWallpaperPageContentView::interactionDidEnd(committed);
}

std::shared_ptr<PWView> HTSwitcherAppViewWrapperPageContentView::_drawnStatusBar() const
{
    // Null when no bar was made.
    return fakeStatusBar_;
}
