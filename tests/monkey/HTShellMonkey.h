#pragma once

#include "foundation/FNGeometry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

class FNLogCapture;
class FNVirtualClock;
class Hearth;
class HTIconView;
class PWAlertView;
class PWKeyboardInjector;
class PWTouchInjector;
class PWView;
class PWWindow;
class TWInCallService;
class UZUserSwitchBlockingTask;

// A seeded random user and world on the booted shell, on the virtual clock: fingers on the screen
// and on every surface the shell puts up (lock screen with its keypad and grabbers, switcher and
// its edge press, control and notification centres, media controls, banners, alerts, the
// network's reply page, the lock screen's rows and their actions), the home and lock buttons, a
// hardware keyboard's switcher and its keys waking the screen, the tablet's cover, the phone raised, the
// call screen's buttons, the control centre's popovers, fingers on a floating video, a player
// playing, applications opening each other and URLs, exiting and crashing, providers' bulletins
// and other processes' alerts, the icon model laid out again, the device turned and overheating,
// the clock and zone changed, the telephony service restarting, device-management policies. Between bursts it lets the shell
// settle and checks what must hold of a shell at rest; the first broken invariant ends the play.
// The same seed plays the same events, and the list of events played replays alike on its own,
// each event carrying its own dice, so a list with events taken out still plays.
class HTShellMonkey {
public:
    // One event of a list: its name, the seed of its own dice and the time left before the next;
    // the name "settle" ends a burst (the shell settles and the invariants are checked).
    struct Event {
        std::string name;
        std::uint64_t seed = 0;
        double gap = 0;
        bool operator==(const Event&) const = default;
    };
    // A list as text, an event a line ("name seed gap"), and back; a line that does not read is
    // left out.
    static std::string encode(const std::vector<Event>& events);
    static std::vector<Event> decode(const std::string& text);

    // The dice adding typing into text fields, those adding the tablet's four- and five-finger
    // slides, sweeps and pinches (the phone rolls them as the typing dice), and those adding a
    // finger tapping the status bar along the top, over the home screen or an application.
    static constexpr int kTypingDice = 8;
    static constexpr int kMultiFingerDice = 9;
    static constexpr int kStatusBarDice = 10;
    // The dice of the kinds of event: each kind counts in the rolls from the dice it came with on,
    // so a seed found with older dice keeps playing the events it found its fault with.
    static constexpr int kLatestDice = kStatusBarDice;

    struct Options {
        std::string device;
        // The dice the seed is rolled with.
        int dice = kLatestDice;
        std::uint64_t seed = 1;
        int events = 300;
        // When not empty, this list is played instead of the events the seed rolls.
        std::vector<Event> script;
        // The passcode the device was booted with, or none.
        std::string passcode;
        // Each event is written to standard error as it is played, so a crash shows where it was.
        bool trace = false;
        // Kinds of event left out ("tap", "longpress", "drag", "home", "open", "exit", "trouble",
        // "restrict", "import", "relayout", "install", "rotate", "clock", "lock", "passcode",
        // "idle", "switcher", "controlcentre", "notificationcentre", "bulletin", "banner", "alert",
        // "assistant", "battery", "screenshot", "shortcut", "call", "sim", "ussd", "update", "car",
        // "settings", "split", "pip", "hostile", "restore", "keyboard", "idletext", "policy", "thermal",
        // "url", "session", "wait", "handoff", "location", "switcherstyle", "switcherservice",
        // "blocking", "bounce", "media", "edgepress", "cover", "keywake", "raise", "lockrow", "callscreen",
        // "pipgesture", "castshare", "todayedit", "typing", "multitasking", "statusbar"), to look past
        // a fault already known.
        std::set<std::string> without;
        // The device has a SIM with a PIN (the monkey's), locked at boot when lockedSIM is set.
        bool sim = false;
        bool lockedSIM = false;
        // The device knows the demo car, whose display the world plugs in and out.
        bool car = false;
        // The fake restore recipe is chosen, the volume buttons entering and leaving it.
        bool restoreRecipe = false;
        // The device is shared by several users: the lock screen offers to log out, and the login
        // window logs a user in.
        bool shared = false;
        // Ends the shell and boots a new one on the same device, as the system starts it again
        // after a relaunch or a switch of the user session; answers the new shell.
        std::function<std::shared_ptr<Hearth>()> relaunch;
    };
    HTShellMonkey(Options options, FNVirtualClock& clock, FNLogCapture& log, std::shared_ptr<Hearth> hearth);
    ~HTShellMonkey();

