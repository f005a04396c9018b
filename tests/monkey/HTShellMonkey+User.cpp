/*
 * Plays a user of the simulated device at random: fingers, hardware buttons, keyboard, car knob,
 * smart cover and raise. An action usually looks for its target on the screen and does nothing if
 * it is not there, draws places and times, writes down what it is about to do with record, and
 * only then injects the input and lets time run through pass or step. Simple finger gestures go
 * through stroke, single buttons through pressButton. Some actions also judge the result: touch,
 * pressHomeMidLaunch and swipeToUnlock call fail when the shell did not answer as it should.
 * Fields such as homeReleasedAt_, lockPressedAt_, volumePressed_ and coverClosed_ carry what
 * earlier actions did into the conditions of later ones, so the order of the updates around an
 * injection matters.
 */
#include "monkey/HTShellMonkey.h"

#include "monkey/HTMonkeySupport.h"

#include "alerts/HTAlertItemsController.h"
#include "applications/HTDisplayItem.h"
#include "assistant/HTAssistantController.h"
#include "bulletins/HTBannerContainerViewController.h"
#include "bulletins/HTBannerController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "car/HTAurigaStatusBarViewController.h"
#include "toolkit/PWButton.h"
#include "controlcenter/HTControlCenterController.h"
#include "core/HTUIController.h"
#include "animations/HTUIAnimationZoomUpApp.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNLogCaptureLines.h"
#include "gestures/HTSystemGestureManager.h"
#include "hearthuiservices/HTUIPasscodeLockNumberPad.h"
#include "hearthuiservices/HTUIPasscodeLockViewWithKeypad.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconViewMap.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTMainDisplaySceneLayoutGestureManager.h"
#include "layout/HTMainDisplaySceneLayoutViewController.h"
#include "layout/HTSideSwitcherViewController.h"
#include "device/HTEventRoutingHelpers.h"
#include "keelson/KLSSwitchesSimulation.h"
#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "lockscreen/HTLockScreenManager.h"
#include "lockscreen/HTLockScreenPluginController.h"
#include "motion/MOGestureManager.h"
#include "motion/MOMotionSimulation.h"
#include "toolkit/PWTableViewRowAction.h"
#include "toolkit/_PWTableViewCellActionButton.h"
#include "lockscreen/HTLockScreenPasscodeOverlayViewController.h"
#include "lockscreen/HTLockScreenView.h"
#include "lockscreen/HTLockScreenViewController.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "lockscreen/HTUIPasscodeViewWithLockScreenStyle.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "support/HTTestLockScreen.h"
#include "switcher/HTCommandTabController.h"
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "switcher/HTDeckSwitcherViewController.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "toolkit/PWSystemNavigationAction.h"
#include "workspace/HTAppToAppWorkspaceTransaction.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "workspace/HTWorkspaceApplication.h"
#include "telephony/HTSIMLockAlertItem.h"
#include "telephony/HTSIMLockEntryAlert.h"
#include "telephony/HTSIMLockEntryAlertView.h"
#include "telephony/HTSIMLockManager.h"
#include "telephony/HTSIMLockPUKEntryAlertView.h"
#include "hearthuiservices/HTUIPasscodeLockViewSIMLockKeypad.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWNavigationBar.h"
#include "telephony/HTUSSDAlertDisplay.h"
#include "telephonyui/TJButton.h"
#include "mediaui/MYUSystemMediaControlsViewController.h"
#include "toolkit/PWAlertView.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWControl.h"
#include "toolkit/PWKeyCommand.h"
#include "toolkit/PWFocusSystem.h"
#include "toolkit/PWKeyboardInjector.h"
#include "toolkit/PWPress.h"
#include "toolkit/PWPressInjector.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWSlider.h"
#include "toolkit/PWTableViewCell.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The consumer page of the hardware buttons, and the home and lock buttons on it.
constexpr int kMonkeyConsumerPage = 0x0C;
constexpr int kMonkeyHomeButton = 0x40;
constexpr int kMonkeyLockButton = 0x30;
constexpr int kMonkeyVolumeUpButton = 0xE9;
constexpr int kMonkeyVolumeDownButton = 0xEA;
// The car's own home and back keys, on its display.
constexpr int kMonkeyCarHomeButton = 0x223;
constexpr int kMonkeyCarBackButton = 0x224;
// The length of one frame, and the pace at which stroke moves its finger: a stroke of 12 steps
// takes 12/60, so 0.2 s, before any hold.
constexpr double kMonkeyFrame = 1.0 / 60;
// A single home press waits this long after its release for a second one, launch or not; a launch
// adds no more than kHTMonkeyHomeBeginsWithin to its way home.
constexpr double kHTMonkeyDoublePressWindow = 0.3;
// Added to the double-press window it gives the deadline in pressHomeMidLaunch, counted from the
// button going down: with the button 0.1 s down, the way home must begin within 0.1 + 0.3 + 0.1 =
// 0.5 s.
constexpr double kHTMonkeyHomeBeginsWithin = 0.1;
// The line of a launch from an icon; a refused one begins "Not launching" and launches nothing.
constexpr const char* kLaunchFromIconLine = "Launching ";

// The keypad the shell asks the passcode on now: the lock screen's page, or the one it puts over
// itself for an action that needs the passcode.
std::shared_ptr<HTUIPasscodeLockViewWithKeypad> monkeyKeypadShown()
{
    // Null means that no keypad can be typed on at this moment, whether there is no lock screen,
    // its view is not loaded, the passcode view is of another kind or it does not show. Callers
    // give up on null and do not tell these apart.
    auto lockScreen = HTTestLockScreen();
    if (!lockScreen)
        return nullptr;
    // The overlay comes first because it lies over the lock screen's own page. An overlay whose
    // keypad is of another kind or does not show is passed over, and the page's own keypad is
    // tried next.
    if (auto overlay = lockScreen->passcodeOverlayViewController())
        if (auto pad = std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(overlay->passcodeView()->passcodeView());
            pad && HTMonkeyViewShows(pad))
            return pad;
    auto view = lockScreen->isViewLoaded() ? lockScreen->lockScreenView() : nullptr;
    auto pad = view ? std::dynamic_pointer_cast<HTUIPasscodeLockViewWithKeypad>(view->passcodeView()) : nullptr;
    return pad && HTMonkeyViewShows(pad) ? pad : nullptr;
}

// The view a finger put down at the point lands on when that is the now-playing artwork's
// plug-in view (or in it), with the lock screen at rest on its lock page and scrolling on: the
// artwork only shows what plays, and a slide from it moves the page. Nothing otherwise.
std::shared_ptr<PWView> monkeyNowPlayingArtworkUnderFinger(FNPoint point)
{
    auto lockScreen = HTTestLockScreen();
    auto view = lockScreen && lockScreen->isViewLoaded() ? lockScreen->lockScreenView() : nullptr;
    // Each condition rules out a state in which a slide could rightly leave the page where it is:
    // another page, a scroll under way, another plug-in in the artwork's place. The caller reports
    // a failure on the strength of this answer, so a doubtful state has to give null.
    if (!view || !view->pluginView() || !HTMonkeyViewShows(view) || view->isScrolling() || view->currentPage() != HTLockScreenPageLock ||
        lockScreen->pluginController()->activePluginBundleName() != std::optional<std::string>("NowPlayingArtLockScreen"))
        return nullptr;
    // At rest means within half a point of the lock page's own offset. The comparison has a
    // tolerance because offsets are doubles that an animation may leave slightly off the exact
    // value.
    const auto& scroll = view->scrollView();
    if (!scroll->isScrollEnabled() || scroll->isDragging() ||
        std::abs(scroll->contentOffset().x - view->horizontalOffsetForLockScreenPage(HTLockScreenPageLock)) > 0.5)
        return nullptr;
    // While the application ignores interaction events a finger moves nothing, and a page that
    // stays put proves nothing.
    if (auto application = PWApplication::sharedApplication(); application && application->isIgnoringInteractionEvents())
        return nullptr;
    std::shared_ptr<PWView> hit;
    auto windows = PWWindow::allWindowsIncludingInternalWindowsOnlyVisibleWindows(true, true);
    // The windows are walked from the last in the list to the first, and the first one on the main
    // screen to claim the point decides. If that is not the lock screen's own window, something
    // lies over the artwork and takes the finger, so the answer is null.
    for (auto window = windows.rbegin(); window != windows.rend() && !hit; ++window)
        if ((*window)->screen() == PWScreen::mainScreen())
            if ((hit = (*window)->hitTestWithEvent((*window)->convertPointFromView(point, nullptr), nullptr)) && *window != view->window())
                return nullptr;
    // The touched view is often a descendant of the plug-in's view, so the search climbs from it.
    // The view that was hit is returned and not the plug-in's view, so that swipeToUnlock can name
    // it in its failure.
    for (auto ancestor = hit; ancestor; ancestor = ancestor->superview())
        if (ancestor == view->pluginView())
            return hit;
    return nullptr;
}

} // namespace

// The user

std::vector<std::shared_ptr<HTIconView>> HTShellMonkey::iconViewsOnScreen(bool dockOnly) const
{
    // Gathers the icon views a finger could aim at: those of the page now showing in the current
    // folder, and those of the dock. The result is empty when there is no icon controller or root
    // folder yet, and callers must check for that before they pick.
    std::vector<std::shared_ptr<HTIconView>> views;
    auto icons = HTIconController::sharedInstance();
    auto root = icons ? icons->_rootFolderController() : nullptr;
    if (!root)
        return views;
    // An icon in the list's model need not have a view, and a mapped view need not be in a window.
    // Both kinds are left out, since a view without a window has no place on the screen to put a
    // finger on.
    auto add = [&views](const std::shared_ptr<HTIconListView>& list) {
        if (!list || !list->viewMap())
            return;
        for (const auto& icon : list->icons())
            if (auto view = list->viewMap()->mappedIconViewForIcon(icon); view && view->window())
                views.push_back(view);
    };
    if (!dockOnly)
        if (auto current = icons->_currentFolderController())
            add(current->currentIconListView());
    // With a folder open the dock is left out of the general choice, and only the open folder's
    // page is offered. A caller that asks for the dock alone still gets it.
    if (!icons->hasOpenFolder() || dockOnly)
        add(root->dockListView());
    return views;
}

// With no icon to aim at, the action becomes a tap at a random point, so the turn still puts a
// finger on the screen.
void HTShellMonkey::tapIcon(bool dockOnly)
{
    auto views = iconViewsOnScreen(dockOnly);
    if (views.empty())
        return tapPoint();
    // Drawn in a statement of its own because C++ leaves the order in which a call's arguments are
    // evaluated open. Drawn inside the call, the hold and the pick could swap places in the random
    // sequence, and the same seed would play a different run.
    const double hold = between(0.02, 0.2);
    touch(pick(views), hold, dockOnly ? "tap dock icon" : "tap icon");
}

