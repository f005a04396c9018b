#pragma once

#include <cstdint>
#include <functional>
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
class PWTouchInjector;

// A seeded random user and world on the booted shell, on the virtual clock: fingers on the screen,
// home presses, applications opening each other, exiting and crashing, the icon model laid out
// again, the device turned, the clock and zone changed, the device locked and unlocked. Between
// bursts it lets the shell settle and checks what must hold of a shell at rest; the first broken
// invariant ends the play. The same seed plays the same events.
class HTShellMonkey {
public:
    struct Options {
        std::string device;
        std::uint64_t seed = 1;
        int events = 300;
        // Each event is written to standard error as it is played, so a crash shows where it was.
        bool trace = false;
        // Kinds of event left out ("tap", "longpress", "drag", "home", "open", "exit", "trouble",
        // "restrict", "import", "relayout", "install", "rotate", "clock", "lock", "wait"), to look
        // past a fault already known.
        std::set<std::string> without;
    };
    HTShellMonkey(Options options, FNVirtualClock& clock, FNLogCapture& log, std::shared_ptr<Hearth> hearth);
    ~HTShellMonkey();

    void play();
    // Empty while every invariant held.
    const std::vector<std::string>& failures() const { return failures_; }
    // The seed and every event played, in order, with the virtual time of each.
    std::string transcript() const;

private:
    struct PendingTap {
        std::string bundleIdentifier;
        std::size_t logLine;
        std::size_t event;
        bool cameInFront = false;
    };

    // Randomness of our own over the standard engine, so a seed plays alike on every library.
    std::uint64_t next() { return engine_(); }
    int below(int count) { return count <= 0 ? 0 : int(next() % std::uint64_t(count)); }
    double between(double low, double high) { return low + (high - low) * double(next() >> 11) * 0x1.0p-53; }
    bool chance(double probability) { return between(0, 1) < probability; }
    template <typename T> const T& pick(const std::vector<T>& items) { return items[std::size_t(below(int(items.size())))]; }

    void record(const std::string& event);
    void fail(const std::string& invariant);
    // Time passes with the user at the screen; the run loop runs what comes due.
    void pass(double seconds);
    void step(double seconds);
    void playOne();
    void settle();
    void check();

    // The user.
    void tapIcon(bool dockOnly);
    void longPressIcon();
    void tapPoint();
    void drag(bool flick);
    void pressHome(bool pair);
    void touch(const std::shared_ptr<HTIconView>& view, double holdSeconds, const std::string& what);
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
    void lockOrUnlock();

    std::vector<std::shared_ptr<HTIconView>> iconViewsOnScreen(bool dockOnly) const;
    std::vector<std::string> runningBundleIdentifiers() const;
    bool isLocked() const;
    void watchTaps();
    void judgeTaps();
    void checkWorkspace();
    void checkHolds();
    void checkFront();
    void checkHomeScreen();
    void checkModel();

    const Options options_;
    FNVirtualClock& clock_;
    FNLogCapture& log_;
    std::shared_ptr<Hearth> hearth_;
    std::mt19937_64 engine_;
    std::unique_ptr<PWTouchInjector> panel_;
    std::vector<std::string> events_;
    std::vector<std::string> failures_;
    std::vector<PendingTap> taps_;
    // Whether anything but time passed since the last tap of the burst.
    bool disturbedSinceTap_ = false;
    // What the model must hold: the applications shown at boot and those installed since, less
    // those removed and those restrictions hide.
    std::set<std::string> shown_;
    std::set<std::string> hidden_;
    std::set<std::string> installed_;
    std::set<std::string> hanging_;
    // What the settled boot held.
    std::vector<std::string> bootHolds_;
    int installs_ = 0;
    // How many log lines the trace has written.
    std::size_t tracedLines_ = 0;
};
