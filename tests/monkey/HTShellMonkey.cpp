/*
 * Drives the shell with random or scripted user and system events on a virtual clock, and checks
 * its invariants after each burst. play() goes either to rollAndPlay(), which draws weighted
 * events from choices(), or to playScript(), which takes a given list; both send events through
 * playEvent(), let time run with passCatching() and end a burst in settleAndCheck(). generator_
 * decides which events come and when, while engine_ is reseeded from the event's own seed, so a
 * list of names, seeds and gaps can be played again. played_ keeps that list; events_ keeps the
 * readable lines written through record(). Once failures_ holds an entry, the loops stop playing.
 */
#include "monkey/HTShellMonkey.h"

#include "monkey/HTMonkeyHolds.h"
#include "monkey/HTMonkeySupport.h"

#include "controlcenter/HTControlCenterController.h"
#include "core/HTUIController.h"
#include "core/Hearth.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNLogCaptureLines.h"
#include "foundation/FNRunLoopTesting.h"
#include "incallservice/TWInCallService.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaScreenManager.h"
#include "homescreen/HTIconController.h"
#include "layout/HTLayoutElement.h"
#include "layout/HTLayoutRole.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSceneLayoutViewController.h"
#include "layout/HTSideSwitcherViewController.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHProcessManager.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "alerts/HTAlertItemsController.h"
#include "telephony/HTSIMLockAlertItem.h"
#include "telephony/HTSIMLockManager.h"
#include "switcher/HTCommandTabController.h"
#include "thermal/THThermal.h"
#include "overlook/OLPictureInPictureController.h"
#include "overlook/OLPictureInPictureSimulation.h"
#include "workspace/HTWorkspaceAlerts.h"
#include "toolkit/PWKeyCommand.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWKeyboardInjector.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspaceSideSwitcherEntity.h"
#include "workspace/HTSceneManagerCoordinator.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceTransaction.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <sstream>

namespace {

// A settled shell has been quiet this long. The longest spring (a tablet folder's crossfade,
// 3.45 s) may start as the workspace goes quiet, up to a settling step (0.25 s) before quiet counts.
constexpr double kMonkeyQuietSeconds = 5;
// Bounds one settling in virtual seconds. Running out is not a failure in itself: settle() simply
// ends, and the checks that follow judge whatever is still busy.
constexpr double kMonkeySettleLimitSeconds = 90;
// A launch still hung this long into settling is ended, as the system's watchdog would.
constexpr double kMonkeyWatchdogSeconds = 10;
// A marker rather than an event: choices() does not offer it. It stands in played_ where a burst
// ended, so a replay settles and checks at the same points.
constexpr const char* kMonkeySettle = "settle";

} // namespace

// Expects a booted shell, because the body notes how it looks before the first event: the
// applications shown, the holds, the last thermal entry, the idle text and the uptime. Both random
// engines start from the same seed, but engine_ is seeded afresh before each event is played.
HTShellMonkey::HTShellMonkey(Options options, FNVirtualClock& clock, FNLogCapture& log, std::shared_ptr<Hearth> hearth)
    : options_(std::move(options)), clock_(clock), log_(log), hearth_(std::move(hearth)), generator_(options_.seed),
      engine_(options_.seed), panel_(std::make_unique<PWTouchInjector>()),
      keys_(std::make_unique<PWKeyboardInjector>())
{
    std::map<std::string, int> counts;
    if (auto icons = HTIconController::sharedInstance())
        HTMonkeyCountApplications(icons->rootFolder(), counts);
    // Only the identifiers are kept, not how often each one is shown. An empty set here makes
    // play() fail under "boot" before any event.
    for (const auto& [bundleIdentifier, count] : counts)
        shown_.insert(bundleIdentifier);
    bootHolds_ = HTMonkeyHoldsNow();
    // With no entries yet, lastThermalEntry_ keeps its initial value.
    if (const auto entries = THServiceEventLogEntries(); !entries.empty())
        lastThermalEntry_ = entries.back();
    if (auto icons = HTIconController::sharedInstance())
        idleText_ = icons->idleModeText();
    startUptime_ = FNClock::current().uptime();
    // A run at a lower dice skips this setup, as choices() entries above its dice weigh nothing,
    // so what it meets does not depend on features of higher dice.
    if (options_.dice >= 2)
        HTMonkeyOfferViewServices();
    if (options_.dice >= 6)
        startInCallService();
}

HTShellMonkey::~HTShellMonkey() = default;

std::string HTShellMonkey::encode(const std::vector<Event>& events)
{
    std::string text;
    // One line an event, such as "tapIcon 42 0.25". Seventeen significant digits bring a double
    // back exactly, so a replayed gap is the same to the last bit. Fields are split at spaces by
    // decode(), so an event's name must not contain any.
    for (const auto& event : events)
        text += FNFormat("%s %llu %.17g\n", event.name.c_str(), (unsigned long long)event.seed, event.gap);
    return text;
}

