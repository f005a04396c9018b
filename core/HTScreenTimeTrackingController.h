#pragma once

#include "alerts/HTAlertManager.h"
#include "controlcenter/HTControlCenterObserver.h"

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <memory>
#include <string>

class HTAlertManager;
class HTApplication;

// Usage statistics of the shell for the aggregate analytics counters: how long the screen shows
// each kind of surface and how often each is entered (the categories of hearthfoundation's
// HTFScreenTime), why the screen woke while locked, which control-centre controls are used and
// the auto-lock interval at midnight. Time in a category is reported when the category is left.
// Main thread only.
class HTScreenTimeTrackingController : public FNObject,
                                       public HTControlCenterObserver,
                                       public HTAlertManagerObserver {
public:
    // Starts following the alert manager and the shell's notifications; the control centre is
    // observed from the next main-queue turn.
    static std::shared_ptr<HTScreenTimeTrackingController> make(const std::shared_ptr<HTAlertManager>& alertManager);
    ~HTScreenTimeTrackingController() override;

    int activeCategory() const { return activeCategory_; }
    int previousCategory() const { return previousCategory_; }

    // HTAlertManagerObserver
    void alertManagerDidActivateAlertOverAlerts(HTAlertManager& manager, const std::shared_ptr<HTAlert>& alert,
                                                const std::vector<std::shared_ptr<HTAlert>>& covered) override;
    // HTControlCenterObserver
    void controlCenterWillPresent() override;
    void controlCenterDidDismiss() override;

    explicit HTScreenTimeTrackingController(const std::shared_ptr<HTAlertManager>& alertManager);

private:
    enum Context : int { ContextOther = 0, ContextHomeScreen = 1, ContextApp = 2, ContextLockScreen = 3 };

    void _startObserving();
    void _setActiveCategory(int category);
    void _resetCategoryForContext(int context);
    void _resetCategoryForCurrentContext() { _resetCategoryForContext(_activeContext()); }
    int _activeContext() const;
    std::string _nameForCurrentContext() const;

    void _noteAppWillBecomeFrontmost(const FNObjectRef& object);
    void _noteAppDidBecomeFrontmost(const FNObjectRef& object);
    void _noteVesperVisibilityChanged();
    void _noteSearchVisibilityDidChange(const FNValue& userInfo);
    void _noteMediaControlsDidAppear();
    void _noteMediaControlsDidDisappear();
    void _noteBacklightDidTurnOn(const FNValue& userInfo);
    void _noteControlCenterControlDidChange(const FNValue& userInfo, bool activated);
    void _noteSignificantTimeChanged(const FNValue& userInfo);

    std::uint64_t thisCategoryStartTime_ = 0;
    double lastCategoryChangeTime_ = 0;
    int activeCategory_ = 0;
    int previousCategory_ = 0;
    std::weak_ptr<HTAlertManager> alertManager_;
    bool lastCameraActivationWasForBottomCorner_ = false;
};
