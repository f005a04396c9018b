#pragma once

#include "alerts/HTAlert.h"
#include "device/HTPowerDownView.h"

#include <functional>
#include <memory>

class FNNotificationObservation;
class HTPowerDownController;

// Told what the user chose on the power-down alert.
class HTPowerDownControllerDelegate {
public:
    virtual ~HTPowerDownControllerDelegate() = default;
    virtual void powerDownRequested(const std::shared_ptr<HTPowerDownController>& controller) = 0;
    virtual void powerDownCanceled(const std::shared_ptr<HTPowerDownController>& controller) = 0;
};

// The power-down alert: a full-screen alert over everything that asks the user to slide to
// power off or cancel and tells its delegate which; locking the device takes it down.
class HTPowerDownController : public HTAlert, public HTPowerDownViewDelegate {
public:
    HTPowerDownController();
    ~HTPowerDownController() override;

    std::shared_ptr<HTPowerDownControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<HTPowerDownControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::function<void()>& orderOutCompletion() const { return orderOutCompletion_; }
    void setOrderOutCompletion(std::function<void()> completion) { orderOutCompletion_ = std::move(completion); }
    const std::shared_ptr<HTPowerDownView>& powerDownView() const { return powerDownView_; }

    void orderFront();
    void orderOutWithCompletion(std::function<void()> completion);
    // The user's choice.
    void powerDown();
    void cancel();

    // HTAlert
    bool hasTranslucentBackground() const override { return true; }
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override;
    bool managesOwnStatusBarAtActivation() const override { return true; }
    bool showsHearthStatusBar() const override;
    void activate() override;
    double autoLockTime() const override { return -1; }
    PWInterfaceOrientationMask supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override;

    // HTPowerDownViewDelegate
    void powerDownViewRequestCancel(const std::shared_ptr<HTPowerDownView>& view) override;
    void powerDownViewRequestPowerDown(const std::shared_ptr<HTPowerDownView>& view) override;
    void powerDownViewAnimateOutCompleted(const std::shared_ptr<HTPowerDownView>& view) override;

private:
    void _restoreIconListIfNecessary();
    void _lockedOnTop();
    bool isTabletInSetup() const;
    std::shared_ptr<HTPowerDownController> self()
    {
        return std::static_pointer_cast<HTPowerDownController>(shared_from_this());
    }

    std::shared_ptr<HTPowerDownView> powerDownView_;
    std::function<void()> orderOutCompletion_;
    std::shared_ptr<FNNotificationObservation> lockObservation_;
    std::weak_ptr<HTPowerDownControllerDelegate> delegate_;
};
