/*
 * Carries the details of a failed activation or update to the configure step and renames the two
 * account buttons.
 */
#pragma once

#include "telephony/HTDataPlanAccountAlertItem.h"

// Activating or updating the plan failed; the user may try again now.
class HTDataPlanFailureAlertItem : public HTDataPlanAccountAlertItem {
public:
    HTDataPlanFailureAlertItem(std::optional<std::string> accountURL, std::optional<std::string> carrierName, bool newAccount)
        : HTDataPlanAccountAlertItem(std::move(accountURL)), carrierName_(std::move(carrierName)), newAccount_(newAccount)
    {
    }
    const std::optional<std::string>& carrierName() const { return carrierName_; }
    bool newAccount() const { return newAccount_; }
    // Only the titles change. The base class still places this button at index 0 and the other at
    // index 1, and index 1 still leads to the account page.
    std::string laterButtonTitle() const override { return localizedString("DATA_PLAN_FAILED_TRY_LATER"); }
    std::string nowButtonTitle() const override { return localizedString("DATA_PLAN_FAILED_TRY_AGAIN"); }

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    // May be absent; the message then has an empty name.
    std::optional<std::string> carrierName_;
    // True selects the failed-activation message, false the failed-update one.
    bool newAccount_;
};