void HTShellMonkey::longPressIcon()
{
    auto views = iconViewsOnScreen(false);
    if (views.empty())
        return tapPoint();
    // Held between 0.7 and 1.8 s. It is touch that sorts presses, by comparing this time with
    // kHTMonkeyLongPressSeconds; the words "long press" passed along only name the action in the
    // record.
    const double hold = between(0.7, 1.8);
    touch(pick(views), hold, "long press");
}

// Puts a finger on an icon, holds, lifts, and then sets up what to expect. A long press must not
// launch the application, which is judged here at once. A short tap is filed in taps_ for
// watchTaps to follow, because a launch may take a while to come. Taps on folders, on other things
// that are not applications, or while the icons are edited are played but expect nothing.
void HTShellMonkey::touch(const std::shared_ptr<HTIconView>& view, double holdSeconds, const std::string& what)
{
    const FNPoint point = HTMonkeyScreenPointOf(view, view->iconImageCenter());
    const std::string name = HTMonkeyNameOf(view->icon());
    record(FNFormat("%s %s at (%.0f, %.0f), held %.2f s", what.c_str(), name.c_str(), point.x, point.y, holdSeconds));
    // Both marks are taken before the finger goes down, so that every line and every queued launch
    // the press causes counts as new.
    const std::size_t logStart = FNLogCaptureLineCount(log_);
    // Launches an earlier tap queued may still wait their turn.
    const std::size_t launchesBefore = HTMonkeyQueuedLaunches();
    // While the icons are edited a finger picks an icon up; nobody expects it to launch.
    auto icons = HTIconController::sharedInstance();
    // Read before the touch, so that it tells the state the finger met and not one the press
    // itself brought about.
    const bool editing = icons && icons->isEditing();
    const int finger = panel_->touchDownAtPoint(point);
    auto touched = panel_->touchForFinger(finger);
    // The icon judged is the one the touch really landed on, which may differ from the one aimed
    // at when something lies over it. It is looked up before the hold, while the touch is still
    // down, and the shared pointer keeps it for the checks after the lift.
    auto reached = touched ? HTMonkeyIconViewHolding(touched->view()) : nullptr;
    auto icon = reached ? reached->icon() : nullptr;
    pass(holdSeconds);
    panel_->liftTouch(finger);
    pass(0);
    if (!icon || !icon->isApplicationIcon() || !icon->application())
        return;
    const std::string bundleIdentifier = icon->application()->bundleIdentifier();
    // The log is read only when no launch was waiting before the press; otherwise the list is
    // empty and the loop does nothing. A line counts only if it begins a launch, says it came from
    // the home-screen icon and holds this application's identifier, so launches from elsewhere
    // raise no alarm.
    if (holdSeconds >= kHTMonkeyLongPressSeconds) {
        // A launch an earlier tap queued may come due under the finger; only one begun by it counts.
        for (const auto& line : launchesBefore == 0 ? FNLogCaptureLinesFrom(log_, logStart) : std::vector<std::string>())
            if (line.starts_with(kLaunchFromIconLine) && line.find("from its home-screen icon") != std::string::npos &&
                line.find(bundleIdentifier) != std::string::npos)
                return fail("long press", "a long press launched " + bundleIdentifier + ": " + line);
        // The launch may be queued and not yet begun, which the log does not show. With one launch
        // waiting before and two after, the press added one; if the count stayed level or fell,
        // there is nothing to report.
        if (HTMonkeyQueuedLaunches() > launchesBefore)
            fail("long press", "a long press on " + bundleIdentifier + " queued a launch");
        return;
    }
    if (editing)
        return;
    // The tap is filed with the log position from before the touch and the index of the newest
    // entry in events_, which ties a later verdict to the place in the run where the tap was made.
    taps_.push_back({bundleIdentifier, logStart, events_.size() - 1});
    // Cleared for each new tap. An action that may rightly stop the launch sets it again, as
    // pressHomeMidLaunch does, so that a missing launch has an explanation.
    disturbedSinceTap_ = false;
    watchTaps();
}

void HTShellMonkey::tapPoint()
{
    const FNRect screen = PWScreen::mainScreen()->bounds();
    // One point is taken off the far edges to keep the finger on the glass: on a screen 375 points
    // wide, x goes no further than 374.
    const FNPoint point{between(screen.minX(), screen.maxX() - 1), between(screen.minY(), screen.maxY() - 1)};
    const double hold = between(0.02, 0.15);
    record(FNFormat("tap at (%.0f, %.0f), held %.2f s", point.x, point.y, hold));
    const int finger = panel_->touchDownAtPoint(point);
    pass(hold);
    panel_->liftTouch(finger);
}

void HTShellMonkey::drag(bool flick)
{
    const FNRect screen = PWScreen::mainScreen()->bounds();
    const FNPoint start{between(0.15, 0.85) * screen.width(), between(0.2, 0.75) * screen.height()};
    const bool across = chance(0.85);
    const double distance = signedBetween(0.2, 0.9) * (across ? screen.width() : screen.height());
    const int moves = flick ? 3 + below(3) : 8 + below(8);
    const double duration = flick ? between(0.04, 0.12) : between(0.3, 1.5);
    const double holdAtEnd = !flick && chance(0.3) ? between(0.1, 1.0) : 0;
    record(FNFormat("%s from (%.0f, %.0f) by %.0f %s over %.2f s, held %.2f s", flick ? "flick" : "drag", start.x,
                    start.y, distance, across ? "across" : "down", duration, holdAtEnd));
    const int finger = panel_->touchDownAtPoint(start);
    for (int move = 1; move <= moves; ++move) {
        pass(duration / moves);
        // The cast matters, as dividing the two integers would give 0 until the last move. Each
        // place is worked out from the start and not from the place before, so rounding does not
        // add up and the last move lands exactly on the full distance.
        const double fraction = double(move) / moves;
        panel_->moveTouchToPoint(finger, across ? FNPoint{start.x + distance * fraction, start.y}
                                                : FNPoint{start.x, start.y + distance * fraction});
    }
    pass(holdAtEnd);
    panel_->liftTouch(finger);
}

// For a button that is missing or does not show, nothing is recorded and the meeting is not
// counted, so the count of meetings holds only taps that were really made.
void HTShellMonkey::tapButtonShown(const std::shared_ptr<PWView>& button, const std::string& what, const std::string& meeting)
{
    if (!button || !HTMonkeyViewShows(button))
        return;
    const FNPoint point = HTMonkeyScreenCenterOf(button);
    record(FNFormat("a finger taps %s at (%.0f, %.0f)", what.c_str(), point.x, point.y));
    met(meeting);
    // A tap is a stroke of no length: one move to the same point, which keeps the finger down for
    // one frame.
    stroke(point, {0, 0}, 1);
}

// The common course of one-finger gestures: down, evenly spaced moves one frame apart, a rest,
// then up. It returns right after the lift without letting time pass, so a caller that wants to
// see what the lift set off must call pass itself.
void HTShellMonkey::stroke(FNPoint start, FNPoint offset, int steps, double holdAtEnd, const std::function<void()>& beforeLift)
{
    const int finger = panel_->touchDownAtPoint(start);
    pass(0);
    for (int move = 1; move <= steps; ++move) {
        pass(kMonkeyFrame);
        // The multiplication comes first, so the whole expression stays in doubles; move / steps
        // alone would be an integer division. An offset of 120 in 12 steps puts the finger at 10,
        // 20, 30 and so on up to 120.
        panel_->moveTouchToPoint(finger, {start.x + offset.x * move / steps, start.y + offset.y * move / steps});
    }
    pass(holdAtEnd);
    // Run with the finger still down, for checks on what the drag itself did. After the lift the
    // scroll may settle or spring back and hide it.
    if (beforeLift)
        beforeLift();
    panel_->liftTouch(finger);
}

// Buttons and the lock

void HTShellMonkey::pressButton(int usage, double holdSeconds)
{
    // Presses one button on the main display and holds it while time runs. The button is up again
    // on return, so two buttons held together cannot be made from two calls; screenshotChord
    // injects its own events for that reason.
    auto& input = *KLSServerSimulation::sharedInstance()->input();
    input.injectButtonDown(kMonkeyConsumerPage, usage, "main");
    pass(holdSeconds);
    input.injectButtonUp(kMonkeyConsumerPage, usage, "main");
    // Only the home button's release is timed, since homePressIsSingle measures from it. The time
    // is taken before pass runs, so it is that of the release and not of whatever follows.
    if (usage == kMonkeyHomeButton)
        homeReleasedAt_ = FNClock::current().uptime();
    pass(0);
}

// Answers whether a home press made now should go to the workspace, with nothing in front to take
// it. The callers fail a run on a yes, so any state in which the press might go elsewhere must
// give no. It describes this moment only and has to be asked again once time has passed.
bool HTShellMonkey::homePressReachesTheWorkspace() const
{
    // Nothing else that takes a press first: an alert, a banner held down, the assistant, the car
    // (or its relock), the test recipe the volume keys start, a lock press still being carried out
    // (the screen going dark ignores home).
    if (carPlugged_ || volumePressed_ || (lockPressedAt_ >= 0 && FNClock::current().uptime() - lockPressedAt_ < 1))
        return false;
    // A banner controller that does not exist yet counts as no banner held down.
    auto banners = HTBannerController::sharedInstanceIfExists();
    return !isLocked() && !HTWorkspaceActiveAlert() && !HTAlertItemsController::sharedInstance()->hasVisibleAlert() &&
           !(banners && banners->isShowingModalBanner()) && !HTAssistantController::isAssistantVisible() && !PWScreen::_carScreen() &&
           !HTNotificationCenterController::sharedInstance()->isVisible() && !HTControlCenterController::sharedInstance()->isVisible();
}

bool HTShellMonkey::homePressIsSingle() const
{
    // A negative time means that home has not been released yet. The margin of 0.5 s is wider than
    // the 0.3 s double-press window, so a borderline press is not judged: after a release at 12.0,
    // a press at 12.4 does not count as single, one at 12.6 does.
    return homeReleasedAt_ < 0 || FNClock::current().uptime() - homeReleasedAt_ > 0.5;
}

