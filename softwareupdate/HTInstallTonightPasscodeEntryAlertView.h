#pragma once

#include "lockscreen/HTPasscodeEntryAlertView.h"

#include <memory>
#include <string>

class OUAutoInstallOperation;

// The passcode page asked before an update installs tonight: the passcode view of the lock
// screen's look, whose subtitle names the night's window ("between 1 AM and 5 AM") once the alert
// is about to show.
class HTInstallTonightPasscodeEntryAlertView : public HTPasscodeEntryAlertView {
public:
    using HTPasscodeEntryAlertView::HTPasscodeEntryAlertView;

    const std::shared_ptr<OUAutoInstallOperation>& installTonightOperation() const { return installOperation_; }
    void setInstallTonightOperation(std::shared_ptr<OUAutoInstallOperation> operation) { installOperation_ = std::move(operation); }

    // The device model's text of the key first (the key with the model's suffix), then the key's.
    static std::string _bodyTextToModelSpecificLocalizedKey(const std::string& key);

    // HTAlertView
    void alertDisplayWillBecomeVisible() override;

protected:
    HTUIPasscodeViewWithLockScreenStyle::Generator _passcodeViewGenerator() const override;

private:
    std::shared_ptr<OUAutoInstallOperation> installOperation_;
};
