#pragma once

#include "hearthui/HTAlertItem.h"

#include <memory>

class FNCancellable;

// Tells the user that a restore failed and offers a restart.
class HTRestoreFailureAlertItem : public HTAlertItem {
public:
    static constexpr double kRestartDelay = 1;

    double autoDismissInterval() const override { return -1; }
    bool allowMenuButtonDismissal() const override { return true; }
    bool shouldShowInLockScreen() const override { return true; }
    bool forcesModalAlertAppearance() const override { return true; }
    bool allowInSetup() const override { return true; }
    void performUnlockAction() override;
    void restartSystemEvent();

    // PWAlertViewDelegate
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    std::shared_ptr<FNCancellable> pendingRestart_;
};
