#pragma once

#include "hearthui/HTAlertItem.h"

#include <functional>
#include <string>

// Tells that no application on the device opens a document, offering to look for one in the
// application catalogue.
class HTNoLocalApplicationAlertItem : public HTAlertItem {
public:
    using Completion = std::function<void(bool)>;

    HTNoLocalApplicationAlertItem(std::string url, Completion completion);

    bool shouldShowInLockScreen() const override { return false; }
    bool dismissOnLock() const override { return true; }
    bool allowMenuButtonDismissal() const override { return true; }

    // The catalogue's page for documents of the URL's kind.
    std::string catalogueLookupURL() const;

    // PWAlertViewDelegate
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& sheet, long index) override;

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    std::string url_;
    Completion completion_;
};
