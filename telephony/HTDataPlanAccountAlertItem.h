#pragma once

#include "telephony/HTDataPlanAlertItem.h"

#include <optional>
#include <string>

// A data-plan alert that can open the carrier's account page in the data activation application.
class HTDataPlanAccountAlertItem : public HTDataPlanAlertItem {
public:
    explicit HTDataPlanAccountAlertItem(std::optional<std::string> accountURL) : accountURL_(std::move(accountURL)) {}

    const std::optional<std::string>& accountURL() const { return accountURL_; }
    virtual std::string laterButtonTitle() const { return localizedString("DATA_PLAN_LATER"); }
    virtual std::string nowButtonTitle() const { return localizedString("DATA_PLAN_NOW"); }
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& view, long index) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;
    // Title and message after the buttons.
    void setTexts(const std::string& title, const std::string& message);

private:
    std::optional<std::string> accountURL_;
};
