#pragma once

#include "telephony/HTDataPlanAccountAlertItem.h"

// The plan is nearly or wholly used up; remaining portion from 0 to 1.
class HTDataPlanUsageAlertItem : public HTDataPlanAccountAlertItem {
public:
    HTDataPlanUsageAlertItem(std::optional<std::string> accountURL, double remainingPortion)
        : HTDataPlanAccountAlertItem(std::move(accountURL)), remainingPortion_(remainingPortion)
    {
    }
    double remainingPortion() const { return remainingPortion_; }

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    double remainingPortion_;
};
