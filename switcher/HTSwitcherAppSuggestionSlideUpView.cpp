/*
 * Decides once, while make() runs, what the suggestion's page shows: an application view inside an
 * orientation wrapper if the bundle identifier resolves to an application and a layout controller
 * exists, otherwise wallpaper alone. The content orientation is fixed at that moment too. Later
 * setOrientation() calls tell the wrapper how the container is turned relative to that content,
 * and layoutSubviews() keeps the wrapper at the page's size.
 */
#include "switcher/HTSwitcherAppSuggestionSlideUpView.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "device/HTOrientationLockManager.h"
#include "layout/HTLayoutState.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "layout/HTSceneLayoutViewController.h"
#include "layout/_HTSceneLayoutCoordinateSpace.h"
#include "switcher/HTBestAppSuggestion.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

namespace {
constexpr int kHTSlideUpWallpaperStyleDarkTintedBlur = 14; // "DarkTintedBlur"
constexpr int kHTSlideUpAppViewDisplayModeStatic = 1;
constexpr std::uint32_t kHTSlideUpAppViewDisplayOptions = 32;
}

// Leaves the page without a wallpaper style or application view: shared_from_this() can't work
// until a shared_ptr owns the object, so make() does the rest.
HTSwitcherAppSuggestionSlideUpView::HTSwitcherAppSuggestionSlideUpView(const FNRect& frame, std::shared_ptr<HTBestAppSuggestion> suggestion)
    : HTSwitcherWallpaperPageContentView(frame), bestAppSuggestion_(std::move(suggestion))
{
}

std::shared_ptr<HTSwitcherAppSuggestionSlideUpView> HTSwitcherAppSuggestionSlideUpView::make(const FNRect& frame,
                                                                                           std::shared_ptr<HTBestAppSuggestion> suggestion)
{
    // Configured once it is shared: the wallpaper and the application view are subviews, and
    // the application view holds it as its host requester.
    auto view = std::make_shared<HTSwitcherAppSuggestionSlideUpView>(frame, std::move(suggestion));
    view->_configureContentView();
    view->setClipsToBounds(true);
    return view;
}

std::string HTSwitcherAppSuggestionSlideUpView::appViewRequesterIdentifier(const HTAppView&) const
{
    return "HTAppSwitcherAppSuggestionSlideUpViewHostRequester";
}

void HTSwitcherAppSuggestionSlideUpView::_configureContentView()
{
    // Both call flags must hold to skip the lookup; a suggestion with just one of them is still
    // resolved by bundle identifier.
    if (!bestAppSuggestion_ || (bestAppSuggestion_->isCallCarryoverSuggestion() && bestAppSuggestion_->isVesperSuggestion())) {
        setWallpaperStyle(kHTSlideUpWallpaperStyleDarkTintedBlur);
        return;
    }
    const auto bundleIdentifier = bestAppSuggestion_->bundleIdentifier();
    auto applications = HTApplicationController::sharedInstanceIfExists();
    // A missing controller, a missing identifier and an unknown identifier all end as null and
    // take the same dark fallback.
    auto application = applications && bundleIdentifier ? applications->applicationWithBundleIdentifier(*bundleIdentifier) : nullptr;
    if (!application) {
        setWallpaperStyle(kHTSlideUpWallpaperStyleDarkTintedBlur);
        return;
    }
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto layout = manager ? manager->layoutController() : nullptr;
    auto state = layout ? layout->layoutState() : nullptr;
    // Without a layout controller the page still gets the application's wallpaper style, but no
    // picture, and resultingOrientation_ stays 0.
    if (layout) {
        // The picture is made for the application's portrait size, whatever way the display is turned.
        const FNSize referenceSize =
            layout->coordinateSpace()->convertRectToCoordinateSpace(bounds(), layout->coordinateSpaceForInterfaceOrientation(1).get()).size;
        auto locks = HTOrientationLockManager::sharedInstance();
        // A user's rotation lock wins over the layout: locked to 1 while the layout reports 3
        // gives 1. With neither a lock nor a layout state it is 1.
        resultingOrientation_ = locks && locks->isUserLocked() ? locks->userLockOrientation() : (state ? state->interfaceOrientation() : 1);
        appView_ = HTAppView::make(application, referenceSize, resultingOrientation_, layout->display(),
                                   std::static_pointer_cast<HTSwitcherAppSuggestionSlideUpView>(shared_from_this()));
        appView_->setDisplayModeOptionsWithAnimationFactoryCompletion(kHTSlideUpAppViewDisplayModeStatic, kHTSlideUpAppViewDisplayOptions,
                                                                      nullptr, nullptr);
        appViewLayoutWrapper_ = std::make_shared<HTOrientationTransformWrapperView>(bounds());
        appViewLayoutWrapper_->addContentView(appView_);
        addSubview(appViewLayoutWrapper_);
    }
    setWallpaperStyle(application->wallpaperStyle());
}

void HTSwitcherAppSuggestionSlideUpView::setOrientation(int orientation)
{
    HTSwitcherWallpaperPageContentView::setOrientation(orientation);
    // 0 means no application view was made, so the content follows the container. With a stored 1
    // and a container at 3, the wrapper gets 3 and 1 and the wallpaper gets 1; with a stored 0,
    // the wallpaper gets 3.
    const int content = resultingOrientation_ ? resultingOrientation_ : orientation;
    if (appViewLayoutWrapper_) {
        appViewLayoutWrapper_->setContainerOrientation(orientation);
        appViewLayoutWrapper_->setContentOrientation(content);
    }
    setDesiredWallpaperOrientation(content);
    setNeedsLayout();
}

void HTSwitcherAppSuggestionSlideUpView::layoutSubviews()
{
    // The wrapper was built with the bounds of that moment, so every layout pass gives it the
    // current ones.
    if (appViewLayoutWrapper_)
        appViewLayoutWrapper_->setFrame(bounds());
    HTSwitcherWallpaperPageContentView::layoutSubviews();
}

void HTSwitcherAppSuggestionSlideUpView::invalidate()
{
    // The pointer is kept, so appView() still returns the invalidated view.
    if (appView_)
        appView_->invalidate();
}
