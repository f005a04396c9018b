/*
 * Random finger, keyboard and network actions for a shell under test, and a check of what must
 * hold once the shell has come to rest. An action on the screen first looks up what is shown at
 * that moment and returns without a touch when its target is absent, so the actions can be called
 * in any order. Actions that build their own gesture write it to the record before the first touch
 * goes down, then drive it through the shared touch panel or keyboard injector. Larger goals, such
 * as opening the Today edit screen or removing a widget, take several calls, since one call makes
 * one step and the next reads the new state from the screen.
 */
#include "monkey/HTShellMonkey.h"

#include "monkey/HTMonkeySupport.h"

#include "alerts/HTAlertItemsController.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "core/HTUIController.h"
#include "device/HTLowPowerAlertItem.h"
#include "callcontrol/TWCallCenter.h"
#include "controlcenter/HTCCButtonLikeSectionView.h"
#include "controlcenter/HTCCCastshareSectionController.h"
#include "controlcenter/HTControlCenterContentView.h"
#include "controlcenter/HTControlCenterController.h"
#include "controlcenter/HTControlCenterViewController.h"
#include "mediaui/MYAudioVideoRoutingPopoverController.h"
#include "routepicker/MYRoutingController.h"
#include "sharelink/SFFlingerDiscoveryController.h"
#include "toolkit/PWAlertController.h"
#include "toolkit/PWPopoverController.h"
#include "foundation/FNFormat.h"
#include "incallservice/TWInCallScreenView.h"
#include "incallservice/TWInCallService.h"
#include "layout/HTPIPContainerViewController.h"
#include "layout/HTPIPContentViewLayoutSettings.h"
#include "layout/HTPIPController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterLayoutViewController.h"
#include "notificationcenter/HTNotificationCenterViewController.h"
#include "notificationcenter/HTNotificationVibrantButton.h"
#include "notificationcenter/HTTodayTableFooterView.h"
#include "notificationcenter/HTTodayViewController.h"
#include "notificationcenter/HTTodayViewSettingsViewController.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWControl.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWNavigationBar.h"
#include "toolkit/PWTableView.h"
#include "toolkit/PWKeyboardInjector.h"
#include "toolkit/PWTableViewCell.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// The in-call service's call screen, the control centre's popovers and the floating video: what a
// person does with them, and what must hold of them at rest.

namespace {

// The time passed between two moves of the two-finger gesture, a sixtieth of a second, so the
// fingers move at the pace of a 60 Hz display.
constexpr double kMonkeyFingerFrame = 1.0 / 60;

// The floating videos shown, whose content a finger can reach.
std::vector<std::shared_ptr<HTPIPContainerViewController>> monkeyFloatingVideosShown()
{
    std::vector<std::shared_ptr<HTPIPContainerViewController>> shown;
    // With no picture-in-picture controller there is nothing to list and the result is empty.
    // Whether the view is loaded is asked before the content view is, so a container still without
    // its view is passed over.
    if (auto pictures = HTPIPController::sharedInstanceIfExists())
        for (const auto& container : pictures->hostedContainers())
            if (container->isViewLoaded() && HTMonkeyViewShows(container->contentView()))
                shown.push_back(container);
    return shown;
}

// The control centre's streaming and sharing section, while the centre shows it.
std::shared_ptr<HTCCCastshareSectionController> monkeyCastshareSection()
{
    auto controls = HTControlCenterController::sharedInstance();
    // A hidden centre gives null here even if its view controller still exists, which suits
    // touches. The check at rest must look into a hidden centre too, so it finds the section by
    // its own path.
    auto controller = controls->isVisible() ? controls->viewController() : nullptr;
    auto content = controller ? controller->contentView() : nullptr;
    // The cast gives null when the content's section is of another class, so callers need to test
    // just the one pointer.
    return content ? std::dynamic_pointer_cast<HTCCCastshareSectionController>(content->skycastSection()) : nullptr;
}

// The panel of a popover the section shows now: Flinger's chooser, or the receivers' list.
std::shared_ptr<PWView> monkeyCastsharePopover(const std::shared_ptr<HTCCCastshareSectionController>& section)
{
    if (!section)
        return nullptr;
    // The chooser is looked at first and wins if both popovers are visible. The result serves two
    // uses: touchCastshare takes it as the bounds of the panel, and the check at rest takes it as
    // a yes or no.
    if (const auto& discovery = section->flingerDiscoveryController())
        if (auto chooser = discovery->discoverableModeAlertController(); chooser && chooser->popover() && chooser->popover()->isPopoverVisible())
            return chooser->popover()->popoverView();
    if (const auto& receivers = section->skycastPopoverController(); receivers && receivers->isPopoverVisible())
        return receivers->popoverView();
    return nullptr;
}

} // namespace

