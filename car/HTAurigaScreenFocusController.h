#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PWScreen;
class PWWindow;

// One named claim on the car display's events.
class HTAurigaScreenFocusAssertion : public FNObject {
public:
    static constexpr std::int32_t kTypeTake = 0;
    static constexpr std::int32_t kTypeSuspend = 1;

    HTAurigaScreenFocusAssertion(std::string name, std::int32_t type, float priority, const std::shared_ptr<PWWindow>& window,
                                 std::string bundleID, std::int32_t pid);

    const std::string& name() const { return name_; }
    std::int32_t type() const { return type_; }
    float priority() const { return priority_; }
    std::shared_ptr<PWWindow> window() const { return window_.lock(); }
    const std::string& bundleID() const { return bundleID_; }
    std::int32_t pid() const { return pid_; }

    std::string description() const override;

private:
    const std::string name_;
    const std::int32_t type_;
    const float priority_;
    const std::weak_ptr<PWWindow> window_;
    const std::string bundleID_;
    const std::int32_t pid_;
};

// Keeps one named claim per purpose on a car screen, ordered by priority; the highest decides
// to which process and drawing context the event-routing server defers the car display's events,
// and which shell window is the car screen's focus window. Main thread only.
class HTAurigaScreenFocusController : public FNObject {
public:
    explicit HTAurigaScreenFocusController(std::shared_ptr<PWScreen> screen);
    ~HTAurigaScreenFocusController() override;

    void takeWithPriorityReasonForWindowBundleIdentifierPid(float priority, const std::string& reason,
                                                           const std::shared_ptr<PWWindow>& window,
                                                           const std::string& bundleIdentifier, std::int32_t pid);
    void dropReason(const std::string& reason);

    // The window whose views the car's knob and touch pad move between (the screen's focus window).
    std::shared_ptr<PWWindow> focusWindow() const { return focusWindow_.lock(); }
    void setFocusWindow(const std::shared_ptr<PWWindow>& window);

    // Ends all deferral and forgets every claim; taking and dropping do nothing afterwards.
    void invalidate();

    // The claims, lowest priority first.
    const std::vector<std::shared_ptr<HTAurigaScreenFocusAssertion>>& assertions() const { return assertions_; }

    std::string description() const override;

private:
    void _applyAssertion(const std::shared_ptr<HTAurigaScreenFocusAssertion>& assertion);
    void _updateEventFocus();
    std::shared_ptr<class KLSEventFocusDeferralProperties> shellSourceProperties() const;

    const std::shared_ptr<PWScreen> screen_;
    const std::string displayID_;
    std::vector<std::shared_ptr<HTAurigaScreenFocusAssertion>> assertions_;
    std::shared_ptr<HTAurigaScreenFocusAssertion> lastFocusAssertion_;
    bool invalidated_ = false;
    std::weak_ptr<PWWindow> focusWindow_;
};
