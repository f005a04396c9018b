#include "homescreen/HTIconController.h"

#include "aggregation/AGClient.h"
#include "applications/HTApplication.h"
#include "core/HTUIController.h"
#include "foundation/FNLog.h"
#include "foundation/FNTimer.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTRootFolder.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWTouch.h"
#include "workspace/HTWorkspaceActivation.h"

namespace {

constexpr const char* kLaunchIconEventName = "launchIcon";
// A launch waits this long, again and again, while the application is still being terminated.
constexpr double kLaunchRetryInterval = 1.0;
// The tapped icon stays highlighted this long after its launch was asked for.
constexpr double kHighlightClearDelay = 0.5;
constexpr int kHomeScreenIconLocation = 1;

std::string launchName(const HTIcon& icon)
{
    return FNLogQuoted(icon.leafIdentifier().value_or(icon.displayNameForLocation(kHomeScreenIconLocation).value_or("")));
}

} // namespace

void HTLogNotLaunchingIcon(const std::shared_ptr<HTIcon>& icon, const char* reason)
{
    if (icon)
        FNLog("Not launching %@ from its home-screen icon: %@", launchName(*icon), reason);
}

void HTIconController::performAfterDelay(std::shared_ptr<FNTimer>& timer, double delay,
                                         void (HTIconController::*operation)())
{
    if (timer)
        timer->invalidate();
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    timer = FNTimer::scheduledTimerWithTimeIntervalRepeatsBlock(delay, false, [weak, operation](FNTimer&) {
        if (auto controller = weak.lock())
            ((*controller).*operation)();
    });
}

void HTIconController::iconTouchBegan(HTIconView& iconView)
{
    if (grabbedIcon_)
        return;
    setLastTouchedIcon(iconView.icon());
    if (!iconView.isGrabbed())
        iconView.setHighlighted(true);
}

bool HTIconController::iconTouchMoved(HTIconView& iconView, const std::shared_ptr<PWTouch>& touch)
{
    // A grabbed icon follows the finger in its own view; the pages learn where it is.
    if (grabbedIcon_) {
        if (iconView.icon() == grabbedIcon_)
            noteGrabbedIconLocationChangedWithTouch(touch);
        return true;
    }
    iconView.setHighlighted(iconView.isTouchDownInIcon());
    return true;
}

void HTIconController::iconTouchEnded(HTIconView& iconView, bool cancelled)
{
    (void)cancelled;
    if (grabbedIcon_ && iconView.icon() == grabbedIcon_)
        setGrabbedIcon(nullptr);
}

bool HTIconController::iconShouldAllowTap(HTIconView& iconView)
{
    if (isScrolling())
        HTLogNotLaunchingIcon(iconView.icon(), "the icons are scrolling");
    else if (isPresentingShortcutMenu())
        HTLogNotLaunchingIcon(iconView.icon(), "a shortcut menu is showing");
    return !isScrolling() && !isPresentingShortcutMenu();
}

void HTIconController::iconTapped(HTIconView& iconView)
{
    iconWasTapped(iconView.icon());
}

void HTIconController::setLastTouchedIcon(const std::shared_ptr<HTIcon>& icon)
{
    if (icon != lastTouchedIcon_)
        lastTouchedIcon_ = icon;
}

void HTIconController::iconWasTapped(const std::shared_ptr<HTIcon>& icon)
{
    clearHighlightedIcon();
    highlightedIcon_ = icon;
    highlightedIdentifier_ = icon ? icon->leafIdentifier() : std::nullopt;
    if (launchRetryTimer_)
        launchRetryTimer_->invalidate();
    launchingIcon_.reset();
    if (!icon || !icon->launchEnabled()) {
        HTLogNotLaunchingIcon(icon, "it cannot launch");
        clearHighlightedIcon();
        return;
    }
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    auto launch = [weak, icon] {
        auto controller = weak.lock();
        if (!controller)
            return;
        std::shared_ptr<HTApplication> application = icon->isApplicationIcon() ? icon->application() : nullptr;
        if (application && application->isAnyTerminationAssertionHeld()) {
            controller->launchingIcon_ = icon;
            controller->performAfterDelay(controller->launchRetryTimer_, kLaunchRetryInterval, &HTIconController::retryLaunch);
        } else {
            controller->_launchIcon(icon);
        }
    };
    // An icon off the page shown is scrolled to first; the launch waits for the scroll's end.
    if (std::shared_ptr<HTFolderController> current = _currentFolderController())
        current->prepareToLaunchTappedIconCompletionHandler(icon, launch);
    else
        launch();
}

