#include "monkey/HTShellMonkey.h"

#include "monkey/HTMonkeyHolds.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "core/HTLumenFeatureSwitches.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "core/Hearth.h"
#include "device/HTBacklightController.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNUserDefaults.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTFolder.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTRootFolder.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "lockscreen/HTLockScreenManager.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHProcessManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWPageControl.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouch.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTWorkspaceTransaction.h"
#include "workspace/HTWorkspaceActivation.h"
#include "workspace/HTWorkspaceHome.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>
#include <map>
#include <sstream>

namespace {

// The line of a launch from an icon; a refused one begins "Not launching" and launches nothing.
constexpr const char* kLaunchFromIconLine = "Launching ";
// A settled shell has been quiet this long. The longest spring (a tablet folder's crossfade,
// 3.45 s) may start as the workspace goes quiet, up to a settling step (0.25 s) before quiet counts.
constexpr double kQuietSeconds = 5;
constexpr double kSettleLimitSeconds = 90;
// A launch still hung this long into settling is ended, as the system's watchdog would.
constexpr double kWatchdogSeconds = 10;
// A finger held on an icon this long is a long press to the shell; shorter, it is a tap.
constexpr double kLongPressSeconds = 0.75;

std::shared_ptr<HTApplication> applicationNamed(const std::string& bundleIdentifier)
{
    auto registry = HTApplicationController::sharedInstanceIfExists();
    return registry ? registry->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
}

std::string nameOf(const std::shared_ptr<HTIcon>& icon)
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
void countApplications(const std::shared_ptr<HTFolder>& folder, std::map<std::string, int>& counts)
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
                countApplications(icon->folder(), counts);
        }
}

// A point of the view in the screen's space, where fingers go down.
FNPoint screenPointOf(const std::shared_ptr<PWView>& view, FNPoint point)
{
    const FNPoint inWindow = view->convertPointToView(point, nullptr);
    auto window = view->window();
    return window ? window->convertPointToView(inWindow, nullptr) : inWindow;
}

FNPoint screenCenterOf(const std::shared_ptr<PWView>& view)
{
    const FNRect bounds = view->bounds();
    return screenPointOf(view, {bounds.midX(), bounds.midY()});
}

// Why the view does not show in its window, or nothing when it does: every view up to the
// window is shown, and its centre lies on the screen.
std::optional<std::string> whyNotShown(const std::shared_ptr<PWView>& view, const std::shared_ptr<PWWindow>& window)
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
    const FNPoint centre = screenCenterOf(view);
    if (!PWScreen::mainScreen()->bounds().containsPoint(centre))
        return FNFormat("its centre (%.0f, %.0f) is off the screen", centre.x, centre.y);
    return std::nullopt;
}

std::shared_ptr<HTIconView> iconViewHolding(std::shared_ptr<PWView> view)
{
    for (; view; view = view->superview())
        if (auto icon = std::dynamic_pointer_cast<HTIconView>(view))
            return icon;
    return nullptr;
}

std::size_t queuedLaunches()
{
    std::size_t count = 0;
    for (const auto& event : SHWorkspaceEventQueue::sharedInstance()->pendingEvents())
        count += event->name() == "launchIcon";
    return count;
}

} // namespace

HTShellMonkey::HTShellMonkey(Options options, FNVirtualClock& clock, FNLogCapture& log, std::shared_ptr<Hearth> hearth)
    : options_(std::move(options)), clock_(clock), log_(log), hearth_(std::move(hearth)), engine_(options_.seed),
      panel_(std::make_unique<PWTouchInjector>())
{
    std::map<std::string, int> counts;
    if (auto icons = HTIconController::sharedInstance())
        countApplications(icons->rootFolder(), counts);
    for (const auto& [bundleIdentifier, count] : counts)
        shown_.insert(bundleIdentifier);
    bootHolds_ = HTMonkeyHoldsNow();
}

HTShellMonkey::~HTShellMonkey() = default;

std::string HTShellMonkey::transcript() const
{
    std::ostringstream text;
    text << "monkey seed " << options_.seed << " on " << options_.device << ", " << options_.events
         << " events (replay: HEARTH_MONKEY_SEED=" << options_.seed << " HEARTH_MONKEY_EVENTS=" << options_.events
         << " HEARTH_MONKEY_DEVICE=" << options_.device;
    if (!options_.without.empty()) {
        std::string kinds;
        for (const auto& kind : options_.without)
            kinds += (kinds.empty() ? "" : ",") + kind;
        text << " HEARTH_MONKEY_WITHOUT=" << kinds;
    }
    text << ")\n";
    for (std::size_t index = 0; index < events_.size(); ++index)
        text << "  " << index << ": " << events_[index] << "\n";
    return text.str();
}

