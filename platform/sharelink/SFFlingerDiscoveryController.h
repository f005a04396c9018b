#pragma once

#include "foundation/FNObject.h"

#include <memory>

class FNNotificationObservation;
class PWAlertController;
class SFFlingerDiscoveryController;

class SFFlingerDiscoveryControllerDelegate {
public:
    virtual ~SFFlingerDiscoveryControllerDelegate() = default;
    virtual void discoveryControllerSettingsDidChange(SFFlingerDiscoveryController&) {}
    virtual void discoveryControllerVisibilityDidChange(SFFlingerDiscoveryController&) {}
};

class SFFlingerDiscoveryAlertControllerDelegate {
public:
    virtual ~SFFlingerDiscoveryAlertControllerDelegate() = default;
    virtual void discoveryControllerAlertControllerDidDismiss(SFFlingerDiscoveryController&, PWAlertController&) {}
};

// Who may send files to this device: no one (0), contacts only (1) or everyone (2), and whether
// the choice is offered at all (visible: the Bluetooth radio it discovers over is on). The
// device's one setting is shared by every controller; each tells its delegate of changes. Its
// chooser is an action sheet of the three modes and a cancel; however it closes, the alert
// delegate hears of it. Main thread.
class SFFlingerDiscoveryController : public FNObject {
public:
    static constexpr int kModeOff = 0;
    static constexpr int kModeContactsOnly = 1;
    static constexpr int kModeEveryone = 2;

    static std::shared_ptr<SFFlingerDiscoveryController> make();
    SFFlingerDiscoveryController();
    ~SFFlingerDiscoveryController() override;

    int discoverableMode() const;
    void setDiscoverableMode(int mode);
    bool isVisible() const;
    std::shared_ptr<PWAlertController> discoverableModeAlertController() const { return alertController_; }
    void presentDiscoverableModeAlertController(bool animated);
    void dismissDiscoverableModeAlertController(bool animated);
    bool isPresentingDiscoverableModeAlertController() const;

    void setDelegate(const std::shared_ptr<SFFlingerDiscoveryControllerDelegate>& delegate) { delegate_ = delegate; }
    void setAlertControllerDelegate(const std::shared_ptr<SFFlingerDiscoveryAlertControllerDelegate>& delegate)
    {
        alertDelegate_ = delegate;
    }

    // Whether the file-sharing framework is on this device (the simulated device says; on by
    // default).
    static bool frameworkAvailable();

    // Control interface of the simulated device.
    static void setFrameworkAvailable(bool available);
    static void setDeviceDiscoverableMode(int mode);

private:
    void _makeAlertController();
    void _observeRadio();
    void _radioPowerChanged();
    void _choose(int mode);

    std::shared_ptr<PWAlertController> alertController_;
    bool visible_ = false;
    std::shared_ptr<FNNotificationObservation> radioObservation_;
    std::weak_ptr<SFFlingerDiscoveryControllerDelegate> delegate_;
    std::weak_ptr<SFFlingerDiscoveryAlertControllerDelegate> alertDelegate_;
};