void HTIconController::_launchIcon(const std::shared_ptr<HTIcon>& argument)
{
    if (launchRetryTimer_)
        launchRetryTimer_->invalidate();
    std::shared_ptr<HTIcon> icon = argument ? argument : launchingIcon_;
    launchingIcon_.reset();
    if (icon) {
        std::shared_ptr<HTApplication> application = icon->isApplicationIcon() ? icon->application() : nullptr;
        // The retry keeps waiting for as long as the application is being terminated.
        if (!argument && application && application->isAnyTerminationAssertionHeld()) {
            launchingIcon_ = icon;
            performAfterDelay(launchRetryTimer_, kLaunchRetryInterval, &HTIconController::retryLaunch);
            return;
        }
    }
    if (!icon || isScrolling() || !icon->launchEnabled() || isPresentingShortcutMenu()) {
        HTLogNotLaunchingIcon(icon, isScrolling()            ? "the icons are scrolling"
                              : isPresentingShortcutMenu() ? "a shortcut menu is showing"
                                                        : "it cannot launch");
        clearHighlightedIcon();
        return;
    }
    const std::shared_ptr<SHWorkspaceEventQueue> queue = SHWorkspaceEventQueue::sharedInstance();
    // A launch still waiting in the queue gives way to this one.
    queue->cancelEventsWithName(kLaunchIconEventName);
    const std::weak_ptr<HTIconController> weak = std::static_pointer_cast<HTIconController>(shared_from_this());
    queue->executeOrAppendEvent(SHWorkspaceEvent::eventWithNameHandler(kLaunchIconEventName, [weak, icon] {
        if (auto controller = weak.lock())
            controller->runLaunchEvent(icon);
    }));
}

void HTIconController::runLaunchEvent(const std::shared_ptr<HTIcon>& icon)
{
    if (!HTWorkspaceCanUserLaunchIcon(false)) {
        HTLogNotLaunchingIcon(icon, "the workspace cannot launch from an icon now");
        clearHighlightedIcon();
        return;
    }
    FNLog("Launching %@ from its home-screen icon", launchName(*icon));
    HTUIController::sharedInstance()->launchIconFromLocationContext(icon, kHomeScreenIconLocation, FNValue());
    performAfterDelay(clearHighlightTimer_, kHighlightClearDelay, &HTIconController::clearHighlightedIcon);
}

void HTIconController::setHighlightedIconIdentifier(std::optional<std::string> identifier)
{
    highlightedIdentifier_ = std::move(identifier);
    highlightedIcon_.reset();
    if (highlightedIdentifier_ && model_)
        highlightedIcon_ = model_->leafIconForIdentifier(highlightedIdentifier_);
}

std::optional<std::string> HTIconController::highlightedIconIdentifier() const
{
    return highlightedIdentifier_;
}

void HTIconController::clearHighlightedIcon()
{
    if (clearHighlightTimer_)
        clearHighlightTimer_->invalidate();
    if (highlightedIcon_ && homescreenIconViewMap_)
        if (auto view = homescreenIconViewMap_->mappedIconViewForIcon(highlightedIcon_))
            view->setHighlighted(false);
    highlightedIcon_.reset();
    highlightedIdentifier_.reset();
}

void HTIconController::iconHandleLongPress(HTIconView& iconView)
{
    if (HTWorkspaceIsBusy() || reachabilityModeActive_ || isPresentingShortcutMenu() || !isEditingAllowed())
        return;
    std::shared_ptr<HTRootFolder> root = rootFolder();
    if (!root || !root->indexPathForIcon(iconView.icon()))
        return;
    if (editing_) {
        // Only an icon of the open folder (or any icon while none is open) can be picked up; the
        // open folder's own icon lies beneath it, under a finger that was down before it opened.
        const std::shared_ptr<HTFolder> open = openFolder();
        const bool grabbable = !open || (iconView.icon() != open->icon() && open->indexPathForIcon(iconView.icon()));
        if (iconView.isTouchDownInIcon() && grabbable && !grabbedIcon_)
            setGrabbedIcon(iconView.icon());
        return;
    }
    if (iconView.isTouchDownInIcon() && !isScrolling()) {
        setIsEditing(true);
        iconHandleLongPress(iconView);
    }
}

void HTIconController::handleHomeButtonTap()
{
    if (reachabilityModeActive_ && HTReachabilityManager::sharedInstance()->reachabilityModeActive()) {
        AGClientAddValueForScalarKey("com.varnel.hearth.reachability.dismissesByHome", 1);
        HTReachabilityManager::sharedInstance()->deactivateReachabilityModeForObserver(nullptr);
        return;
    }
    if (isPresentingShortcutMenu()) {
        dismissShortcutMenuWithCompletion(nullptr);
        return;
    }
    if (hasOpenFolder()) {
        closeFolderAnimated(true);
        return;
    }
    if (currentIconListIndex() != 0)
        scrollToIconListAtIndexAnimate(0, true);
    if (auto application = PWApplication::sharedApplication())
        application->_cancelAllTouches();
}
