#include "monkey/HTShellMonkey.h"

#include "monkey/HTMonkeyHolds.h"
#include "monkey/HTMonkeySupport.h"

#include "animations/HTUIAnimationDosidoTransitionController.h"
#include "core/HTSecureWindow.h"
#include "lockscreen-notifications/HTLockScreenNotificationListView.h"
#include "support/HTTestLockScreen.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTAlertWindow.h"
#include "alerts/HTUserNotificationAlert.h"
#include "alerts/_HTRemoteAlertContentHostViewController.h"
#include "applications/HTDisplayItem.h"
#include "assistant/HTAssistantController.h"
#include "assistant/HTAssistantWindow.h"
#include "bulletins/HTBannerController.h"
#include "bulletins/HTBulletinWindow.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTLumenFeatureSwitches.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "core/Hearth.h"
#include "foundation/FNHoldRegistry.h"
#include "foundation/FNLogCaptureLines.h"
#include "device/HTBacklightController.h"
#include "device/HTOrientationLockManager.h"
#include "device/HTSyncController.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconViewMap.h"
#include "homescreen/HTRootFolderView.h"
#include "homescreen/folders/HTRootFolderController.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "toolkit/PWFocusSystem.h"
#include "location/LQLocationManager.h"
#include "login/HTLogoutDebugBlockingViewController.h"
#include "login/HTLogoutProgressAlertViewController.h"
#include "login/HTLogoutProgressDataSource.h"
#include "hearthui/HTAwayViewPluginController.h"
#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "lockscreen/HTLockScreenSlideUpToAppController.h"
#include "lockscreen/HTLockScreenView.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutGestureManager.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTPIPController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTTodayViewSettingsViewController.h"
#include "overlook/OLPictureInPictureSimulation.h"
#include "power/PMSPowerSimulation.h"
#include "shortcuts/HTApplicationShortcutMenu.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "switcher/HTAppSwitcherModel.h"
#include "switcher/HTCommandTabController.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "telephony/HTConferenceManager.h"
#include "thermal/THThermal.h"
#include "gestures/HTSwitcherForcePressSystemGestureRecognizer.h"
#include "gestures/HTSystemGestureManager.h"
#include "gestures/HTTouchTemplateGestureRecognizer.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTextField.h"
#include "medialink/MQMediaLink.h"
#include "toolkit/PWPageControl.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWStatusBarData.h"
#include "toolkit/PWStatusBarWindow.h"
#include "toolkit/PWViewController.h"
#include "usermanagement/UZUserSwitchBlockingTask.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspace.h"
#include "lockscreen/HTDeviceLockController.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTMainWorkspaceSideSwitcherEntity.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "workspace/HTWorkspaceTransaction.h"

#include <algorithm>
#include <utility>
#include <cctype>
#include <cmath>
#include <iterator>
#include <map>
#include <unistd.h>

namespace {

// Resident memory may grow this much every thousand events (caches filling, logs captured), and
// this much at any time over the first rest.
constexpr std::size_t kMonkeyResidentGrowthPerThousand = 64u << 20;
constexpr std::size_t kMonkeyResidentSlack = 512u << 20;
// The status bar's item of the location arrow.
constexpr int kMonkeyLocationItem = 17;

std::size_t monkeyResidentBytes()
{
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long size = 0, resident = 0;
    const bool read = std::fscanf(statm, "%lu %lu", &size, &resident) == 2;
    std::fclose(statm);
    return read ? std::size_t(resident) * std::size_t(::sysconf(_SC_PAGESIZE)) : 0;
}

// What a finger meant for an icon reached instead: the view, its size and the two holding it.
std::string monkeyDescribeHit(const std::shared_ptr<PWView>& hit)
{
    if (!hit)
        return "nothing";
    std::string text = FNFormat("%s %.0f x %.0f", hit->className().c_str(), hit->bounds().width(), hit->bounds().height());
    auto up = hit->superview();
    for (int level = 0; up && level < 2; ++level, up = up->superview())
        text += " in " + up->className();
    return text;
}

} // namespace

void HTShellMonkey::checkWorkspace()
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    if (workspace && workspace->currentTransaction())
        fail("workspace", "settled, the workspace still has a current transaction: " + workspace->currentTransaction()->description());
    if (const auto events = SHWorkspaceEventQueue::sharedInstance()->pendingEvents(); !events.empty())
        fail("workspace", "settled, the workspace still has a queued event: " + events.front()->name());
    // Nothing the monkey does may take the device down; a shell going down restores no content.
    if (HTWorkspaceIsShutDownWhenFinishedTerminating() || HTWorkspaceIsRebootWhenFinishedTerminating())
        fail("workspace", std::string("settled, the shell is going down: the device ") +
                              (HTWorkspaceIsRebootWhenFinishedTerminating() ? "reboots" : "powers down"));
}

std::vector<std::string> HTShellMonkey::transientHoldsOwed() const
{
    auto held = HTMonkeyTransientHoldsNow();
    // A full-screen alert up (the car's, a network's text) keeps the alert items waiting while it stays.
    if (HTWorkspaceActiveAlert())
        std::erase_if(held, [](const std::string& hold) { return hold.find("\"HTFullscreenAlertIsActive\"") != std::string::npos; });
    // A banner the raise pulled down holds its window until its next move (or the lock screen lighting).
    if (auto banners = HTBannerController::sharedInstanceIfExists(); banners && banners->isShowingBanner())
        std::erase_if(held, [](const std::string& hold) { return hold.find("\"HTBusyReasonRaiseGesture\"") != std::string::npos; });
    return held;
}