// Taps an icon, waits up to 0.9 s and presses home, to catch a launch at a random stage. What the
// press should do is decided just before it, from the transaction under way. Only when the press
// was bound to cut the launch does a way home that has not begun in time count as a failure.
void HTShellMonkey::pressHomeMidLaunch()
{
    auto views = iconViewsOnScreen(false);
    if (views.empty())
        return tapPoint();
    const double hold = between(0.02, 0.12);
    touch(pick(views), hold, "tap icon");
    const double after = between(0, 0.9);
    const double down = between(0.04, 0.12);
    record(FNFormat("home pressed %.2f s later, %.2f s down", after, down));
    pass(after);
    // A launch from the home screen still under way, and a press that cannot be the second of two.
    auto launch = std::dynamic_pointer_cast<HTAppToAppWorkspaceTransaction>(HTMainWorkspace::sharedInstance()->currentTransaction());
    // A current transaction of another kind, or one that brings more than one application, leaves
    // these null, and the press is then played without being judged.
    auto zoom = launch ? launch->animationController() : nullptr;
    auto application = launch && launch->toApplications().size() == 1 ? launch->toApplications().front() : nullptr;
    // Workspace events already waiting (a launch asked for as the icon was tapped) go before the
    // press: it interrupts the launch under way, not those.
    const bool nothingQueued = SHWorkspaceEventQueue::sharedInstance()->pendingEvents().empty();
    // No animation controller yet is accepted as well as the zoom from an icon; another kind of
    // animation means that this is not a plain launch from the home screen. The conditions are all
    // taken before the button goes down, because the press changes them.
    const bool cuts = application && (!zoom || std::dynamic_pointer_cast<HTUIAnimationZoomUpApp>(zoom)) && homePressReachesTheWorkspace() &&
                      nothingQueued && homePressIsSingle();
    constexpr const char* kHomeBegins = "Executing workspace event ActivateHearth";
    // Only what the log says from the press on is read: the whole of a long run's log is large.
    const std::size_t logAtPress = FNLogCaptureLineCount(log_);
    // Searches the log written since the press for the line of the way home. It reads the lines
    // afresh at each call, as it is asked again after each frame.
    const auto began = [&] {
        const auto lines = FNLogCaptureLinesFrom(log_, logAtPress);
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(kHomeBegins) != std::string::npos; });
    };
    auto& input = *KLSServerSimulation::sharedInstance()->input();
    // The events are injected here and not through pressButton because the time since the button
    // went down must be counted frame by frame, through the hold and on into the wait after it.
    input.injectButtonDown(kMonkeyConsumerPage, kMonkeyHomeButton, "main");
    step(0);
    double waited = 0;
    for (; waited < down; waited += kMonkeyFrame)
        step(kMonkeyFrame);
    input.injectButtonUp(kMonkeyConsumerPage, kMonkeyHomeButton, "main");
    homeReleasedAt_ = FNClock::current().uptime();
    step(0);
    // The count goes on from the hold, so the limit is measured from the press. The loop ends at
    // the first frame in which the way home has begun: with the button 0.1 s down, that is some 30
    // frames in all at the most.
    for (; !began() && waited < down + kHTMonkeyDoublePressWindow + kHTMonkeyHomeBeginsWithin; waited += kMonkeyFrame)
        step(kMonkeyFrame);
    // Home cut the tap's launch short: that explains it.
    disturbedSinceTap_ = true;
    // The way is checked again because an alert, a lock or another surface may have come up during
    // the wait and taken the press. No verdict is given then.
    if (!cuts || !homePressReachesTheWorkspace())
        return;
    if (!began())
        return fail("home", FNFormat("home pressed %.2f s into the launch of %s had not begun its way home %.2f s after the press", after,
                                     application->bundleIdentifier().c_str(), waited));
    // Reached only when the press was expected to cut the launch and did. It names the application
    // whose launch was cut, so that its absence can be put down to home.
    homeCutLaunchOf_ = application->bundleIdentifier();
}

void HTShellMonkey::pressHome(bool pair)
{
    const double down = between(0.04, 0.12);
    if (!pair) {
        record(FNFormat("home pressed, %.2f s down", down));
        // The switcher up, or its opening waiting for the workspace, the screen lit and nothing
        // before it to take the press (the keyboard's switcher would): the press closes it.
        bool opening = false;
        // An opening still queued counts like a switcher already up: the press comes after it and
        // closes what it brings.
        for (const auto& event : SHWorkspaceEventQueue::sharedInstance()->pendingEvents())
            opening |= event->name() == "ActivateSwitcherNoninteractive";
        // Worked out before the press, which changes nearly all it depends on. The screen must be
        // fully lit, as a press on a dark or dimmed one may do no more than wake it.
        const bool closes = (HTUIController::sharedInstance()->isAppSwitcherShowing() || opening) && homePressIsSingle() &&
                            homePressReachesTheWorkspace() && !HTCommandTabController::sharedInstance()->isVisible() &&
                            HTGetRequestedBacklightFactor() >= 1.0f;
        pressButton(kMonkeyHomeButton, down);
        // Written after each single press, with false where the switcher was not expected to
        // close, so an old yes does not outlive the next single press.
        homeClosedTheSwitcher_ = closes;
        return;
    }
    // Close enough together, two presses are the double press that brings the switcher.
    const double gap = chance(0.6) ? between(0.05, 0.25) : between(0.25, 0.7);
    record(FNFormat("home pressed twice, %.2f s apart", gap));
    pressButton(kMonkeyHomeButton, down);
    pass(gap);
    pressButton(kMonkeyHomeButton, between(0.04, 0.12));
}

void HTShellMonkey::holdHome()
{
    const double held = between(1.6, 2.6);
    record(FNFormat("home held %.2f s", held));
    // The release time is noted for a hold as for a short press, so a home press within half a
    // second of the end of the hold is not taken as single.
    pressButton(kMonkeyHomeButton, held);
}

void HTShellMonkey::pressLock()
{
    const double down = between(0.05, 0.3);
    record(FNFormat("lock button pressed, %.2f s down", down));
    pressButton(kMonkeyLockButton, down);
    // Taken after the button came up, so the second in which homePressReachesTheWorkspace says no
    // runs from the release. A lock button let go at 30.0 keeps home presses out of judgement
    // until 31.0.
    lockPressedAt_ = FNClock::current().uptime();
}

void HTShellMonkey::idle()
{
    // Nobody touches the device until the idle timer has locked it.
    const double seconds = (options_.device == "demo-tablet" ? 300 : 60) + between(1, 20);
    record(FNFormat("nobody touches the device for %.0f s", seconds));
    // Time runs in slices of one second, and the last slice is what remains: 72.4 s makes 72 full
    // steps and one of about 0.4. The min keeps the total to the time recorded.
    for (double left = seconds; left > 0; left -= 1)
        step(std::min(left, 1.0));
}

// Slides a finger from the left part of the lock screen to the right, far enough to turn the page.
// If the finger lands on the now-playing artwork, it also checks that the artwork lets the slide
// through to the page.
void HTShellMonkey::swipeToUnlock()
{
    if (!isLocked())
        return;
    const FNRect screen = PWScreen::mainScreen()->bounds();
    // The start lies between 0.05 and 0.2 of the width and the distance between 0.45 and 0.8 of
    // it, so the slide ends between the middle and the right edge and stays on the screen.
    const double distance = between(0.45, 0.8) * screen.width();
    const FNPoint start{between(0.05, 0.2) * screen.width(), between(0.35, 0.8) * screen.height()};
    record(FNFormat("a finger slides the lock screen across from (%.0f, %.0f) by %.0f", start.x, start.y, distance));
    const double hold = chance(0.5) ? 0.2 : 0;
    const int steps = 12 + below(12);
    // The now-playing artwork over the lock page only shows what plays: a slide that starts on it
    // moves the page.
    auto landed = monkeyNowPlayingArtworkUnderFinger(start);
    // Left null when the finger does not start on the artwork, which also turns off the check
    // below. The lock screen can be used without a test here, since a touched artwork view was
    // found in it a moment ago.
    auto view = landed ? HTTestLockScreen()->lockScreenView() : nullptr;
    const double before = view ? view->scrollView()->contentOffset().x : 0;
    // The check runs before the lift, while the page should still follow the finger; once let go,
    // it may settle back to the offset it had. It asks again for the lock and for the view,
    // because a device unlocked during the slide has no page left to move. Less than one point
    // counts as no movement.
    stroke(start, {distance, 0}, steps, hold, [&] {
        if (view && isLocked() && HTMonkeyViewShows(view) && std::abs(view->scrollView()->contentOffset().x - before) < 1)
            fail("lock page", FNFormat("a finger slid across the lock page from (%.0f, %.0f), on the now-playing artwork, "
                                       "and the page did not move: the finger landed on %s",
                                       start.x, start.y, landed->description().c_str()));
    });
}

// Types the passcode on whichever keypad shows, key by key with a finger, so the keys' hit areas
// are tried as well as the code. Without a keypad it does nothing and records nothing.
void HTShellMonkey::typePasscode(bool right)
{
    auto pad = monkeyKeypadShown();
    if (!pad)
        return;
    std::string digits = options_.passcode;
    // Adding 1 to 9 and wrapping at ten changes every digit, so the wrong code can never equal the
    // right one. A 7 with a draw of 4 becomes (7 + 1 + 4) % 10 = 2. The length stays the same.
    if (!right)
        for (auto& digit : digits)
            digit = char('0' + (digit - '0' + 1 + below(9)) % 10);
    record("a finger types " + std::string(right ? "the passcode" : "a wrong passcode ") + (right ? "" : digits));
    // Cleared before the first digit, so it stays cleared even if the keypad goes away before the
    // code is complete.
    if (right)
        lockedSinceCode_ = false;
    // The keys' frames are read below to place the finger, and they are only right after a layout.
    pad->layoutIfNeeded();
    for (char digit : digits) {
        // Asked again for each digit, since time passes between the keys: the keypad may vanish,
        // or another take its place. What is left of the code is then dropped.
        auto keypad = monkeyKeypadShown();
        if (!keypad || !keypad->numberPad())
            return;
        // The keys lie in the order 1 to 9 with 0 at index 10, after the lower left place at index
        // 9. So '1' goes to 0, '9' to 8 and '0' to 10.
        const std::size_t slot = digit == '0' ? 10 : std::size_t(digit - '1');
        const auto& keys = keypad->numberPad()->keyViews();
        if (slot >= keys.size())
            return;
        const FNRect frame = HTMonkeyScreenFrameOf(keys[slot]);
        const int finger = panel_->touchDownAtPoint({frame.midX(), frame.midY()});
        pass(between(0.03, 0.1));
        panel_->liftTouch(finger);
        pass(between(0.05, 0.3));
    }
}

// The surfaces