void HTShellMonkey::changeReceivers()
{
    // The receivers on the network come and go; the one the sound plays on is picked.
    static const std::vector<std::vector<MYRoute>> kReceivers{{{"Handset", true}},
                                                              {{"Handset", true}, {"Living Room", false}},
                                                              {{"Handset", true}, {"Den Television", false, true}},
                                                              {{"Handset", true}, {"Living Room", false}, {"Den Television", false, true}}};
    // Every list begins with the handset itself, which is why the record counts size() - 1
    // receivers: the last list has three routes and two receivers. An empty list would wrap that
    // unsigned subtraction to a huge number and leave nothing to index.
    const auto& routes = pick(kReceivers);
    // The index may be 0, which puts the sound back on the handset.
    const int picked = below(int(routes.size()));
    record(FNFormat("%zu receivers on the network, the sound on %s", routes.size() - 1, routes[std::size_t(picked)].routeName.c_str()));
    MYRoutingController::setDeviceRoutes(routes, picked);
}

void HTShellMonkey::touchCastshare()
{
    auto section = monkeyCastshareSection();
    if (!section)
        return;
    // While a popover is up it takes the whole turn; the section's two halves are touched only
    // when there is none.
    if (auto panel = monkeyCastsharePopover(section)) {
        std::vector<std::shared_ptr<PWView>> rows;
        for (const auto& control : HTMonkeyViewsShown<PWControl>())
            for (auto view = std::static_pointer_cast<PWView>(control); view; view = view->superview())
                if (view == panel) {
                    rows.push_back(control);
                    break;
                }
        if (rows.empty() || chance(0.3)) {
            // A touch outside the popover closes it.
            const FNRect frame = HTMonkeyScreenFrameOf(panel);
            const FNRect screen = PWScreen::mainScreen()->bounds();
            // The point lies above the panel if there is more than 60 points of room there, else
            // below it. On a screen 568 high, a panel from 100 to 300 is missed at a height
            // between 4 and 92, and one from 40 to 300 at a height between 308 and 564. The margin
            // of 8 keeps the touch clear of the panel's edge.
            const FNPoint point{between(4, screen.width() - 4), frame.minY() > 60 ? between(4, frame.minY() - 8) : between(frame.maxY() + 8, screen.height() - 4)};
            record(FNFormat("a finger touches outside the centre's popover at (%.0f, %.0f)", point.x, point.y));
            met("a centre's popover closed by a touch outside");
            stroke(point, {0, 0}, 1);
            return;
        }
        tapButtonShown(pick(rows), "a row of the centre's popover", "a row of a centre's popover picked");
        return;
    }
    std::vector<std::pair<std::string, std::shared_ptr<PWView>>> halves;
    // A half must be both enabled and shown to be a candidate, so the pick below is made among
    // halves a finger can reach.
    if (section->skycastEnabled() && HTMonkeyViewShows(section->skycastSection()))
        halves.emplace_back("the centre's receivers half", section->skycastSection());
    if (section->flingerEnabled() && HTMonkeyViewShows(section->flingerSection()))
        halves.emplace_back("the centre's Flinger half", section->flingerSection());
    if (halves.empty())
        return;
    const auto& [what, half] = pick(halves);
    tapButtonShown(half, what, "a finger on " + what);
}