    void play();
    // Empty while every invariant held.
    const std::vector<std::string>& failures() const { return failures_; }
    // The invariant the first failure broke, the same for the same fault whatever the events.
    const std::string& failedInvariant() const { return failedInvariant_; }
    // The events played, in order, burst ends included: a list that replays the run.
    const std::vector<Event>& played() const { return played_; }
    // The seed and every event played, in order, with the virtual time of each.
    std::string transcript() const;
    // How many events, how much virtual time and memory the run took, and the surfaces' meetings.
    std::string summary() const;
    // How often each meeting of surfaces came about (a turn over the switcher, a crash under a
    // finger on the divider, a car plugged in with an audio application in front...).
    const std::map<std::string, int>& meetings() const { return meetings_; }

private:
    struct PendingTap {
        std::string bundleIdentifier;
        std::size_t logLine;
        std::size_t event;
        bool cameInFront = false;
    };
    struct Choice {
        const char* name;
        const char* kind;
        int weight;
        std::function<void()> play;
        // The dice the kind came with.
        int since = 1;
    };

    // Randomness of our own over the standard engine, so a seed plays alike on every library. The
    // order in which a call's arguments are evaluated differs between compilers, so draws meant for
    // one call are each named before it, in the order the seeds were found with (the last first).
    std::uint64_t next() { return engine_(); }
    int below(int count) { return count <= 0 ? 0 : int(next() % std::uint64_t(count)); }
    double between(double low, double high) { return low + (high - low) * double(next() >> 11) * 0x1.0p-53; }
    bool chance(double probability) { return between(0, 1) < probability; }
    // Either way, the way drawn before the distance.
    double signedBetween(double low, double high)
    {
        const double sign = chance(0.5) ? 1 : -1;
        return sign * between(low, high);
    }
    template <typename T> const T& pick(const std::vector<T>& items) { return items[std::size_t(below(int(items.size())))]; }

    void record(const std::string& event);
    // Counts the meetings of surfaces the event is about to play into.
    void noteMeetings(const Event& event);
    void met(const std::string& meeting) { ++meetings_[meeting]; }
    void fail(const std::string& invariant, const std::string& what);
    // Time passes with the user at the screen; the run loop runs what comes due.
    void pass(double seconds);
    void step(double seconds);
    // The same, an exception that escapes the run loop counted as a failure.
    void passCatching(double seconds);
    std::vector<Choice> choices();
    // Plays the event; answers whether it did anything.
    bool playEvent(const Event& event);
    void rollAndPlay(std::size_t count);
    void playScript();
    void settleAndCheck();
    void settle();
    void check();

