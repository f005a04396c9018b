#pragma once

#include "hearthui/HTAlertItem.h"

#include <string>

// A plain telephony dialog: a title, a body and one dismiss button (none where actions need the
// passcode).
class HTPhoneAlertItem : public HTAlertItem {
public:
    HTPhoneAlertItem(std::string title, std::string bodyText) : title_(std::move(title)), bodyText_(std::move(bodyText)) {}

    const std::string& title() const { return title_; }
    const std::string& bodyText() const { return bodyText_; }

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    std::string title_;
    std::string bodyText_;
};

// The network-lost (or restricted) notice: the user may open the carrier settings; it goes away
// by itself when service returns and no reselection is asked for any more.
class HTNetworkReselectionAlertItem : public HTPhoneAlertItem {
public:
    HTNetworkReselectionAlertItem();

    std::optional<std::string> lockLabel() const override { return localizedString("NETWORK_LOST_LOCK_LABEL"); }
    std::optional<std::string> shortLockLabel() const override { return localizedString("NETWORK_LOST_LOCK_LABEL_SHORT"); }
    void performUnlockAction() override;
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& view, long index) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    static void _showPrefs();
};