void HTShellMonkey::record(const std::string& event)
{
    disturbedSinceTap_ = true;
    events_.push_back(FNFormat("%.3f ", FNClock::current().uptime()) + event);
    if (options_.trace) {
        auto icons = HTIconController::sharedInstance();
        std::fprintf(stderr, "monkey %zu: %s [%s, in front: %s%s%s]\n", events_.size() - 1, events_.back().c_str(),
                     isLocked() ? "locked" : "unlocked",
                     HTWorkspaceCurrentApplication() ? HTWorkspaceCurrentApplication()->bundleIdentifier().c_str() : "nothing",
                     icons && icons->isEditing() ? ", editing" : "", icons && icons->grabbedIcon() ? ", an icon grabbed" : "");
    }
}

void HTShellMonkey::fail(const std::string& invariant)
{
    failures_.push_back(FNFormat("after event %zu: ", events_.empty() ? 0 : events_.size() - 1) + invariant);
}

void HTShellMonkey::step(double seconds)
{
    if (seconds > 0)
        FNRunLoopTesting::advanceTimeForTesting(seconds);
    FNRunLoopTesting::runUntilIdleForTesting();
    watchTaps();
    if (options_.trace) {
        const auto lines = log_.lines();
        for (; tracedLines_ < lines.size(); ++tracedLines_)
            std::fprintf(stderr, "  log: %s\n", lines[tracedLines_].c_str());
    }
}

void HTShellMonkey::pass(double seconds)
{
    step(0);
    for (double left = seconds; left > 1e-9; left -= 0.1)
        step(std::min(left, 0.1));
}

void HTShellMonkey::play()
{
    if (auto icons = HTIconController::sharedInstance(); icons && shown_.empty())
        fail("the booted home screen shows no application");
    // Turns that play nothing (a kind left out, nothing to act on) count for nothing but a bound.
    const std::size_t count = std::size_t(std::max(options_.events, 0));
    for (std::size_t turns = 0; events_.size() < count && failures_.empty() && turns < 50 * count;) {
        taps_.clear();
        disturbedSinceTap_ = false;
        const int burst = 1 + below(12);
        const std::size_t end = std::min(count, events_.size() + std::size_t(burst));
        while (events_.size() < end && failures_.empty() && turns++ < 50 * count) {
            try {
                const std::size_t before = events_.size();
                playOne();
                if (events_.size() == before)
                    continue;
                // The next event comes at once, soon (mid-animation) or after a while.
                pass(chance(0.3) ? 0 : chance(0.75) ? between(0.01, 0.4) : between(0.4, 2.5));
            } catch (const std::exception& exception) {
                fail(std::string("an exception escaped: ") + exception.what());
            }
        }
        if (!failures_.empty())
            break;
        try {
            settle();
            check();
        } catch (const std::exception& exception) {
            fail(std::string("an exception escaped while settling: ") + exception.what());
        }
    }
}

void HTShellMonkey::playOne()
{
    struct Choice {
        const char* kind;
        int weight;
        std::function<void()> play;
    };
    const bool locked = isLocked();
    const bool inFront = HTWorkspaceCurrentApplication() != nullptr;
    const bool home = !locked && !inFront;
    const std::vector<Choice> choices{
        {"tap", home ? 24 : 0, [this] { tapIcon(false); }},
        {"tap", home ? 7 : 0, [this] { tapIcon(true); }},
        {"longpress", home ? 7 : 0, [this] { longPressIcon(); }},
        {"tap", 4, [this] { tapPoint(); }},
        {"drag", home ? 6 : 2, [this] { drag(false); }},
        {"drag", home ? 6 : 2, [this] { drag(true); }},
        {"home", inFront ? 22 : 8, [this] { pressHome(false); }},
        {"home", inFront ? 5 : 3, [this] { pressHome(true); }},
        {"open", inFront ? 10 : 1, [this] { openAnotherApplication(); }},
        {"exit", inFront ? 4 : 1, [this] { endApplication(false); }},
        {"exit", inFront ? 4 : 1, [this] { endApplication(true); }},
        {"trouble", 3, [this] { troubleNextLaunch(); }},
        {"restrict", 3, [this] { changeRestrictions(); }},
        {"import", 2, [this] { importLayout(); }},
        {"relayout", 2, [this] { relayout(); }},
        {"install", 2, [this] { installApplication(); }},
        {"install", 1, [this] { removeApplication(); }},
        {"rotate", 3, [this] { rotate(); }},
        {"clock", 2, [this] { changeClock(); }},
        {"clock", 1, [this] { changeTimeZone(); }},
        {"lock", locked ? 30 : 2, [this] { lockOrUnlock(); }},
        {"wait", 4, [this] {
             const double seconds = between(0.1, 3);
             record(FNFormat("wait %.2f s", seconds));
             pass(seconds);
         }},
    };
    // A kind left out plays nothing in its turn.
    int total = 0;
    for (const auto& choice : choices)
        total += choice.weight;
    int roll = below(total);
    for (const auto& choice : choices) {
        if (roll < choice.weight) {
            if (options_.without.count(choice.kind))
                return;
            choice.play();
            return;
        }
        roll -= choice.weight;
    }
}

