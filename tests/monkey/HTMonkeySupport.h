#pragma once

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNFormat.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "homescreen/HTIconView.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTRootFolder.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "telephony/HTUSSDAlert.h"
#include "telephony/HTUSSDAlertDisplay.h"
#include "mediaui/MYUSystemMediaControlsViewController.h"
#include "support/HTViewShows.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWView.h"
#include "toolkit/PWWindow.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the monkey asks of the shell's views and models, shared by its parts.

// A finger held on an icon this long is a long press to the shell; shorter, it is a tap.
inline constexpr double kHTMonkeyLongPressSeconds = 0.75;
// The codes of the monkey's SIM.
inline constexpr const char* kHTMonkeySIMPIN = "2580";
// A user application that claims the URL schemes of the system's own applications too.
inline constexpr const char* kHTMonkeySchemeClaimer = "com.example.monkey.schemes";
inline constexpr const char* kHTMonkeySIMPUK = "31415926";

// Whether a logged line holds a code as a code: the same digits inside an address or a word, or
// as a part of a decimal number (a time stamp), are none.
inline bool HTMonkeyLineHoldsCode(const std::string& line, const std::string& code)
{
    const auto digit = [&](std::size_t at) { return at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])); };
    const auto joined = [&](std::size_t at, std::size_t beyond) {
        return std::isalnum(static_cast<unsigned char>(line[at])) || (line[at] == '.' && digit(beyond));
    };
    for (auto at = line.find(code); at != std::string::npos; at = line.find(code, at + 1)) {
        const std::size_t end = at + code.size();
        const bool before = at > 0 && joined(at - 1, at >= 2 ? at - 2 : std::string::npos);
        const bool after = end < line.size() && joined(end, end + 1);
        if (!before && !after)
            return true;
    }
    return false;
}

// A view's frame on the screen.
inline FNRect HTMonkeyScreenFrameOf(const std::shared_ptr<PWView>& view)
{
    return HTViewScreenFrame(view);
}

inline std::shared_ptr<HTApplication> HTMonkeyApplicationNamed(const std::string& bundleIdentifier)
{
    auto registry = HTApplicationController::sharedInstanceIfExists();
    return registry ? registry->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
}

inline std::string HTMonkeyNameOf(const std::shared_ptr<HTIcon>& icon)
{
    if (!icon)
        return "(no icon)";
    if (icon->isApplicationIcon() && icon->application())
        return icon->application()->bundleIdentifier();
    if (icon->isFolderIcon() && icon->folder())
        return "folder \"" + icon->folder()->displayName() + "\"";
    return icon->leafIdentifier().value_or("(icon)");
}

// How many times each application has an icon anywhere in the folder: its pages, its dock and
// the folders on them.
inline void HTMonkeyCountApplications(const std::shared_ptr<HTFolder>& folder, std::map<std::string, int>& counts)
{
    if (!folder)
        return;
    auto lists = folder->lists();
    if (auto root = std::dynamic_pointer_cast<HTRootFolder>(folder); root && root->dock())
        lists.push_back(root->dock());
    for (const auto& list : lists)
        for (const auto& icon : list->icons()) {
            if (icon->isApplicationIcon() && icon->application())
                ++counts[icon->application()->bundleIdentifier()];
            else if (icon->isFolderIcon())
                HTMonkeyCountApplications(icon->folder(), counts);
        }
}

// A point of the view in the screen's space, where fingers go down.
inline FNPoint HTMonkeyScreenPointOf(const std::shared_ptr<PWView>& view, FNPoint point)
{
    const FNPoint inWindow = view->convertPointToView(point, nullptr);
    auto window = view->window();
    return window ? window->convertPointToView(inWindow, nullptr) : inWindow;
}

inline FNPoint HTMonkeyScreenCenterOf(const std::shared_ptr<PWView>& view)
{
    const FNRect bounds = view->bounds();
    return HTMonkeyScreenPointOf(view, {bounds.midX(), bounds.midY()});
}

// Why the view does not show in its window, or nothing when it does: every view up to the
// window is shown, and its centre lies on the screen.
inline std::optional<std::string> HTMonkeyWhyNotShown(const std::shared_ptr<PWView>& view, const std::shared_ptr<PWWindow>& window)
{
    if (!view)
        return "it has no view";
    if (!view->window())
        return "its view is in no window";
    if (view->window() != window)
        return "its view is in another window than the home screen's";
    for (auto shown = view; shown; shown = shown->superview()) {
        if (shown->isHidden())
            return "a view holding it is hidden";
        if (shown->alpha() < 0.01)
            return "a view holding it is transparent";
    }
    const FNPoint centre = HTMonkeyScreenCenterOf(view);
    if (!PWScreen::mainScreen()->bounds().containsPoint(centre))
        return FNFormat("its centre (%.0f, %.0f) is off the screen", centre.x, centre.y);
    return std::nullopt;
}

