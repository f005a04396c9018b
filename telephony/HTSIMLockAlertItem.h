#pragma once

#include "hearthui/HTAlertItem.h"
#include "telephony/HTSIMLockManager.h"

#include <optional>
#include <string>

// The dialog of a SIM status that needs the user's attention (no SIM, bad SIM, locked by PIN or
// PUK, permanently locked, fixed dialling, network locks); for a PIN or PUK lock it offers to
// unlock, which brings up the entry alert. It reports its end to the SIM lock manager.
class HTSIMLockAlertItem : public HTAlertItem {
public:
    explicit HTSIMLockAlertItem(HTSIMStatus status) : status_(status) {}
    ~HTSIMLockAlertItem() override;

    static std::optional<std::string> alertTitleForStatus(HTSIMStatus status);
    static std::optional<std::string> alertTitleForStatusLanguageCode(HTSIMStatus status,
                                                                      const std::optional<std::string>& languageCode);
    std::optional<std::string> alertTitleForLanguageCode(const std::optional<std::string>& languageCode) const;
    std::string alertTextForLanguageCode(const std::optional<std::string>& languageCode) const;
    HTSIMStatus status() const { return status_; }
    bool canUnlock() const;
    void unlock();
    long okButtonIndex() const { return okButtonIndex_; }
    long unlockButtonIndex() const { return unlockButtonIndex_; }

    // HTAlertItem
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& view, long index) override;
    void performUnlockAction() override;
    void didDeactivateForReason(HTAlertItemDeactivationReason reason) override;
    bool forcesModalAlertAppearance() const override { return unlockButtonIndex_ >= 0; }
    bool allowInSetup() const override;
    bool pendInSetupIfNotAllowed() const override { return true; }
    bool reappearsAfterUnlock() const override { return true; }
    bool reappearsAfterLock() const override;
    std::string description() const override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    const HTSIMStatus status_;
    long okButtonIndex_ = -1;
    long unlockButtonIndex_ = -1;
};