// The user

std::vector<std::shared_ptr<HTIconView>> HTShellMonkey::iconViewsOnScreen(bool dockOnly) const
{
    std::vector<std::shared_ptr<HTIconView>> views;
    auto icons = HTIconController::sharedInstance();
    auto root = icons ? icons->_rootFolderController() : nullptr;
    if (!root)
        return views;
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
    if (!icons->hasOpenFolder() || dockOnly)
        add(root->dockListView());
    return views;
}

void HTShellMonkey::tapIcon(bool dockOnly)
{
    auto views = iconViewsOnScreen(dockOnly);
    if (views.empty())
        return tapPoint();
    touch(pick(views), between(0.02, 0.2), dockOnly ? "tap dock icon" : "tap icon");
}

void HTShellMonkey::longPressIcon()
{
    auto views = iconViewsOnScreen(false);
    if (views.empty())
        return tapPoint();
    touch(pick(views), between(0.7, 1.8), "long press");
}

void HTShellMonkey::touch(const std::shared_ptr<HTIconView>& view, double holdSeconds, const std::string& what)
{
    const FNPoint point = screenPointOf(view, view->iconImageCenter());
    const std::string name = nameOf(view->icon());
    record(FNFormat("%s %s at (%.0f, %.0f), held %.2f s", what.c_str(), name.c_str(), point.x, point.y, holdSeconds));
    const std::size_t logStart = log_.lines().size();
    // Launches an earlier tap queued may still wait their turn.
    const std::size_t launchesBefore = queuedLaunches();
    // While the icons are edited a finger picks an icon up; nobody expects it to launch.
    auto icons = HTIconController::sharedInstance();
    const bool editing = icons && icons->isEditing();
    const int finger = panel_->touchDownAtPoint(point);
    auto touched = panel_->touchForFinger(finger);
    auto reached = touched ? iconViewHolding(touched->view()) : nullptr;
    auto icon = reached ? reached->icon() : nullptr;
    pass(holdSeconds);
    panel_->liftTouch(finger);
    pass(0);
    if (!icon || !icon->isApplicationIcon() || !icon->application())
        return;
    const std::string bundleIdentifier = icon->application()->bundleIdentifier();
    if (holdSeconds >= kLongPressSeconds) {
        // A launch an earlier tap queued may come due under the finger; only one begun by it counts.
        const auto lines = launchesBefore == 0 ? log_.lines() : std::vector<std::string>();
        for (std::size_t index = logStart; index < lines.size(); ++index)
            if (lines[index].starts_with(kLaunchFromIconLine) && lines[index].find("from its home-screen icon") != std::string::npos &&
                lines[index].find(bundleIdentifier) != std::string::npos)
                return fail("a long press launched " + bundleIdentifier + ": " + lines[index]);
        if (queuedLaunches() > launchesBefore)
            fail("a long press on " + bundleIdentifier + " queued a launch");
        return;
    }
    if (editing)
        return;
    taps_.push_back({bundleIdentifier, logStart, events_.size() - 1});
    disturbedSinceTap_ = false;
    watchTaps();
}