void HTShellMonkey::startInCallService()
{
    // The in-call service runs beside the shell as the peer it is, asking for its call screen.
    inCallService_ = TWInCallService::start();
}

void HTShellMonkey::touchCallScreen()
{
    if (!inCallService_)
        return;
    std::vector<std::pair<std::string, std::shared_ptr<PWView>>> buttons;
    for (const auto& screen : inCallService_->screens())
        for (auto [name, button] : {std::pair<const char*, std::shared_ptr<PWButton>>{"\"Accept\"", screen->acceptButton()},
                                    {"\"Decline\"", screen->declineButton()},
                                    {"\"End\"", screen->endButton()}})
            if (button && button->isEnabled() && HTMonkeyViewShows(button) && button->window()->screen() == PWScreen::mainScreen())
                buttons.emplace_back(std::string("the call screen's ") + name, button);
    if (buttons.empty())
        return;
    const auto& [what, button] = pick(buttons);
    // From "the call screen's "Accept"" the cut keeps "Accept" with its quotes, and the text
    // becomes "a finger on the call screen's "Accept"".
    tapButtonShown(button, what, "a finger on the call screen's " + what.substr(what.find('"')));
}

void HTShellMonkey::touchFloatingVideo()
{
    const auto shown = monkeyFloatingVideosShown();
    if (shown.empty())
        return;
    auto container = pick(shown);
    const FNRect frame = HTMonkeyScreenFrameOf(container->contentView());
    const FNRect screen = PWScreen::mainScreen()->bounds();
    // A video pushed off the side can have its middle beyond the screen, where no finger reaches.
    // On a screen 320 wide, a video from 300 to 480 has its middle at 390, and the touch goes to
    // 316, still on the visible part.
    const FNPoint centre{std::clamp(frame.midX(), 4.0, screen.width() - 4), std::clamp(frame.midY(), 4.0, screen.height() - 4)};
    // Of five equal draws, one drags, two pinch, one taps and one double-taps.
    switch (below(5)) {
    case 0: {
        // Dragged to another place, or thrown towards a side, past which it is pushed off.
        const FNPoint offset{between(-0.9, 0.9) * screen.width(), between(-0.9, 0.9) * screen.height()};
        record(FNFormat("a finger drags the floating video from (%.0f, %.0f) by (%.0f, %.0f)", centre.x, centre.y, offset.x, offset.y));
        stroke(centre, offset, 2 + below(14), chance(0.3) ? between(0.05, 0.4) : 0);
        break;
    }
    case 1:
    case 2: {
        // Two fingers either side of the middle: spread or pinched, and now and then twisted.
        const double spread = between(0.4, 2.2);
        const double twist = chance(0.4) ? between(-1.8, 1.8) : 0;
        // The fingers start at 30 % of the shorter side from the middle, but no closer than 12
        // points: 27 for a video of 160 by 90, 12 for one of 60 by 30.
        const double reach = std::max(12.0, std::min(frame.width(), frame.height()) * 0.3);
        const int steps = 4 + below(12);
        record(FNFormat("two fingers on the floating video at (%.0f, %.0f) scale it by %.2f and twist it by %.2f in %d frames", centre.x,
                        centre.y, spread, twist, steps));
        met(twist != 0 ? "a floating video twisted" : "a floating video pinched");
        // Gives a finger's place at a fraction of the gesture from 0 to 1. The second finger
        // stands half a turn from the first, so their midpoint stays on the centre and the gesture
        // scales and turns without dragging. With a reach of 27, a spread of 2 and a twist of 1,
        // halfway through both are 40.5 points out, the first at an angle of 0.5.
        const auto at = [&](double fraction, double side) {
            const double length = reach * (1 + (spread - 1) * fraction);
            const double angle = twist * fraction + (side > 0 ? 0 : M_PI);
            return FNPoint{centre.x + length * std::cos(angle), centre.y + length * std::sin(angle)};
        };
        // No time is passed between the two touches, so they land together as one gesture. The ids
        // returned tell the fingers apart in the moves and lifts that follow.
        const int first = panel_->touchDownAtPoint(at(0, 1));
        const int second = panel_->touchDownAtPoint(at(0, -1));
        pass(0);
        // Counting from 1 up to and including steps makes the last move land on fraction 1, the
        // full spread and twist. Without the cast to double the division would give 0 until that
        // last move.
        for (int move = 1; move <= steps; ++move) {
            pass(kMonkeyFingerFrame);
            const double fraction = double(move) / steps;
            panel_->moveTouchesToPoints({{first, at(fraction, 1)}, {second, at(fraction, -1)}});
        }
        // Both branches end with both fingers lifted. A touch left down would carry over into the
        // next action.
        if (chance(0.3)) {
            // One finger lifts first, the other then drags on alone.
            panel_->liftTouch(second);
            pass(kMonkeyFingerFrame);
            // The remaining finger starts from where the pinch ended, at(1, 1), and goes up to 80
            // points away along each axis.
            panel_->moveTouchToPoint(first, {at(1, 1).x + between(-80, 80), at(1, 1).y + between(-80, 80)});
            pass(kMonkeyFingerFrame);
            panel_->liftTouch(first);
        } else {
            panel_->liftTouches({first, second});
        }
        break;
    }
    case 3:
        record(FNFormat("a finger taps the floating video at (%.0f, %.0f)", centre.x, centre.y));
        stroke(centre, {0, 0}, 1);
        break;
    default:
        record(FNFormat("a finger double-taps the floating video at (%.0f, %.0f)", centre.x, centre.y));
        met("a floating video double-tapped");
        // Both taps use the same point, taken before the first one; the video's place is not read
        // again in between.
        panel_->tapAtPoint(centre);
        pass(between(0.05, 0.2));
        panel_->tapAtPoint(centre);
        break;
    }
}

