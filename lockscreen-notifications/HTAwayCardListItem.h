#pragma once

#include "lockscreen-notifications/HTAwayListItem.h"

class HTSCardItem;
class PWImage;

// A pass card on the lock screen: silent there, sorted below snoozed alarms and above alerts.
class HTAwayCardListItem : public HTAwayListItem {
public:
    const std::shared_ptr<HTSCardItem>& cardItem() const { return cardItem_; }
    // The card item held changes nothing; another is copied, with its icon and thumbnail.
    void setCardItem(const std::shared_ptr<HTSCardItem>& cardItem);
    std::string title() const;
    std::string body() const;
    const std::shared_ptr<PWImage>& cardThumbnail() const { return cardThumbnail_; }
    void setCardThumbnail(std::shared_ptr<PWImage> image) { cardThumbnail_ = std::move(image); }
    const std::shared_ptr<PWImage>& iconImage() const { return iconImage_; }
    void setIconImage(std::shared_ptr<PWImage> image) { iconImage_ = std::move(image); }

    bool canBeRemovedByUnlock() const override { return false; }
    // Above system alerts, below snoozed alarms.
    std::optional<FNDate> sortDate() const override { return FNDate::distantFuture().dateByAddingTimeInterval(1); }
    bool inertWhenLocked() const override { return true; }

private:
    std::shared_ptr<HTSCardItem> cardItem_;
    std::shared_ptr<PWImage> cardThumbnail_;
    std::shared_ptr<PWImage> iconImage_;
};
