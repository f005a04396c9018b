#pragma once

#include "lockscreen-notifications/HTAwayListItem.h"

class HTAlertItem;
class PWImage;

// A system alert shown as a lock-screen row: its sheet's title and message, and its default
// button when the alert offers it there.
class HTAwaySystemAlertItem : public HTAwayListItem {
public:
    HTAwaySystemAlertItem() = default;
    static std::shared_ptr<HTAwaySystemAlertItem> withSystemAlert(const std::shared_ptr<HTAlertItem>& alert);

    const std::shared_ptr<HTAlertItem>& currentAlert() const { return currentAlert_; }
    // Prepares a new sheet for the lock state and takes its texts; none or the same alert is ignored.
    void setCurrentAlert(const std::shared_ptr<HTAlertItem>& alert);
    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    long displayedButtonIndex() const { return displayedButtonIndex_; }
    // The alert's icon, else the shared system icon.
    std::shared_ptr<PWImage> iconImage() const;

    void buttonPressed() override;
    // Below snoozed alarms and cards, above every ordinary bulletin.
    std::optional<FNDate> sortDate() const override { return FNDate::distantFuture(); }
    // Its alert item is handed back (or put away) when the lock screen goes; a plain removal at the
    // unlock would lose it.
    bool canBeRemovedByUnlock() const override { return false; }

private:
    std::shared_ptr<HTAlertItem> currentAlert_;
    std::string title_;
    std::string message_;
    std::shared_ptr<PWImage> appImage_;
    long displayedButtonIndex_ = -1;
};
