#pragma once

#include "hearthui/HTAlertItem.h"

#include <memory>

class HTCCButtonModule;

// The alert that says a control-centre function cannot be used now, with one OK button; never
// shown while the device is locked or blocked, nor without a text.
class HTCCButtonModuleUnavailableAlertItem : public HTAlertItem {
public:
    static bool presentAlertItemForButtonModule(const std::shared_ptr<HTCCButtonModule>& module);

    const std::shared_ptr<HTCCButtonModule>& module() const { return module_; }
    void setModule(const std::shared_ptr<HTCCButtonModule>& module) { module_ = module; }

    bool shouldShowInLockScreen() const override { return false; }
    bool dismissOnLock() const override { return true; }
    bool allowMenuButtonDismissal() const override { return true; }

protected:
    void configureRequirePasscodeForActions(bool locked, bool requirePasscode) override;

private:
    std::shared_ptr<HTCCButtonModule> module_;
};