    // The user: the home screen.
    void tapIcon(bool dockOnly);
    void longPressIcon();
    void tapPoint();
    void drag(bool flick);
    void touch(const std::shared_ptr<HTIconView>& view, double holdSeconds, const std::string& what);
    // The user: buttons and the lock.
    void pressHome(bool pair);
    // A tap on an icon, then home pressed a moment into its launch.
    void pressHomeMidLaunch();
    // Whether a home press now goes to the shell's own takers, and is no second of a double press.
    bool homePressReachesTheWorkspace() const;
    bool homePressIsSingle() const;
    void holdHome();
    void screenshotChord();
    void forcePressIcon();
    void pressButton(int usage, double holdSeconds);
    void pressLock();
    void idle();
    // Time passes, the hands off the device.
    void waitAWhile();
    void swipeToUnlock();
    void typePasscode(bool right);
    // The user: the surfaces.
    void pullFromEdge(bool top);
    void touchSwitcherCard();
    void tapControl(bool slider);
    void tapNotificationRow();
    void touchBanner();
    void tapAlertButton();
    void tapSheetButton(const std::shared_ptr<PWAlertView>& sheet, long index);
    void tapSIMDialogUnlock();
    void typeSIMCode(bool right);
    void pressVolume();
    void nanTouch();
    // The user: a hardware keyboard's Command-Tab switcher, Command held across events.
    void keyboardSwitcher();
    void letGoOfCommand();
    // The user: the car's screen and keys.
    void tapCarScreen();
    void tapCarStatusBarButton();
    void tapStatusBar();
    void pressCarHome();
    void turnCarKnob();
    // The user: split screen and picture in picture on the tablet.
    void pullFromSideEdge();
    void tapSideSwitcherPage();
    void dragDivider();
    // A finger's tap on the middle of the button, when it shows, counted as the meeting.
    void tapButtonShown(const std::shared_ptr<PWView>& button, const std::string& what, const std::string& meeting);
    // A finger from the start through the offset in the steps, a frame apart, then lifted (once
    // the check given, if any, has looked at the screen with the finger still down).
    void stroke(FNPoint start, FNPoint offset, int steps, double holdAtEnd = 0, const std::function<void()>& beforeLift = {});
    // The world.
    void openAnotherApplication();
    void endApplication(bool crash);
    void troubleNextLaunch();
    void changeRestrictions();
    void importLayout();
    void relayout();
    void installApplication();
    void removeApplication();
    void rotate();
    void changeClock();
    void changeTimeZone();
    void postBulletin();
    void alertFromPeer();
    void changeBattery();
    void phoneCall();
    void insertSIM();
    void USSDFromNetwork();
    void softwareUpdate();
    void plugCar();
    void toggleReduceMotion();
    void playVideo();
    void hostilePeer();
    void importMalformedLayout();
    void setIdleText();
    void restartTelephony();
    void changePasscodePolicy();
    void overheat();
    // A heat warning asked for lasts the burst: checked at rest, the device then cools down.
    void coolDown();
    void videoCall();
    void openURLOfScheme();
    // The application in front takes the way back its bar shows (to the application or the
    // search it came from), or the person waves it away.
    void takeWayBack();
    // A shared device: the lock screen's log-out button, and the login window logging a user in.
    void tapLogoutButton();
    // The slide-up hand-overs: the world offers what another device carried over, the finger
    // slides the lock screen's corner up.
    void offerCarriedOver();
    void slideUpCorner();
    // A tap on a lock-screen corner's grabber: the hint that makes it jump and fall back.
    void tapCornerGrabber();
    // The network's question answered: "Reply" tapped, digits typed on the keyboard, the reply
    // page's "Reply" or "Cancel".
    void replyToUSSD();
    // The world's player: a track begins, pauses, goes on to the next, or nothing plays any more.
    void changeNowPlaying();
    // A finger on the media controls shown (lock screen, control centre): a button or the scrubber.
    void touchMediaControls();
    // A hard press at the screen's leading edge, the finger then sliding in: the switcher.
    void forcePressEdge();
    // The tablet's hand of four or five fingers: slid up or down (the switcher), swept sideways
    // (the application used before or after), or pinched in or spread (the home screen); moved
    // in one event or finger by finger, now and then held still, or a finger lifted halfway.
    enum class HandGesture { Slide, Sweep, Pinch };
    void handOnTheScreen(HandGesture gesture);
    // An application starts or stops locating, or only monitors a region.
    void changeLocationUse();
    // The switcher's look (classic or deck), chosen in the settings while it is away.
    void changeSwitcherStyle();
    // A switcher service registered, with a view served for its card or none, or taken away.
    void changeSwitcherService();
    // On a shared device, work that holds a logout up begins or ends; it lasts the burst.
    void changeBlockingTask();
    void endBlockingTasks();
    void logIn();
    bool inLoginSession() const;
    // The tablet's smart cover closed over the screen or opened again.
    void closeOrOpenCover();
    // A key of the tablet's keyboard, mostly on a dark or dimmed screen, which it wakes.
    void wakeByKey();
    // The phone lifted towards its user: the raise a bulletin's action may answer.
    void raisePhone();
    // A finger on a lock-screen row: swiped open onto its actions, one of them tapped, or closed.
    void touchLockScreenRow();
    // Once the system has ended the shell to start it again, the new shell takes its place.
    void relaunchIfDue();
    // From the sixth dice on the in-call service runs as a peer, and its call screen takes a
    // finger: a ringing call accepted or declined, a call ended.
    void startInCallService();
    void touchCallScreen();
    // A finger on a floating video: dragged or thrown, pinched, spread and twisted by two fingers,
    // tapped or double-tapped.
    void touchFloatingVideo();
    // The receivers the network offers change; a finger on the control centre's streaming and
    // sharing halves, on a row of the popover either brings up, or outside it.
    void changeReceivers();
    void touchCastshare();
    void openTodayEditScreen();
    void touchTodayEditScreen();
    // A finger on a text field shown (the search field, a passcode field, an alert's fields), or,
    // with one editing, the keyboard typing into it: a few characters, now and then one taken
    // back, now and then Return.
    void touchTextField();

