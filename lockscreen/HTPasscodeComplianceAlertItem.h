#pragma once

#include "hearthui/HTAlertItem.h"

#include <optional>
#include <string>

// Tells the user that the device-management policy wants the passcode changed, now or later; a
// yes starts the change through the passcode controller.
class HTPasscodeComplianceAlertItem : public HTAlertItem {
public:
    // Without a cancel title the one button means comply.
    HTPasscodeComplianceAlertItem(std::string title, std::string message, std::string continueButtonTitle,
                                  std::optional<std::string> cancelButtonTitle);

    // HTAlertItem
    bool shouldShowInLockScreen() const override { return false; }
    // PWAlertViewDelegate
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    std::string title_;
    std::string message_;
    std::string continueButtonTitle_;
    std::optional<std::string> cancelButtonTitle_;
};