// Meant for a shell at rest, as a video still moving could break the limits below. The first rule
// found broken returns, so a call reports at most one failure, in the order call, control centre,
// battery, floating video.
void HTShellMonkey::checkCallsBatteryAndFloatingVideo()
{
    // The call screen goes with the last call; the service asks for it with the first one.
    auto remote = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTWorkspaceActiveAlert());
    if (inCallService_ && remote && remote->matchesInCallUIService() && TWCallCenter::sharedInstance()->currentCallCount() == 0)
        return fail("call", "the call screen is in front with no call left");

    // A popover of the centre lasts only as long as the centre, and Flinger's half stands
    // highlighted exactly while its chooser is up.
    auto controls = HTControlCenterController::sharedInstance();
    // The view controller is taken whether or not the centre is visible. monkeyCastshareSection
    // would return null for a hidden centre, and the rule about popovers outliving it could then
    // not fail.
    auto content = controls->viewController() ? controls->viewController()->contentView() : nullptr;
    if (auto section = content ? std::dynamic_pointer_cast<HTCCCastshareSectionController>(content->skycastSection()) : nullptr) {
        const auto& discovery = section->flingerDiscoveryController();
        const bool choosing = discovery && discovery->isPresentingDiscoverableModeAlertController();
        if (!controls->isVisible() && (choosing || monkeyCastsharePopover(section)))
            return fail("surface", "the control centre is gone, yet one of its popovers is still up");
        // Comparing the two flags catches both directions: a chooser up over a half not
        // highlighted, and a highlight left behind after the chooser has gone. The message is
        // chosen by which of the two it is.
        if (section->flingerSection() && section->flingerSection()->isShowingMenu() != choosing)
            return fail("surface", std::string("Flinger's half ") + (choosing ? "is not highlighted with its chooser up" : "stays highlighted with no chooser up"));
    }

    // The low-battery alert goes once the level is back above the low one (a rough gauge keeps a
    // change of one point from counting).
    const int level = HTUIController::sharedInstance()->batteryCapacityAsPercentage();
    // If the low level were 20, the alert would be accepted up to a level of 21 and fail from 22
    // on.
    if (level > PWStatusBar::lowBatteryLevel() + 1 && !HTAlertItemsController::sharedInstance()->alertItemsOfClass<HTLowPowerAlertItem>().empty())
        return fail("battery", FNFormat("the battery is at %d %%, yet the low-battery alert is still there", level));

    // A floating video at rest stands on the screen at a size of its aspect ratio, at least the
    // part a video pushed off the side keeps showing.
    const FNRect screen = PWScreen::mainScreen()->bounds();
    for (const auto& container : monkeyFloatingVideosShown()) {
        const FNRect frame = HTMonkeyScreenFrameOf(container->contentView());
        // The width and height of the part of the frame that lies on the screen. They turn
        // negative when the video is wholly outside, which then fails the comparison below.
        const double across = std::min(frame.maxX(), screen.maxX()) - std::max(frame.minX(), screen.minX());
        const double down = std::min(frame.maxY(), screen.maxY()) - std::max(frame.minY(), screen.minY());
        // A video narrower than the stash width need show no more than its own width, and one
        // point is allowed for rounding. If the stash width were 40, a video 160 wide would need
        // 39 points on the screen. Down the screen the demand is also capped by the height, so a
        // very flat video is not asked for more than it has.
        const double keeps = std::min(HTPIPContainerViewController::kStashedVisibleWidth, frame.width()) - 1;
        if (across < keeps || down < std::min(keeps, frame.height() - 1))
            return fail("pip", FNFormat("settled, a floating video lies at (%.0f, %.0f, %.0f, %.0f), %.0f by %.0f points of it on the screen",
                                        frame.minX(), frame.minY(), frame.width(), frame.height(), across, down));
        const FNSize size = container->contentViewSize();
        // The limits follow from the shape the video itself prefers, so they are worked out anew
        // for each container. Width and height are both held to them, give or take one point.
        const FNSize ratio = container->pictureInPictureViewController()->preferredContentSize();
        const FNSize smallest = HTPIPContentViewLayoutSettings::minimumContentViewSizeForAspectRatio(ratio);
        const FNSize largest = HTPIPContentViewLayoutSettings::maximumContentViewSizeForAspectRatio(ratio);
        if (size.width < smallest.width - 1 || size.width > largest.width + 1 || size.height < smallest.height - 1 ||
            size.height > largest.height + 1)
            return fail("pip", FNFormat("settled, a floating video is %.0f by %.0f, outside %.0f by %.0f to %.0f by %.0f", size.width, size.height,
                                        smallest.width, smallest.height, largest.width, largest.height));
        // In its own window's turn: the screen's frame of a turned window stands across.
        const FNSize shows = container->contentView()->bounds().size;
        // The size the container reports must match what its content view really has. Written as a
        // negation, the test also fails a size that is not a number, since comparisons with it are
        // false.
        if (!(shows.width > 0 && std::abs(shows.width - size.width) < 1.5 && std::abs(shows.height - size.height) < 1.5))
            return fail("pip", FNFormat("settled, a floating video of %.0f by %.0f shows at %.0f by %.0f", size.width, size.height,
                                        shows.width, shows.height));
    }
}

