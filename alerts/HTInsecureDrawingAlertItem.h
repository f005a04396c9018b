#pragma once

#include "hearthui/HTAlertItem.h"

#include <string>

// Tells the user that a process drew insecurely, naming it; one at a time.
class HTInsecureDrawingAlertItem : public HTAlertItem {
public:
    const std::string& processName() const { return processName_; }
    void setProcessName(const std::string& name) { processName_ = name; }

    bool shouldShowInLockScreen() const override { return true; }
    bool dismissOnLock() const override { return true; }
    bool ignoreIfAlreadyDisplaying() const override { return true; }

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    std::string processName_;
};
