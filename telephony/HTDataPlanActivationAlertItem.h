#pragma once

#include "telephony/HTDataPlanAccountAlertItem.h"

// The carrier asks to activate or add to a plan; every third prompt offers to stop the prompts.
class HTDataPlanActivationAlertItem : public HTDataPlanAccountAlertItem {
public:
    HTDataPlanActivationAlertItem(std::optional<std::string> accountURL, bool newAccount, bool promptToDisable)
        : HTDataPlanAccountAlertItem(std::move(accountURL)), newAccount_(newAccount), promptToDisable_(promptToDisable)
    {
    }
    bool newAccount() const { return newAccount_; }
    bool promptToDisable() const { return promptToDisable_; }
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& view, long index) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    bool newAccount_;
    bool promptToDisable_;
};
