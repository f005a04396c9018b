#include "homescreen/root/HTHomeScreenViewController.h"

#include "core/HTWindow.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "foundation/FNAssert.h"
#include "gestures/HTReachabilityManager.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/root/HTHomeScreenView.h"
#include "toolkit/PWViewControllerTransitionCoordinator.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperController.h"
#include "workspace/HTWorkspaceHome.h"

namespace {
constexpr int kHomeScreenOrientationSource = 1;
constexpr const char* kMainWindowRotationReason = "MainWindowRotation";

bool homeScreenWantsToolkitRotation()
{
    auto application = Hearth::sharedApplicationIfExists();
    return application && application->homeScreenRotationStyleWantsPaneworksRotation();
}

// The reachability trigger stays off while the home screen turns.
void setReachabilityTemporarilyDisabled(bool disabled)
{
    HTReachabilityManager::sharedInstance()->setReachabilityTemporarilyDisabledForReason(disabled,
                                                                                       kMainWindowRotationReason);
}

std::shared_ptr<PWWindow> windowOfTransition(const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator)
{
    auto container = coordinator ? coordinator->containerView() : nullptr;
    if (auto window = std::dynamic_pointer_cast<PWWindow>(container))
        return window;
    return container ? container->window() : nullptr;
}
} // namespace

void HTHomeScreenViewController::loadView()
{
    setView(std::make_shared<HTHomeScreenView>(FNRect{}));
}

PWInterfaceOrientationMask HTHomeScreenViewController::supportedInterfaceOrientations() const
{
    if (!homeScreenWantsToolkitRotation())
        return PWInterfaceOrientationMaskPortrait;
    return PWViewController::supportedInterfaceOrientations();
}

bool HTHomeScreenViewController::shouldAutorotate() const
{
    if (!homeScreenWantsToolkitRotation())
        return false;
    auto icons = HTIconController::sharedInstance();
    if (!icons)
        return false;
    if (icons->isScrolling() || icons->grabbedIcon() || icons->isFolderScrolling() || icons->hasAnimatingFolder() ||
        icons->isDroppingIconsInOrOutOfFolder())
        return false;
    if (auto touched = icons->lastTouchedIcon()) {
        auto view = icons->homescreenIconViewMap()->mappedIconViewForIcon(touched);
        if (view && view->isTouchDownInIcon())
            return false;
    }
    return !iconRotationPreventionReasons_ || iconRotationPreventionReasons_->empty();
}

void HTHomeScreenViewController::setAllowIconRotationForReason(bool allow, const std::string& reason)
{
    FN_ASSERT(!reason.empty(), "reason must be valid");
    const std::size_t before = iconRotationPreventionReasons_ ? iconRotationPreventionReasons_->size() : 0;
    if (allow) {
        if (iconRotationPreventionReasons_)
            iconRotationPreventionReasons_->erase(reason);
    } else {
        if (!iconRotationPreventionReasons_)
            iconRotationPreventionReasons_.emplace();
        iconRotationPreventionReasons_->insert(reason);
    }
    const std::size_t after = iconRotationPreventionReasons_ ? iconRotationPreventionReasons_->size() : 0;
    if (before == 0 || after != 0)
        return;
    const bool disableAnimation = std::exchange(disableAnimationForNextIconRotation_, false);
    if (!HTWorkspaceIsShowingHomeScreen())
        return;
    if (auto window = isViewLoaded() ? view()->window() : nullptr)
        window->updateInterfaceOrientationFromDeviceOrientation(!disableAnimation);
}

void HTHomeScreenViewController::forceIconInterfaceOrientationDuration(int orientation, double duration)
{
    if (!isViewLoaded())
        return;
    if (auto window = view()->window())
        window->setRotatableViewOrientationUpdateStatusBarDurationForce(orientation, true, duration, false);
}

void HTHomeScreenViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator)
{
    auto window = windowOfTransition(coordinator);
    const int toOrientation = window ? window->_toWindowOrientation() : 1;
    const int fromOrientation = window ? window->_fromWindowOrientation() : 1;
    _prepareForTransitionToSizeAndInterfaceOrientationWithTransitionCoordinator(size, toOrientation, coordinator);
    std::weak_ptr<HTHomeScreenViewController> weak =
        std::static_pointer_cast<HTHomeScreenViewController>(shared_from_this());
    coordinator->animateAlongsideTransitionCompletion(
        [weak, size, toOrientation](const auto& context) {
            if (auto self = weak.lock())
                self->_animateTransitionToSizeAndInterfaceOrientationWithTransitionContext(size, toOrientation, context);
        },
        [weak, size, fromOrientation](const auto& context) {
            if (auto self = weak.lock())
                self->_cleanupAfterTransitionToSizeFromInterfaceOrientationWithTransitionContext(size, fromOrientation,
                                                                                                context);
        });
    PWViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
}

void HTHomeScreenViewController::_prepareForTransitionToSizeAndInterfaceOrientationWithTransitionCoordinator(
    FNSize, int orientation, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator)
{
    const double duration = coordinator ? coordinator->transitionDuration() : 0;
    if (auto icons = HTIconController::sharedInstance())
        icons->_willRotateToInterfaceOrientationDuration(orientation, duration);
    HTWallpaperController::sharedInstance()->orientationSourceWillRotateToInterfaceOrientationDuration(
        kHomeScreenOrientationSource, orientation, duration);
    setReachabilityTemporarilyDisabled(true);
    if (auto application = Hearth::sharedApplicationIfExists())
        application->noteInterfaceOrientationChangedDuration(orientation, duration);
}

void HTHomeScreenViewController::_animateTransitionToSizeAndInterfaceOrientationWithTransitionContext(
    FNSize, int orientation, const std::shared_ptr<PWViewControllerTransitionCoordinator>& context)
{
    // Views here do not resize with their superview: the content view takes the turned bounds.
    auto icons = HTIconController::sharedInstance();
    auto contentView = icons ? icons->contentView() : nullptr;
    if (contentView && (!contentView->superview() || contentView->superview() == view()))
        contentView->setFrame(view()->bounds());
    const double duration = context ? context->transitionDuration() : 0;
    if (icons)
        icons->_willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    HTWallpaperController::sharedInstance()->orientationSourceWillAnimateRotationToInterfaceOrientationDuration(
        kHomeScreenOrientationSource, orientation, duration);
}

void HTHomeScreenViewController::_cleanupAfterTransitionToSizeFromInterfaceOrientationWithTransitionContext(
    FNSize, int fromOrientation, const std::shared_ptr<PWViewControllerTransitionCoordinator>&)
{
    if (auto icons = HTIconController::sharedInstance())
        icons->_didRotateFromInterfaceOrientation(fromOrientation);
    HTWallpaperController::sharedInstance()->orientationSourceDidRotateFromInterfaceOrientation(
        kHomeScreenOrientationSource, fromOrientation);
    HTBacklightController::sharedInstance()->resetLockScreenIdleTimer();
    setReachabilityTemporarilyDisabled(false);
}