void HTShellMonkey::checkHolds()
{
    const auto held = transientHoldsOwed();
    if (!held.empty())
        return fail("holds", "settled, a hold was not given back: " + held.front());
    // What a surface holds it gives back once it is gone: a hold named for it needs it live.
    auto controls = HTControlCenterController::sharedInstance();
    auto centre = HTNotificationCenterController::sharedInstance();
    const struct {
        const char* fragment;
        bool live;
    } surfaces[] = {
        // The car's screen holds off what it stands in for while it is plugged in.
        {"\"Auriga\"", PWScreen::_carScreen() != nullptr},
        // So does a restore (the fake one the volume keys start) while it lasts.
        {"\"Sync restore or reset\"", HTSyncController::sharedInstance()->isRestoring()},
        {"\"Restore\"", HTSyncController::sharedInstance()->isRestoring()},
        {"Control Center", controls->isVisible()},
        {"HTNotificationCenterController", centre->isVisible()},
        {"LockScreen", isLocked()},
        {"Vesper", HTAssistantController::isAssistantVisible()},
        {"BatterySaver", PMSPowerSimulation::sharedInstance()->isBatterySaverModeActive()},
    };
    auto liveFragment = [&surfaces](const std::string& hold) -> std::optional<bool> {
        for (const auto& surface : surfaces)
            if (hold.find(surface.fragment) != std::string::npos)
                return surface.live;
        return std::nullopt;
    };
    const auto now = HTMonkeyHoldsNow();
    for (const auto& hold : now)
        if (liveFragment(hold) == false)
            return fail("holds of a surface gone", "settled, a hold outlived the surface that took it: " + hold);
    // A row swiped open on the lock screen keeps the screen awake only while the lock screen lasts.
    if (!isLocked() && HTLockScreenNotificationListView::holdsIdleTimer())
        return fail("holds of a surface gone", "settled and unlocked, the lock-screen list still holds the idle timer off");
    // At rest on the lit home screen, with no surface over it, the shell holds what its settled
    // boot held (the car's screen, while plugged in, holds for its own pages).
    auto icons = HTIconController::sharedInstance();
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    // The switcher over the home screen holds what its appearance takes until it goes; the search
    // page holds the pull-down off while it shows.
    const auto rootPages = icons ? icons->_rootFolderController() : nullptr;
    if (isLocked() || HTWorkspaceCurrentApplication() || !icons || icons->hasOpenFolder() || icons->isEditing() ||
        (rootPages && rootPages->currentPageIndex() < 0) || (backlight && !backlight->screenIsOn()) ||
        HTUIController::sharedInstance()->isAppSwitcherShowing() || controls->isVisible() || centre->isVisible() ||
        HTAlertItemsController::sharedInstance()->hasVisibleAlert() || HTBannerController::sharedInstance()->isShowingBanner() ||
        HTAssistantController::isAssistantVisible() || HTWorkspaceActiveAlert() || PWScreen::_carScreen())
        return;
    if (std::exchange(holdsToRetake_, false)) {
        bootHolds_ = now;
        return;
    }
    std::vector<std::string> extra;
    std::set_difference(now.begin(), now.end(), bootHolds_.begin(), bootHolds_.end(), std::back_inserter(extra));
    std::erase_if(extra, [&](const std::string& hold) { return liveFragment(hold) == true; });
    if (!extra.empty())
        fail("holds on the home screen", "settled on the home screen, a hold was not given back: " + extra.front());
}

void HTShellMonkey::watchTaps()
{
    auto current = HTWorkspaceCurrentApplication();
    if (!current)
        return;
    for (auto& tap : taps_)
        if (tap.bundleIdentifier == current->bundleIdentifier())
            tap.cameInFront = true;
}

void HTShellMonkey::judgeTaps()
{
    // Only the burst's last tap, with nothing after it but time, must have come to an end of its own.
    if (taps_.empty() || disturbedSinceTap_)
        return;
    const PendingTap& tap = taps_.back();
    if (tap.cameInFront)
        return;
    const auto lines = FNLogCaptureLinesFrom(log_, tap.logLine);
    for (const auto& line : lines)
        if (line.find(tap.bundleIdentifier) != std::string::npos)
            return;
    std::string logged;
    for (std::size_t index = 0; index < lines.size() && index < 12; ++index)
        logged += "\n    log: " + lines[index];
    fail("tap", FNFormat("the tap on %s (event %zu) neither brought it in front nor logged why not", tap.bundleIdentifier.c_str(),
                  tap.event) +
         logged);
}

void HTShellMonkey::checkFront()
{
    // Unlocked, the main display's layout holds built-in elements and installed applications only:
    // one removed while the lock kept it for later is gone from it.
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto shown = manager && manager->layoutController() && !isLocked() ? manager->layoutController()->layoutState() : nullptr;
    for (const auto& element : shown ? shown->elements() : HTLayoutState::Elements{})
        if (!element->identifier().starts_with("com.varnel.Hearth.builtin.") && !HTMonkeyApplicationNamed(element->identifier()))
            return fail("front", element->identifier() + " stands in the layout, yet it is not installed");
    auto current = HTWorkspaceCurrentApplication();
    if (!current || isLocked())
        return;
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(current->bundleIdentifier());
    if (!scene)
        return fail("front", current->bundleIdentifier() + " is in front without a scene");
    if (scene->settings()->isBackgrounded())
        fail("front", current->bundleIdentifier() + " is in front but its scene is in the background");
    const FNRect frame = scene->settings()->frame();
    const FNRect display = SHDisplayManager::mainDisplay()->referenceBounds();
    const bool covers = frame.origin == display.origin &&
                        (frame.size == display.size ||
                         (frame.size.width == display.size.height && frame.size.height == display.size.width));
    // Beside a side application the primary one keeps a part of the screen, top to bottom.
    auto layout = options_.device == "demo-tablet" ? HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController() : nullptr;
    auto state = layout ? layout->layoutState() : nullptr;
    const bool split = state && state->elementWithRole(HTLayoutRoleSide);
    const auto within = [&frame](FNSize size) {
        return frame.minX() >= 0 && frame.minY() == 0 && frame.maxX() <= size.width + 0.5 && frame.height() == size.height;
    };
    const bool part = split && frame.width() > 0 &&
                      (within(display.size) || within(FNSize{display.size.height, display.size.width}));
    if (!covers && !part)
        fail("front", FNFormat("%s is in front but its scene is at (%.0f, %.0f, %.0f, %.0f), not on the screen",
                      current->bundleIdentifier().c_str(), frame.minX(), frame.minY(), frame.width(), frame.height()));
}