void HTShellMonkey::pullFromEdge(bool top)
{
    // Covers the whole range from a short tug to a long pull: 0.1 to 0.85 of the height in 3 to 22
    // frames. At the same reach, fewer frames make a faster finger, which decides between a fling
    // and a slow drag.
    const FNRect screen = PWScreen::mainScreen()->bounds();
    const double x = between(0.1, 0.9) * screen.width();
    const double reach = between(0.1, 0.85) * screen.height();
    const int steps = 3 + below(20);
    const double hold = chance(0.3) ? between(0.05, 0.6) : 0;
    record(FNFormat("a finger pulls from the %s edge at x %.0f by %.0f in %d frames", top ? "top" : "bottom", x, reach, steps));
    // The finger starts 2 points inside the glass, close enough to count as coming from the edge.
    // The offset is positive downwards, so the pull from the bottom has a negative one.
    if (top)
        stroke({x, 2}, {0, reach}, steps, hold);
    else
        stroke({x, screen.height() - 2}, {0, -reach}, steps, hold);
}

namespace {

// The card a finger at that point of the screen lands on, named: a card lying over the one picked
// takes the touch.
std::string cardUnder(const std::vector<std::pair<std::string, std::shared_ptr<PWView>>>& cards, const std::string& picked,
                      const std::shared_ptr<PWView>& card, FNPoint point)
{
    // The name serves the record only; the finger goes to the point whatever the answer. Without a
    // window, or when the hit belongs to none of the cards, the picked card's name stands.
    auto window = card->window();
    if (!window)
        return picked;
    // The hit test gives the deepest view, perhaps a label or picture inside a card, so the climb
    // goes up from it until one of the cards is met.
    for (auto hit = window->hitTestWithEvent(window->convertPointFromView(point, nullptr), nullptr); hit; hit = hit->superview())
        for (const auto& [name, view] : cards)
            if (view == hit)
                return name;
    return picked;
}

} // namespace

void HTShellMonkey::touchSwitcherCard()
{
    // Acts only when the switcher is up with the deck as its content; a switcher with other
    // content has no cards to look for here.
    auto switcher = HTMainSwitcherViewController::sharedInstance();
    auto deck = std::dynamic_pointer_cast<HTDeckSwitcherViewController>(switcher->_contentViewController());
    if (!switcher->isVisible() || !deck)
        return;
    std::vector<std::pair<std::string, std::shared_ptr<PWView>>> cards;
    // A card's container may be missing for items the deck has not laid out, and those scrolled
    // away do not show. Only the cards a finger could see are kept.
    for (const auto& item : deck->displayItems())
        if (auto card = deck->itemContainerForDisplayItem(item); card && HTMonkeyViewShows(card))
            cards.emplace_back(item->isHomeScreenDisplayItem() ? std::string("home") : item->displayIdentifier(), card);
    if (cards.empty())
        return;
    const auto& [picked, card] = pick(cards);
    const FNRect frame = HTMonkeyScreenFrameOf(card);
    const FNRect screen = PWScreen::mainScreen()->bounds();
    // Cards lie partly beyond the screen and over one another. The clamp keeps the finger at least
    // 4 points inside: a point worked out at x = -40 becomes 4. The moved point may then lie on
    // another card, which is why the name is looked up afterwards.
    const FNPoint point{std::clamp(frame.minX() + between(0.15, 0.85) * frame.width(), 4.0, screen.width() - 4),
                        std::clamp(frame.minY() + between(0.3, 0.8) * frame.height(), 4.0, screen.height() - 4)};
    const std::string name = cardUnder(cards, picked, card, point);
    switch (below(3)) {
    case 0: {
        record(FNFormat("a finger swipes the card of %s up from (%.0f, %.0f)", name.c_str(), point.x, point.y));
        const int steps = 3 + below(4);
        // The y axis points down, so the negative offset throws the card up. The 3 to 6 frames
        // make it fast.
        stroke(point, {0, -between(0.3, 0.7) * screen.height()}, steps);
        break;
    }
    case 1: {
        record(FNFormat("a finger throws the switcher's cards across from (%.0f, %.0f)", point.x, point.y));
        const int steps = 3 + below(6);
        stroke(point, {signedBetween(0.2, 0.8) * screen.width(), 0}, steps);
        break;
    }
    default:
        record(FNFormat("a finger taps the card of %s at (%.0f, %.0f)", name.c_str(), point.x, point.y));
        stroke(point, {0, 0}, 1);
        break;
    }
}

// Picks one usable control on the main screen and taps it, or slides it if it is a slider. With
// slider set, only sliders are considered.
void HTShellMonkey::tapControl(bool slider)
{
    // The controls a finger can reach now: the frontmost window's that has any.
    std::vector<std::shared_ptr<PWControl>> controls;
    for (const auto& control : HTMonkeyViewsShown<PWControl>()) {
        if (!control->isEnabled() || (slider && !std::dynamic_pointer_cast<PWSlider>(control)))
            continue;
        // The finger is on the phone's own screen: another screen's controls are out of its reach.
        if (auto window = control->window(); window && window->screen() && window->screen() != PWScreen::mainScreen())
            continue;
        // The first control that passes fixes the window, and the search stops at the first one
        // from another window. This relies on the views coming window by window with the front one
        // first; in another order, controls hidden behind could be picked.
        if (!controls.empty() && controls.front()->window() != control->window())
            break;
        const FNRect frame = HTMonkeyScreenFrameOf(control);
        // Controls narrower or lower than 4 points, or with their middle off the screen, are
        // skipped, because the finger goes for the middle.
        if (frame.width() >= 4 && frame.height() >= 4 && PWScreen::mainScreen()->bounds().containsPoint({frame.midX(), frame.midY()}))
            controls.push_back(control);
    }
    if (controls.empty())
        return;
    auto control = pick(controls);
    const FNRect frame = HTMonkeyScreenFrameOf(control);
    const std::string name = control->className();
    // A slider picked from among all the controls is slid too, since a tap on it would hardly move
    // it.
    if (slider || std::dynamic_pointer_cast<PWSlider>(control)) {
        const double from = between(0.05, 0.95), to = between(0.0, 1.0);
        record(FNFormat("a finger slides %s from %.0f%% to %.0f%%", name.c_str(), from * 100, to * 100));
        // The offset is the difference of the two shares of the width: on a slider 200 points
        // wide, from 20% to 70% starts 40 points in and goes 100 to the right. With the second
        // share smaller, the finger goes left.
        stroke({frame.minX() + frame.width() * from, frame.midY()}, {frame.width() * (to - from), 0}, 4 + below(8));
        return;
    }
    record(FNFormat("a finger taps %s at (%.0f, %.0f)", name.c_str(), frame.midX(), frame.midY()));
    stroke({frame.midX(), frame.midY()}, {0, 0}, 1);
}

void HTShellMonkey::tapNotificationRow()
{
    auto centre = HTNotificationCenterController::sharedInstance();
    if (!centre->isVisible())
        return;
    std::vector<std::shared_ptr<PWTableViewCell>> rows;
    // Table rows of other surfaces can show at the same time, so only those in the notification
    // centre's own window are kept. Rows whose middle lies off the screen are left out, as the
    // finger goes to mid-height.
    for (const auto& row : HTMonkeyViewsShown<PWTableViewCell>())
        if (row->window() == centre->window() && PWScreen::mainScreen()->bounds().containsPoint(HTMonkeyScreenCenterOf(row)))
            rows.push_back(row);
    if (rows.empty())
        return;
    auto row = pick(rows);
    const FNRect frame = HTMonkeyScreenFrameOf(row);
    const FNPoint point{frame.minX() + between(0.2, 0.8) * frame.width(), frame.midY()};
    if (chance(0.4)) {
        record(FNFormat("a finger swipes a notification row open at (%.0f, %.0f)", point.x, point.y));
        const int steps = 6 + below(10);
        // The negative offset goes from right to left, the way that opens a row onto its actions.
        stroke(point, {-between(0.3, 0.7) * frame.width(), 0}, steps);
        return;
    }
    record(FNFormat("a finger taps a notification row at (%.0f, %.0f)", point.x, point.y));
    stroke(point, {0, 0}, 1);
}

void HTShellMonkey::touchBanner()
{
    auto banners = HTBannerController::sharedInstance();
    auto banner = banners->isShowingBanner() ? banners->bannerViewController() : nullptr;
    auto view = banner && banner->isViewLoaded() ? banner->view() : nullptr;
    if (!HTMonkeyViewShows(view))
        return;
    const FNRect frame = HTMonkeyScreenFrameOf(view);
    const FNPoint point{frame.minX() + between(0.2, 0.8) * frame.width(), frame.minY() + between(0.3, 0.7) * frame.height()};
    // One draw chooses between opening the banner, sending it away and pulling it down. The pull
    // may rest before the lift, which gives a banner held open time to settle under the finger.
    switch (below(3)) {
    case 0:
        record(FNFormat("a finger taps the banner at (%.0f, %.0f)", point.x, point.y));
        stroke(point, {0, 0}, 1);
        break;
    case 1: {
        record(FNFormat("a finger swipes the banner up from (%.0f, %.0f)", point.x, point.y));
        const int steps = 3 + below(5);
        stroke(point, {0, -between(40, 160)}, steps);
        break;
    }
    default: {
        record(FNFormat("a finger pulls the banner down from (%.0f, %.0f)", point.x, point.y));
        const double hold = chance(0.5) ? between(0.1, 0.5) : 0;
        const int steps = 6 + below(12);
        stroke(point, {0, between(60, 400)}, steps, hold);
        break;
    }
    }
}

void HTShellMonkey::tapAlertButton()
{
    std::vector<std::pair<std::shared_ptr<PWAlertView>, long>> buttons;
    // Buttons are collected and not sheets, so an alert with three buttons has three entries
    // against one for an alert with a single button.
    for (const auto& sheet : HTMonkeyViewsShown<PWAlertView>())
        for (long index = 0; index < sheet->numberOfButtons(); ++index)
            buttons.emplace_back(sheet, index);
    if (buttons.empty())
        return;
    const auto& [sheet, index] = pick(buttons);
    tapSheetButton(sheet, index);
}

void HTShellMonkey::tapSheetButton(const std::shared_ptr<PWAlertView>& sheet, long index)
{
    // The button's rectangle is in the sheet's own coordinates, so the sheet's place on the screen
    // is added. A sheet at (50, 200) with a button centred on (135, 120) gets the finger at (185,
    // 320).
    const FNRect rect = sheet->rectForButtonAtIndex(index);
    const FNRect frame = HTMonkeyScreenFrameOf(sheet);
    const FNPoint point{frame.minX() + rect.midX(), frame.minY() + rect.midY()};
    record(FNFormat("a finger taps the alert's button \"%s\" at (%.0f, %.0f)", sheet->buttonTitleAtIndex(index).value_or("").c_str(),
                    point.x, point.y));
    stroke(point, {0, 0}, 1);
}

