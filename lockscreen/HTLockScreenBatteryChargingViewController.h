#pragma once

#include "toolkit/PWViewController.h"

#include <memory>
#include <vector>

class BYBatteryDevice;
class FNTimer;
class HTLockScreenBatteryChargingView;
class HTLockScreenBatteryChargingViewController;

class HTLockScreenBatteryChargingViewControllerDelegate {
public:
    virtual ~HTLockScreenBatteryChargingViewControllerDelegate() = default;
    virtual void chargingViewControllerFadedOutContent(HTLockScreenBatteryChargingViewController& controller) = 0;
};

// Shows the charge for a few seconds when the device goes on a charger while locked, then fades
// it out and tells its delegate. It follows the battery-device service's levels (whose handler may
// run on any thread) on the main queue; two batteries are drawn when the owner allows it and a
// second power source is connected. Main thread.
class HTLockScreenBatteryChargingViewController : public PWViewController {
public:
    static constexpr double kFadeOutDuration = 0.25;

    explicit HTLockScreenBatteryChargingViewController(bool displayBattery);
    ~HTLockScreenBatteryChargingViewController() override;

    // The view, once loaded.
    std::shared_ptr<HTLockScreenBatteryChargingView> chargingView() const;
    bool batteryVisible() const;
    void showChargeLevelWithBatteryVisible(bool visible);
    void prepareForDismissal() { _clearVisibilityTimer(); }
    bool isWaitingToFadeOut() const { return visibilityTimer_ != nullptr; }

    std::shared_ptr<HTLockScreenBatteryChargingViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTLockScreenBatteryChargingViewControllerDelegate>& delegate)
    {
        delegate_ = delegate;
    }

    // PWViewController
    void loadView() override;

private:
    void deviceChanged(const std::shared_ptr<BYBatteryDevice>& device);
    void _clearVisibilityTimer();
    void _visibilityTimerFired();

    const bool shouldDisplayBattery_;
    std::shared_ptr<HTLockScreenBatteryChargingView> chargingView_;
    std::shared_ptr<FNTimer> visibilityTimer_;
    const bool displayDetailedCharge_;
    std::vector<std::shared_ptr<BYBatteryDevice>> connectedDevices_;
    bool registeredHandler_ = false;
    std::weak_ptr<HTLockScreenBatteryChargingViewControllerDelegate> delegate_;
};