// The Today edit screen, opened from the notification centre's Today footer

std::shared_ptr<HTTodayViewSettingsViewController> HTMonkeyTodayEditScreen()
{
    // Null if any link of the chain is missing or if the layout presents something else, so a
    // non-null result means the edit screen is up. openTodayEditScreen uses it to stop,
    // touchTodayEditScreen to begin.
    auto centre = HTNotificationCenterController::sharedInstanceIfExists();
    auto root = centre ? centre->viewController() : nullptr;
    auto layout = root ? root->layoutViewController() : nullptr;
    return layout ? std::dynamic_pointer_cast<HTTodayViewSettingsViewController>(layout->presentedViewController()) : nullptr;
}

void HTShellMonkey::openTodayEditScreen()
{
    // A call makes one step towards the edit screen: a swipe to the Today page, a tap on the
    // footer's button, or a flick that brings the footer nearer. Repeated calls get there, because
    // each looks afresh at where things stand.
    auto centre = HTNotificationCenterController::sharedInstance();
    auto root = centre->isVisible() ? centre->viewController() : nullptr;
    auto layout = root ? root->layoutViewController() : nullptr;
    auto today = layout ? layout->todayViewController() : nullptr;
    const auto& footer = today ? today->todayTableFooterView() : nullptr;
    if (!footer || HTMonkeyTodayEditScreen())
        return;
    auto button = footer->button();
    const FNRect screen = PWScreen::mainScreen()->bounds();
    const auto shown = root->visibleContentViewControllers();
    if (std::find(shown.begin(), shown.end(), std::static_pointer_cast<PWViewController>(today)) == shown.end()) {
        // The Today page lies left of the notifications: a finger swipes across to it.
        const FNPoint start{screen.minX() + 0.2 * screen.width(), screen.minY() + 0.5 * screen.height()};
        record(FNFormat("a finger swipes the notification centre across to Today from (%.0f, %.0f)", start.x, start.y));
        stroke(start, {between(0.4, 0.7) * screen.width(), between(-10, 10)}, 6 + below(6));
        return;
    }
    // The centre of the button must be on the screen as well. A footer scrolled beyond the edge
    // fails this and falls through to the flick.
    if (button && HTMonkeyViewShows(button) && screen.containsPoint(HTMonkeyScreenCenterOf(button))) {
        tapButtonShown(button, "the Today footer's edit button", "the Today edit screen opened");
        return;
    }
    // The footer is under the widgets: a flick up the Today page brings it in.
    const FNPoint start{screen.midX(), screen.minY() + 0.8 * screen.height()};
    record(FNFormat("a finger flicks the Today page up from (%.0f, %.0f)", start.x, start.y));
    stroke(start, {0, -between(0.3, 0.7) * screen.height()}, 3 + below(3));
}