void HTShellMonkey::tapPoint()
{
    const FNRect screen = PWScreen::mainScreen()->bounds();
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
    const double distance = (chance(0.5) ? 1 : -1) * between(0.2, 0.9) * (across ? screen.width() : screen.height());
    const int moves = flick ? 3 + below(3) : 8 + below(8);
    const double duration = flick ? between(0.04, 0.12) : between(0.3, 1.5);
    const double holdAtEnd = !flick && chance(0.3) ? between(0.1, 1.0) : 0;
    record(FNFormat("%s from (%.0f, %.0f) by %.0f %s over %.2f s, held %.2f s", flick ? "flick" : "drag", start.x,
                    start.y, distance, across ? "across" : "down", duration, holdAtEnd));
    const int finger = panel_->touchDownAtPoint(start);
    for (int move = 1; move <= moves; ++move) {
        pass(duration / moves);
        const double fraction = double(move) / moves;
        panel_->moveTouchToPoint(finger, across ? FNPoint{start.x + distance * fraction, start.y}
                                                : FNPoint{start.x, start.y + distance * fraction});
    }
    pass(holdAtEnd);
    panel_->liftTouch(finger);
}

void HTShellMonkey::pressHome(bool pair)
{
    auto ui = HTUIController::sharedInstance();
    if (!pair) {
        record("home press");
        ui->clickedMenuButton();
        return;
    }
    const double gap = between(0.05, 0.35);
    const bool doubleTap = chance(0.25);
    record(FNFormat("home pressed twice, %.2f s apart%s", gap, doubleTap ? " (a double press)" : ""));
    ui->clickedMenuButton();
    pass(gap);
    if (doubleTap)
        ui->handleMenuDoubleTap();
    else
        ui->clickedMenuButton();
}

// The world

std::vector<std::string> HTShellMonkey::runningBundleIdentifiers() const
{
    std::vector<std::string> running;
    auto registry = HTApplicationController::sharedInstanceIfExists();
    if (!registry)
        return running;
    for (const auto& application : registry->allApplications())
        for (const auto& process : SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(application->bundleIdentifier()))
            if (!process->hasExited()) {
                running.push_back(application->bundleIdentifier());
                break;
            }
    return running;
}

bool HTShellMonkey::isLocked() const
{
    return HTLockScreenManager::sharedInstance()->isUILocked();
}

void HTShellMonkey::openAnotherApplication()
{
    std::vector<std::string> candidates;
    auto current = HTWorkspaceCurrentApplication();
    for (const auto& bundleIdentifier : shown_)
        if (!hidden_.count(bundleIdentifier) && (!current || current->bundleIdentifier() != bundleIdentifier))
            candidates.push_back(bundleIdentifier);
    if (candidates.empty())
        return;
    const std::string target = pick(candidates);
    auto application = applicationNamed(target);
    if (!application)
        return;
    record((current ? current->bundleIdentifier() : std::string("a peer")) + " opens " + target);
    HTWorkspaceActivateApplicationWithActions(application, {}, [](int) {});
}

void HTShellMonkey::endApplication(bool crash)
{
    auto running = runningBundleIdentifiers();
    if (running.empty())
        return;
    auto current = HTWorkspaceCurrentApplication();
    const std::string target = current && chance(0.6) ? current->bundleIdentifier() : pick(running);
    auto processes = SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(target);
    if (processes.empty())
        return;
    record(target + (crash ? " crashes" : " exits"));
    if (crash)
        SHProcessManager::sharedInstance()->simulateCrashOfProcess(processes.front());
    else
        SHProcessManager::sharedInstance()->simulateExitOfProcess(processes.front(), 0);
}

void HTShellMonkey::troubleNextLaunch()
{
    std::vector<std::string> candidates(shown_.begin(), shown_.end());
    if (candidates.empty())
        return;
    const std::string target = pick(candidates);
    auto manager = SHProcessManager::sharedInstance();
    switch (below(4)) {
    case 0:
        record(target + " will fail its next launches");
        manager->setLaunchBehaviorForBundleIdentifier(target, SHSimulatedLaunchBehavior::FailLaunch);
        break;
    case 1:
        record(target + " will hang in its next launch");
        manager->setLaunchBehaviorForBundleIdentifier(target, chance(0.5) ? SHSimulatedLaunchBehavior::Hang
                                                                        : SHSimulatedLaunchBehavior::HangScenes);
        break;
    case 2:
        record(target + " will exit by itself in its next launch");
        manager->setLaunchBehaviorForBundleIdentifier(target, SHSimulatedLaunchBehavior::ExitVoluntarilyOnce);
        break;
    default: {
        const double delay = between(0, 1.5);
        record(FNFormat("launches take %.2f s", delay));
        manager->setLaunchDelay(delay);
        return;
    }
    }
    hanging_.insert(target);
}