    std::vector<std::shared_ptr<HTIconView>> iconViewsOnScreen(bool dockOnly) const;
    std::vector<std::string> runningBundleIdentifiers() const;
    bool isLocked() const;
    bool hasPasscode() const;
    void watchTaps();
    void judgeTaps();
    void checkWorkspace();
    void checkHolds();
    // The transient holds still taken, less those a surface up may keep for as long as it stays.
    std::vector<std::string> transientHoldsOwed() const;
    void checkFront();
    void checkRecents();
    void checkHomeScreen();
    void checkModel();
    void checkLock();
    void checkSurfaces();
    void checkMemory();
    void checkHomeAfterACutLaunch();
    void checkSwitcherAfterHome();
    void checkAccessories();
    void checkIdleText();
    void checkStatusBar();
    void checkSlideUps();
    void checkKeyboard();
    void noteReplyPageField();
    void checkMediaControls();
    void checkCover();
    void checkCallsBatteryAndFloatingVideo();
    void checkMultiFingerGestures();
    // Each cool-down the thermal service's log shows since the last look ended the video call.
    void watchCoolDowns();

    const Options options_;
    FNVirtualClock& clock_;
    FNLogCapture& log_;
    std::shared_ptr<Hearth> hearth_;
    // The dice of the run (which event, when), and those of the event being played.
    std::mt19937_64 generator_;
    std::mt19937_64 engine_;
    std::unique_ptr<PWTouchInjector> panel_;
    std::unique_ptr<PWKeyboardInjector> keys_;
    std::vector<std::string> events_;
    std::vector<Event> played_;
    std::vector<std::string> failures_;
    std::map<std::string, int> meetings_;
    std::string failedInvariant_;
    std::vector<PendingTap> taps_;
    // Whether anything but time passed since the last tap of the burst.
    bool disturbedSinceTap_ = false;
    // What the model must hold: the applications shown at boot and those installed since, less
    // those removed and those restrictions hide.
    std::set<std::string> shown_;
    std::set<std::string> hidden_;
    std::set<std::string> installed_;
    std::set<std::string> hanging_;
    // What the settled boot held; after a relaunch, taken again at the first rest on the home screen.
    std::vector<std::string> bootHolds_;
    bool holdsToRetake_ = false;
    // After a relaunch the icon model is read again once there is one (a login session has none).
    bool modelToRetake_ = false;
    // Another field (of an alert over it) took the keyboard while the network's reply page showed:
    // the page's field need not edit until it takes the keyboard back. Noted after each event, not
    // only at rest, since the alert may take the keyboard and go within a burst.
    bool replyPageFieldLeft_ = false;
    int installs_ = 0;
    // The idle-mode text the home screen must show: what was last set, none after a telephony restart.
    std::optional<std::string> idleText_;
    // A user application claiming the system's URL schemes, once installed.
    bool schemeClaimerInstalled_ = false;
    // The newest entry of the thermal service's log looked at (the log keeps only its last entries).
    std::vector<std::string> lastThermalEntry_;
    int bulletins_ = 0;
    int carriedOver_ = 0;
    // The monkey's work holding a logout up, begun and not ended.
    std::vector<std::shared_ptr<UZUserSwitchBlockingTask>> blockingTasks_;
    bool overheated_ = false;
    std::shared_ptr<TWInCallService> inCallService_;
    // Whether the monkey's hands have the smart cover closed.
    bool coverClosed_ = false;
    // Whether the interface was seen locked, with a passcode, since the right code was last typed.
    bool lockedSinceCode_ = false;
    bool wasLocked_ = false;
    // When the home button last went up, to keep a press meant single out of a double press.
    double homeReleasedAt_ = -1;
    // When the lock button last went up: the lock it asks for may wait for the workspace.
    double lockPressedAt_ = -1;
    // The application whose launch the last event of the burst cut short with home, if it did.
    std::optional<std::string> homeCutLaunchOf_;
    // Whether the last event of the burst was a home press that closes the switcher.
    bool homeClosedTheSwitcher_ = false;
    // Whether the car was ever plugged in, or the volume keys pressed (which start the test recipe):
    // both may take a home press for themselves.
    bool carPlugged_ = false;
    bool volumePressed_ = false;
    // Resident memory at the first rest after the first hundred events, in bytes, and the events played then.
    std::optional<std::size_t> baseResident_;
    std::size_t baseEvents_ = 0;
    std::size_t lastResident_ = 0;
    double startUptime_ = 0;
    // How many log lines the trace has written.
    std::size_t tracedLines_ = 0;
    // The log lines the SIM's invariant has read.
    std::size_t simCheckedLines_ = 0;
};
