#pragma once

#include "hearthui/HTAlertItem.h"

// Over-the-air service provisioning failed: the first failure offers a retry, the second also
// the carrier's support number, later ones the number only.
class HTActivationFailedAlertItem : public HTAlertItem {
public:
    explicit HTActivationFailedAlertItem(int failureCount);

    bool showRetryButton() const { return showRetryButton_; }
    bool showSupportNumber() const { return showSupportNumber_; }
    void performUnlockAction() override { dismiss(); }
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& view, long index) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    bool showRetryButton_ = false;
    bool showSupportNumber_ = false;
};