void HTShellMonkey::changeRestrictions()
{
    std::set<std::string> hidden;
    std::vector<std::string> candidates(shown_.begin(), shown_.end());
    const int count = chance(0.4) ? 0 : 1 + below(2);
    for (int index = 0; index < count && !candidates.empty(); ++index)
        hidden.insert(pick(candidates));
    std::string names;
    for (const auto& name : hidden)
        names += (names.empty() ? "" : ", ") + name;
    record("restrictions hide {" + names + "}");
    hidden_ = hidden;
    if (auto icons = HTIconController::sharedInstance())
        icons->applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags({}, hidden);
}

void HTShellMonkey::importLayout()
{
    auto icons = HTIconController::sharedInstance();
    if (!icons || !icons->model())
        return;
    FNValue state = icons->model()->exportState(true);
    if (!state.isDictionary() || !state["iconLists"].isArray())
        return;
    // The same icons, the pages in another order and the first page turned round.
    FNValue::Array pages = *state["iconLists"].asArray();
    std::reverse(pages.begin(), pages.end());
    if (!pages.empty() && pages.front().isArray()) {
        FNValue::Array first = *pages.front().asArray();
        std::reverse(first.begin(), first.end());
        pages.front() = FNValue(std::move(first));
    }
    state.set("iconLists", FNValue(std::move(pages)));
    record("a layout is imported");
    icons->importIconState(state);
}

void HTShellMonkey::relayout()
{
    record("the icon model is laid out again");
    if (auto icons = HTIconController::sharedInstance())
        icons->relayout();
}

void HTShellMonkey::installApplication()
{
    const std::string name = FNFormat("Monkey%d", ++installs_);
    const std::string bundleIdentifier = "com.example.monkey" + std::to_string(installs_);
    record("install " + bundleIdentifier);
    SHApplicationLibrary::sharedInstance()->installApplicationBundle(
        name, FNValue::dictionary({{"FCBundleIdentifier", bundleIdentifier},
                                   {"FCBundleDisplayName", name},
                                   {"FCBundleExecutable", name},
                                   {"FCBundleVersion", "1.0"},
                                   {"HTApplicationType", "User"},
                                   {"PWDeviceFamily", FNValue::array({1, 2})}}));
    installed_.insert(bundleIdentifier);
    shown_.insert(bundleIdentifier);
}

void HTShellMonkey::removeApplication()
{
    if (installed_.empty())
        return installApplication();
    const std::string target = pick(std::vector<std::string>(installed_.begin(), installed_.end()));
    record("remove " + target);
    installed_.erase(target);
    shown_.erase(target);
    hidden_.erase(target);
    SHApplicationLibrary::sharedInstance()->removeApplicationForTesting(target);
}

void HTShellMonkey::rotate()
{
    const int orientation = 1 + below(4);
    record(FNFormat("the device turns to orientation %d", orientation));
    KLSServerSimulation::sharedInstance()->orientation()->injectDeviceOrientationChange(orientation);
}

void HTShellMonkey::changeClock()
{
    const double offset = (chance(0.5) ? 1 : -1) * between(60, 3 * 86400);
    record(FNFormat("the clock is set by %.0f s", offset));
    clock_.setNow(FNDate{FNClock::current().now().timeIntervalSinceReferenceDate + offset});
    hearth_->significantTimeChange();
}

void HTShellMonkey::changeTimeZone()
{
    static const std::vector<std::string> zones{"America/New_York", "Europe/Paris", "Asia/Tokyo", "Australia/Adelaide",
                                                "Pacific/Chatham", "UTC"};
    const std::string zone = pick(zones);
    record("the time zone becomes " + zone);
    auto global = FNUserDefaults::globalDomain();
    global->setObjectForKey(zone, "TimeZone");
    global->synchronize();
}

void HTShellMonkey::lockOrUnlock()
{
    auto manager = HTLockScreenManager::sharedInstance();
    if (manager->isUILocked()) {
        record("unlock");
        manager->unlockUIFromSourceWithOptions(0, FNValue());
    } else {
        record("lock");
        manager->lockUIFromSourceWithOptions(1, FNValue());
    }
}

