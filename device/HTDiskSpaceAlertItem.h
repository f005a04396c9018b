#pragma once

#include "hearthui/HTAlertItem.h"

// Warns that the device is running out of storage and offers the settings' storage page.
class HTDiskSpaceAlertItem : public HTAlertItem {
public:
    HTDiskSpaceAlertItem() = default;

    bool shouldShowInEmergencyCall() const override { return true; }
    void performUnlockAction() override;
    long usageButtonIndex() const { return usageButtonIndex_; }

    // PWAlertViewDelegate
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    static constexpr long kNoButton = 2147483647;

    long usageButtonIndex_ = kNoButton;
};

// Starts listening for the kernel's low-disk events (once, for the life of the process, on the
// current run loop): each shows the alert, at most once every 300 s and never while one is queued
// or shown.
void HTStartLowDiskSpaceWatcher();
