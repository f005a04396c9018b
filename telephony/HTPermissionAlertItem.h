#pragma once

#include "hearthui/HTAlertItem.h"

#include <memory>
#include <optional>
#include <string>

class HTApplication;

// Asks the user to confirm a call another process asked for by URL: titled with the number or
// address called, a cancel and a call button; the call button opens the URL in its application
// for the sender. Never on the lock screen, gone when the device locks and on the home button.
class HTPermissionAlertItem : public HTAlertItem {
public:
    HTPermissionAlertItem(std::string url, std::shared_ptr<HTApplication> applicationHandlingURL,
                          std::optional<std::string> sender);

    const std::string& url() const { return url_; }
    const std::shared_ptr<HTApplication>& applicationHandlingURL() const { return application_; }
    const std::optional<std::string>& sender() const { return sender_; }

    bool shouldShowInLockScreen() const override { return false; }
    bool dismissOnLock() const override { return true; }
    bool allowMenuButtonDismissal() const override { return true; }

    // The number or address the URL calls, as the title shows it: percent escapes decoded, no
    // query, nothing invisible or direction-changing, a number as its dialled characters, at most
    // a bounded length (the URL comes from another process).
    static std::string destinationForURL(const std::string& url);

    // PWAlertViewDelegate: the call button (1) opens the URL; every button ends the item.
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;
    virtual std::string cancelButtonTitle() const = 0;
    virtual std::string callButtonTitle() const = 0;

private:
    const std::string url_;
    const std::shared_ptr<HTApplication> application_;
    const std::optional<std::string> sender_;
};