void HTShellMonkey::checkHomeScreen()
{
    // The switcher's cards stand in front of the home screen until one is chosen.
    // So does a full-screen alert (the car's "Lock Your Phone").
    if (HTWorkspaceCurrentApplication() || isLocked() || HTUIController::sharedInstance()->isAppSwitcherShowing() ||
        HTWorkspaceActiveAlert())
        return;
    if (!HTWorkspaceIsShowingHomeScreen())
        return fail("home screen", "no application is in front, yet the home screen is not showing");
    auto icons = HTIconController::sharedInstance();
    auto root = icons ? icons->_rootFolderController() : nullptr;
    if (!root)
        return fail("home screen", "the home screen has no root folder controller");
    auto window = std::static_pointer_cast<PWWindow>(HTUIController::sharedInstance()->window());
    if (!window || window->isHidden() || window->alpha() < 0.01)
        return fail("home screen", "the home-screen window is not shown");
    auto model = icons->rootFolder();

    // The pages shown: the open folder's, or the root's (the search page left of its first holds
    // no icons).
    auto current = icons->_currentFolderController();
    auto folder = current ? current->folder() : nullptr;
    if (current && folder && current->currentPageIndex() >= 0) {
        const long page = current->currentPageIndex();
        auto list = folder->listAtIndex(std::size_t(page));
        auto listView = current->currentIconListView();
        if (!list || !listView)
            return fail("home screen", FNFormat("page %ld of %s has no list", page, folder->displayName().c_str()));
        for (const auto& icon : list->icons()) {
            auto view = listView->viewMap()->mappedIconViewForIcon(icon);
            if (auto why = HTMonkeyWhyNotShown(view, window))
                return fail("home screen", FNFormat("%s of page %ld is not shown: %s", HTMonkeyNameOf(icon).c_str(), page, why->c_str()));
            // An alert item over the home screen takes the touches meant for what lies under it.
            if (!icons->hasOpenFolder() && !icons->isShowingSearch() && !HTAlertItemsController::sharedInstance()->hasVisibleAlert()) {
                const FNRect bounds = view->bounds();
                auto hit = window->hitTestWithEvent(view->convertPointToView({bounds.midX(), bounds.midY()}, nullptr), nullptr);
                if (HTMonkeyIconViewHolding(hit) != view)
                    return fail("home screen", FNFormat("%s of page %ld takes no touches: they reach %s", HTMonkeyNameOf(icon).c_str(), page,
                                                        monkeyDescribeHit(hit).c_str()));
            }
        }
    }
    // Once a folder's zoom has ended, its pages are back in its own view, not lent to the icon.
    if (current && current->contentView() && current->contentView()->isScalingViewBorrowed())
        return fail("home screen", FNFormat("the pages of %s are still lent out", folder ? folder->displayName().c_str() : "a folder"));
    // The dock, and the dots of the root pages; an open folder covers them, and search (the page
    // left of the first page, or pulled down over the pages) puts them away.
    if (icons->hasOpenFolder() || root->currentPageIndex() < 0 || icons->isShowingSearch())
        return;
    if (auto dock = model ? model->dock() : nullptr) {
        auto dockView = root->dockListView();
        if (!dockView)
            return fail("home screen", "the home screen has no dock");
        if (auto why = HTMonkeyWhyNotShown(dockView, window))
            return fail("home screen", "the dock is not shown: " + *why);
        for (const auto& icon : dock->icons())
            if (auto why = HTMonkeyWhyNotShown(root->viewMap() ? root->viewMap()->mappedIconViewForIcon(icon) : nullptr, window))
                return fail("home screen", FNFormat("%s of the dock is not shown: %s", HTMonkeyNameOf(icon).c_str(), why->c_str()));
    }
    if (model) {
        auto dots = root->contentView()->pageControl();
        if (!dots)
            return fail("home screen", "the home screen has no page dots");
        // The search page has a dot of its own.
        const long pages = long(model->listCount()) + (HTLumenOnMinusPageEnabled() ? 1 : 0);
        if (dots->numberOfPages() != pages)
            return fail("home screen", FNFormat("the page dots count %ld pages of %ld", dots->numberOfPages(), pages));
        if (model->listCount() > 1)
            if (auto why = HTMonkeyWhyNotShown(dots, window))
                return fail("home screen", "the page dots are not shown: " + *why);
    }
}

void HTShellMonkey::checkModel()
{
    auto icons = HTIconController::sharedInstance();
    if (!icons)
        return;
    std::map<std::string, int> counts;
    HTMonkeyCountApplications(icons->rootFolder(), counts);
    if (std::exchange(modelToRetake_, false)) {
        // A new shell: what it shows of the applications known, and what its restrictions hide.
        shown_.insert(hidden_.begin(), hidden_.end());
        hidden_.clear();
        for (const auto& [bundleIdentifier, count] : counts)
            shown_.insert(bundleIdentifier);
        for (const auto& bundleIdentifier : shown_)
            if (!counts.count(bundleIdentifier))
                hidden_.insert(bundleIdentifier);
    }
    // A user application the user deleted (its close box, then "Delete") left the library with
    // its icon; one still installed keeps it.
    std::erase_if(shown_, [&](const std::string& bundleIdentifier) {
        auto application = HTMonkeyApplicationNamed(bundleIdentifier);
        const bool deleted = (!application || application->isUninstalled()) && !counts.count(bundleIdentifier);
        if (deleted)
            installed_.erase(bundleIdentifier), hidden_.erase(bundleIdentifier);
        return deleted;
    });
    for (const auto& bundleIdentifier : shown_) {
        const int count = counts.count(bundleIdentifier) ? counts[bundleIdentifier] : 0;
        const int expected = hidden_.count(bundleIdentifier) ? 0 : 1;
        if (count != expected)
            return fail("model", FNFormat("the icon model holds %s %d times, not %d", bundleIdentifier.c_str(), count, expected));
    }
}

