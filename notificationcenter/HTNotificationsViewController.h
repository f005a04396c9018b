#pragma once

#include "foundation/FNDate.h"
#include "notificationcenter/HTBulletinObserverViewController.h"
#include "toolkit/PWGestureRecognizer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FNNotificationObservation;
class HTChronologicalNotificationsSectionInfo;
class HTNotificationCenterHeaderView;
class HTNotificationCenterTouchEater;
class HTNotificationCenterSectionInfo;
class HTNotificationsViewController;

// An optional delegate of the notifications page: it may pick the row animations (an answer of
// none or PWTableViewRowAnimationAutomatic keeps the page's own) and may let the page pass
// bulletin actions on to its column's bulletin action handler.
class HTNotificationsViewControllerDelegate {
public:
    virtual ~HTNotificationsViewControllerDelegate() = default;
    virtual std::optional<int> notificationsViewControllerInsertionAnimationForRowInSection(HTNotificationsViewController&,
                                                                                            const std::shared_ptr<HTRowInfo>&,
                                                                                            const std::shared_ptr<HTSectionInfo>&)
    {
        return std::nullopt;
    }
    virtual std::optional<int> notificationsViewControllerRemovalAnimationForRowInSection(HTNotificationsViewController&,
                                                                                          const std::shared_ptr<HTRowInfo>&,
                                                                                          const std::shared_ptr<HTSectionInfo>&)
    {
        return std::nullopt;
    }
    virtual std::optional<int> notificationsViewControllerReplacementAnimationForRowInSection(HTNotificationsViewController&,
                                                                                              const std::shared_ptr<HTRowInfo>&,
                                                                                              const std::shared_ptr<HTSectionInfo>&)
    {
        return std::nullopt;
    }
    // Read once, when the delegate is set.
    virtual bool notificationsViewControllerHandlesBulletinActions() const { return false; }
};