void HTShellMonkey::touchTodayEditScreen()
{
    auto screen = HTMonkeyTodayEditScreen();
    if (!screen || !screen->isViewLoaded())
        return;
    std::vector<std::shared_ptr<PWTableViewCell>> rows;
    // A screen without a table gives an empty list. Rows whose centre lies off the screen are
    // dropped, so both the round controls and the grips below belong to rows within reach.
    for (const auto& cell : screen->tableView() ? screen->tableView()->visibleCells() : std::vector<std::shared_ptr<PWTableViewCell>>{})
        if (HTMonkeyViewShows(cell) && PWScreen::mainScreen()->bounds().containsPoint(HTMonkeyScreenCenterOf(cell)))
            rows.push_back(cell);
    const auto bar = screen->navigationBar();
    // Eight equal draws: three for a round control, two for a grip, two for Done and one for
    // Cancel. Leaving the screen thus keeps the changes twice as often as it drops them.
    switch (below(8)) {
    case 0:
    case 1:
    case 2: {
        // A widget added or taken away by its round control, then a confirmation shown is tapped.
        if (rows.empty())
            return;
        auto row = pick(rows);
        // A row already showing its confirmation gets that tapped in place of its round control. A
        // removal therefore takes two turns that pick the same row, one to bring up the
        // confirmation and one to accept it.
        if (const auto& confirm = row->_deleteConfirmationButton(); confirm && HTMonkeyViewShows(confirm))
            return tapButtonShown(confirm, "a Today widget's \"Remove\"", "a Today widget removed");
        // The editing style decides just the wording; the control touched is the same for adding
        // and removing.
        tapButtonShown(row->_editingControl(), row->_editingStyle() == PWTableViewCellEditingStyleInsert ? "a Today widget's add control"
                                                                                                        : "a Today widget's remove control",
                       "a Today widget's round control");
        return;
    }
    case 3:
    case 4: {
        // A widget moved by its grip, up or down by a row or a few.
        std::vector<std::shared_ptr<PWView>> grips;
        for (const auto& row : rows)
            if (const auto& grip = row->_reorderControl(); grip && HTMonkeyViewShows(grip))
                grips.push_back(grip);
        if (grips.empty())
            return;
        auto grip = pick(grips);
        const FNPoint start = HTMonkeyScreenCenterOf(grip);
        // The grip's height stands in for the height of a row. With a grip 44 points high, a draw
        // of 2 rows upwards becomes a drag of -88 points.
        const double rowsMoved = (chance(0.5) ? -1 : 1) * between(0.6, 3.5);
        const double by = rowsMoved * HTMonkeyScreenFrameOf(grip).height();
        record(FNFormat("a finger drags a Today widget's grip at (%.0f, %.0f) by %.0f", start.x, start.y, by));
        met("a Today widget moved");
        stroke(start, {between(-6, 6), by}, 6 + below(12), chance(0.3) ? between(0.1, 0.5) : 0);
        return;
    }
    case 5:
    case 6:
        // Cancel on the bar's left, Done on its right.
        return tapButtonShown(bar ? bar->rightButton() : nullptr, "the Today edit screen's \"Done\"", "the Today edit screen done");
    default:
        return tapButtonShown(bar ? bar->leftButton() : nullptr, "the Today edit screen's \"Cancel\"", "the Today edit screen cancelled");
    }
}

