#pragma once

#include "foundation/FNDate.h"
#include "telephony/HTDataPlanAccountAlertItem.h"

// The plan's period ends soon; the message says how soon, as of when the dialog is made.
class HTDataPlanExpirationAlertItem : public HTDataPlanAccountAlertItem {
public:
    HTDataPlanExpirationAlertItem(std::optional<std::string> accountURL, FNDate expirationDate)
        : HTDataPlanAccountAlertItem(std::move(accountURL)), expirationDate_(expirationDate)
    {
    }
    const FNDate& expirationDate() const { return expirationDate_; }
    // The message for an end the seconds from now.
    static std::string messageForTimeLeft(double seconds);

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    FNDate expirationDate_;
};