inline std::shared_ptr<HTIconView> HTMonkeyIconViewHolding(std::shared_ptr<PWView> view)
{
    for (; view; view = view->superview())
        if (auto icon = std::dynamic_pointer_cast<HTIconView>(view))
            return icon;
    return nullptr;
}

inline std::size_t HTMonkeyQueuedLaunches()
{
    std::size_t count = 0;
    for (const auto& event : SHWorkspaceEventQueue::sharedInstance()->pendingEvents())
        count += event->name() == "launchIcon";
    return count;
}

// Whether the view and everything holding it show, in a shown window.
inline bool HTMonkeyViewShows(const std::shared_ptr<PWView>& view)
{
    return HTViewShows(view);
}

// The views of the class that show, in every shown window, front to back.
template <typename T> std::vector<std::shared_ptr<T>> HTMonkeyViewsShown()
{
    std::vector<std::shared_ptr<T>> found;
    auto windows = PWWindow::allWindowsIncludingInternalWindowsOnlyVisibleWindows(false, true);
    std::reverse(windows.begin(), windows.end());
    for (const auto& window : windows) {
        if (window->alpha() < 0.01)
            continue;
        std::vector<std::shared_ptr<PWView>> stack{window};
        while (!stack.empty()) {
            auto view = stack.back();
            stack.pop_back();
            if (view->isHidden() || view->alpha() < 0.01)
                continue;
            if (auto match = std::dynamic_pointer_cast<T>(view))
                found.push_back(match);
            for (const auto& subview : view->subviews())
                stack.push_back(subview);
        }
    }
    return found;
}

// The view services of the monkey's world: a switcher service's card and a ticket a notifier's
// alert shows inside its sheet. (The in-call service's call screen comes with the sixth dice, the
// service running as its own peer.)
inline constexpr const char* kHTMonkeySwitcherService = "com.example.monkey.radio";
inline constexpr const char* kHTMonkeySilentSwitcherService = "com.example.monkey.silent";
inline constexpr const char* kHTMonkeyServedClass = "MonkeyPage";
inline constexpr const char* kHTMonkeyTicketService = "com.example.monkey.tickets";

inline void HTMonkeyOfferViewServices()
{
    auto views = HTSUIRemoteViewService::sharedInstance();
    for (const char* service : {kHTMonkeySwitcherService, kHTMonkeyTicketService})
        views->offerViewControllerClassServing(service, kHTMonkeyServedClass, [](const std::shared_ptr<HTSUIRemoteViewController>& served) {
            auto drawn = std::make_shared<PWView>();
            drawn->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.2, 0.5, 0.3, 1));
            served->setContentView(drawn);
            served->setPreferredContentSize({238, 80});
        });
}

// The network's text on the screen, as the active alert shows it, or nothing.
inline std::shared_ptr<HTUSSDAlertDisplay> HTMonkeyUSSDDisplayShown()
{
    auto alert = std::dynamic_pointer_cast<HTUSSDAlert>(HTWorkspaceActiveAlert());
    auto display = alert ? std::dynamic_pointer_cast<HTUSSDAlertDisplay>(alert->display()) : nullptr;
    return display && HTMonkeyViewShows(display) ? display : nullptr;
}

// The system's media controls whose views show, wherever they are (lock screen, control centre).
inline std::vector<std::shared_ptr<MYUSystemMediaControlsViewController>> HTMonkeyMediaControlsShown()
{
    std::vector<std::shared_ptr<MYUSystemMediaControlsViewController>> found;
    for (const auto& view : HTMonkeyViewsShown<PWView>())
        if (auto controls = std::dynamic_pointer_cast<MYUSystemMediaControlsViewController>(view->_viewDelegate()))
            if (controls->view() == view && std::find(found.begin(), found.end(), controls) == found.end())
                found.push_back(controls);
    return found;
}

class HTTodayViewSettingsViewController;
// The Today edit screen the notification centre presents, if any.
std::shared_ptr<HTTodayViewSettingsViewController> HTMonkeyTodayEditScreen();
