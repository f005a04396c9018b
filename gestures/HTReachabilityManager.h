#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"
#include "gestures/HTReachabilityTrigger.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class FNNotificationObservation;

// What shows reachability: the main workspace moves the application down, the icon controller the
// home screen.
class HTReachabilityObserver {
public:
    virtual ~HTReachabilityObserver() = default;
    virtual void handleReachabilityModeActivated() = 0;
    virtual void handleReachabilityModeDeactivated() = 0;
    // For the usage counter of who showed it.
    virtual std::string reachabilityObserverClassName() const = 0;
};

// The process-wide state of reachability, which slides the screen's content down so that a large
// phone's top can be reached with one hand: whether the device supports it, the user's setting,
// temporary reasons that hold it off, and whether it is active, ended by its keep-alive when the
// user leaves it alone. Triggered by two light touches on the home button. Main thread.
class HTReachabilityManager : public FNObject, public HTReachabilityTriggerDelegate {
public:
    HTReachabilityManager();
    ~HTReachabilityManager() override;

    static bool reachabilitySupported();
    static std::shared_ptr<HTReachabilityManager> sharedInstance();

    void addObserver(const std::shared_ptr<HTReachabilityObserver>& observer) { observers_.add(observer); }
    void removeObserver(const HTReachabilityObserver* observer) { observers_.remove(observer); }
    bool reachabilityEnabled() const { return reachabilityModeEnabled_; }
    void setReachabilityEnabled(bool enabled);
    void setReachabilityTemporarilyDisabledForReason(bool disabled, const std::string& reason);
    bool reachabilityModeActive() const { return reachabilityModeActive_; }
    void deactivateReachabilityModeForObserver(const HTReachabilityObserver* observer);
    void cancelPendingReachabilityRequests();
    const std::shared_ptr<HTReachabilityTrigger>& trigger() const { return trigger_; }

    // HTReachabilityTriggerDelegate
    void triggerDidTriggerReachability(const std::shared_ptr<HTReachabilityTrigger>& trigger) override;

    void _handleReachabilityActivated();
    void _handleReachabilityDeactivated();

private:
    // Without support nothing is set up: no trigger, never enabled.
    void _setUp();
    void _updateReachabilityModeActiveWithRequestingObserver(bool active, const HTReachabilityObserver* requester);
    void _toggleReachabilityModeWithRequestingObserver(const HTReachabilityObserver* requester);
    void _notifyObserversReachabilityModeActiveExcludingObserver(bool active, const HTReachabilityObserver* excluded);
    void _setKeepAliveTimer();
    void _pingKeepAliveWithDurationInteractedBeforePingInitialKeepAliveTime(double duration, bool interactedBefore,
                                                                            double initialKeepAliveTime);
    void _handleSignificantTimeChanged();

    FNWeakCollection<HTReachabilityObserver> observers_;
    bool reachabilityModeActive_ = false;
    std::uint32_t reachabilityExtensionGenerationCount_ = 0;
    bool reachabilityModeEnabled_ = false;
    std::set<std::string> temporaryDisabledReasons_;
    std::shared_ptr<HTReachabilityTrigger> trigger_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};