// Settling and the invariants

void HTShellMonkey::settle()
{
    double waited = 0;
    double quiet = 0;
    bool watchdog = false;
    while (waited < kSettleLimitSeconds) {
        step(0.25);
        waited += 0.25;
        auto workspace = HTMainWorkspace::_instanceIfExists();
        const bool busy = (workspace && workspace->currentTransaction()) ||
                          !SHWorkspaceEventQueue::sharedInstance()->pendingEvents().empty();
        quiet = busy ? 0 : quiet + 0.25;
        if (quiet >= kQuietSeconds)
            break;
        if (busy && !watchdog && waited >= kWatchdogSeconds) {
            watchdog = true;
            for (const auto& bundleIdentifier : hanging_) {
                const auto behavior = SHProcessManager::sharedInstance()->launchBehaviorForBundleIdentifier(bundleIdentifier);
                if (behavior != SHSimulatedLaunchBehavior::Hang && behavior != SHSimulatedLaunchBehavior::HangScenes)
                    continue;
                for (const auto& process : SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(bundleIdentifier))
                    if (!process->hasExited()) {
                        record("the watchdog ends hung " + bundleIdentifier);
                        SHProcessManager::sharedInstance()->simulateCrashOfProcess(process);
                    }
            }
        }
    }
    // Troubled launches last one burst.
    for (const auto& bundleIdentifier : hanging_)
        SHProcessManager::sharedInstance()->setLaunchBehaviorForBundleIdentifier(bundleIdentifier, SHSimulatedLaunchBehavior::Normal);
    hanging_.clear();
}

void HTShellMonkey::check()
{
    for (auto invariant : {&HTShellMonkey::checkWorkspace, &HTShellMonkey::checkHolds, &HTShellMonkey::judgeTaps,
                           &HTShellMonkey::checkFront, &HTShellMonkey::checkHomeScreen, &HTShellMonkey::checkModel}) {
        (this->*invariant)();
        if (!failures_.empty())
            return;
    }
}

void HTShellMonkey::checkWorkspace()
{
    auto workspace = HTMainWorkspace::_instanceIfExists();
    if (workspace && workspace->currentTransaction())
        fail("settled, the workspace still has a current transaction: " + workspace->currentTransaction()->description());
    if (const auto events = SHWorkspaceEventQueue::sharedInstance()->pendingEvents(); !events.empty())
        fail("settled, the workspace still has a queued event: " + events.front()->name());
}

void HTShellMonkey::checkHolds()
{
    if (const auto held = HTMonkeyTransientHoldsNow(); !held.empty())
        return fail("settled, a hold was not given back: " + held.front());
    // At rest on the lit home screen the shell holds what its settled boot held.
    auto icons = HTIconController::sharedInstance();
    auto backlight = HTBacklightController::sharedInstanceIfExists();
    // The switcher over the home screen holds what its appearance takes until it goes; the search
    // page holds the pull-down off while it shows.
    const auto rootPages = icons ? icons->_rootFolderController() : nullptr;
    if (isLocked() || HTWorkspaceCurrentApplication() || !icons || icons->hasOpenFolder() || icons->isEditing() ||
        (rootPages && rootPages->currentPageIndex() < 0) ||
        (backlight && !backlight->screenIsOn()) || HTUIController::sharedInstance()->isAppSwitcherShowing())
        return;
    std::vector<std::string> extra;
    const auto now = HTMonkeyHoldsNow();
    std::set_difference(now.begin(), now.end(), bootHolds_.begin(), bootHolds_.end(), std::back_inserter(extra));
    if (!extra.empty())
        fail("settled on the home screen, a hold was not given back: " + extra.front());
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
    const auto lines = log_.lines();
    for (std::size_t index = tap.logLine; index < lines.size(); ++index)
        if (lines[index].find(tap.bundleIdentifier) != std::string::npos)
            return;
    std::string logged;
    for (std::size_t index = tap.logLine; index < lines.size() && index < tap.logLine + 12; ++index)
        logged += "\n    log: " + lines[index];
    fail(FNFormat("the tap on %s (event %zu) neither brought it in front nor logged why not", tap.bundleIdentifier.c_str(),
                  tap.event) +
         logged);
}

