#pragma once

#include "hearthui/HTAlertItem.h"

#include <memory>
#include <optional>
#include <string>

class FNNotificationObservation;
class HTApplication;

// Why an application cannot do what it launched for: 1 airplane mode is on, 2 a call is going on.
// The item goes away with its application's deactivation.
class HTLaunchAlertItem : public HTAlertItem {
public:
    HTLaunchAlertItem(int type, bool dataAlert, bool usesCellNetwork, std::string bundleID);
    ~HTLaunchAlertItem() override;

    int type() const { return type_; }
    bool allowMessageInCar() const override { return allowMessageInCar_; }
    // The application the alert belongs to; its deactivation dismisses the alert.
    void setAssociatedWithDisplay(const std::shared_ptr<HTApplication>& application);
    const std::shared_ptr<HTApplication>& associatedDisplay() const { return associatedDisplay_; }

    bool dismissOnLock() const override { return true; }
    bool isDataAlert() const { return isDataAlert_; }
    bool usesCellNetwork() const { return usesCellNetwork_; }
    std::shared_ptr<PWAlertView> alertSheet() const override { return sheet_; }

    // PWAlertViewDelegate
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    std::optional<std::string> _customAirplaneModeAlertPrompt() const;
    void _displayDeactivated();

    int type_;
    bool isDataAlert_;
    bool usesCellNetwork_;
    std::string bundleID_;
    bool allowMessageInCar_ = false;
    std::shared_ptr<HTApplication> associatedDisplay_;
    std::shared_ptr<FNNotificationObservation> displayObservation_;
    std::shared_ptr<PWAlertView> sheet_;
};