// The notifications page of the notification centre: the bulletin-observer column of the list
// feed, arranged by application section (rules 0 and 1) or by day (rule 2), newest day first.
// It keeps its own store of the application sections and bulletins it shows, whatever the
// arrangement, so switching rebuilds from the store; while any lock state is set it leaves out
// what may not show on the lock screen and takes it back once the state clears. Headers clear
// their section in two taps, one header at a time, and a touch anywhere else collapses an
// expanded clear button. Day headers follow the clock, the locale and the time zone.
class HTNotificationsViewController : public HTBulletinObserverViewController,
                                      public HTBulletinActionHandler,
                                      public PWGestureRecognizerDelegate {
public:
    static constexpr std::uint32_t kNotificationsFeed = 257;

    HTNotificationsViewController();
    ~HTNotificationsViewController() override;

    std::vector<std::string> orderedSectionIDs() const { return orderedSectionIDs_; }
    std::map<std::string, std::vector<std::shared_ptr<HTPOBulletinInfo>>> sectionIDsToOrderedBulletins() const
    {
        return sectionIDsToOrderedBulletins_;
    }
    std::optional<std::vector<std::string>> orderedChronologicalSectionIDs() const { return orderedChronologicalSectionIDs_; }
    bool _isArrangedByAppSection() const { return sectionOrderRule() != 2; }
    const std::shared_ptr<HTNotificationCenterTouchEater>& clearButtonTouchEater() const { return clearButtonTouchEater_; }
    std::shared_ptr<HTNotificationCenterHeaderView> _headerViewCurrentlyInClearState() const { return headerViewCurrentlyInClearState_.lock(); }

    // The notification centre sets none.
    std::shared_ptr<HTNotificationsViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTNotificationsViewControllerDelegate>& delegate);

    // Re-applies the lock-screen filtering to every visible section.
    void updateForChangeInLockedState();

    // PWViewController
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // HTNCColumnViewController
    void init() override;
    // HTBulletinObserverViewController
    std::shared_ptr<HTPOBulletinInfo> infoForBulletinInSectionForFeed(const std::shared_ptr<POBulletin>& bulletin,
                                                                      const std::shared_ptr<HTPOSectionInfo>& section, std::uint32_t feed) override;
    std::shared_ptr<HTPOSectionInfo> infoForBulletinSection(const std::shared_ptr<HTBulletinListSection>& section) override;
    void commitInsertionOfSectionBeforeSection(const std::shared_ptr<HTPOSectionInfo>& section,
                                               const std::shared_ptr<HTPOSectionInfo>& before) override;
    void commitRemovalOfSection(const std::shared_ptr<HTPOSectionInfo>& section) override;
    void commitMoveOfSectionBeforeSection(const std::shared_ptr<HTPOSectionInfo>& section,
                                          const std::shared_ptr<HTPOSectionInfo>& before) override;
    void commitReplacementWithSectionOfSection(const std::shared_ptr<HTPOSectionInfo>& section,
                                               const std::shared_ptr<HTPOSectionInfo>& old) override;
    void commitReorderOfSections(const std::vector<std::shared_ptr<HTPOSectionInfo>>& sections) override;
    void commitInsertionOfBulletinBeforeBulletinInSectionForFeed(const std::shared_ptr<HTPOBulletinInfo>& bulletin,
                                                                 const std::shared_ptr<HTPOBulletinInfo>& before,
                                                                 const std::shared_ptr<HTPOSectionInfo>& section, std::uint32_t feed) override;
    void commitRemovalOfBulletinFromSection(const std::shared_ptr<HTPOBulletinInfo>& bulletin,
                                            const std::shared_ptr<HTPOSectionInfo>& section) override;
    void commitReplacementWithBulletinOfBulletinInSection(const std::shared_ptr<HTPOBulletinInfo>& bulletin,
                                                          const std::shared_ptr<HTPOBulletinInfo>& old,
                                                          const std::shared_ptr<HTPOSectionInfo>& section) override;
    void updateSectionWithInfo(const std::shared_ptr<HTPOSectionInfo>& section, const std::shared_ptr<POSectionInfo>& info) override;
    void updateSectionWithParameters(const std::shared_ptr<HTPOSectionInfo>& section, const POSectionParameters& parameters) override;
    void clearSection(const std::shared_ptr<HTPOSectionInfo>& section) override;
    // HTNCTableViewControllerDelegate
    int notificationCenterTableViewControllerInsertionAnimationForRowInSection(HTNCTableViewController& table,
                                                                               const std::shared_ptr<HTRowInfo>& row,
                                                                               const std::shared_ptr<HTSectionInfo>& section) override;
    int notificationCenterTableViewControllerRemovalAnimationForRowInSection(HTNCTableViewController& table,
                                                                             const std::shared_ptr<HTRowInfo>& row,
                                                                             const std::shared_ptr<HTSectionInfo>& section) override;
    int notificationCenterTableViewControllerReplacementAnimationForRowInSection(HTNCTableViewController& table,
                                                                                 const std::shared_ptr<HTRowInfo>& row,
                                                                                 const std::shared_ptr<HTSectionInfo>& section) override;
    // HTBulletinActionHandler: the column's handler answers, and only while the delegate lets it.
    bool handleActionForBulletinWithCompletion(const std::shared_ptr<POAction>& action, const std::shared_ptr<POBulletin>& bulletin,
                                               const std::function<void()>& completion) override;
    // PWGestureRecognizerDelegate
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                             const std::shared_ptr<PWTouch>& touch) override;