void HTShellMonkey::checkFront()
{
    auto current = HTWorkspaceCurrentApplication();
    if (!current || isLocked())
        return;
    auto scene = SHSceneManager::sharedInstance()->sceneWithIdentifier(current->bundleIdentifier());
    if (!scene)
        return fail(current->bundleIdentifier() + " is in front without a scene");
    if (scene->settings()->isBackgrounded())
        fail(current->bundleIdentifier() + " is in front but its scene is in the background");
    const FNRect frame = scene->settings()->frame();
    const FNRect display = SHDisplayManager::mainDisplay()->referenceBounds();
    const bool covers = frame.origin == display.origin &&
                        (frame.size == display.size ||
                         (frame.size.width == display.size.height && frame.size.height == display.size.width));
    if (!covers)
        fail(FNFormat("%s is in front but its scene is at (%.0f, %.0f, %.0f, %.0f), not on the screen",
                      current->bundleIdentifier().c_str(), frame.minX(), frame.minY(), frame.width(), frame.height()));
}

void HTShellMonkey::checkHomeScreen()
{
    // The switcher's cards stand in front of the home screen until one is chosen.
    if (HTWorkspaceCurrentApplication() || isLocked() || HTUIController::sharedInstance()->isAppSwitcherShowing())
        return;
    if (!HTWorkspaceIsShowingHomeScreen())
        return fail("no application is in front, yet the home screen is not showing");
    auto icons = HTIconController::sharedInstance();
    auto root = icons ? icons->_rootFolderController() : nullptr;
    if (!root)
        return fail("the home screen has no root folder controller");
    auto window = std::static_pointer_cast<PWWindow>(HTUIController::sharedInstance()->window());
    if (!window || window->isHidden() || window->alpha() < 0.01)
        return fail("the home-screen window is not shown");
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
            return fail(FNFormat("page %ld of %s has no list", page, folder->displayName().c_str()));
        for (const auto& icon : list->icons()) {
            auto view = listView->viewMap()->mappedIconViewForIcon(icon);
            if (auto why = whyNotShown(view, window))
                return fail(FNFormat("%s of page %ld is not shown: %s", nameOf(icon).c_str(), page, why->c_str()));
            if (!icons->hasOpenFolder() && !icons->isShowingSearch()) {
                const FNRect bounds = view->bounds();
                auto hit = window->hitTestWithEvent(view->convertPointToView({bounds.midX(), bounds.midY()}, nullptr), nullptr);
                if (iconViewHolding(hit) != view)
                    return fail(FNFormat("%s of page %ld takes no touches", nameOf(icon).c_str(), page));
            }
        }
    }
    // The dock, and the dots of the root pages; an open folder covers them, and search (the page
    // left of the first page, or pulled down over the pages) puts them away.
    if (icons->hasOpenFolder() || root->currentPageIndex() < 0 || icons->isShowingSearch())
        return;
    if (auto dock = model ? model->dock() : nullptr) {
        auto dockView = root->dockListView();
        if (!dockView)
            return fail("the home screen has no dock");
        if (auto why = whyNotShown(dockView, window))
            return fail("the dock is not shown: " + *why);
        for (const auto& icon : dock->icons())
            if (auto why = whyNotShown(root->viewMap() ? root->viewMap()->mappedIconViewForIcon(icon) : nullptr, window))
                return fail(FNFormat("%s of the dock is not shown: %s", nameOf(icon).c_str(), why->c_str()));
    }
    if (model) {
        auto dots = root->contentView()->pageControl();
        if (!dots)
            return fail("the home screen has no page dots");
        // The search page has a dot of its own.
        const long pages = long(model->listCount()) + (HTLumenOnMinusPageEnabled() ? 1 : 0);
        if (dots->numberOfPages() != pages)
            return fail(FNFormat("the page dots count %ld pages of %ld", dots->numberOfPages(), pages));
        if (model->listCount() > 1)
            if (auto why = whyNotShown(dots, window))
                return fail("the page dots are not shown: " + *why);
    }
}

void HTShellMonkey::checkModel()
{
    auto icons = HTIconController::sharedInstance();
    if (!icons)
        return;
    std::map<std::string, int> counts;
    countApplications(icons->rootFolder(), counts);
    for (const auto& bundleIdentifier : shown_) {
        const int count = counts.count(bundleIdentifier) ? counts[bundleIdentifier] : 0;
        const int expected = hidden_.count(bundleIdentifier) ? 0 : 1;
        if (count != expected)
            return fail(FNFormat("the icon model holds %s %d times, not %d", bundleIdentifier.c_str(), count, expected));
    }
}
