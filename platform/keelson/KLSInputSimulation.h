#pragma once

#include "foundation/FNObject.h"
#include "keelson/KLSLockedState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>

// The pages and usages the device's hardware buttons send.
inline constexpr int KLSUsagePageConsumer = 0x0C;
inline constexpr int KLSUsagePageTelephony = 0x0B;
inline constexpr int KLSUsageHomeButton = 0x40;
inline constexpr int KLSUsageLockButton = 0x30;
inline constexpr int KLSUsageVolumeUp = 0xE9;
inline constexpr int KLSUsageVolumeDown = 0xEA;
inline constexpr int KLSUsageRingerSwitch = 0x2E;

class HSEvent;
class KLSProximitySimulation;
class KLSUserEventTimer;

// User input into the simulated event-routing server. Any user event reaches the idle clock; a
// touch on the built-in panel is rejected (answering false) while the shell has the HID user
// interface locked or an object is reported near the proximity sensor; another display's never
// is. A button press and its release are user events; a release after the press was cancelled
// reaches no one and answers false, as does one without a press. Every press and release that reaches the shell, and every key of a keyboard, is a
// hardware event that the system application's handler hears on the main queue. Thread-safe.
class KLSInputSimulation : public FNObject {
public:
    KLSInputSimulation(std::shared_ptr<KLSUserEventTimer> userEventTimer, std::shared_ptr<KLSProximitySimulation> proximity);

    using HIDEventHandler = std::function<void(const std::shared_ptr<HSEvent>& event)>;

    // The handler stays.
    void resetForTesting()
    {
        state_.with([](State& state) {
            auto handler = std::move(state.handler);
            state = State{};
            state.handler = std::move(handler);
        });
    }

    void injectUserEvent();
    bool injectTouch(const std::string& displayIdentifier = "main");
    void injectButtonDown(int usagePage, int usage, const std::string& displayIdentifier);
    bool injectButtonUp(int usagePage, int usage, const std::string& displayIdentifier);
    bool isButtonDown(int usagePage, int usage, const std::string& displayIdentifier) const;
    void cancelButtonPress(int usagePage, int usage, const std::string& displayIdentifier);
    // A key of a keyboard or accessory from an event source (1 and 3 keyboards, 3 to 5 accessories),
    // on a display ("" or "main" for the main display); a user event.
    void injectKeyEvent(int usagePage, int usage, bool down, int source, const std::string& displayIdentifier);
    // The smart cover's switch closing or opening, as its sensor reports it; a user event.
    void injectSmartCoverChange(bool closed);
    void setHIDEventHandler(HIDEventHandler handler);

    // Other notifications the server posts.
    void injectUserPresenceExpired();
    void injectStackshotTaken();

    void setHIDUILockedState(bool locked, bool proximity);
    bool isHIDUILocked() const { return state_.read(&State::hidUILocked); }
    // The proximity state the shell sent with the locked state.
    bool hidUILockedProximity() const { return state_.read(&State::hidUILockedProximity); }
    void setPocketTouchesExpected(bool expected) { state_.write(&State::pocketTouchesExpected, expected); }
    bool pocketTouchesExpected() const { return state_.read(&State::pocketTouchesExpected); }

private:
    using Button = std::tuple<int, int, std::string>;
    struct State {
        std::shared_ptr<const HIDEventHandler> handler;
        // The shell starts out believing it is locked; so does the server.
        bool hidUILocked = true;
        bool hidUILockedProximity = false;
        bool pocketTouchesExpected = false;
        std::set<Button> buttonsDown;
        std::set<Button> cancelledButtons;
    };
    void deliver(int usagePage, int usage, bool down, int source, const std::string& displayIdentifier);

    const std::shared_ptr<KLSUserEventTimer> userEventTimer_;
    const std::shared_ptr<KLSProximitySimulation> proximity_;
    KLSLockedState<State> state_;
};
