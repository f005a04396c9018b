#pragma once

#include "lockscreen-notifications/HTAwayListItem.h"

#include <vector>

class POBulletin;
class POObserver;
class PWImage;
class PWViewController;

// The bulletins of one section and one sender, grouped into one lock-screen row: the most
// important one shows, the message counts the others' topics.
// The keys of the list's two attachment thumbnails: the row's and the floating one's.
inline constexpr const char* HTAwayBulletinListAttachmentKey = "HTAwayBulletinListAttachmentKey";
inline constexpr const char* HTAwayBulletinFloatingAttachmentKey = "HTAwayBulletinFloatingAttachmentKey";

class HTAwayBulletinListItem : public HTAwayListItem {
public:
    HTAwayBulletinListItem(const std::shared_ptr<POBulletin>& bulletin, const std::shared_ptr<POObserver>& observer);

    void addBulletin(const std::shared_ptr<POBulletin>& bulletin);
    void removeBulletin(const std::shared_ptr<POBulletin>& bulletin);
    void modifyBulletin(const std::shared_ptr<POBulletin>& bulletin);
    void removeAllBulletins() { bulletins_.clear(); }
    bool containsBulletinWithID(const std::string& bulletinID) const { return bulletinWithID(bulletinID) != nullptr; }
    std::shared_ptr<POBulletin> bulletinWithID(const std::string& bulletinID) const;
    const std::vector<std::shared_ptr<POBulletin>>& bulletins() const { return bulletins_; }
    // Higher subtype priority first, then the latest interruption.
    std::vector<std::shared_ptr<POBulletin>> sortedBulletins() const;
    std::shared_ptr<POObserver> observer() const { return observer_.lock(); }

    const std::shared_ptr<POBulletin>& activeBulletin() const { return activeBulletin_; }
    const std::optional<std::string>& message() const { return message_; }
    const std::shared_ptr<PWImage>& iconImage() const { return listItemImage_; }
    const std::optional<FNDate>& date() const { return displayDate_; }
    std::string title() const;
    std::optional<std::string> subtitle() const;
    bool hasEventDate() const;
    std::optional<FNDate> publishDate() const;
    unsigned maxMessageLines() const;
    // The active bulletin's attachment picture the list composed for the key; none under privacy.
    std::shared_ptr<PWImage> attachmentImageForKey(const std::string& key) const;
    std::optional<std::string> attachmentText() const;
    bool canSnooze() const;
    long snoozeButtonindex() const { return canSnooze() ? 0 : -1; }
    bool wantsFullscreenPresentation() const;
    bool allowsAutomaticRemovalFromLockScreen() const;
    const std::shared_ptr<PWViewController>& secondaryContentViewController() const { return secondaryContentViewController_; }
    void setSecondaryContentViewController(std::shared_ptr<PWViewController> controller)
    {
        secondaryContentViewController_ = std::move(controller);
    }
    void setShouldPlayLightsAndSirens(bool play) { shouldPlayLightsAndSirens_ = play; }

    bool hasSamePersonAsBulletin(const POBulletin& bulletin) const;
    bool canCoalesceWithBulletin(const POBulletin& bulletin) const;

    // HTAwayListItem
    bool wantsHighlightOnInsert() const override { return true; }
    bool shouldPlayLightsAndSirens() const override { return shouldPlayLightsAndSirens_; }
    bool canBeRemovedByNotificationCenterPresentation() const override;
    bool canBeRemovedByUnlock() const override { return allowsAutomaticRemovalFromLockScreen(); }
    void prepareWithCompletion(const std::function<void()>& completion) override;
    std::optional<FNDate> sortDate() const override { return sortDate_; }
    void buttonPressed() override;
    bool inertWhenLocked() const override;
    bool isCritical() const override;
    bool overridesQuietMode() const override;
    bool overridesPocketMode() const override;
    std::string description() const override;

private:
    void _update();
    void _updateMessage();

    std::vector<std::shared_ptr<POBulletin>> bulletins_;
    int personID_ = -1;
    std::optional<std::string> contactInfo_;
    std::weak_ptr<POObserver> observer_;
    FNDate sortDate_ = FNDate::distantPast();
    std::optional<FNDate> displayDate_;
    std::optional<std::string> message_;
    std::shared_ptr<PWImage> listItemImage_;
    bool shouldPlayLightsAndSirens_ = false;
    std::shared_ptr<POBulletin> activeBulletin_;
    std::shared_ptr<PWViewController> secondaryContentViewController_;
};