private:
    using Comparator = std::function<bool(const std::shared_ptr<HTPOBulletinInfo>&, const std::shared_ptr<HTPOBulletinInfo>&)>;
    using InfoList = std::vector<std::shared_ptr<HTPOBulletinInfo>>;

    Comparator comparatorForBulletinsInSection(const std::shared_ptr<HTPOSectionInfo>& section, int rule) const;
    // The bulletin's picture for the row, or its size and the picture fetched.
    void _populateAttachmentOfBulletinInfoInSection(const std::shared_ptr<HTPOBulletinInfo>& info,
                                                    const std::shared_ptr<HTPOSectionInfo>& section);
    std::shared_ptr<HTChronologicalNotificationsSectionInfo> _chronologicalSectionInfoForDate(std::optional<FNDate> date, bool create);
    std::shared_ptr<HTChronologicalNotificationsSectionInfo> _chronologicalSectionAfterChronologicalSection(
        const std::shared_ptr<HTPOSectionInfo>& section) const;
    bool _isChronologicalSectionInfo(const std::shared_ptr<HTPOSectionInfo>& section) const;
    std::shared_ptr<HTChronologicalNotificationsSectionInfo> daySectionOf(const std::shared_ptr<HTPOBulletinInfo>& info, bool create);
    bool isHeld(const std::string& identifier) const;
    void _sortSectionIDs();
    void _invalidateClearActionsForSection(const std::shared_ptr<HTPOSectionInfo>& section);
    void _commitRemovalOfPostwallSectionIfNecessary(const std::shared_ptr<HTPOSectionInfo>& section);
    void _commitRemovalOfChronologicalSectionIfNecessary(const std::shared_ptr<HTPOSectionInfo>& section);
    void _updateSectionOrderForOperationInSection(const std::shared_ptr<HTPOSectionInfo>& section);
    void _tearDownChronologicalStructures();
    InfoList _allBulletinsSorted() const;
    void _reloadOrderedSections(const std::vector<std::shared_ptr<HTPOSectionInfo>>& sections);
    void _populateBulletinInfoInSection(const std::shared_ptr<HTPOBulletinInfo>& info, const std::shared_ptr<HTPOSectionInfo>& section);
    void _populateBulletinInfoInSectionAndSectionOrderRule(const std::shared_ptr<HTPOBulletinInfo>& info,
                                                           const std::shared_ptr<HTPOSectionInfo>& section, int rule);
    std::vector<std::shared_ptr<HTRowInfo>> tableRowsOf(const std::shared_ptr<HTPOSectionInfo>& section) const;

    // Lock screen, privacy and lines.
    void _updateSectionWithLockState(const std::shared_ptr<HTPOSectionInfo>& section, bool locked);
    void _updateSectionForChangeInLockScreenVisibility(const std::shared_ptr<HTPOSectionInfo>& section, bool locked,
                                                       const std::optional<std::set<std::string>>& subsectionIDs);
    void _updateSectionForChangeInLockScreenVisibilityWithProcessingBlock(const std::shared_ptr<HTPOSectionInfo>& section,
                                                                          const std::function<bool(const std::shared_ptr<HTPOBulletinInfo>&)>& block);
    void _updateSectionForChangeInMessagePrivacyIfNecessary(const std::shared_ptr<HTPOSectionInfo>& section);
    void _updateSectionForChangeInNumberOfLines(const std::shared_ptr<HTPOSectionInfo>& section);
    void relayBulletinsOfSection(const std::shared_ptr<HTPOSectionInfo>& section,
                                 const std::function<bool(const std::shared_ptr<HTPOBulletinInfo>&)>& needsRelayout);
    void forEachVisibleSection(const std::function<void(const std::shared_ptr<HTPOSectionInfo>&)>& visit);

    // Clearing.
    void _configurePOSectionInfo(const std::shared_ptr<HTNotificationCenterSectionInfo>& info);
    void _setHeaderViewCurrentlyInClearState(const std::shared_ptr<HTNotificationCenterHeaderView>& header);
    void _installClearButtonTouchEater();
    void _handleEatenTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer);

    // Clock, locale and time zone.
    void _updateChronologicalSectionHeadersWithBlock(const std::function<void(HTChronologicalNotificationsSectionInfo&)>& block);
    void _updateChronologicalSectionsForTimeZoneChange();

    std::vector<std::string> orderedSectionIDs_;
    std::map<std::string, InfoList> sectionIDsToOrderedBulletins_;
    std::shared_ptr<HTNotificationCenterTouchEater> clearButtonTouchEater_;
    std::weak_ptr<HTNotificationCenterHeaderView> headerViewCurrentlyInClearState_;
    std::optional<std::vector<std::string>> orderedChronologicalSectionIDs_;
    std::optional<std::map<std::string, std::shared_ptr<HTChronologicalNotificationsSectionInfo>>> sectionIDsToChronologicalSectionInfos_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::weak_ptr<HTNotificationsViewControllerDelegate> delegate_;
    bool delegateHandlesBulletinActions_ = false;
};