void HTShellMonkey::tapSIMDialogUnlock()
{
    // The SIM's dialog asks for its code: the finger goes for "Unlock".
    auto item = std::dynamic_pointer_cast<HTSIMLockAlertItem>(HTAlertItemsController::sharedInstance()->visibleAlertItem());
    auto sheet = item ? item->alertSheet() : nullptr;
    if (!sheet || !HTMonkeyViewShows(sheet))
        return;
    // The button is found by its title, so its place among the others does not matter. If none is
    // called "Unlock", nothing is tapped.
    for (long index = 0; index < sheet->numberOfButtons(); ++index)
        if (sheet->buttonTitleAtIndex(index) == std::optional<std::string>("Unlock"))
            return tapSheetButton(sheet, index);
}

void HTShellMonkey::screenshotChord()
{
    // Home and lock pressed together take a picture of the screen.
    record("home and lock pressed together");
    // The lock press lies wholly inside the home press: home goes down first and comes up last.
    // The two are therefore down together for the whole time lock is held, 0.05 to 0.2 s.
    auto& input = *KLSServerSimulation::sharedInstance()->input();
    input.injectButtonDown(kMonkeyConsumerPage, kMonkeyHomeButton, "main");
    pass(between(0, 0.08));
    input.injectButtonDown(kMonkeyConsumerPage, kMonkeyLockButton, "main");
    pass(between(0.05, 0.2));
    input.injectButtonUp(kMonkeyConsumerPage, kMonkeyLockButton, "main");
    pass(between(0, 0.05));
    input.injectButtonUp(kMonkeyConsumerPage, kMonkeyHomeButton, "main");
    pass(0);
}

void HTShellMonkey::forcePressIcon()
{
    // A hard press on an icon brings its shortcut menu; a finger then picks an item or lets go.
    auto views = iconViewsOnScreen(false);
    if (views.empty())
        return;
    auto view = pick(views);
    const FNPoint point = HTMonkeyScreenPointOf(view, view->iconImageCenter());
    // A share of the panel's greatest force: now and then too light to peek, mostly a firm or a deep press.
    const double force = between(0.3, 1.0) * PWTouch::maximumPossibleForce();
    record(FNFormat("a hard press (%.2f) on %s at (%.0f, %.0f)", force, HTMonkeyNameOf(view->icon()).c_str(), point.x, point.y));
    const int finger = panel_->touchDownAtPoint(point);
    pass(between(0.05, 0.2));
    // The force comes only after the finger has rested a moment, as with a real hand: first a
    // plain touch, then the pressure. The same finger is used throughout, so the menu belongs to
    // the touch that brought it.
    panel_->pressTouchWithForce(finger, force);
    pass(between(0.1, 0.5));
    // Half the time the finger slides 40 to 180 points down and a little to the side, to where
    // menu items may lie, and lets go there. Otherwise it is lifted where it pressed. No launch is
    // expected either way, so nothing is filed in taps_.
    if (chance(0.5))
        panel_->moveTouchToPoint(finger, {point.x + between(-60, 60), point.y + between(40, 180)});
    pass(between(0.05, 0.3));
    panel_->liftTouch(finger);
}

void HTShellMonkey::typeSIMCode(bool right)
{
    // The SIM's own keypad, on the entry the shell puts up for a locked SIM: its PIN, or its PUK
    // and then a new PIN (the same one again), then "OK".
    auto manager = HTSIMLockManager::sharedInstanceIfExists();
    // Each link may be missing: no manager yet, no entry asked for, or an entry without a keypad.
    // The chain then ends in null and the action does nothing.
    auto alert = manager ? manager->lockEntryAlert() : nullptr;
    auto entry = alert ? alert->lockEntryView() : nullptr;
    auto pad = entry ? entry->_passcodeView() : nullptr;
    if (!pad || !pad->numberPad() || !HTMonkeyViewShows(pad))
        return;
    auto puk = std::dynamic_pointer_cast<HTSIMLockPUKEntryAlertView>(entry);
    // Decides which code is typed. One call types one code, so the PUK, the new PIN and its repeat
    // each take a call, with the state read anew each time.
    const bool askingPUK = puk && puk->state() == HTSIMLockPUKEntryAlertView::EnterPUK;
    std::string digits = askingPUK ? kHTMonkeySIMPUK : kHTMonkeySIMPIN;
    // The same shift as in typePasscode, 1 to 9 on each digit, so each digit differs from the
    // right one.
    if (!right)
        for (auto& digit : digits)
            digit = char('0' + (digit - '0' + 1 + below(9)) % 10);
    record(FNFormat("a finger types %s on the SIM's keypad", right ? (askingPUK ? "the PUK" : "the PIN") : ("a wrong code " + digits).c_str()));
    pad->layoutIfNeeded();
    for (char digit : digits) {
        const std::size_t slot = digit == '0' ? 10 : std::size_t(digit - '1');
        const auto& keys = pad->numberPad()->keyViews();
        // Checked before each key, as the entry may go away while the code is being typed. Typing
        // stops there, and neither "OK" nor "Cancel" is pressed.
        if (slot >= keys.size() || !HTMonkeyViewShows(keys[slot]))
            return;
        stroke(HTMonkeyScreenCenterOf(keys[slot]), {0, 0}, 1);
        pass(between(0.05, 0.25));
    }
    // Now and then the finger gives up instead.
    auto button = chance(0.1) ? pad->cancelButton() : pad->okButton();
    if (button && HTMonkeyViewShows(button))
        stroke(HTMonkeyScreenCenterOf(button), {0, 0}, 1);
}

void HTShellMonkey::pressVolume()
{
    // The volume keys: the loudness, and the test recipe chosen on the device.
    const bool up = chance(0.5);
    const double down = between(0.05, 0.3);
    record(FNFormat("volume %s pressed, %.2f s down", up ? "up" : "down", down));
    // Set before the keys go in and not cleared here. From then on homePressReachesTheWorkspace
    // answers no, because the recipe a volume key starts may take a home press.
    volumePressed_ = true;
    pressButton(up ? kMonkeyVolumeUpButton : kMonkeyVolumeDownButton, down);
}

