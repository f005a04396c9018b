#pragma once

#include "animations/HTUIMainScreenAnimationController.h"

#include <memory>

class HTAlert;

// Lets an alert that animates itself (the passcode entry) come up or go away: the transition
// ends when the alert's own animation does, failing when that did not finish.
class HTUIAnimationForAlertAnimationProvider : public HTUIMainScreenAnimationController {
public:
    // The alert must adopt HTWorkspaceAlertAnimationProviding.
    HTUIAnimationForAlertAnimationProvider(std::shared_ptr<HTWorkspaceTransitionRequest> request,
                                           std::shared_ptr<HTAlert> alert, bool visible);

    const std::shared_ptr<HTAlert>& alert() const { return alert_; }
    bool visible() const { return visible_; }

protected:
    void _startAnimation() override;

private:
    const std::shared_ptr<HTAlert> alert_;
    const bool visible_;
};
