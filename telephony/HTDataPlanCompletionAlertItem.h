/*
 * Carries the carrier name and the new-account flag from construction to the configure step, which
 * turns them into the title and message.
 */
#pragma once

#include "telephony/HTDataPlanAlertItem.h"

#include <optional>
#include <string>

// The plan was activated or updated; always one "OK" button.
class HTDataPlanCompletionAlertItem : public HTDataPlanAlertItem {
public:
    HTDataPlanCompletionAlertItem(std::optional<std::string> carrierName, bool newAccount)
        : carrierName_(std::move(carrierName)), newAccount_(newAccount)
    {
    }
    const std::optional<std::string>& carrierName() const { return carrierName_; }
    bool newAccount() const { return newAccount_; }

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    // May be absent; the message is then formatted with an empty name.
    std::optional<std::string> carrierName_;
    // True picks the activated texts, false the updated ones.
    bool newAccount_;
};
