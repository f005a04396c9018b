#pragma once

#include "hearthui/HTAlertItem.h"

// Shown when the retired photo application is launched: before the migration it offers to
// migrate or to learn more, after it only says so.
class HTPictoriumLaunchDeniedAlertItem : public HTAlertItem {
public:
    bool offersMigration() const { return offersMigration_; }
    void setOffersMigration(bool flag) { offersMigration_ = flag; }

    bool dismissOnLock() const override { return true; }
    bool ignoreIfAlreadyDisplaying() const override { return true; }

    // PWAlertViewDelegate
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    bool offersMigration_ = false;
};
