#pragma once

#include "telephony/HTDataPlanAlertItem.h"

// Offers the cellular-data settings, where the data-plan prompts can be turned off.
class HTDataPlanDisableAlertItem : public HTDataPlanAlertItem {
public:
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& view, long index) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;
};