void HTShellMonkey::nanTouch()
{
    // A panel reporting a place that is not a number: dropped, it reaches nothing.
    const FNRect screen = PWScreen::mainScreen()->bounds();
    // Infinities are tried beside the not-a-number value because they behave differently: a
    // comparison with NaN is false, while an infinity compares as larger or smaller than any place
    // on the screen and can slip through another kind of range check.
    const double broken[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    const double x = between(0, screen.width()), y = between(0, screen.height());
    const double bad = broken[below(3)];
    const int where = below(3);
    // Three cases: a bad x from the start, a bad y from the start, or a good start that turns bad
    // on the move. The last one matters on its own, since the touch is then already known to the
    // shell when the broken place arrives.
    const FNPoint start = where == 0 ? FNPoint{bad, y} : where == 1 ? FNPoint{x, bad} : FNPoint{x, y};
    record(FNFormat("the panel reports a finger at (%g, %g)%s", start.x, start.y, where == 2 ? " that then moves to no number" : ""));
    const int finger = panel_->touchDownAtPoint(start);
    pass(kMonkeyFrame);
    // A touch that began broken gets one good and one bad coordinate here. The finger is lifted in
    // each case, so no touch is left down for the actions that follow.
    panel_->moveTouchToPoint(finger, where == 2 ? FNPoint{bad, bad} : FNPoint{x + 40, bad});
    pass(between(0.02, 0.2));
    panel_->liftTouch(finger);
}

// The car

void HTShellMonkey::tapCarScreen()
{
    // Both the car's screen and its controller are needed. Either can be missing when no car is
    // connected, and the action is then skipped.
    auto screen = PWScreen::_carScreen();
    auto manager = HTAurigaScreenManager::sharedInstance();
    auto car = manager ? manager->currentScreenController() : nullptr;
    if (!screen || !car)
        return;
    // An icon of the car's home screen now and then, else anywhere on the car's screen.
    std::vector<std::shared_ptr<HTIconView>> icons;
    if (auto window = car->iconWindow(); window && !window->isHidden())
        for (const auto& icon : HTMonkeyViewsShown<HTIconView>())
            if (icon->window() == window)
                icons.push_back(icon);
    const FNRect bounds = screen->bounds();
    FNPoint point{between(bounds.minX(), bounds.maxX() - 1), between(bounds.minY(), bounds.maxY() - 1)};
    std::string what = "the car's screen";
    if (!icons.empty() && chance(0.6)) {
        auto icon = pick(icons);
        point = HTMonkeyScreenCenterOf(icon);
        what = HTMonkeyNameOf(icon->icon()) + " on the car's screen";
    }
    const double hold = between(0.03, 0.15);
    record(FNFormat("a finger taps %s at (%.0f, %.0f)", what.c_str(), point.x, point.y));
    // The car's screen needs an injector of its own, as panel_ is used for points on the main
    // screen. It lives only for this tap, so the finger has to be lifted before the function ends.
    PWTouchInjector panel(screen);
    const int finger = panel.touchDownAtPoint(point);
    pass(hold);
    panel.liftTouch(finger);
    pass(0);
}

void HTShellMonkey::tapCarStatusBarButton()
{
    auto screen = PWScreen::_carScreen();
    auto manager = HTAurigaScreenManager::sharedInstance();
    auto car = manager ? manager->currentScreenController() : nullptr;
    auto bar = car && car->statusBarController() ? car->statusBarController()->statusBarView() : nullptr;
    // A strip faded out to nearly nothing counts as gone, since nobody would aim at a button they
    // cannot see.
    if (!screen || !bar || bar->alpha() < 0.01)
        return;
    std::vector<std::pair<std::shared_ptr<PWView>, const char*>> buttons;
    // A button the strip does not have at the moment comes back null and is left out, so the
    // choice is among those really there.
    for (auto [type, name] : {std::pair{PWStatusBarButtonTypeHome, "home"}, std::pair{PWStatusBarButtonTypePhone, "phone"},
                              std::pair{PWStatusBarButtonTypeMaps, "navigation"}, std::pair{PWStatusBarButtonTypeReport, "report"}})
        if (auto button = bar->buttonOfType(type))
            buttons.emplace_back(button, name);
    if (buttons.empty())
        return;
    const auto [button, name] = pick(buttons);
    // Now and then the finger stays long enough to hold the button.
    const double hold = chance(0.2) ? between(PWStatusBar::kHomeButtonHoldDuration, 1.2) : between(0.03, 0.15);
    const FNPoint point = HTMonkeyScreenCenterOf(button);
    record(FNFormat("a finger %s the car strip's %s button at (%.0f, %.0f)", hold >= PWStatusBar::kHomeButtonHoldDuration ? "holds" : "taps",
                    name, point.x, point.y));
    PWTouchInjector panel(screen);
    const int finger = panel.touchDownAtPoint(point);
    pass(hold);
    panel.liftTouch(finger);
    pass(0);
}

void HTShellMonkey::tapStatusBar()
{
    // A finger on the bar along the top of the screen: the shell's over the home screen, the
    // application's own over an application (a double-height band returns to what owns it).
    auto screen = PWScreen::mainScreen();
    if (!screen)
        return;
    // The height drawn from is that of the double-height band, less 2 points at each end. With a
    // bar of normal height, some of the taps land just below it.
    const FNPoint point{between(20, screen->bounds().size.width - 20), between(2, PWStatusBar::kDoubleHeight - 2)};
    record(FNFormat("a finger taps the status bar at (%.0f, %.0f)", point.x, point.y));
    PWTouchInjector panel;
    const int finger = panel.touchDownAtPoint(point);
    pass(between(0.03, 0.12));
    panel.liftTouch(finger);
    pass(0);
}

void HTShellMonkey::pressCarHome()
{
    if (!PWScreen::_carScreen())
        return;
    const bool back = chance(0.3);
    record(back ? "the car's back key pressed" : "the car's home key pressed");
    auto& input = *KLSServerSimulation::sharedInstance()->input();
    const int usage = back ? kMonkeyCarBackButton : kMonkeyCarHomeButton;
    // The display named here is "car" and not "main", which marks the key as the car's own. For
    // this reason the press does not go through pressButton, which names the main display.
    input.injectButtonDown(kMonkeyConsumerPage, usage, "car");
    pass(between(0.03, 0.15));
    input.injectButtonUp(kMonkeyConsumerPage, usage, "car");
    pass(0);
}

void HTShellMonkey::turnCarKnob()
{
    auto screen = PWScreen::_carScreen();
    if (!screen)
        return;
    // The knob turns, nudges a way or is pushed in.
    PWPressInjector knob(screen);
    // Two of the four draws turn the knob, as that is what it is mostly used for; one nudges it
    // and one pushes it in.
    switch (below(4)) {
    case 0:
    case 1: {
        const bool clockwise = chance(0.6);
        const int turns = 1 + below(4);
        record(FNFormat("the car's knob turns %d steps %s", turns, clockwise ? "clockwise" : "anticlockwise"));
        // Each step is an event of its own with a short pause after it, so the focus can move once
        // per step: 1 to 4 steps, 0.02 to 0.2 s apart.
        for (int turn = 0; turn < turns; ++turn) {
            knob.sendKnobEventWithSubtype(clockwise ? PWWheelSubtypeTurnedClockwise : PWWheelSubtypeTurnedAnticlockwise);
            pass(between(0.02, 0.2));
        }
        break;
    }
    case 2: {
        static constexpr std::pair<long, const char*> kNudges[] = {{PWPressTypeUpArrow, "up"}, {PWPressTypeDownArrow, "down"},
                                                                   {PWPressTypeLeftArrow, "left"}, {PWPressTypeRightArrow, "right"}};
        const auto& [type, way] = kNudges[below(4)];
        record(FNFormat("the car's knob is nudged %s", way));
        knob.pressButton(type);
        break;
    }
    default:
        record("the car's knob is pushed in");
        knob.pressButton(PWPressTypeSelect);
        break;
    }
    pass(0);
}

// Split screen and picture in picture

void HTShellMonkey::pullFromSideEdge()
{
    // A finger from the side edge in: the side application, or the side switcher to choose one.
    const FNRect screen = PWScreen::mainScreen()->bounds();
    const double y = between(0.2, 0.8) * screen.height();
    const double reach = between(0.05, 0.6) * screen.width();
    const int steps = 4 + below(20);
    const double rest = chance(0.6) ? between(0.1, 0.6) : 0;
    record(FNFormat("a finger pulls from the side edge at y %.0f by %.0f in %d frames, resting %.2f s", y, reach, steps, rest));
    // Starts one point inside the right edge and goes left, hence the negative reach. The rest
    // before the lift gives a gesture that waits for the finger to stop the time to notice it.
    stroke({screen.maxX() - 1, y}, {-reach, 0}, steps, rest);
}

void HTShellMonkey::tapSideSwitcherPage()
{
    auto switcher = HTSideSwitcherViewController::sharedInstance();
    std::vector<std::pair<std::string, std::shared_ptr<PWView>>> pages;
    // An item may have no page view, or one scrolled out of sight; only the pages showing can be
    // touched.
    for (const auto& item : switcher->displayItems())
        if (auto page = switcher->pageViewForDisplayItem(item); page && HTMonkeyViewShows(page))
            pages.emplace_back(item->displayIdentifier(), page);
    if (pages.empty())
        return;
    const auto& [name, page] = pick(pages);
    const FNPoint point = HTMonkeyScreenCenterOf(page);
    // The pages are stacked vertically, so this drag goes along the y axis and starts on a page,
    // where a tap would also land. That tries whether the switcher tells the two apart.
    if (chance(0.3)) {
        record(FNFormat("a finger scrolls the side switcher from %s at (%.0f, %.0f)", name.c_str(), point.x, point.y));
        const int steps = 4 + below(8);
        stroke(point, {0, signedBetween(80, 500)}, steps);
        return;
    }
    record(FNFormat("a finger taps the side switcher's page of %s at (%.0f, %.0f)", name.c_str(), point.x, point.y));
    stroke(point, {0, 0}, 1);
}

void HTShellMonkey::dragDivider()
{
    // The divider exists only while the layout has an element in the side role. Without one, the
    // action ends before anything is recorded.
    auto layout = std::dynamic_pointer_cast<HTMainDisplaySceneLayoutViewController>(
        HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController());
    auto gestures = layout ? layout->layoutGestureManager() : nullptr;
    auto state = layout ? layout->layoutState() : nullptr;
    auto side = state ? state->elementWithRole(HTLayoutRoleSide) : nullptr;
    if (!gestures || !side)
        return;
    const FNRect screen = PWScreen::mainScreen()->bounds();
    // The gesture manager gives the divider's place as a share of the width: 0.5 on a screen 1024
    // points wide is x = 512. The start is then moved by up to 8 points, as a finger seldom hits a
    // thin line exactly.
    const double divider = screen.width() * gestures->locationOfDividerForSceneResizeGestureRecognizer(gestures->resizeGestureRecognizer());
    const FNPoint start{divider + between(-8, 8), between(0.2, 0.8) * screen.height()};
    const double by = signedBetween(20, 0.6 * screen.width());
    const int steps = 4 + below(16);
    // Now and then the side application's process ends while the finger is on the divider.
    const int crashAt = chance(0.25) ? 1 + below(steps) : -1;
    // Kept as a string of its own, because the layout may drop the side element once its process
    // has ended, and the name is still needed in the middle of the drag.
    const std::string sideIdentifier = side->identifier();
    record(FNFormat("a finger drags the divider at %.0f by %.0f in %d frames%s", start.x, by, steps,
                    crashAt > 0 ? (", " + sideIdentifier + " crashing mid-drag").c_str() : ""));
    const int finger = panel_->touchDownAtPoint(start);
    pass(0);
    for (int move = 1; move <= steps; ++move) {
        pass(kMonkeyFrame);
        panel_->moveTouchToPoint(finger, {start.x + by * move / steps, start.y});
        if (move == crashAt) {
            met("a side application crashes under a finger on the divider");
            // Processes that have already exited are passed over, as only a running one can crash.
            // The drag then goes on to its end, since the resize has to cope with a finger still
            // moving when one side is gone.
            for (const auto& process : SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(sideIdentifier))
                if (!process->hasExited())
                    SHProcessManager::sharedInstance()->simulateCrashOfProcess(process);
        }
    }
    pass(chance(0.5) ? between(0.05, 0.4) : 0);
    panel_->liftTouch(finger);
}

// One step of a longer use of the keyboard's switcher, spread over several calls. The first
// presses Command, types Tab and leaves Command down; the later ones find it held and go on from
// there. Whether it is held is read from keys_ itself, so there is no second flag to keep in step.
void HTShellMonkey::keyboardSwitcher()
{
    if (!(keys_->modifierFlags() & PWKeyModifierCommand)) {
        const bool backwards = chance(0.2);
        record(backwards ? "Command-Shift-Tab on the keyboard, Command held" : "Command-Tab on the keyboard, Command held");
        keys_->pressModifier(PWKeyModifierCommand);
        pass(between(0.02, 0.1));
        // Shift goes down after Command and comes up right after Tab, so that only Command stays
        // held between calls. A Shift left down would turn the next Tab backwards.
        if (backwards)
            keys_->pressModifier(PWKeyModifierShift);
        keys_->typeKey("\t");
        if (backwards)
            keys_->releaseModifier(PWKeyModifierShift);
        pass(0);
        return;
    }
    // One draw split into bands: 0.45 for Tab, 0.15 for Shift-Tab, 0.1 for Escape, 0.1 for a turn
    // and 0.2 for letting go. The turn needs the switcher up; when it is not, its band falls to
    // the last branch and letting go has 0.3.
    const double roll = between(0, 1);
    if (roll < 0.45) {
        record("Tab again, Command still held");
        keys_->typeKey("\t");
    } else if (roll < 0.6) {
        record("Shift-Tab, Command still held");
        keys_->pressModifier(PWKeyModifierShift);
        keys_->typeKey("\t");
        keys_->releaseModifier(PWKeyModifierShift);
    } else if (roll < 0.7) {
        record("Escape, Command still held");
        keys_->typeKey(PWKeyInputEscape);
    } else if (roll < 0.8 && HTCommandTabController::sharedInstance()->isVisible()) {
        // The tablet turned in the hands holding the keyboard, the switcher up.
        met("a turn over the keyboard switcher");
        rotate();
    } else {
        letGoOfCommand();
        // letGoOfCommand has already let time run, so the pass at the end is skipped.
        return;
    }
    pass(0);
}

// Does nothing when Command is not held, so it can be called at any point, also to tidy up after
// keyboardSwitcher.
void HTShellMonkey::letGoOfCommand()
{
    if (!(keys_->modifierFlags() & PWKeyModifierCommand))
        return;
    record("Command let go");
    keys_->releaseModifier(PWKeyModifierCommand);
    pass(0);
}

// The lock screen's corner: what another device carried over

void HTShellMonkey::slideUpCorner()
{
    auto lockScreen = HTTestLockScreen();
    auto view = lockScreen && lockScreen->isViewLoaded() ? lockScreen->lockScreenView() : nullptr;
    std::shared_ptr<PWView> grabber = view ? view->bottomLeftGrabberView() : nullptr;
    if (!grabber || !HTMonkeyViewShows(grabber))
        return;
    const FNPoint start = HTMonkeyScreenCenterOf(grabber);
    const double height = view->bounds().size.height;
    // A flick most of the way up, a slow slide, or a short one that falls back.
    const int how = below(3);
    // The short slide goes at most a quarter of the way up and should fall back; the others go 0.4
    // to 0.9 of the height. On a view 600 points high, a flick with a share of 0.6 covers 360
    // points in 3 to 6 frames, a slow slide in 10 to 39.
    const double reach = how == 2 ? between(20, 0.25 * height) : between(0.4, 0.9) * height;
    const int steps = how == 0 ? 3 + below(4) : 10 + below(30);
    const double rest = how == 1 && chance(0.5) ? between(0.1, 0.6) : 0;
    record(FNFormat("a finger slides the lock screen's corner up from (%.0f, %.0f) by %.0f in %d frames%s", start.x, start.y, reach, steps,
                    rest > 0 ? FNFormat(", resting %.2f s", rest).c_str() : ""));
    met("a slide up the lock screen's corner");
    stroke(start, {between(-10, 30), -reach}, steps, rest);
}

void HTShellMonkey::takeWayBack()
{
    // The answer is sent straight to the action and no finger is used, so this tries what follows
    // the choice and not the control that offers it.
    auto action = HTMainDisplaySceneManager::sharedInstance()->currentBreadcrumbNavigationAction();
    if (!action)
        return;
    // The way back can lead to search and not to an application. It is known by the placeholder
    // identifier in the first destination, and the answer must say so, which is why the flag is
    // passed on below.
    const bool toSearch = action->bundleIdForDestination(0) == std::optional<std::string>(HTBreadcrumbLumenPlaceholderIdentifier);
    // One draw in three waves the way back away; the other two take it.
    switch (below(3)) {
    case 0:
        record("the way back is waved away");
        action->sendResponse(PWSystemNavigationActionResponse::responseWithError("dismissed"));
        break;
    default:
        record(toSearch ? "the way back to search is taken" : "the way back is taken");
        action->sendResponse(PWSystemNavigationActionResponse::responseWithInfo(toSearch, false));
        break;
    }
    pass(between(0.1, 1.5));
}

void HTShellMonkey::tapCornerGrabber()
{
    auto lockScreen = HTTestLockScreen();
    auto view = lockScreen && lockScreen->isViewLoaded() ? lockScreen->lockScreenView() : nullptr;
    if (!view)
        return;
    // The camera's grabber and the carried-over one are looked for separately, since either can be
    // there without the other. A tap on them is no slide, so the point is kept within the middle
    // of the grabber and the finger does not move.
    std::vector<std::pair<const char*, std::shared_ptr<PWView>>> grabbers;
    if (auto camera = view->cameraGrabberView(); camera && HTMonkeyViewShows(camera))
        grabbers.emplace_back("camera", camera);
    if (auto corner = view->bottomLeftGrabberView(); corner && HTMonkeyViewShows(corner))
        grabbers.emplace_back("carried-over", corner);
    if (grabbers.empty())
        return;
    const auto& [name, grabber] = pick(grabbers);
    const FNRect frame = HTMonkeyScreenFrameOf(grabber);
    const FNPoint point{frame.minX() + between(0.2, 0.8) * frame.width(), frame.minY() + between(0.2, 0.8) * frame.height()};
    record(FNFormat("a finger taps the lock screen's %s grabber at (%.0f, %.0f)", name, point.x, point.y));
    met("a tap on a lock-screen grabber");
    stroke(point, {0, 0}, 1);
}

void HTShellMonkey::replyToUSSD()
{
    auto display = HTMonkeyUSSDDisplayShown();
    if (!display)
        return;
    auto replyPage = display->replyView();
    // The reply takes two calls: while the page is not up, this one only taps "Reply" to bring it.
    // A page counts as up when it is in the view tree and shows, because the display may hold one
    // that is not on the screen.
    if (!replyPage || !replyPage->superview() || !HTMonkeyViewShows(replyPage)) {
        tapButtonShown(display->replyButton(), "the network's question's \"Reply\"", "a reply to the network begun");
        return;
    }
    // The page is up: a few digits on the keyboard, now and then taken back, then a button of its bar.
    const int digits = below(4);
    std::string typed;
    for (int index = 0; index < digits; ++index)
        typed += char('0' + below(10));
    // With nothing typed the second draw is not made, as && stops at the first false. The draws
    // after it then shift by one, which is fixed by the seed all the same.
    const bool deletes = !typed.empty() && chance(0.2);
    const bool send = chance(0.6);
    record(FNFormat("the keyboard types \"%s\"%s, then a finger taps the reply page's \"%s\"", typed.c_str(),
                    deletes ? " and deletes one" : "", send ? "Reply" : "Cancel"));
    for (char digit : typed) {
        keys_->typeKey(std::string(1, digit));
        pass(between(0.05, 0.2));
    }
    if (deletes)
        keys_->typeKey("\b");
    pass(between(0.1, 0.5));
    // Fetched only after the typing, during which time has passed and the network may have closed
    // the page. A missing button or one that no longer shows is not tapped.
    auto bar = display->replyBar();
    auto button = bar ? (send ? bar->rightButton() : bar->leftButton()) : nullptr;
    if (button && HTMonkeyViewShows(button))
        stroke(HTMonkeyScreenCenterOf(button), {0, 0}, 1);
}

void HTShellMonkey::touchMediaControls()
{
    std::vector<std::shared_ptr<PWControl>> controls;
    // Several sets of media controls may show at once, for example on two surfaces. All their
    // enabled buttons and sliders go into one list; a disabled one is left out because a finger on
    // it would do nothing.
    for (const auto& media : HTMonkeyMediaControlsShown())
        for (const long type : {MYUSystemMediaControlTypePrevious, MYUSystemMediaControlTypePlayPause, MYUSystemMediaControlTypeNext})
            if (auto button = media->buttonForControlType(type); button && HTMonkeyViewShows(button) && button->isEnabled())
                controls.push_back(button);
    for (const auto& media : HTMonkeyMediaControlsShown())
        for (const auto& slider : {media->scrubber(), media->volumeSlider()})
            if (slider && HTMonkeyViewShows(slider) && slider->isEnabled())
                controls.push_back(slider);
    if (controls.empty())
        return;
    auto control = pick(controls);
    const FNRect frame = HTMonkeyScreenFrameOf(control);
    // The list holds both kinds as plain controls, and the cast tells them apart: a slider is
    // dragged between two shares of its width, anything else is tapped in the middle.
    if (auto slider = std::dynamic_pointer_cast<PWSlider>(control)) {
        const double from = between(0.05, 0.95), to = between(0.0, 1.0);
        record(FNFormat("a finger slides the media controls' %s from %.0f%% to %.0f%%", control->className().c_str(), from * 100, to * 100));
        const double hold = chance(0.3) ? between(0.1, 0.5) : 0;
        const int steps = 4 + below(8);
        stroke({frame.minX() + frame.width() * from, frame.midY()}, {frame.width() * (to - from), 0}, steps, hold);
        return;
    }
    record(FNFormat("a finger taps a media button at (%.0f, %.0f)", frame.midX(), frame.midY()));
    met("a finger on the media controls");
    stroke({frame.midX(), frame.midY()}, {0, 0}, 1);
}

void HTShellMonkey::forcePressEdge()
{
    // A finger at the leading edge pressed hard, then sliding in or lifted where it is.
    const FNRect screen = PWScreen::mainScreen()->bounds();
    const FNPoint start{between(2, 0.12 * screen.width()), between(0.2, 0.8) * screen.height()};
    const double force = between(0.4, 1.0) * PWTouch::maximumPossibleForce();
    // Zero four times in ten, which means a press without a slide. The moving loop below checks
    // for it and is skipped, and the finger is lifted where it went down.
    const double slide = chance(0.6) ? between(0.1, 0.6) * screen.width() : 0;
    const int steps = 3 + below(10);
    record(FNFormat("a hard press (%.2f) at the screen's edge at (%.0f, %.0f), sliding in by %.0f", force, start.x, start.y, slide));
    met("a hard press at the screen's edge");
    const int finger = panel_->touchDownAtPoint(start);
    pass(between(0.02, 0.1));
    panel_->pressTouchWithForce(finger, force);
    pass(kMonkeyFrame);
    for (int move = 1; move <= steps && slide > 0; ++move) {
        pass(kMonkeyFrame);
        panel_->moveTouchToPoint(finger, {start.x + slide * move / steps, start.y});
    }
    pass(chance(0.4) ? between(0.1, 0.6) : 0);
    panel_->liftTouch(finger);
    pass(0);
    // Asked only after the lift and a pass, since the outcome of the gesture is decided when the
    // finger goes up.
    if (HTUIController::sharedInstance()->isAppSwitcherShowing())
        met("the switcher brought up by a hard press at the edge");
}

namespace {

// A vector in the interface's space turned into the screen's (the inverse of the turn the
// multi-finger recognizers give the screen's motion).
FNPoint monkeyScreenVectorFromInterface(FNPoint vector, int orientation)
{
    // With orientation 3, a move up in the interface, (0, -10), becomes (10, 0), to the right on
    // the screen; with 4 it becomes (-10, 0). The two undo each other, so mixing them up would
    // send each gesture the opposite way. Any other value than 2, 3 or 4 leaves the vector as it
    // is.
    switch (orientation) {
    case 2:
        return {-vector.x, -vector.y};
    case 3:
        return {-vector.y, vector.x};
    case 4:
        return {vector.y, -vector.x};
    default:
        return vector;
    }
}

} // namespace

// Builds a hand of four or five fingers at a random place, size and turn, then moves it as one. A
// slide or sweep shifts all fingers by the same step, a pinch draws them towards their common
// centre or away from it; one formula serves both. Directions are chosen in the interface's space
// and turned into the screen's, so up stays up however the device is held.
void HTShellMonkey::handOnTheScreen(HandGesture gesture)
{
    // A spread hand of four or five fingers (the thumb left out for four), turned with the
    // interface and a little more, of a size between a child's and a large hand's.
    static const FNPoint kHand[] = {{0, 268}, {80, 81}, {189, 0}, {318, 8}, {452, 111}};
    const FNRect screen = PWScreen::mainScreen()->bounds();
    const int orientation = HTSwitchAppGestureCurrentOrientation();
    const int fingers = chance(0.5) ? 5 : 4;
    const double size = between(0.5, 1.0);
    const double turn = between(-0.35, 0.35);
    const FNPoint middle{between(0.35, 0.65) * screen.width(), between(0.35, 0.65) * screen.height()};
    std::vector<FNPoint> starts;
    // Starting at index 5 - fingers leaves out the first entry, the thumb, when there are four.
    for (int index = 5 - fingers; index < 5; ++index) {
        // The outline of the hand is 452 by 268, so taking away 226 and 134 puts its middle at the
        // origin. Size and turn then work around the middle of the hand and not around a corner.
        const FNPoint hand = monkeyScreenVectorFromInterface({(kHand[index].x - 226) * size, (kHand[index].y - 134) * size}, orientation);
        // A plain rotation by the drawn angle, at most 0.35 radians or about 20 degrees either
        // way. The clamp keeps each finger 4 points inside the glass, so a large hand near an edge
        // is pressed together a little there.
        starts.push_back({std::clamp(middle.x + hand.x * std::cos(turn) - hand.y * std::sin(turn), 4.0, screen.width() - 4),
                          std::clamp(middle.y + hand.x * std::sin(turn) + hand.y * std::cos(turn), 4.0, screen.height() - 4)});
    }
    const int moves = 4 + below(20);
    // Held still at the end for a while now and then, which a pinch takes as a change of mind.
    const int stillMoves = chance(0.25) ? 4 + below(16) : 0;
    // A panel reports the hand in one event, or (a slower one) each finger in its own.
    const bool fingerByFinger = chance(0.4);
    // Now and then a finger lifts halfway, or the hand leaves the screen's glass sideways.
    const bool fingerLiftsEarly = chance(0.15);
    // A slide or sweep sets only step and a pinch only scale; the values here are those that
    // change nothing. In this function the name stands for the vector and hides the method step.
    FNPoint step{0, 0};
    double scale = 1;
    switch (gesture) {
    case HandGesture::Slide: {
        // Mostly up, towards the switcher; now and then down.
        const double reach = between(10, 0.6 * screen.height()) * (chance(0.8) ? -1 : 1);
        // The share per move, with a sideways drift of up to 15% of it, as no hand moves quite
        // straight. A reach of -300 in 10 moves gives 30 points up in each.
        step = monkeyScreenVectorFromInterface({between(-0.15, 0.15) * reach / moves, reach / moves}, orientation);
        record(FNFormat("%d fingers slide %s by %.0f in %d moves%s", fingers, reach < 0 ? "up" : "down", std::fabs(reach), moves,
                        stillMoves ? ", then hold still" : ""));
        met("a multi-finger slide");
        break;
    }
    case HandGesture::Sweep: {
        const double reach = between(20, 0.7 * screen.width()) * (chance(0.5) ? -1 : 1);
        step = monkeyScreenVectorFromInterface({reach / moves, between(-0.15, 0.15) * reach / moves}, orientation);
        record(FNFormat("%d fingers sweep %s by %.0f in %d moves%s", fingers, reach < 0 ? "left" : "right", std::fabs(reach), moves,
                        stillMoves ? ", then hold still" : ""));
        met("a multi-finger sweep");
        break;
    }
    case HandGesture::Pinch:
        // Mostly closing in, towards the home screen; now and then spreading.
        scale = chance(0.85) ? between(0.9, 0.99) : between(1.01, 1.06);
        record(FNFormat("%d fingers %s by %.3f a move in %d moves%s", fingers, scale < 1 ? "pinch" : "spread", scale, moves,
                        stillMoves ? ", then hold still" : ""));
        met(scale < 1 ? "a multi-finger pinch" : "a multi-finger spread");
        break;
    }
    FNPoint centre{0, 0};
    // The mean of the places after the clamp, that is, of where the fingers really go down. A
    // pinch closes in on this point, and it stays put even if a finger is lifted early.
    for (FNPoint start : starts)
        centre = {centre.x + start.x / fingers, centre.y + start.y / fingers};
    std::vector<int> down;
    for (FNPoint start : starts)
        down.push_back(panel_->touchDownAtPoint(start));
    pass(0);
    // Gives a finger's place at a move straight from its start, so no rounding builds up. At move
    // 0 the scale's power is 1 and the shift is 0, which is the start itself.
    const auto at = [&](std::size_t finger, int move) {
        const double closing = std::pow(scale, move);
        return FNPoint{centre.x + (starts[finger].x - centre.x) * closing + step.x * move,
                       centre.y + (starts[finger].y - centre.y) * closing + step.y * move};
    };
    for (int move = 1; move <= moves + stillMoves; ++move) {
        pass(kMonkeyFrame);
        // Halfway through, the last finger goes up and leaves down, so it gets no further moves
        // and is not lifted a second time at the end. With 10 moves this is at the fifth. The
        // gesture must then cope with a hand of three or four.
        if (fingerLiftsEarly && move == moves / 2 && down.size() > 1) {
            panel_->liftTouch(down.back());
            down.pop_back();
        }
        std::vector<std::pair<int, FNPoint>> hand;
        // Capping the move at moves holds the hand at its last place during the still frames. The
        // moves are still sent, as a panel goes on reporting fingers that rest.
        for (std::size_t finger = 0; finger < down.size(); ++finger)
            hand.emplace_back(down[finger], at(finger, std::min(move, moves)));
        // One event for the whole hand shows the recognizers a consistent picture. Finger by
        // finger, they see states in between where some fingers have moved and others not, and the
        // measured centre and spread jump about.
        if (fingerByFinger)
            for (const auto& moved : hand)
                panel_->moveTouchesToPoints({moved});
        else
            panel_->moveTouchesToPoints(hand);
    }
    panel_->liftTouches(down);
    pass(0);
    // Asked right after the hand is lifted, while a pinch or sweep it started may still be
    // finishing. The meetings count only what really came of the gesture, beside the attempts
    // counted above.
    auto ui = HTUIController::sharedInstance();
    if (ui->isAppSwitcherShowing() && gesture == HandGesture::Slide)
        met("the switcher brought up by a multi-finger slide");
    if (ui->scrunchTransaction())
        met("a multi-finger pinch on its way");
    if (ui->switchAppTransaction())
        met("a multi-finger sweep on its way");
}

// The smart cover, the keyboard's wake, the raise and the lock screen's rows

void HTShellMonkey::closeOrOpenCover()
{
    // Each call turns the cover over, with coverClosed_ as the memory of where it is. The meeting
    // is counted before anything changes, so it tells what the cover closed over or opened on.
    const bool close = !coverClosed_;
    record(close ? "the smart cover is closed over the screen" : "the smart cover is opened");
    met(close ? (isLocked() ? "the cover closed over the lock screen" : "the cover closed over the unlocked tablet")
              : (hasPasscode() ? "the cover opened on a passcode tablet" : "the cover opened"));
    coverClosed_ = close;
    // The state of the switch is set before the change is announced, so that whoever answers the
    // event by reading the switch finds the new position.
    KLSServerSimulation::sharedInstance()->switches()->setSmartCoverClosed(close);
    KLSServerSimulation::sharedInstance()->input()->injectSmartCoverChange(close);
    pass(0);
}

void HTShellMonkey::wakeByKey()
{
    // A letter, a space or an arrow, as a hand on the keyboard's keys would type.
    constexpr int kKeyboardPage = 0x07;
    const int keys[] = {0x04, 0x16, 0x2C, 0x4F, 0x52};
    const int usage = keys[below(5)];
    // Read before the key goes down, since the key itself may light the screen.
    const bool dark = HTGetAppliedBacklightFactor() <= 0;
    record(FNFormat("a key of the keyboard (usage 0x%02X) on the %s screen", usage, dark ? "dark" : "lit"));
    if (dark)
        met(coverClosed_ ? "a key of the keyboard under the closed cover" : "a key of the keyboard on the dark screen");
    auto& input = *KLSServerSimulation::sharedInstance()->input();
    // Down and up are sent as a pair with a short time between them; a key left down would stay
    // held for all that follows.
    input.injectKeyEvent(kKeyboardPage, usage, true, 1, "main");
    pass(between(0.04, 0.15));
    input.injectKeyEvent(kKeyboardPage, usage, false, 1, "main");
    pass(0);
}

void HTShellMonkey::raisePhone()
{
    record("the phone is raised towards its user");
    // The notification centre is asked about first, because it can be open over the lock screen
    // and is then what the raise meets. A raise on an unlocked device with neither is played but
    // not counted as a meeting.
    if (HTNotificationCenterController::sharedInstance()->isVisible())
        met("the phone raised over the notification centre");
    else if (isLocked())
        met("the phone raised over the lock screen");
    MOMotionSimulation::sharedInstance()->reportGesture(kMOGestureTypeRaise);
    pass(0);
}

void HTShellMonkey::touchLockScreenRow()
{
    std::vector<std::shared_ptr<HTLockScreenNotificationCell>> rows;
    for (const auto& row : HTMonkeyViewsShown<HTLockScreenNotificationCell>())
        if (PWScreen::mainScreen()->bounds().containsPoint(HTMonkeyScreenCenterOf(row)))
            rows.push_back(row);
    if (rows.empty())
        return;
    auto row = pick(rows);
    const FNRect frame = HTMonkeyScreenFrameOf(row);
    // When the row's actions are out, the finger mostly goes for one of them. If none of their
    // buttons shows, control falls through to the swipe below.
    if (row->isShowingRowActions() && chance(0.7)) {
        std::vector<std::shared_ptr<PWTableViewRowAction>> actions;
        for (const auto& action : row->rowActions())
            if (std::shared_ptr<PWView> button = action->button(); button && HTMonkeyViewShows(button))
                actions.push_back(action);
        if (!actions.empty()) {
            auto action = pick(actions);
            const FNPoint point = HTMonkeyScreenCenterOf(std::shared_ptr<PWView>(action->button()));
            record(FNFormat("a finger taps a lock-screen row's action \"%s\" at (%.0f, %.0f)", action->title().value_or("").c_str(), point.x,
                            point.y));
            met("a lock-screen row's action tapped");
            stroke(point, {0, 0}, 1);
            return;
        }
    }
    // Right to left onto the actions, or back the other way to close them.
    const bool open = !row->isShowingRowActions() || chance(0.3);
    // Opening starts 10 to 40 points from the right edge and runs left, closing starts 40 to 120
    // points from the left edge and runs right. So there is room for the reach of 0.3 to 0.8 of
    // the row's width.
    const FNPoint start{open ? frame.maxX() - between(10, 40) : frame.minX() + between(40, 120), frame.midY()};
    const double reach = between(0.3, 0.8) * frame.width();
    const int steps = 6 + below(16);
    record(FNFormat("a finger swipes a lock-screen row %s from (%.0f, %.0f) by %.0f in %d frames", open ? "open" : "closed", start.x, start.y,
                    reach, steps));
    // The drift of up to 6 points up or down is small beside the reach, so the swipe should still
    // be taken as a sideways one and not as a scroll of the list.
    stroke(start, {open ? -reach : reach, between(-6, 6)}, steps);
}
