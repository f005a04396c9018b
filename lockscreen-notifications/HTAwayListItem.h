#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNObject.h"
#include "hearthui/HTUIQuietModePlayability.h"
#include "lockscreen-notifications/HTLockScreenNotificationCell.h"

#include <functional>
#include <optional>
#include <string>

// One row of the lock-screen list, with the answers every kind of row shares; the kinds (bulletin
// groups, snoozed alarms, cards, system alerts) override what differs.
class HTAwayListItem : public FNObject, public HTAwayListCellButtonHandler, public HTUIQuietModePlayability {
public:
    const std::optional<FNDate>& timestamp() const { return timestamp_; }
    void setTimestamp(std::optional<FNDate> timestamp) { timestamp_ = timestamp; }
    bool isNewItem() const { return isNewItem_; }
    void setIsNewItem(bool isNew) { isNewItem_ = isNew; }
    const std::optional<std::string>& buttonLabel() const { return buttonLabel_; }
    void setButtonLabel(std::optional<std::string> label) { buttonLabel_ = std::move(label); }

    // Items are their own copies, so one can key a map.
    std::shared_ptr<HTAwayListItem> copy() { return std::static_pointer_cast<HTAwayListItem>(shared_from_this()); }

    virtual bool wantsHighlightOnInsert() const { return false; }
    virtual bool shouldPlayLightsAndSirens() const { return true; }
    virtual bool canBeRemovedByNotificationCenterPresentation() const { return false; }
    virtual bool canBeRemovedByUnlock() const { return true; }
    virtual void prepareWithCompletion(const std::function<void()>& completion)
    {
        if (completion)
            completion();
    }
    // What the descending sort of the list orders by; none sorts last.
    virtual std::optional<FNDate> sortDate() const { return std::nullopt; }

    // HTAwayListCellButtonHandler
    void buttonPressed() override {}
    // HTUIQuietModePlayability
    bool inertWhenLocked() const override { return false; }
    bool isCritical() const override { return false; }
    bool overridesQuietMode() const override { return false; }
    bool overridesPocketMode() const override { return false; }

private:
    std::optional<FNDate> timestamp_;
    bool isNewItem_ = false;
    std::optional<std::string> buttonLabel_;
};
