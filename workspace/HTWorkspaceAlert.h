#pragma once

#include "alerts/HTAlert.h"
#include "workspace/HTWorkspaceEntity.h"

#include <memory>

// A full-screen alert as the occupant of a transition: the one to bring up or to take away.
class HTWorkspaceAlert : public HTWorkspaceEntity {
public:
    explicit HTWorkspaceAlert(std::shared_ptr<HTAlert> alert = nullptr);
    static std::shared_ptr<HTWorkspaceAlert> entityForAlert(const std::shared_ptr<HTAlert>& alert)
    {
        return alert ? std::make_shared<HTWorkspaceAlert>(alert) : nullptr;
    }
    const std::shared_ptr<HTAlert>& alert() const { return alert_; }
    bool isAlertEntity() const override { return true; }
    // Whether the alert is a T or derives from it.
    template <typename T> bool representsAlertOfClass() const { return alert_ && alert_->template isKindOf<T>(); }

protected:
    std::shared_ptr<HTWorkspaceEntity> _newInstance() const override { return std::make_shared<HTWorkspaceAlert>(alert_); }

private:
    std::shared_ptr<HTAlert> alert_;
};
