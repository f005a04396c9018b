#pragma once

#include "hearthui/HTAlertItem.h"

#include <string>

// A one-button notice with a title and a body; shown on the lock screen it has no button, and
// the unlock gesture dismisses it.
class HTDismissOnlyAlertItem : public HTAlertItem {
public:
    HTDismissOnlyAlertItem(std::string title, std::string body);

    const std::string& title() const { return title_; }
    // A new text also changes the sheet shown; the same text leaves the sheet alone.
    void setTitle(const std::string& title);
    const std::string& bodyText() const { return body_; }
    void setBodyText(const std::string& body);
    static std::string dismissButtonText() { return localizedString("DISMISS_ALERT"); }

    double autoDismissInterval() const override { return autoDismissInterval_; }
    void setAutoDismissInterval(double interval) { autoDismissInterval_ = interval; }
    void performUnlockAction() override { dismiss(); }

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    std::string title_;
    std::string body_;
    double autoDismissInterval_ = 0;
};
