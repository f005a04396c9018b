/*
 * Plain storage that a transition request's builder and validator fill in through
 * modifyAlertContext. The setters check nothing, and either pointer may be null.
 */
#pragma once

#include "workspace/HTWorkspaceTransitionContext.h"

class HTWorkspaceAlert;

// The alert side of a transition: the alert to bring up and the one to take away.
class HTWorkspaceAlertTransitionContext : public HTWorkspaceTransitionContext {
public:
    static std::shared_ptr<HTWorkspaceAlertTransitionContext> context()
    {
        return std::make_shared<HTWorkspaceAlertTransitionContext>();
    }
    const std::shared_ptr<HTWorkspaceAlert>& alertToActivate() const { return alertToActivate_; }
    void setAlertToActivate(std::shared_ptr<HTWorkspaceAlert> alert) { alertToActivate_ = std::move(alert); }
    const std::shared_ptr<HTWorkspaceAlert>& alertToDeactivate() const { return alertToDeactivate_; }
    void setAlertToDeactivate(std::shared_ptr<HTWorkspaceAlert> alert) { alertToDeactivate_ = std::move(alert); }
    bool transitionIsAlertActivation() const { return transitionIsAlertActivation_; }
    void setTransitionIsAlertActivation(bool flag) { transitionIsAlertActivation_ = flag; }

private:
    std::shared_ptr<HTWorkspaceAlert> alertToActivate_;
    std::shared_ptr<HTWorkspaceAlert> alertToDeactivate_;
    // Tells the direction of the transition, which the pointers alone do not: dismissing an alert
    // with another one below names an alert to activate as well, and this still stays false.
    bool transitionIsAlertActivation_ = false;
};