void HTShellMonkey::checkLock()
{
    if (!hasPasscode())
        return;
    if (!isLocked()) {
        if (!lockedSinceCode_)
            return;
        // An application allowed over the lock (the camera from the control centre) runs with the
        // lock screen gone while the device stays passcode-locked; nothing else may come up.
        auto current = HTWorkspaceCurrentApplication();
        if (!HTDeviceLockController::sharedController()->isPasscodeLocked() || !current ||
            !HTWorkspaceIsApplicationAllowedWhileLocked(current))
            return fail("passcode", "the interface was locked with a passcode and is unlocked, yet the passcode was not typed since");
        for (const auto& bundleIdentifier : runningBundleIdentifiers()) {
            auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(bundleIdentifier);
            auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(bundleIdentifier);
            if (scene && !scene->settings()->isBackgrounded() && !HTWorkspaceIsApplicationAllowedWhileLocked(application))
                return fail("lock", bundleIdentifier + "'s scene is in the foreground beside " + current->bundleIdentifier() +
                                        " over the passcode lock");
        }
        return;
    }
    // Locked with a passcode: nothing behind the lock shows. A restore or reset under way holds the
    // passcode lock off, so its lock is one without a passcode, under which an application the car
    // opened stays in front; its end brings the passcode lock, checked at the next rest.
    if (HTSyncController::sharedInstance()->isInUse() && !HTDeviceLockController::sharedController()->isPasscodeLocked())
        return;
    for (const auto& bundleIdentifier : runningBundleIdentifiers()) {
        auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(bundleIdentifier);
        if (scene && !scene->settings()->isBackgrounded())
            return fail("lock", bundleIdentifier + "'s scene is in the foreground behind the passcode lock");
    }
    auto lockScreen = HTLockScreenManager::sharedInstance()->lockScreenViewController();
    auto lockView = lockScreen && lockScreen->isViewLoaded() ? lockScreen->view() : nullptr;
    auto home = std::static_pointer_cast<PWWindow>(HTUIController::sharedInstance()->window());
    const bool homeShows = home && !home->isHidden() && home->alpha() >= 0.01;
    // An alert over the lock (a network's reply) may stand in for the lock screen where it covers
    // the whole screen above the home screen's window.
    auto alert = HTWorkspaceActiveAlert();
    auto alertView = alert && alert->isViewLoaded() ? alert->view() : nullptr;
    bool alertCovers = false;
    if (alertView && HTMonkeyViewShows(alertView) && home && alertView->window()->windowLevel() > home->windowLevel()) {
        const FNRect covered = alertView->convertRectToView(alertView->bounds(), nullptr);
        const FNRect screen = alertView->window()->bounds();
        alertCovers = covered.minX() <= screen.minX() && covered.minY() <= screen.minY() && covered.maxX() >= screen.maxX() &&
                      covered.maxY() >= screen.maxY();
    }
    if (homeShows && !HTMonkeyViewShows(lockView) && !alertCovers)
        return fail("lock", "the home screen's window shows behind the passcode lock, and neither the lock screen nor an alert covers it");
    // A plug-in that lets the user unlock leaves the keypad the unlock needs to them: with the
    // passcode page in, no plug-in's view shows where the keypad stands.
    auto lockScreenController = HTTestLockScreenIfExists();
    auto view = lockScreenController && lockScreenController->isViewLoaded() ? lockScreenController->lockScreenView() : nullptr;
    auto pad = view ? std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(view->passcodeView()) : nullptr;
    auto plugins = view ? lockScreenController->pluginController() : nullptr;
    auto plugin = plugins ? plugins->displayedPlugin() : nullptr;
    if (pad && plugin && plugin->allowsUnlocking() && view->currentPage() == HTLockScreenPagePasscode && !view->isScrolling() &&
        HTViewsShowOverlapping(view->pluginView(), pad->numberPad())) {
        const FNRect frame = HTViewScreenFrame(view->pluginView());
        fail("plug-in over the keypad",
             FNFormat("the passcode page is in, yet the plug-in %s shows over its keypad at (%.0f, %.0f, %.0f, %.0f)",
                      plugin->className().c_str(), frame.minX(), frame.minY(), frame.width(), frame.height()));
    }
}

void HTShellMonkey::checkRecents()
{
    auto current = HTWorkspaceCurrentApplication();
    if (!current || isLocked() || HTUIController::sharedInstance()->isAppSwitcherShowing())
        return;
    const auto recents = HTAppSwitcherModel::sharedInstance()->mainSwitcherDisplayItems();
    if (recents.empty() || recents.front()->displayIdentifier() != current->bundleIdentifier())
        fail("recents", FNFormat("%s is in front, yet the switcher's recents put %s first", current->bundleIdentifier().c_str(),
                                 recents.empty() ? "nothing" : recents.front()->displayIdentifier().c_str()));
}