std::vector<HTShellMonkey::Event> HTShellMonkey::decode(const std::string& text)
{
    std::vector<Event> events;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Event event;
        // All three fields must parse. A blank line, or one with a missing or malformed number, is
        // dropped without an error, and anything after the gap on a line is ignored.
        if (fields >> event.name >> event.seed >> event.gap)
            events.push_back(event);
    }
    return events;
}

// Heads the readable event lines with the settings needed to play the run again. The number of
// events given comes from played_, so it counts the settle markers too, while the numbered lines
// come from events_ and may differ in number.
std::string HTShellMonkey::transcript() const
{
    std::ostringstream text;
    text << "monkey seed " << options_.seed << " on " << options_.device
         << (options_.passcode.empty() ? "" : " with a passcode")
         << (options_.lockedSIM ? ", its SIM locked" : "") << ", " << played_.size() << " events played (replay: ";
    // A rolled run is fixed by its seed and event count, since the events follow from them. A
    // scripted run brings its own events, so the list takes the place of the count.
    if (options_.script.empty())
        text << "HEARTH_MONKEY_SEED=" << options_.seed << " HEARTH_MONKEY_EVENTS=" << options_.events << " ";
    else
        text << "HEARTH_MONKEY_LIST=<the list below> HEARTH_MONKEY_SEED=" << options_.seed << " ";
    text << "HEARTH_MONKEY_DEVICE=" << options_.device;
    if (options_.dice != kLatestDice)
        text << " HEARTH_MONKEY_DICE=" << options_.dice;
    // An unlocked SIM is written too, as 0, because a run with options_.sim set differs from one
    // without it: choices() then also offers "simInserted".
    if (options_.sim)
        text << " HEARTH_MONKEY_LOCKED_SIM=" << (options_.lockedSIM ? 1 : 0);
    if (options_.shared)
        text << " HEARTH_MONKEY_SHARED=1";
    if (!options_.without.empty()) {
        // Joined by commas with none in front, so leaving out two kinds reads "drag,tap".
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

// Event methods call this when they really do something, and playEvent() takes a longer events_ as
// the sign that the event was played. A method that finds nothing to act on must therefore return
// without recording. One event may write several lines.
void HTShellMonkey::record(const std::string& event)
{
    // Set by any recorded line, the watchdog's in settle() included, and cleared when
    // settleAndCheck() ends the burst.
    disturbedSinceTap_ = true;
    events_.push_back(FNFormat("%.3f ", FNClock::current().uptime()) + event);
    if (options_.trace) {
        auto icons = HTIconController::sharedInstance();
        // The number printed is the line's index in events_, the same one transcript() and fail()
        // give. The string built for the keyboard's field is a temporary that lives until the
        // whole call ends, so its c_str() stays valid while it is printed.
        std::fprintf(stderr, "monkey %zu: %s [%s, in front: %s%s%s%s]\n", events_.size() - 1, events_.back().c_str(),
                     isLocked() ? "locked" : "unlocked",
                     HTWorkspaceCurrentApplication() ? HTWorkspaceCurrentApplication()->bundleIdentifier().c_str() : "nothing",
                     icons && icons->isEditing() ? ", editing" : "", icons && icons->grabbedIcon() ? ", an icon grabbed" : "",
                     !PWKeyboardIsOrderedIn()             ? ""
                     : PWTextField::_editingTextField() ? (", the keyboard up for a " + PWTextField::_editingTextField()->className()).c_str()
                                                        : ", the keyboard up with no field editing");
    }
}

// Notes a broken invariant without throwing, so the caller goes on until it next looks at
// failures_. failedInvariant_ keeps the name of the first failure only, as later ones may just
// follow from it. The index is that of the last recorded line, and 0 also stands for no line at
// all. The text in what is appended after formatting, so a percent sign in it does no harm.
void HTShellMonkey::fail(const std::string& invariant, const std::string& what)
{
    if (failures_.empty())
        failedInvariant_ = invariant;
    failures_.push_back(FNFormat("after event %zu: [%s] ", events_.empty() ? 0 : events_.size() - 1, invariant.c_str()) + what);
}

// The one place where time moves in this code: the clock advances, the run loop is drained, and
// then the watchers look at the result. With 0 seconds it only drains and looks. The watchers see
// the shell between steps, not during one, so a long step would hide whatever came and went inside
// it.
void HTShellMonkey::step(double seconds)
{
    if (seconds > 0)
        FNRunLoopTesting::advanceTimeForTesting(seconds);
    FNRunLoopTesting::runUntilIdleForTesting();
    watchTaps();
    watchCoolDowns();
    // Each lock with a passcode asks for it again.
    const bool locked = isLocked();
    // Acts on the change from unlocked to locked, not on the locked state, so a lock that lasts
    // many steps sets the flag once. wasLocked_ has to be updated after this test, or the change
    // would never show.
    if (locked && !wasLocked_ && hasPasscode())
        lockedSinceCode_ = true;
    wasLocked_ = locked;
    if (options_.trace) {
        // tracedLines_ counts the log lines already printed, so a step prints just those added
        // since the step before.
        const auto lines = FNLogCaptureLinesFrom(log_, tracedLines_);
        tracedLines_ += lines.size();
        for (const auto& line : lines)
            std::fprintf(stderr, "  log: %s\n", line.c_str());
    }
}

// Cuts the time into slices of at most 0.1 s so that step()'s watchers look often: 0.25 s becomes
// 0.1, 0.1 and 0.05. The first call with 0 handles what the event itself queued before any time
// goes by, and is all that happens for a gap of 0.
void HTShellMonkey::pass(double seconds)
{
    step(0);
    // Repeated subtraction of 0.1 can leave a tiny rounding remainder; the 1e-9 bound keeps that
    // from becoming one more step.
    for (double left = seconds; left > 1e-9; left -= 0.1)
        step(std::min(left, 0.1));
}

// A boot failure needs no early return, since both branches test failures_ before playing
// anything.
void HTShellMonkey::play()
{
    if (auto icons = HTIconController::sharedInstance(); icons && shown_.empty())
        fail("boot", "the booted home screen shows no application");
    // A negative count is raised to 0 first, because converting it straight to std::size_t would
    // give a huge number of events.
    if (options_.script.empty())
        rollAndPlay(std::size_t(std::max(options_.events, 0)));
    else
        playScript();
}

// Plays bursts until count events have been played, something fails or the turns run out. For 100
// events the bound is 5000 turns, which ends the run even if the shell offers nothing that can be
// played.
void HTShellMonkey::rollAndPlay(std::size_t count)
{
    std::size_t eventsPlayed = 0;
    // Turns that play nothing (a kind left out, nothing to act on) count for nothing but a bound.
    for (std::size_t turns = 0; eventsPlayed < count && failures_.empty() && turns < 50 * count;) {
        // A burst aims at 1 to 12 events and is cut short at count, so the last one does not
        // overshoot.
        const int burst = 1 + int(generator_() % 12);
        const std::size_t end = std::min(count, eventsPlayed + std::size_t(burst));
        while (eventsPlayed < end && failures_.empty() && turns++ < 50 * count) {
            // Asked again on each turn, because the event before may have locked the device,
            // opened a surface or brought an application in front.
            const auto offered = choices();
            // An entry newer than the run's dice counts as weight 0. It then adds nothing to the
            // total and takes no share of the roll, so adding such an entry leaves the picks at
            // lower dice as they were.
            const auto weight = [this](const Choice& choice) { return choice.since <= options_.dice ? choice.weight : 0; };
            int total = 0;
            for (const auto& choice : offered)
                total += weight(choice);
            int roll = total > 0 ? int(generator_() % std::uint64_t(total)) : 0;
            const Choice* chosen = nullptr;
            // Walks the list, taking each weight off the roll until it falls inside one. With
            // weights 24, 7 and 7 a roll of 26 passes the first, becomes 2 and picks the second.
            // An entry of weight 0 can't be picked, as the roll is never below 0.
            for (const auto& choice : offered) {
                if (roll < weight(choice)) {
                    chosen = &choice;
                    break;
                }
                roll -= weight(choice);
            }
            // Drawn, like the gap, even when the turn is then skipped, so leaving out a kind does
            // not change how many numbers that turn takes from generator_.
            const std::uint64_t seed = generator_();
            // The next event comes at once, soon (mid-animation) or after a while.
            const double fraction = double(generator_() >> 11) * 0x1.0p-53;
            // Of the fractions from 0 up to 1, the first 30% give no gap, the next 52% a gap from
            // 0.01 to 0.4 s and the last 18% one from 0.4 to 2.5 s. A fraction of 0.56 lies
            // halfway through the middle part and gives 0.01 + 0.5 * 0.39 = 0.205 s.
            const double gap = fraction < 0.3 ? 0 : fraction < 0.82 ? 0.01 + (fraction - 0.3) / 0.52 * 0.39 : 0.4 + (fraction - 0.82) / 0.18 * 2.1;
            if (!chosen || options_.without.count(chosen->kind))
                continue;
            const Event event{chosen->name, seed, gap};
            // An event that recorded nothing is neither counted nor listed, and no time passes for
            // it; the next turn rolls again.
            if (!playEvent(event))
                continue;
            ++eventsPlayed;
            played_.push_back(event);
            passCatching(gap);
        }
        // No settle marker after a failure: the shell is left as it was when the failure was
        // found.
        if (!failures_.empty())
            break;
        // Listed before settling starts, so if the settling itself fails, the replay list still
        // contains the step that showed it.
        played_.push_back({kMonkeySettle, 0, 0});
        settleAndCheck();
    }
}

// Plays the given events with their own seeds and gaps, drawing nothing from generator_. Unlike a
// rolled event, a scripted one is listed and its gap passes even if it found nothing to do, which
// keeps the timing of the rest of the list.
void HTShellMonkey::playScript()
{
    for (const auto& event : options_.script) {
        if (!failures_.empty())
            return;
        played_.push_back(event);
        if (event.name == kMonkeySettle) {
            settleAndCheck();
            continue;
        }
        playEvent(event);
        passCatching(event.gap);
    }
    // A script cut off in the middle of a burst still gets its checks. The test for an empty
    // played_ must come first, because back() on an empty vector is undefined.
    if (failures_.empty() && (played_.empty() || played_.back().name != kMonkeySettle)) {
        played_.push_back({kMonkeySettle, 0, 0});
        settleAndCheck();
    }
}

// Plays one event by name and tells whether it recorded anything. The name alone is matched, not
// the weight or the dice, so a script can still call an entry that weighs 0 at the moment. A name
// not on the list plays nothing and gives false.
bool HTShellMonkey::playEvent(const Event& event)
{
    const std::size_t before = events_.size();
    try {
        // Each event rolls its own dice, so it plays alike whatever came before it.
        engine_.seed(event.seed);
        // Must come before the event is played, since it notes the state the event runs into,
        // which the event may then change.
        noteMeetings(event);
        // Whatever comes after a cut launch may bring an application in front again.
        homeCutLaunchOf_.reset();
        // Cleared before the event rather than after it, so a flag this event sets outlives it and
        // reaches the checks if no other event follows in the burst.
        homeClosedTheSwitcher_ = false;
        for (auto& choice : choices())
            if (event.name == choice.name) {
                // The search ends here because the list describes the shell as it was before this
                // call.
                choice.play();
                break;
            }
        // A field of an alert over the reply page may take the keyboard and go in one burst.
        noteReplyPageField();
    } catch (const std::exception& exception) {
        fail("exception", std::string("an exception escaped: ") + exception.what());
    }
    return events_.size() != before;
}

// Ends a burst. The checks need a quiet shell, so settle() comes first; coolDown() and
// endBlockingTasks() wait until the checks have seen the state the burst left. An exception skips
// the remaining steps and becomes a failure, but the resets below run either way, so nothing noted
// about one burst is held against the next.
void HTShellMonkey::settleAndCheck()
{
    try {
        settle();
        check();
        coolDown();
        endBlockingTasks();
    } catch (const std::exception& exception) {
        fail("exception", std::string("an exception escaped while settling: ") + exception.what());
    }
    taps_.clear();
    disturbedSinceTap_ = false;
    homeCutLaunchOf_.reset();
    homeClosedTheSwitcher_ = false;
}

// Lists what can be played now, as name, kind, weight, action and, for some, the lowest dice that
// offers it. It is built anew on each call from the state of the shell. The order and the weights
// decide which entry a roll lands on, so changing either for existing entries makes old seeds play
// different events.
std::vector<HTShellMonkey::Choice> HTShellMonkey::choices()
{
    const bool locked = isLocked();
    const bool inFront = HTWorkspaceCurrentApplication() != nullptr;
    const bool wayBack = inFront && HTMainDisplaySceneManager::sharedInstance()->currentBreadcrumbNavigationAction();
    const bool switcher = HTUIController::sharedInstance()->isAppSwitcherShowing();
    const bool centre = HTNotificationCenterController::sharedInstance()->isVisible();
    const bool controls = HTControlCenterController::sharedInstance()->isVisible();
    // True only when nothing covers the home screen; icon events weigh 0 otherwise.
    const bool home = !locked && !inFront && !switcher && !centre && !controls;
    const bool keypad = locked && hasPasscode();
    const bool tablet = options_.device == "demo-tablet";
    const bool phone = !tablet;
    auto SIMs = HTSIMLockManager::sharedInstanceIfExists();
    const bool simEntry = SIMs && SIMs->lockEntryAlert();
    // The cast gives null both when no alert is up and when the visible one is of another type.
    const bool simDialog = std::dynamic_pointer_cast<HTSIMLockAlertItem>(HTAlertItemsController::sharedInstance()->visibleAlertItem()) != nullptr;
    auto carScreens = HTAurigaScreenManager::sharedInstance();
    const bool car = PWScreen::_carScreen() && carScreens && carScreens->currentScreenController();
    // Looked up on the tablet only. Elsewhere it stays null, and the lookups below carry that null
    // on, so both side flags come out false.
    auto layout = tablet ? HTSceneManagerCoordinator::mainDisplaySceneManager()->layoutController() : nullptr;
    auto layoutState = layout ? layout->layoutState() : nullptr;
    auto sideElement = layoutState ? layoutState->elementWithRole(HTLayoutRoleSide) : nullptr;
    // The side of the screen may hold the switcher that picks an application or something already
    // placed there. The two are kept apart because a page can be tapped only in the first case,
    // and the divider is offered only in the second.
    const bool sideSwitcher = sideElement && sideElement->identifier() == kHTSideSwitcherIdentifier;
    const bool side = sideElement && !sideSwitcher;
    // An earlier "commandTab" may have left Command down; the weight then rises from 3 to 14, so
    // the keyboard switcher is likely to be used further before settle() lets go of the key.
    const bool commandHeld = (keys_->modifierFlags() & PWKeyModifierCommand) != 0;
    auto pictures = tablet ? OLPictureInPictureSimulation::sharedInstance()->controller() : nullptr;
    const bool floating = pictures && pictures->isPictureInPictureActive();
    const bool todayEditing = HTMonkeyTodayEditScreen() != nullptr;
    // Comes before the other lists and replaces them. The weights add up to 29, so about two rolls
    // in three log in, while the rest try the window with touches, turns and time.
    if (inLoginSession())
        // The login window is all there is until a user logs in.
        return {
            {"login", "session", 20, [this] { logIn(); }},
            {"rotate", "rotate", 3, [this] { rotate(); }},
            {"tapPoint", "tap", 2, [this] { tapPoint(); }},
            {"wait", "wait", 4, [this] { waitAWhile(); }},
        };
    // The cover entry weighs most, so that a closed cover is usually opened again before long.
    if (coverClosed_)
        // No finger and no key reaches the screen under the cover: the buttons, the world and time do.
        return {
            {"cover", "cover", 10, [this] { closeOrOpenCover(); }, 4},
            {"home", "home", 3, [this] { pressHome(false); }},
            {"lockButton", "lock", 3, [this] { pressLock(); }},
            {"rotate", "rotate", 2, [this] { rotate(); }},
            {"bulletin", "bulletin", 4, [this] { postBulletin(); }},
            {"peerAlert", "alert", 2, [this] { alertFromPeer(); }},
            {"call", "call", 2, [this] { phoneCall(); }},
            {"battery", "battery", 1, [this] { changeBattery(); }},
            {"wait", "wait", 4, [this] { waitAWhile(); }},
        };
    // Weights follow the state, so events with something to act on come up more often:
    // "unlockSwipe" weighs 24 on the lock screen and 0 elsewhere. Entries of weight 0 stay on the
    // list, where playEvent() can still find them for a script. The second field groups entries
    // for options_.without: leaving out "tap" drops "tapIcon", "tapDock" and "tapPoint" together.
    return {
        {"tapIcon", "tap", home ? 24 : 0, [this] { tapIcon(false); }},
        {"tapDock", "tap", home ? 7 : 0, [this] { tapIcon(true); }},
        {"longPress", "longpress", home ? 7 : 0, [this] { longPressIcon(); }},
        {"tapPoint", "tap", 4, [this] { tapPoint(); }},
        {"drag", "drag", home ? 6 : 2, [this] { drag(false); }},
        {"flick", "drag", home ? 6 : 2, [this] { drag(true); }},
        {"home", "home", inFront || switcher || centre || controls ? 20 : 8, [this] { pressHome(false); }},
        {"homeTwice", "home", inFront ? 6 : 4, [this] { pressHome(true); }},
        {"homeHeld", "assistant", 1, [this] { holdHome(); }},
        {"homeMidLaunch", "home", home ? 6 : 0, [this] { pressHomeMidLaunch(); }},
        {"open", "open", inFront ? 10 : 1, [this] { openAnotherApplication(); }},
        {"exit", "exit", inFront ? 4 : 1, [this] { endApplication(false); }},
        {"crash", "exit", inFront ? 4 : 1, [this] { endApplication(true); }},
        {"trouble", "trouble", 3, [this] { troubleNextLaunch(); }},
        {"restrict", "restrict", 3, [this] { changeRestrictions(); }},
        {"import", "import", 2, [this] { importLayout(); }},
        {"relayout", "relayout", 2, [this] { relayout(); }},
        {"install", "install", 2, [this] { installApplication(); }},
        {"remove", "install", 1, [this] { removeApplication(); }},
        {"rotate", "rotate", 3, [this] { rotate(); }},
        {"clock", "clock", 2, [this] { changeClock(); }},
        {"zone", "clock", 1, [this] { changeTimeZone(); }},
        {"lockButton", "lock", 3, [this] { pressLock(); }},
        {"idle", "idle", locked ? 0 : 1, [this] { idle(); }},
        {"unlockSwipe", "lock", locked ? 24 : 0, [this] { swipeToUnlock(); }},
        {"passcodeRight", "passcode", keypad ? 20 : 0, [this] { typePasscode(true); }},
        {"passcodeWrong", "passcode", keypad ? 3 : 0, [this] { typePasscode(false); }},
        {"switcherCard", "switcher", switcher ? 24 : 0, [this] { touchSwitcherCard(); }},
        {"topEdge", "notificationcentre", centre ? 1 : 4, [this] { pullFromEdge(true); }},
        {"notificationRow", "notificationcentre", centre ? 12 : 0, [this] { tapNotificationRow(); }},
        {"bottomEdge", "controlcentre", controls ? 1 : 4, [this] { pullFromEdge(false); }},
        {"tapControl", "controlcentre", controls || centre ? 14 : 2, [this] { tapControl(false); }},
        {"slider", "controlcentre", controls ? 5 : 0, [this] { tapControl(true); }},
        {"bulletin", "bulletin", 6, [this] { postBulletin(); }},
        {"banner", "banner", 6, [this] { touchBanner(); }},
        {"peerAlert", "alert", 2, [this] { alertFromPeer(); }},
        {"alertButton", "alert", 8, [this] { tapAlertButton(); }},
        {"battery", "battery", 1, [this] { changeBattery(); }},
        {"screenshot", "screenshot", 1, [this] { screenshotChord(); }},
        {"forcePress", "shortcut", home ? 4 : 0, [this] { forcePressIcon(); }},
        {"call", "call", 2, [this] { phoneCall(); }},
        {"simInserted", "sim", options_.sim ? 1 : 0, [this] { insertSIM(); }},
        {"simDialog", "sim", simDialog ? 12 : 0, [this] { tapSIMDialogUnlock(); }},
        {"simRight", "sim", simEntry ? 16 : 0, [this] { typeSIMCode(true); }},
        {"simWrong", "sim", simEntry ? 4 : 0, [this] { typeSIMCode(false); }},
        {"ussd", "ussd", phone ? (options_.dice >= 3 ? 3 : 1) : 0, [this] { USSDFromNetwork(); }},
        {"update", "update", 1, [this] { softwareUpdate(); }},
        {"carPlug", "car", options_.car ? 1 : 0, [this] { plugCar(); }},
        {"carTap", "car", car ? 8 : 0, [this] { tapCarScreen(); }},
        {"carHome", "car", car ? 3 : 0, [this] { pressCarHome(); }},
        {"reduceMotion", "settings", 1, [this] { toggleReduceMotion(); }},
        {"sideEdge", "split", tablet && inFront ? 10 : 0, [this] { pullFromSideEdge(); }},
        {"sidePage", "split", sideSwitcher ? 14 : 0, [this] { tapSideSwitcherPage(); }},
        {"divider", "split", side ? 8 : 0, [this] { dragDivider(); }},
        {"video", "pip", tablet && inFront ? 2 : 0, [this] { playVideo(); }},
        {"nanTouch", "hostile", 1, [this] { nanTouch(); }},
        {"stranger", "hostile", 2, [this] { hostilePeer(); }},
        {"badImport", "import", 1, [this] { importMalformedLayout(); }},
        {"commandTab", "keyboard", tablet ? (commandHeld ? 14 : 3) : 0, [this] { keyboardSwitcher(); }},
        {"idleText", "idletext", 1, [this] { setIdleText(); }},
        {"telephonyRestart", "idletext", 1, [this] { restartTelephony(); }},
        {"passcodePolicy", "policy", 1, [this] { changePasscodePolicy(); }},
        {"overheat", "thermal", 1, [this] { overheat(); }},
        {"videoCall", "thermal", 1, [this] { videoCall(); }},
        {"openURL", "url", 2, [this] { openURLOfScheme(); }},
        {"wayBack", "breadcrumb", wayBack ? 6 : 0, [this] { takeWayBack(); }, 2},
        {"volume", "restore", options_.restoreRecipe ? 1 : 0, [this] { pressVolume(); }},
        {"logout", "session", options_.shared && locked ? 3 : 0, [this] { tapLogoutButton(); }},
        {"carriedOver", "handoff", 2, [this] { offerCarriedOver(); }, 2},
        {"slideUpCorner", "handoff", locked ? 10 : 0, [this] { slideUpCorner(); }, 2},
        {"location", "location", 2, [this] { changeLocationUse(); }, 2},
        {"switcherStyle", "switcherstyle", switcher ? 0 : 1, [this] { changeSwitcherStyle(); }, 2},
        {"switcherService", "switcherservice", 1, [this] { changeSwitcherService(); }, 2},
        {"blockingTask", "blocking", options_.shared ? 2 : 0, [this] { changeBlockingTask(); }, 2},
        {"grabberTap", "bounce", locked ? 4 : 0, [this] { tapCornerGrabber(); }, 3},
        {"ussdReply", "ussd", HTMonkeyUSSDDisplayShown() ? 14 : 0, [this] { replyToUSSD(); }, 3},
        {"nowPlaying", "media", 2, [this] { changeNowPlaying(); }, 3},
        {"mediaControl", "media", locked || controls ? 6 : 0, [this] { touchMediaControls(); }, 3},
        {"edgePress", "edgepress", inFront || home ? 3 : 0, [this] { forcePressEdge(); }, 3},
        {"carKnob", "car", car ? 4 : 0, [this] { turnCarKnob(); }, 3},
        {"cover", "cover", tablet ? (coverClosed_ ? 10 : 2) : 0, [this] { closeOrOpenCover(); }, 4},
        {"keyWake", "keywake", tablet ? (locked ? 4 : 1) : 0, [this] { wakeByKey(); }, 4},
        {"raise", "raise", phone ? (locked || centre ? 5 : 1) : 0, [this] { raisePhone(); }, 4},
        {"lockRow", "lockrow", locked ? 8 : 0, [this] { touchLockScreenRow(); }, 4},
        {"carStripButton", "car", car ? 3 : 0, [this] { tapCarStatusBarButton(); }, 5},
        {"callScreen", "callscreen", inCallService_ ? 10 : 0, [this] { touchCallScreen(); }, 6},
        {"pipGesture", "pipgesture", floating ? 8 : 0, [this] { touchFloatingVideo(); }, 6},
        {"receivers", "castshare", 1, [this] { changeReceivers(); }, 6},
        {"castshare", "castshare", controls ? 6 : 0, [this] { touchCastshare(); }, 6},
        {"todayEdit", "todayedit", centre && !todayEditing ? 30 : 0, [this] { openTodayEditScreen(); }, 7},
        {"todayEditScreen", "todayedit", todayEditing ? 40 : 0, [this] { touchTodayEditScreen(); }, 7},
        {"textField", "typing", PWTextField::_editingTextField() ? 16 : 4, [this] { touchTextField(); }, kTypingDice},
        {"handSlide", "multitasking", tablet ? (switcher ? 1 : 3) : 0, [this] { handOnTheScreen(HandGesture::Slide); }, kMultiFingerDice},
        {"handSweep", "multitasking", tablet ? (inFront ? 4 : 1) : 0, [this] { handOnTheScreen(HandGesture::Sweep); }, kMultiFingerDice},
        {"handPinch", "multitasking", tablet ? (inFront ? 4 : 1) : 0, [this] { handOnTheScreen(HandGesture::Pinch); }, kMultiFingerDice},
        {"statusBarTap", "statusbar", inFront || home ? 3 : 0, [this] { tapStatusBar(); }, kStatusBarDice},
        {"wait", "wait", 4, [this] { waitAWhile(); }},
    };
}

// Recording the wait makes it count as a played event. Its time comes on top of the gap that
// follows any event.
void HTShellMonkey::waitAWhile()
{
    const double seconds = between(0.1, 3);
    record(FNFormat("wait %.2f s", seconds));
    pass(seconds);
}

bool HTShellMonkey::isLocked() const
{
    return HTLockScreenManager::sharedInstance()->isUILocked();
}

// Both conditions are needed: the run must know a passcode to type, and the device must have one
// set at this moment.
bool HTShellMonkey::hasPasscode() const
{
    return !options_.passcode.empty() && HTDeviceLockController::sharedController()->hasPasscodeSet();
}

// Gives each application with at least one process that has not exited. The break keeps an
// application with several such processes from being listed twice. Without a registry the list is
// empty.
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

// Settling

void HTShellMonkey::settle()
{
    // With Command still held, no keyboard switcher's bar of recent applications stands over the
    // lock screen: any lock closes it.
    if (isLocked() && HTCommandTabController::sharedInstance()->isVisible())
        fail("lock", "the keyboard switcher is on the screen over the lock screen with Command held");
    // A burst ends with the hands off the keyboard.
    letGoOfCommand();
    // waited counts the whole settling, quiet only the unbroken calm at its end. Twenty calm steps
    // of 0.25 s in a row are needed to finish, so the shortest settling takes 5 s. Quarters are
    // exact in binary, so the sums meet their limits without rounding.
    double waited = 0;
    double quiet = 0;
    bool watchdog = false;
    while (waited < kMonkeySettleLimitSeconds) {
        step(0.25);
        // Time runs here as it does between events, so a relaunch may fall due during settling as
        // well.
        relaunchIfDue();
        waited += 0.25;
        // Fetched again on each round and tested for null, as the workspace may not exist.
        auto workspace = HTMainWorkspace::_instanceIfExists();
        // A transition under way (a banner going by its own timer) is waited out too; one that never
        // gives its hold back is caught once the limit is reached.
        const bool busy = (workspace && workspace->currentTransaction()) ||
                          !SHWorkspaceEventQueue::sharedInstance()->pendingEvents().empty() ||
                          !transientHoldsOwed().empty();
        // A single busy step starts the count over, so short pauses between two transitions do not
        // add up to calm.
        quiet = busy ? 0 : quiet + 0.25;
        if (quiet >= kMonkeyQuietSeconds)
            break;
        // Acts once per settling, at the first busy step from 10 s on. A shell that is calm by
        // then is left alone, even if a hung launch remains.
        if (busy && !watchdog && waited >= kMonkeyWatchdogSeconds) {
            watchdog = true;
            for (const auto& bundleIdentifier : hanging_) {
                const auto behavior = SHProcessManager::sharedInstance()->launchBehaviorForBundleIdentifier(bundleIdentifier);
                // The behavior is read again because it may have changed since the identifier was
                // put in hanging_; only launches still set to hang are ended.
                if (behavior != SHSimulatedLaunchBehavior::Hang && behavior != SHSimulatedLaunchBehavior::HangScenes)
                    continue;
                for (const auto& process : SHProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(bundleIdentifier))
                    if (!process->hasExited()) {
                        // Goes to events_ for the reader but not to played_: a replay that settles
                        // at the same point brings the watchdog about by itself.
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

// Runs the invariants in order and stops at the first that fails, so the report names one cause
// and not its consequences. If settle() has already noted a failure, one invariant still runs
// before the return.
void HTShellMonkey::check()
{
    // Before a user logs in, only the workspace and memory are judged; the other invariants are
    // left for a shell in use.
    if (inLoginSession()) {
        for (auto invariant : {&HTShellMonkey::checkWorkspace, &HTShellMonkey::checkMemory})
            if ((this->*invariant)(); !failures_.empty())
                return;
        return;
    }
    for (auto invariant : {&HTShellMonkey::checkWorkspace, &HTShellMonkey::checkHolds, &HTShellMonkey::judgeTaps,
                           &HTShellMonkey::checkLock, &HTShellMonkey::checkFront, &HTShellMonkey::checkRecents,
                           &HTShellMonkey::checkSurfaces, &HTShellMonkey::checkHomeScreen, &HTShellMonkey::checkModel,
                           &HTShellMonkey::checkAccessories, &HTShellMonkey::checkIdleText, &HTShellMonkey::checkHomeAfterACutLaunch,
                           &HTShellMonkey::checkSwitcherAfterHome,
                           &HTShellMonkey::checkStatusBar, &HTShellMonkey::checkSlideUps, &HTShellMonkey::checkKeyboard,
                           &HTShellMonkey::checkMediaControls, &HTShellMonkey::checkCover, &HTShellMonkey::checkCallsBatteryAndFloatingVideo,
                           &HTShellMonkey::checkMultiFingerGestures, &HTShellMonkey::checkMemory}) {
        (this->*invariant)();
        if (!failures_.empty())
            return;
    }
}

// Work that runs as time passes can throw as well as the event itself. Caught here, it ends the
// run as a failure with its transcript intact instead of leaving play().
void HTShellMonkey::passCatching(double seconds)
{
    try {
        pass(seconds);
        relaunchIfDue();
    } catch (const std::exception& exception) {
        fail("exception", std::string("an exception escaped as time passed: ") + exception.what());
    }
}

// The shift by 20 divides by 1048576, turning 209715200 bytes into 200 MB. A first memory figure
// of 0 means that no base was ever taken. The event count includes the settle markers.
std::string HTShellMonkey::summary() const
{
    std::string meetings;
    for (const auto& [meeting, count] : meetings_)
        meetings += FNFormat("\n  met %d times: %s", count, meeting.c_str());
    return FNFormat("%zu events in %.0f s of the virtual clock; resident memory %zu MB after %zu events, %zu MB at the end",
                    played_.size(), FNClock::current().uptime() - startUptime_, baseResident_.value_or(0) >> 20, baseEvents_,
                    lastResident_ >> 20) +
           meetings;
}

// Counts notable coincidences of an event and the state it meets, for summary() to report; nothing
// here fails or changes the run. The count is made before the event plays, so it shows that the
// event was tried in that state, not that it did anything.
void HTShellMonkey::noteMeetings(const Event& event)
{
    const auto& name = event.name;
    auto ui = HTUIController::sharedInstance();
    const bool switcher = ui->isAppSwitcherShowing();
    const bool controls = HTControlCenterController::sharedInstance()->isVisible();
    const bool centre = HTNotificationCenterController::sharedInstance()->isVisible();
    auto commandTab = HTCommandTabController::sharedInstance();
    const bool keyboardSwitcher = commandTab && commandTab->isVisible();
    auto pictures = OLPictureInPictureSimulation::sharedInstance()->controller();
    const bool floating = pictures && pictures->isPictureInPictureActive();
    // An alert may be an alert item or one held by the workspace, and either counts.
    const bool alert = HTAlertItemsController::sharedInstance()->visibleAlertItem() != nullptr || HTWorkspaceActiveAlert() != nullptr;
    // The tests are independent, so one turn can count under several meetings, such as the control
    // centre open over the lock screen.
    if (name == "rotate") {
        if (switcher)
            met("a turn over the switcher");
        if (controls)
            met("a turn over the control centre");
        if (centre)
            met("a turn over the notification centre");
        if (keyboardSwitcher)
            met("a turn over the keyboard switcher");
        if (isLocked())
            met("a turn over the lock screen");
    }
    if ((name == "crash" || name == "exit") && floating)
        met("an application " + std::string(name == "crash" ? "crashes" : "exits") + " with a video floating");
    if (name == "switcherCard" && floating)
        met("a switcher card touched with a video floating");
    if ((name == "peerAlert" || name == "alertButton") && switcher)
        met(name == "peerAlert" ? "an alert asked for over the switcher" : "an alert's button over the switcher");
    // Needs both the switcher and an alert to be up; a single and a double press count alike.
    if ((name == "home" || name == "homeTwice") && switcher && alert)
        met("home pressed with an alert over the switcher");
}