// Text fields: the search field, a passcode field, an alert's fields, a reply page's

void HTShellMonkey::touchTextField()
{
    auto editing = PWTextField::_editingTextField();
    // A field may still be editing while covered or on another screen, so being shown on the main
    // screen is tested as well. If it is not reachable, the turn goes to tapping a field; if it
    // is, that still happens 15 % of the time, which moves the editing between fields.
    const bool reachable = editing && HTMonkeyViewShows(editing) && editing->window()->screen() == PWScreen::mainScreen();
    if (!reachable || chance(0.15)) {
        // A finger on a field the frontmost window with any shows: it begins editing there.
        std::vector<std::shared_ptr<PWTextField>> fields;
        for (const auto& field : HTMonkeyViewsShown<PWTextField>()) {
            if (!field->isEnabled() || !field->window() || field->window()->screen() != PWScreen::mainScreen())
                continue;
            // The first usable field settles the window, and the search ends at the first field of
            // another one. This relies on the views being listed window by window, the frontmost
            // first. A window whose fields are all disabled or off the screen settles nothing, so
            // the next window gets its chance.
            if (!fields.empty() && fields.front()->window() != field->window())
                break;
            if (PWScreen::mainScreen()->bounds().containsPoint(HTMonkeyScreenCenterOf(field)))
                fields.push_back(field);
        }
        if (fields.empty())
            return;
        auto field = pick(fields);
        tapButtonShown(field, "a " + field->className() + (field->isSecureTextEntry() ? " (secure)" : ""),
                       "a finger on a " + field->className());
        return;
    }
    // The keyboard types into the field that edits: letters, digits and spaces, now and then one
    // taken back, now and then Return.
    static const char kKeys[] = "abcdefghijklmnopqrstuvwxyz0123456789 ";
    const int count = 1 + below(6);
    std::string typed;
    // sizeof counts the closing zero of the string, 38 for 37 keys. Taking one off keeps the index
    // between 0 and 36, so the zero is not typed.
    for (int index = 0; index < count; ++index)
        typed += kKeys[below(int(sizeof kKeys) - 1)];
    // Both draws are made before the first key goes out, so the record can tell the whole sequence
    // in advance, even if the shell stops partway through it.
    const bool deletes = chance(0.2);
    const bool returns = chance(0.25);
    record(FNFormat("the keyboard types \"%s\"%s%s into a %s%s", typed.c_str(), deletes ? ", deletes one" : "",
                    returns ? " and Return" : "", editing->className().c_str(), editing->isSecureTextEntry() ? " (secure)" : ""));
    met("typing into a " + editing->className());
    for (char key : typed) {
        // The injector is given keys and no field. The field found above serves the record and the
        // tally, not the typing.
        keys_->typeKey(std::string(1, key));
        pass(between(0.04, 0.2));
    }
    if (deletes)
        keys_->typeKey("\b");
    // Return comes last because it may end the editing, after which a key would have no field to
    // go to.
    if (returns) {
        pass(between(0.05, 0.3));
        keys_->typeKey("\r");
    }
}