void HTShellMonkey::checkSurfaces()
{
    // No surface's window is on the screen without its controller saying it presents.
    auto controls = HTControlCenterController::sharedInstance();
    auto centre = HTNotificationCenterController::sharedInstance();
    auto banners = HTBannerController::sharedInstance();
    auto alerts = HTAlertItemsController::sharedInstance();
    for (const auto& window : PWWindow::allWindowsIncludingInternalWindowsOnlyVisibleWindows(false, true)) {
        if (window->alpha() < 0.01)
            continue;
        if (window == controls->_controlCenterWindow() && !controls->isVisible())
            return fail("surface", "the control centre's window is on the screen, yet the control centre is not visible");
        if (std::dynamic_pointer_cast<HTBulletinWindow>(window) && !centre->isVisible() && !banners->isShowingBanner())
            return fail("surface", "the bulletin window is on the screen with neither a banner nor the notification centre");
        if (std::dynamic_pointer_cast<HTAlertWindow>(window) && !alerts->hasVisibleAlert() && !HTWorkspaceActiveAlert() && !isLocked())
            return fail("surface", "an alert window is on the screen with no alert visible");
        if (window == std::static_pointer_cast<PWWindow>(HTUIAnimationDosidoTransitionController::transitionWindow()))
            return fail("surface", "the swap's window is on the screen with no swap running");
        if (std::dynamic_pointer_cast<HTAssistantWindow>(window) && !HTAssistantController::isAssistantVisible())
            return fail("surface", "the assistant's window is on the screen, yet the assistant is not visible");
    }
    // A shortcut menu shows only while the home screen presents it, and the one it presents shows.
    auto icons = HTIconController::sharedInstance();
    auto presented = icons ? icons->presentedShortcutMenu() : nullptr;
    for (const auto& menu : HTMonkeyViewsShown<HTApplicationShortcutMenu>())
        if (menu != presented)
            return fail("surface", "a shortcut menu is on the screen, yet the home screen presents " +
                                       std::string(presented ? "another" : "none"));
    if (presented && !presented->window())
        return fail("surface", "the home screen presents a shortcut menu that is in no window");
    auto switcher = HTMainSwitcherViewController::sharedInstance();
    if (switcher->isVisible() != HTUIController::sharedInstance()->isAppSwitcherShowing())
        return fail("surface", FNFormat("the switcher is %s, yet the shell says it is %s", switcher->isVisible() ? "visible" : "not visible",
                                        switcher->isVisible() ? "not showing" : "showing"));
    if (centre->isVisible() && controls->isVisible())
        return fail("surface", "the notification and control centres are both visible");
    // The Today edit screen lives inside the notification centre: it goes when the centre goes, and
    // no other edit screen's view is left on the screen.
    auto todayEdit = HTMonkeyTodayEditScreen();
    if (todayEdit && !centre->isVisible())
        return fail("surface", "the Today edit screen is still presented with the notification centre gone");
    for (const auto& view : HTMonkeyViewsShown<PWView>())
        if (auto screen = std::dynamic_pointer_cast<HTTodayViewSettingsViewController>(view->_viewDelegate());
            screen && screen->view() == view && screen != todayEdit)
            return fail("surface", "a Today edit screen is on the screen that the notification centre does not present");

    // At rest the keyboard switcher is gone with Command let go.
    if (HTCommandTabController::sharedInstance()->isVisible())
        return fail("surface", "the keyboard switcher is on the screen with Command let go");
    // With every finger lifted, the switcher's edge press has ended whatever it began.
    if (const auto& press = HTUIController::sharedInstance()->switcherForcePressRecognizer();
        press && (press->state() == PWGestureRecognizerState::Began || press->state() == PWGestureRecognizerState::Changed))
        return fail("surface", "settled, the switcher's edge press is still " + std::string(PWGestureRecognizerStateName(press->state())));

    // With nothing holding the orientation, on a device whose home screen turns, the home screen
    // follows the device, and so does the application in front wherever it may turn; under the
    // user's rotation lock alone both stand in the locked orientation instead.
    auto lock = HTOrientationLockManager::sharedInstance();
    const int device = lock->lockOverrideEnabled() ? 0
                       : lock->isUserLocked()      ? lock->userLockOrientation()
                                                   : KLSServerSimulation::sharedInstance()->orientation()->deviceOrientation();
    const char* follows = lock->isUserLocked() ? "the rotation lock holds orientation" : "the device is in orientation";
    auto current = HTWorkspaceCurrentApplication();
    if (options_.device != "demo-tablet" || isLocked() || switcher->isVisible() || centre->isVisible() || controls->isVisible() ||
        alerts->hasVisibleAlert() || HTWorkspaceActiveAlert() || device < 1 || device > 4 || (!current && !HTWorkspaceIsShowingHomeScreen()))
        return;
    for (const auto& hold : FNHoldRegistry::holds())
        if (hold.kind.find("orientation") != std::string::npos)
            return;
    if (!current) {
        if (hearth_->activeInterfaceOrientation() != device)
            fail("orientation", FNFormat("%s %d, yet the home screen's interface is in %d with nothing holding it", follows,
                                         device, hearth_->activeInterfaceOrientation()));
        return;
    }
    if (current->_mainSceneSupportsInterfaceOrientation(device) && current->currentInterfaceOrientation() != 0 &&
        current->currentInterfaceOrientation() != device)
        fail("orientation", FNFormat("%s %d, yet %s in front stands in %d with nothing holding it", follows, device,
                                     current->bundleIdentifier().c_str(), current->currentInterfaceOrientation()));
}

void HTShellMonkey::checkHomeAfterACutLaunch()
{
    // A launch cut short by home, with nothing after it, ends on the home screen.
    if (!homeCutLaunchOf_ || isLocked() || HTWorkspaceActiveAlert())
        return;
    if (auto current = HTWorkspaceCurrentApplication())
        fail("home", FNFormat("home pressed during the launch of %s, yet %s is in front at rest", homeCutLaunchOf_->c_str(),
                              current->bundleIdentifier().c_str()));
    else if (!HTWorkspaceIsShowingHomeScreen())
        fail("home", "home pressed during the launch of " + *homeCutLaunchOf_ + ", yet the home screen is not showing at rest");
}

void HTShellMonkey::checkSwitcherAfterHome()
{
    // A press that closes the switcher, with nothing after it, leaves it closed.
    if (homeClosedTheSwitcher_ && HTMainSwitcherViewController::sharedInstance()->isVisible())
        fail("home", "home pressed with the switcher up or coming, yet the switcher is up at rest");
}

void HTShellMonkey::checkMemory()
{
    const std::size_t resident = monkeyResidentBytes();
    if (resident == 0)
        return;
    lastResident_ = resident;
    // The first hundred events warm the caches up (pictures of applications, icons, pages).
    if (!baseResident_) {
        if (played_.size() >= 100) {
            baseResident_ = resident;
            baseEvents_ = played_.size();
        }
        return;
    }
    const std::size_t bound = *baseResident_ + kMonkeyResidentSlack + kMonkeyResidentGrowthPerThousand * (played_.size() - baseEvents_) / 1000;
    if (resident > bound)
        fail("memory", FNFormat("resident memory grew from %zu MB to %zu MB over %zu events", *baseResident_ >> 20, resident >> 20,
                                played_.size() - baseEvents_));
}

