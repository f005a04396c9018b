#pragma once

#include "alerts/HTAlert.h"
#include "workspace/HTWorkspaceAlertAnimationProviding.h"

#include <cstdint>
#include <memory>

class HTSIMLockEntryAlertView;

// The full-screen entry of a SIM's PIN (or PUK and new PIN) over whatever shows; the SIM lock
// manager brings it up and takes it down, and its real end is reported back to the manager.
class HTSIMLockEntryAlert : public HTAlert, public HTWorkspaceAlertAnimationProviding {
public:
    // The manager's status when first asked, kept from then on.
    std::int32_t status() const;
    std::shared_ptr<HTSIMLockEntryAlertView> lockEntryView() const;
    bool _forcesPortraitOrientation() const;

    // HTAlert
    std::shared_ptr<HTAlertView> alertDisplayViewWithSize(FNSize size) override;
    bool hasTranslucentBackground() const override { return true; }
    bool managesOwnStatusBarAtActivation() const override { return true; }
    void deactivate() override;
    bool shouldAutorotate() const override;
    int preferredInterfaceOrientationForPresentation() const override;
    PWInterfaceOrientationMask supportedInterfaceOrientations() const override;

    // HTWorkspaceAlertAnimationProviding
    void setVisibleAnimatedCompletion(bool visible, bool animated, std::function<void(bool finished)> completion) override;

private:
    mutable std::int32_t status_ = 0;
    mutable bool statusTaken_ = false;
};