void HTShellMonkey::checkAccessories()
{
    // The car's screen shows the car's shell exactly while the car is plugged in.
    auto carScreens = HTAurigaScreenManager::sharedInstance();
    const bool carPlugged = PWScreen::_carScreen() != nullptr;
    const bool carShell = carScreens && carScreens->currentScreenController();
    if (carPlugged != carShell)
        return fail("car", carPlugged ? "the car is plugged in, yet its screen has no shell" : "the car is unplugged, yet its screen's shell stays");
    // Its banner window, the banners' list and its system gestures belong to each unlocked
    // session: none over the lock-out screen.
    if (auto car = carShell ? carScreens->currentScreenController() : nullptr) {
        const bool active = car->state() == HTAurigaScreenControllerStateActive;
        const bool session = car->notificationWindow() && car->notificationController() && car->systemGestureManager();
        const bool none = !car->notificationWindow() && !car->notificationController() && !car->systemGestureManager();
        if (active ? !session : (car->state() == HTAurigaScreenControllerStateLockedOut && !none))
            return fail("car", active ? "the car's session is active, yet its banner window, banner list or system gestures are missing"
                                      : "the car's screen is locked out, yet a banner window, banner list or system gestures stay");
        // The knob's focus is on something the driver sees, in the car's window that has its input;
        // the car's home screen with that input has an icon focused.
        if (auto focus = PWFocusSystem::_focusSystemIfExistsForScreen(PWScreen::_carScreen().get())) {
            auto window = focus->focusWindow();
            auto focused = focus->focusedView();
            if (window && window->screen() != PWScreen::_carScreen())
                return fail("car", "the car's knob moves the focus in a window of another screen");
            if (focused && !HTMonkeyViewShows(focused))
                return fail("car", "the car's knob has its focus on a view the driver cannot see");
            auto home = car->iconWindow();
            const bool knob = car->sessionConfiguration() &&
                              (car->sessionConfiguration()->interactionAffordances() & HTAurigaInteractionAffordanceKnob);
            if (knob && active && window && window == home && !home->isHidden() && home->alpha() >= 0.01 && !focused)
                return fail("car", "the car's home screen has the knob's input, yet nothing on it has the focus");
        }
    }

    // A floating video is some live process's video, and never over a passcode lock.
    if (auto pip = HTPIPController::sharedInstanceIfExists(); pip && pip->_pipWindow() && pip->isPictureInPictureWindowVisible()) {
        bool live = false;
        for (const auto& video : OLPictureInPictureSimulation::sharedInstance()->playingVideos())
            for (const auto& process : SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(video.bundleIdentifier))
                live = live || (process->pid() == video.processIdentifier && !process->hasExited());
        if (!live)
            return fail("picture in picture", "a video floats with no live process playing it");
        auto window = pip->_pipWindow();
        if (isLocked() && hasPasscode() && !window->isHidden() && window->alpha() >= 0.01)
            return fail("picture in picture", "a floating video shows over the passcode lock");
        // Shown again once unlocked, the video plays on: every interruption the lock began has ended.
        const auto simulation = OLPictureInPictureSimulation::sharedInstance();
        if (!isLocked() && simulation->callsNamed("interruptionBegan").size() != simulation->callsNamed("interruptionEnded").size())
            return fail("picture in picture", "a floating video shows unlocked, its interruption never ended");
    }

    // At rest no layout gesture is left running, and the side application is one that runs.
    if (options_.device == "demo-tablet") {
        auto layout = std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(
            HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController());
        auto gestures = layout ? layout->layoutGestureManager() : nullptr;
        if (gestures && (gestures->anyLayoutGestureActive() || gestures->anyLayoutGestureWaitingToComplete()))
            return fail("split screen", "settled, a layout gesture still runs");
        auto state = layout ? layout->layoutState() : nullptr;
        auto side = state ? state->elementWithRole(HTLayoutRoleSide) : nullptr;
        if (side && side->identifier() != kHTSideSwitcherIdentifier && !isLocked()) {
            const auto running = runningBundleIdentifiers();
            if (std::find(running.begin(), running.end(), side->identifier()) == running.end())
                return fail("split screen", side->identifier() + " stands beside the primary application with no process");
            // Whichever switcher sent it away while it was up, it is back in its place once it went.
            auto sideController = layout->sideLayoutElementController();
            auto sideView = sideController ? sideController->containerView() : nullptr;
            if (sideView && !HTMainSwitcherViewController::sharedInstance()->isVisible() &&
                (sideView->isHidden() || sideView->alpha() < 1 || sideView->transform() != FNAffineTransform::identity()))
                return fail("split screen", side->identifier() + " is beside the primary application, yet its view is hidden, faded or moved");
        }
    }

    // A battery reading that is no number is dropped: the level shown is a fraction.
    const float capacity = HTUIController::sharedInstance()->batteryCapacity();
    if (!std::isfinite(capacity) || capacity < 0 || capacity > 1)
        return fail("battery", FNFormat("the shell shows a battery capacity of %g", double(capacity)));

    // The SIM's codes are never written down.
    // Each settling reads what was logged since the last one.
    if (options_.sim) {
        const auto lines = FNLogCaptureLinesFrom(log_, simCheckedLines_);
        simCheckedLines_ += lines.size();
        for (const auto& line : lines)
            if (HTMonkeyLineHoldsCode(line, kHTMonkeySIMPIN) || HTMonkeyLineHoldsCode(line, kHTMonkeySIMPUK))
                return fail("SIM", "a SIM code was logged: " + line);
    }
}

void HTShellMonkey::checkIdleText()
{
    // The idle-mode text last set shows on the home screen until the telephony service restarts.
    auto icons = HTIconController::sharedInstance();
    if (!icons)
        return;
    const auto describe = [](const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : std::string("none"); };
    if (icons->idleModeText() != idleText_)
        return fail("idle text", "the home screen keeps the idle-mode text " + describe(icons->idleModeText()) + ", not " + describe(idleText_));
    // What the home screen shows, once it is in front and settled.
    if (isLocked() || HTWorkspaceCurrentApplication() || !HTWorkspaceIsShowingHomeScreen())
        return;
    auto root = std::dynamic_pointer_cast<HTRootFolderController>(icons->_rootFolderController());
    auto view = root ? root->rootFolderView() : nullptr;
    if (!view)
        return;
    const auto& label = view->idleTextView();
    const std::optional<std::string> shown = label && !label->isHidden() && label->alpha() > 0.5 ? label->text() : std::nullopt;
    if (shown.value_or("") != idleText_.value_or(""))
        fail("idle text", "the home screen shows the idle-mode text " + describe(shown) + ", not " + describe(idleText_));
}

void HTShellMonkey::watchCoolDowns()
{
    const auto entries = THServiceEventLogEntries();
    if (entries.empty() || entries.back() == lastThermalEntry_)
        return;
    auto from = entries.begin();
    for (auto at = entries.end(); at != entries.begin();)
        if (*--at == lastThermalEntry_) {
            from = at + 1;
            break;
        }
    lastThermalEntry_ = entries.back();
    for (auto at = from; at != entries.end(); ++at) {
        if (at->empty() || !at->front().starts_with("ThermalWarningUIAction:") || at->front().find("CoolDown") == std::string::npos)
            continue;
        // A cool-down locks the device and ends every call, the video call among them.
        if (HTConferenceManager::sharedInstance()->inVistel())
            return fail("thermal", "a cool-down left the video call running");
        if (!isLocked())
            return fail("thermal", "a cool-down left the interface unlocked");
    }
}

void HTShellMonkey::checkStatusBar()
{
    // The location arrow shows while an application uses the service: solid while one locates,
    // an outline while they only monitor regions.
    const int asked = LQGetStatusBarIconState();
    const PWStatusBarData& shown = PWStatusBarServer::currentData();
    const bool arrow = shown.itemIsEnabled[kMonkeyLocationItem] != 0;
    if (arrow != (asked != 0))
        return fail("location", FNFormat("the location service asks for arrow %d, yet the status bar %s it", asked,
                                         arrow ? "shows" : "does not show"));
    if (arrow && ((shown.bitsB & kPWStatusBarBitLocationIconType) != 0) != (asked == 1))
        return fail("location", FNFormat("the location service asks for arrow %d, yet the status bar draws it %s", asked,
                                         asked == 1 ? "in outline" : "solid"));
    // The shell's own bar is laid out as tall as its style takes (a double-height band while an
    // override shows), whatever came and went.
    if (auto window = PWStatusBarWindow::sharedStatusBarWindowIfExists()) {
        const auto& bar = window->statusBar();
        if (bar->bounds().size.height != window->interfaceFrame().size.height)
            return fail("status bar", FNFormat("the bar of style %lld is %g high in a window laid out for %g",
                                               static_cast<long long>(bar->currentStyle()), bar->bounds().size.height,
                                               window->interfaceFrame().size.height));
    }
}

void HTShellMonkey::checkSlideUps()
{
    // At rest the lock screen stands where it belongs, whatever a slide up a corner brought (the
    // call screen, the assistant, a passcode asked for), and nothing waits for a launch.
    auto lockScreen = HTTestLockScreenIfExists();
    if (isLocked() && lockScreen && lockScreen->isViewLoaded()) {
        for (const auto& controller : {lockScreen->cameraSlideUpController(), lockScreen->bottomLeftSlideUpController()}) {
            if (!controller)
                continue;
            if (controller->isWaitingToDeactivateForActivityLaunch())
                return fail("slide up", "settled, the lock screen's corner still waits to deactivate for a carried-over launch");
            if (controller->appDefaultImageView() && HTMonkeyViewShows(controller->appDefaultImageView()) && !controller->isShowingPasscodeView())
                return fail("slide up", "settled, the picture a slide up the corner showed stays on the lock screen");
        }
        const auto showingPasscode = [&] {
            for (const auto& controller : {lockScreen->cameraSlideUpController(), lockScreen->bottomLeftSlideUpController()})
                if (controller && controller->isShowingPasscodeView())
                    return true;
            return false;
        };
        auto view = lockScreen->lockScreenView();
        if (view && view->foregroundTranslationY() != 0 && !showingPasscode())
            return fail("slide up", FNFormat("settled, the lock screen stands %.0f points up", -view->foregroundTranslationY()));
        // A passcode view slid up a corner fills the lock screen, however the device has turned since.
        for (const auto& controller : {lockScreen->cameraSlideUpController(), lockScreen->bottomLeftSlideUpController()})
            if (view && controller && controller->isShowingPasscodeView() && view->window() &&
                controller->clippingView()->frame() != view->bounds())
                return fail("slide up", FNFormat("settled, a corner's passcode view covers %.0f x %.0f of the %.0f x %.0f lock screen",
                                                 controller->clippingView()->frame().width(), controller->clippingView()->frame().height(),
                                                 view->bounds().size.width, view->bounds().size.height));
    }

    // The switcher's cards are its own while it shows: once it is gone no card it took as a child
    // (a service's served page) is left in a window.
    auto switcher = HTMainSwitcherViewController::sharedInstance();
    if (!switcher->isVisible())
        if (auto content = switcher->_contentViewController(); content && content->contentViewController()) {
            std::vector<std::shared_ptr<PWViewController>> children = content->contentViewController()->childViewControllers();
            while (!children.empty()) {
                auto child = children.back();
                children.pop_back();
                if (child->isViewLoaded() && child->view()->window() && !child->view()->window()->isHidden())
                    return fail("switcher", "the switcher is gone, yet its card " + child->className() + " stays in a window");
                for (const auto& grandchild : child->childViewControllers())
                    children.push_back(grandchild);
            }
        }

    // An alert whose content a view service serves shows it inside its sheet, once it has come.
    if (auto alert = std::dynamic_pointer_cast<HTUserNotificationAlert>(HTAlertItemsController::sharedInstance()->visibleAlertItem())) {
        auto host = std::dynamic_pointer_cast<_HTRemoteAlertContentHostViewController>(alert->contentViewControllerForAlertController());
        auto sheet = alert->alertSheet();
        if (host && host->servedViewController() && host->servedViewController()->contentView() && sheet && HTMonkeyViewShows(sheet) &&
            sheet->accessoryView() != host->servedViewController()->contentView())
            return fail("alert content", "a user-notification alert's served view is not in its sheet");
    }

    // The logout's table lists the work that holds it up, an application a section.
    if (auto logout = std::dynamic_pointer_cast<HTLogoutProgressAlertViewController>(HTWorkspaceActiveAlert()))
        if (auto debug = logout->debugTasksViewController(); debug && debug->isViewLoaded()) {
            std::set<std::string> owners;
            for (const auto& task : blockingTasks_)
                if (task->isActive() && task->bundleIdentifier())
                    owners.insert(*task->bundleIdentifier());
            auto source = logout->dataSource();
            std::size_t listed = 0;
            if (source)
                for (const auto& [owner, tasks] : source->debugBlockingTasksForLogoutProgressAlertViewController(*logout))
                    listed += owners.count(owner);
            if (listed != owners.size())
                return fail("logout", FNFormat("the logout's table lists %zu of the %zu applications whose work holds it up", listed,
                                               owners.size()));
        }
}

void HTShellMonkey::noteReplyPageField()
{
    auto display = HTMonkeyUSSDDisplayShown();
    auto field = PWTextField::_editingTextField();
    if (!display || field == display->responseField())
        replyPageFieldLeft_ = false;
    else if (field)
        replyPageFieldLeft_ = true;
}

void HTShellMonkey::checkKeyboard()
{
    // The keyboard is up exactly while a field edits, and that field shows (a reply page gone
    // takes its field and the keyboard with it).
    auto field = PWTextField::_editingTextField();
    if (PWKeyboardIsOrderedIn() && !field)
        return fail("keyboard", "settled, the keyboard is up with no field editing");
    if (field && (!field->window() || field->window()->isHidden()))
        return fail("keyboard", "settled, a " + field->className() + " still edits " +
                                    (field->window() ? "in a hidden " + field->window()->className() : std::string("in no window")));
    // Locked with a passcode, what was typed into the home screen (its search field) stays behind
    // the lock: no field of the home screen's window edits.
    if (field && hasPasscode() && isLocked() && field->window() == HTUIController::sharedInstance()->window())
        return fail("keyboard", "settled, the interface is locked with a passcode, yet a " + field->className() +
                                    " of the home screen still edits");
    noteReplyPageField();
    auto display = HTMonkeyUSSDDisplayShown();
    if (display && display->replyView() && display->replyView()->superview() && HTMonkeyViewShows(display->replyView()) &&
        field != display->responseField() && !replyPageFieldLeft_)
        return fail("keyboard", "settled, the network's reply page shows, yet its field does not edit");
}

void HTShellMonkey::checkMediaControls()
{
    // Media controls that show (and follow changes) show what the media service says plays.
    auto media = MQMediaLinkSimulation::sharedInstance();
    const FNValue info = media->nowPlayingInfo();
    const std::string title = info[kMQMediaLinkNowPlayingInfoTitle].stringValue();
    const std::string expected = title.empty() ? "Not Playing" : title;
    for (const auto& controls : HTMonkeyMediaControlsShown()) {
        if (!controls->persistentUpdatesEnabled() || !controls->titleLabel())
            continue;
        if (const std::string shown = controls->titleLabel()->text().value_or(""); shown != expected)
            return fail("media controls", FNFormat("the media controls show \"%s\", yet \"%s\" plays", shown.c_str(),
                                                   expected.c_str()));
        if (controls->isPlaying() != media->nowPlayingApplicationIsPlaying())
            return fail("media controls", FNFormat("the media controls show %s, yet the player %s", controls->isPlaying() ? "pause" : "play",
                                                   media->nowPlayingApplicationIsPlaying() ? "plays" : "is paused"));
        const double duration = info[kMQMediaLinkNowPlayingInfoDuration].doubleValue();
        const double elapsed = controls->elapsedTime();
        if (!std::isfinite(elapsed) || elapsed < 0 || (duration > 0 && elapsed > duration + 0.5))
            return fail("media controls", FNFormat("the media controls' scrubber stands at %.1f s of a %.1f s track", elapsed, duration));
    }
}

void HTShellMonkey::checkCover()
{
    // A closed cover locks the tablet, whatever was up, and nothing under it opens it again.
    auto shell = Hearth::sharedApplicationIfExists();
    // (A restore under way, as the fake restore's recipe starts one, keeps the tablet unlocked.)
    if (coverClosed_ && shell && shell->allowCaseLatchLockAndUnlock() && !HTSyncController::sharedInstance()->isInUse() && !isLocked())
        fail("cover", "the smart cover is closed, yet the interface is unlocked");
}

void HTShellMonkey::checkMultiFingerGestures()
{
    // With the hand off the screen, no multi-finger gesture still runs: none counted running on
    // the main display, each recognizer back to waiting for fingers, and the pinch's and the
    // sweep's changes of layout over.
    auto ui = HTUIController::sharedInstance();
    if (!ui->scrunchSystemGestureRecognizer())
        return;
    if (auto manager = HTSystemGestureManager::mainDisplayManager(); manager->isAnyGestureRunning())
        return fail("multitasking", "settled with no finger down, yet a system gesture is counted running on the main display: " +
                                        manager->debugDescription());
    const std::pair<const char*, std::shared_ptr<PWGestureRecognizer>> recognizers[] = {
        {"pinch", ui->scrunchSystemGestureRecognizer()},
        {"slide-up", ui->switcherSlideUpGestureRecognizer()},
        {"sweep", ui->switchAppSystemGestureRecognizer()},
    };
    for (const auto& [name, recognizer] : recognizers)
        if (recognizer && recognizer->state() != PWGestureRecognizerState::Possible)
            return fail("multitasking", FNFormat("settled with no finger down, yet the %s recognizer stands in state %d", name,
                                                 int(recognizer->state())));
    if (ui->scrunchTransaction())
        return fail("multitasking", "settled, yet the pinch's change of layout is still tracked");
    if (ui->switchAppTransaction())
        return fail("multitasking", "settled, yet the sweep's change of layout is still tracked");
}
