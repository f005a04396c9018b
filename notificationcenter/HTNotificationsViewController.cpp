/*
 * Keeps the page's bulletins and shows them in one of two arrangements, by app section or, under
 * order rule 2, by calendar day. The store, orderedSectionIDs_ with sectionIDsToOrderedBulletins_,
 * is keyed by app section in both arrangements; day sections are built on top of it and keep their
 * rows only in the table. The insert, remove, move and replace commits change the store first and
 * then hand the change to the base class, naming a day section instead of the app section where
 * days are shown. Changes of lock state, settings, clock and time zone end in those same commits,
 * in a repopulation of the shown rows or in a full reload.
 */
#include "notificationcenter/HTNotificationsViewController.h"

#include "aggregation/AGClient.h"
#include "compositing/GXImage.h"
#include "core/HTNotifications.h"
#include "foundation/FNAssert.h"
#include "foundation/FNDateObject.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNTimeZone.h"
#include "groundwork/GWDateFormatterCache.h"
#include "hearthfoundation/HTFLog.h"
#include "lockscreen/HTLockStateAggregator.h"
#include "notificationcenter/HTBulletinListSection.h"
#include "notificationcenter/HTChronologicalNotificationsSectionInfo.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTNotificationBulletinInfo.h"
#include "notificationcenter/HTNotificationCenterHeaderView.h"
#include "notificationcenter/HTNotificationCenterTouchEater.h"
#include "notificationcenter/HTPOSectionInfo.h"
#include "postwall/POBulletin.h"
#include "postwall/POObserver.h"
#include "postwall/POSectionInfo.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWTableView.h"
#include "toolkit/PWWindow.h"

#include <algorithm>

namespace {

// Tested as a bit of the feed mask that an insertion comes with. A replacement that turns into an
// insertion passes this value itself, so it gets through that test.
constexpr std::uint32_t kNotificationsListFeed = 1;

std::string notificationsDescription(const std::shared_ptr<FNObject>& object) { return object ? object->description() : "(null)"; }

bool notificationsIsLocked() { return HTLockStateAggregator::sharedInstance()->hasAnyLockState(); }

// The bulletin's own list position, or, by day, its effective recency date newest first (one
// without a date last).
bool notificationsNewerFirst(const std::shared_ptr<HTPOBulletinInfo>& one, const std::shared_ptr<HTPOBulletinInfo>& other)
{
    // Two infos without a date count as equal, and one without a date never goes before a dated
    // one, which gives std::stable_sort and std::upper_bound the strict weak ordering they
    // require. Given 09:00, no date and 12:00, the order becomes 12:00, 09:00, no date.
    const auto a = one->effectiveRecencyDate(), b = other->effectiveRecencyDate();
    if (!a || !b)
        return a.has_value() && !b.has_value();
    return *a > *b;
}

// The list must already be sorted by the same comparator. upper_bound puts a new entry behind its
// equals, so arrival order decides ties: into 12:00, 10:00, 10:00, 09:00 a new 10:00 goes at index
// 3. An entry that sorts last gives list.size().
template <typename List, typename Info, typename Less> std::size_t notificationsInsertionIndex(const List& list, const Info& info, const Less& less)
{
    return static_cast<std::size_t>(std::upper_bound(list.begin(), list.end(), info, less) - list.begin());
}

} // namespace

HTNotificationsViewController::HTNotificationsViewController() : HTBulletinObserverViewController(kNotificationsFeed) {}

HTNotificationsViewController::~HTNotificationsViewController() = default;

// The delegate is asked once, here, whether it handles bulletin actions, and the answer is stored.
// Setting the same delegate again returns early, so a delegate that changes its mind is not asked
// a second time.
void HTNotificationsViewController::setDelegate(const std::shared_ptr<HTNotificationsViewControllerDelegate>& delegate)
{
    if (delegate == delegate_.lock())
        return;
    delegate_ = delegate;
    delegateHandlesBulletinActions_ = delegate && delegate->notificationsViewControllerHandlesBulletinActions();
}

namespace {

// The delegate's animation unless it gives none or the automatic one.
int pickedRowAnimation(std::optional<int> picked, int own)
{
    return picked && *picked != PWTableViewRowAnimationAutomatic ? *picked : own;
}

} // namespace

int HTNotificationsViewController::notificationCenterTableViewControllerInsertionAnimationForRowInSection(
    HTNCTableViewController& table, const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTSectionInfo>& section)
{
    // The base class's choice is worked out first because it is the fallback in two cases: there
    // is no delegate, or the delegate returns nothing or the automatic animation. Removal and
    // replacement below follow the same pattern.
    const int own = HTBulletinObserverViewController::notificationCenterTableViewControllerInsertionAnimationForRowInSection(table, row, section);
    auto delegate = delegate_.lock();
    return delegate ? pickedRowAnimation(delegate->notificationsViewControllerInsertionAnimationForRowInSection(*this, row, section), own) : own;
}

int HTNotificationsViewController::notificationCenterTableViewControllerRemovalAnimationForRowInSection(
    HTNCTableViewController& table, const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTSectionInfo>& section)
{
    const int own = HTBulletinObserverViewController::notificationCenterTableViewControllerRemovalAnimationForRowInSection(table, row, section);
    auto delegate = delegate_.lock();
    return delegate ? pickedRowAnimation(delegate->notificationsViewControllerRemovalAnimationForRowInSection(*this, row, section), own) : own;
}

int HTNotificationsViewController::notificationCenterTableViewControllerReplacementAnimationForRowInSection(
    HTNCTableViewController& table, const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTSectionInfo>& section)
{
    const int own =
        HTBulletinObserverViewController::notificationCenterTableViewControllerReplacementAnimationForRowInSection(table, row, section);
    auto delegate = delegate_.lock();
    return delegate ? pickedRowAnimation(delegate->notificationsViewControllerReplacementAnimationForRowInSection(*this, row, section), own)
                    : own;
}

bool HTNotificationsViewController::handleActionForBulletinWithCompletion(const std::shared_ptr<POAction>& action,
                                                                          const std::shared_ptr<POBulletin>& bulletin,
                                                                          const std::function<void()>& completion)
{
    // The stored flag stays true after the weakly held delegate has gone, so expiry is checked as
    // well. On this path the completion is not called.
    if (!delegateHandlesBulletinActions_ || delegate_.expired())
        return false;
    auto handler = bulletinActionHandler();
    return handler && handler->handleActionForBulletinWithCompletion(action, bulletin, completion);
}

// This setup needs shared_from_this(), which does not work in a constructor, so it must run once a
// shared_ptr owns the page. The handlers registered here hold the page weakly and do not keep it
// alive.
void HTNotificationsViewController::init()
{
    HTBulletinObserverViewController::init();
    // Every row of the page may be swiped for its actions and dismissed.
    ncTableViewController()->setUsesTableViewSeparators(true);
    ncTableViewController()->setCanDismissBulletins(true);
    std::weak_ptr<HTNotificationsViewController> weak = std::static_pointer_cast<HTNotificationsViewController>(shared_from_this());
    auto center = FNNotificationCenter::defaultCenter();
    // The work always goes to the main queue, wherever the change was posted.
    const auto later = [weak](std::function<void(HTNotificationsViewController&)> work) {
        return [weak, work](const auto&) {
            FNQueue::main()->async([weak, work] {
                if (auto page = weak.lock())
                    work(*page);
            });
        };
    };
    // A new day or a new locale leaves the grouping as it is and only makes the day titles and row
    // dates stale, so the sections are refreshed in place.
    const auto retitle = [](HTNotificationsViewController& page) {
        page._updateChronologicalSectionHeadersWithBlock([](HTChronologicalNotificationsSectionInfo& day) { day.invalidateTitle(); });
    };
    observations_.push_back(center->addObserverForName(HTSignificantTimeChangedNotification, nullptr, nullptr, later(retitle)));
    observations_.push_back(center->addObserverForName(HTCurrentLocaleDidChangeNotification, nullptr, nullptr, later(retitle)));
    // A time zone change moves the midnights themselves, and a bulletin may then belong to another
    // day. Refreshing titles would not be enough, so the days are rebuilt.
    observations_.push_back(center->addObserverForName(
        FNSystemTimeZoneDidChangeNotification, nullptr, nullptr,
        later([](HTNotificationsViewController& page) { page._updateChronologicalSectionsForTimeZoneChange(); })));
}

// Infos

std::shared_ptr<HTPOBulletinInfo> HTNotificationsViewController::infoForBulletinInSectionForFeed(const std::shared_ptr<POBulletin>& bulletin,
                                                                                                 const std::shared_ptr<HTPOSectionInfo>& section,
                                                                                                 std::uint32_t)
{
    auto info = std::make_shared<HTNotificationBulletinInfo>(bulletin);
    _populateBulletinInfoInSection(info, section);
    return info;
}

// Adds the clear actions to the info the base class made. Day sections get theirs when
// _chronologicalSectionInfoForDate creates them.
std::shared_ptr<HTPOSectionInfo> HTNotificationsViewController::infoForBulletinSection(const std::shared_ptr<HTBulletinListSection>& section)
{
    auto info = HTBulletinObserverViewController::infoForBulletinSection(section);
    _configurePOSectionInfo(info);
    return info;
}

// The section given here is the bulletin's app section even when its row lies under a day. Both
// insertion and replacement run this before the base class gets the info, so the row is complete
// by then.
void HTNotificationsViewController::_populateBulletinInfoInSection(const std::shared_ptr<HTPOBulletinInfo>& info,
                                                                   const std::shared_ptr<HTPOSectionInfo>& section)
{
    info->setSectionInfo(section);
    _populateAttachmentOfBulletinInfoInSection(info, section);
    _populateBulletinInfoInSectionAndSectionOrderRule(info, section, sectionOrderRule());
}

void HTNotificationsViewController::_populateAttachmentOfBulletinInfoInSection(const std::shared_ptr<HTPOBulletinInfo>& info,
                                                                              const std::shared_ptr<HTPOSectionInfo>& section)
{
    const auto bulletin = info->representedBulletin();
    const auto& observer = this->observer();
    if (!bulletin || !observer)
        return;
    // If the composed picture is already at hand it is set at once, and no room has to be reserved
    // or request made.
    if (auto picture = std::dynamic_pointer_cast<GXImage>(bulletin->composedAttachmentImageWithObserver(*observer))) {
        info->setAttachmentImage(PWImage::imageWithBitmap(picture));
        return;
    }
    // A size of zero by zero is taken to mean that there is no picture, so nothing is requested. A
    // size with just one side at zero still goes on to the request.
    const FNSize size = bulletin->composedAttachmentImageSizeWithObserver(*observer);
    if (size.width == 0 && size.height == 0)
        return;
    // The row keeps the picture's room until it comes, then shows it if it is still on screen.
    info->setAttachmentImageSize(size);
    auto page = std::static_pointer_cast<HTNotificationsViewController>(shared_from_this());
    // The completion holds the page, the info, the bulletin and the section, so all four live
    // until it has run. The observer is fetched again inside it because the page may no longer
    // have one by then.
    observer->getAttachmentImageForBulletinWithCompletion(bulletin, [page, info, bulletin, section] {
        const auto& observer = page->observer();
        auto picture = observer ? std::dynamic_pointer_cast<GXImage>(bulletin->composedAttachmentImageWithObserver(*observer)) : nullptr;
        if (!picture)
            return;
        info->setAttachmentImage(PWImage::imageWithBitmap(picture));
        // By day the row lies in a day section, not in the app section passed in, so the section
        // is looked up again when the picture arrives. It is looked up without creating one, since
        // a late picture must not add an empty day.
        const std::shared_ptr<HTSectionInfo> rowSection =
            page->sectionOrderRule() == 2 ? page->_chronologicalSectionInfoForDate(info->effectiveRecencyDate(), false) : section;
        if (auto view = page->ncTableViewController() ? page->ncTableViewController()->viewForRowInSection(info, rowSection) : nullptr)
            info->populateReusableView(view);
    });
}

void HTNotificationsViewController::_populateBulletinInfoInSectionAndSectionOrderRule(const std::shared_ptr<HTPOBulletinInfo>& info,
                                                                                      const std::shared_ptr<HTPOSectionInfo>&, int rule)
{
    // Under an app section the rows carry no icon of their own. Setting it to null also clears the
    // icon left from a by-day arrangement, as the same info objects are reused when the
    // arrangement changes.
    if (rule != 2) {
        info->setIcon(nullptr);
        info->setRelevanceDateFormatStyle(1);
        return;
    }
    // A day mixes bulletins of several apps, so each row takes its app section's icon. It is
    // fetched only if none is set; an unknown app section leaves the row without one.
    if (!info->icon()) {
        auto bulletin = info->representedBulletin();
        auto application = bulletin ? sectionWithIdentifier(bulletin->sectionID()) : nullptr;
        auto list = application ? application->representedListSection() : nullptr;
        info->setIcon(list ? list->iconImage() : nullptr);
    }
    const auto date = info->effectiveRecencyDate();
    // Both dates are cut to the start of their day before they are compared, so 00:05 and 23:50 of
    // one day match while 23:50 and 00:05 of the next do not. The result ages at midnight, which
    // is why the significant time change runs this again for the shown rows. Without a date the
    // row gets style 2.
    const bool today = date && GWDateFormatterCache::startOfDayForDate(*date) == GWDateFormatterCache::startOfDayForDate(FNDate::now());
    info->setRelevanceDateFormatStyle(today ? 1 : 2);
}

// Store helpers

HTNotificationsViewController::Comparator HTNotificationsViewController::comparatorForBulletinsInSection(
    const std::shared_ptr<HTPOSectionInfo>& section, int rule) const
{
    // Days mix several apps, whose list positions can't be compared with one another, so only the
    // date is used and the section may be null.
    if (rule == 2)
        return notificationsNewerFirst;
    // Any other rule orders by the position in the section's own list, so a section without a list
    // is a caller's error and raises instead of yielding an empty comparator.
    auto list = section ? section->representedListSection() : nullptr;
    if (!list)
        FNRaiseInternalInconsistency(
            FNFormat("Comparator is nil: section=%@; sectionOrderRule=%ld", notificationsDescription(section), static_cast<long>(rule)));
    // The list is captured by shared pointer, so the comparator stays usable after the section is
    // gone. Positions are looked up at each comparison and follow the list as it is then, not as
    // it was when the comparator was made.
    return [list](const auto& one, const auto& other) {
        auto a = one->representedBulletin(), b = other->representedBulletin();
        return list->indexOfBulletinID(a ? a->bulletinID() : "") < list->indexOfBulletinID(b ? b->bulletinID() : "");
    };
}

// Held means that the section is in the page's store. The base class may know a section that is
// not held, for example one that was kept out or taken out while the device is locked.
bool HTNotificationsViewController::isHeld(const std::string& identifier) const
{
    return std::find(orderedSectionIDs_.begin(), orderedSectionIDs_.end(), identifier) != orderedSectionIDs_.end();
}

// Finds the section of the date's day, or with create set makes and registers it. Registering does
// not put it in the table: the caller still has to commit its insertion or reload.
std::shared_ptr<HTChronologicalNotificationsSectionInfo> HTNotificationsViewController::_chronologicalSectionInfoForDate(std::optional<FNDate> date,
                                                                                                                        bool create)
{
    if (!date)
        return nullptr;
    const std::string identifier = HTChronologicalNotificationsSectionInfo::identifierForSectionInfoWithDate(date);
    if (sectionIDsToChronologicalSectionInfos_)
        if (const auto found = sectionIDsToChronologicalSectionInfos_->find(identifier); found != sectionIDsToChronologicalSectionInfos_->end())
            return found->second;
    if (!create)
        return nullptr;
    auto info = HTChronologicalNotificationsSectionInfo::infoWithRepresentedObject(FNDateObject::dateWithDate(*date));
    _configurePOSectionInfo(info);
    // The two containers stay unset until the first day is made. Whether they are set also tells
    // commitReorderOfSections if the table is currently arranged by day, so don't create them
    // merely to look something up.
    if (!sectionIDsToChronologicalSectionInfos_)
        sectionIDsToChronologicalSectionInfos_.emplace();
    if (!orderedChronologicalSectionIDs_)
        orderedChronologicalSectionIDs_.emplace();
    (*sectionIDsToChronologicalSectionInfos_)[identifier] = info;
    auto& order = *orderedChronologicalSectionIDs_;
    const FNDate day = info->representedDate();
    // The days are kept newest first, so the new one goes before the first older day, or to the
    // end if there is none. With the 10th and the 8th held, the 9th is put before the 8th.
    const auto at = std::find_if(order.begin(), order.end(),
                                 [&](const std::string& held) { return sectionIDsToChronologicalSectionInfos_->at(held)->representedDate() < day; });
    order.insert(at, identifier);
    return info;
}

// Gives the day under which a bulletin is or would be listed. Insertion, removal and replacement
// all find the row's section through this, so they must agree on its answer for the same info.
std::shared_ptr<HTChronologicalNotificationsSectionInfo> HTNotificationsViewController::daySectionOf(const std::shared_ptr<HTPOBulletinInfo>& info,
                                                                                                    bool create)
{
    if (!info)
        return nullptr;
    if (const auto date = info->effectiveRecencyDate())
        return _chronologicalSectionInfoForDate(date, create);
    // A bulletin without a date is kept and listed last: under the oldest day, or today's.
    if (orderedChronologicalSectionIDs_ && !orderedChronologicalSectionIDs_->empty())
        return sectionIDsToChronologicalSectionInfos_->at(orderedChronologicalSectionIDs_->back());
    // Reached when no day exists yet. Without create the answer is null, which insertion reads as
    // a section still to be made.
    return create ? _chronologicalSectionInfoForDate(FNDate::now(), true) : nullptr;
}

// Gives the next older day, which is what a new day is inserted before in the table. The result is
// null for the oldest day and for a section that isn't a registered day.
std::shared_ptr<HTChronologicalNotificationsSectionInfo> HTNotificationsViewController::_chronologicalSectionAfterChronologicalSection(
    const std::shared_ptr<HTPOSectionInfo>& section) const
{
    if (!section || !orderedChronologicalSectionIDs_)
        return nullptr;
    const auto& order = *orderedChronologicalSectionIDs_;
    const auto found = std::find(order.begin(), order.end(), section->identifier());
    if (found == order.end() || found + 1 == order.end())
        return nullptr;
    return sectionIDsToChronologicalSectionInfos_->at(*(found + 1));
}

bool HTNotificationsViewController::_isChronologicalSectionInfo(const std::shared_ptr<HTPOSectionInfo>& section) const
{
    return section && sectionIDsToChronologicalSectionInfos_ && sectionIDsToChronologicalSectionInfos_->count(section->identifier()) != 0;
}

// Follows the base class's section order. The sort is stable, so sections that get the same index
// keep their present order.
void HTNotificationsViewController::_sortSectionIDs()
{
    std::stable_sort(orderedSectionIDs_.begin(), orderedSectionIDs_.end(), [this](const std::string& one, const std::string& other) {
        return indexOfSectionWithIdentifier(one) < indexOfSectionWithIdentifier(other);
    });
}

// Returns a copy, so callers may commit changes to the table while they use it. A null section, or
// one the table doesn't have, gives an empty list.
std::vector<std::shared_ptr<HTRowInfo>> HTNotificationsViewController::tableRowsOf(const std::shared_ptr<HTPOSectionInfo>& section) const
{
    auto rows = section ? ncTableViewController()->rowsInSectionWithIdentifier(section->identifier()) : std::nullopt;
    return rows ? *rows : std::vector<std::shared_ptr<HTRowInfo>>{};
}

// Used when a section is taken out of the table. Its header view may still be around for a while,
// and with its actions left in place it could still act for a section that has been removed.
void HTNotificationsViewController::_invalidateClearActionsForSection(const std::shared_ptr<HTPOSectionInfo>& section)
{
    if (auto header = std::dynamic_pointer_cast<HTNotificationCenterHeaderView>(ncTableViewController()->viewForSection(section))) {
        header->setClearButtonVisibleAction(nullptr);
        header->setClearButtonFinalAction(nullptr);
    }
}

// Both containers are dropped together, since each lookup through the order list expects its
// identifier in the map. Unset, not merely empty, is the state that means no day arrangement is in
// place.
void HTNotificationsViewController::_tearDownChronologicalStructures()
{
    orderedChronologicalSectionIDs_.reset();
    sectionIDsToChronologicalSectionInfos_.reset();
}

HTNotificationsViewController::InfoList HTNotificationsViewController::_allBulletinsSorted() const
{
    InfoList all;
    for (const auto& identifier : orderedSectionIDs_)
        if (const auto found = sectionIDsToOrderedBulletins_.find(identifier); found != sectionIDsToOrderedBulletins_.end())
            all.insert(all.end(), found->second.begin(), found->second.end());
    // The lists are joined in section order and each is in its own app's order, so one sort over
    // the whole is needed. Being stable, it leaves bulletins of the same date in section order.
    std::stable_sort(all.begin(), all.end(), notificationsNewerFirst);
    return all;
}

// Sections

void HTNotificationsViewController::commitInsertionOfSectionBeforeSection(const std::shared_ptr<HTPOSectionInfo>& section,
                                                                          const std::shared_ptr<HTPOSectionInfo>& before)
{
    if (!section)
        return;
    // A day was already registered when it was made, so having it in the page's containers says
    // nothing about the table. The table's own sections are searched instead, and a day already
    // there is not inserted twice.
    if (std::dynamic_pointer_cast<HTChronologicalNotificationsSectionInfo>(section)) {
        const auto held = ncTableViewController()->orderedSections();
        if (std::none_of(held.begin(), held.end(), [&](const auto& stored) { return stored->isEqual(section.get()); }))
            HTBulletinObserverViewController::commitInsertionOfSectionBeforeSection(section, before);
        return;
    }
    auto list = section->representedListSection();
    // While the device is locked, a section hidden on the lock screen is kept out of the store
    // too, not just out of the table. Unlocking brings it back through
    // _updateSectionForChangeInLockScreenVisibility.
    if (list && !list->showsInLockScreen() && notificationsIsLocked())
        return;
    const std::string identifier = section->identifier();
    // A second insertion must not add the identifier twice or empty the stored bulletins. By app
    // it becomes a replacement in the table; by day nothing is left to do, as app sections aren't
    // shown.
    if (isHeld(identifier)) {
        HTFLog("Attempt to insert section that is already in store: %@", section->description());
        if (_isArrangedByAppSection())
            HTBulletinObserverViewController::commitReplacementWithSectionOfSection(section, sectionWithIdentifier(identifier));
        return;
    }
    // The before argument is not used for app sections. The identifier is appended and sorted into
    // the base class's order, and the section now following it is what the table is told to insert
    // before.
    orderedSectionIDs_.push_back(identifier);
    _sortSectionIDs();
    const auto at = std::find(orderedSectionIDs_.begin(), orderedSectionIDs_.end(), identifier);
    auto next = at + 1 == orderedSectionIDs_.end() ? nullptr : sectionWithIdentifier(*(at + 1));
    if (sectionIDsToOrderedBulletins_.count(identifier) != 0)
        HTFLog("Attempt to insert section for which bulletins already exists: %@", section->description());
    // The section starts with an empty list, and any bulletins left under this identifier are
    // dropped.
    sectionIDsToOrderedBulletins_[identifier] = {};
    if (_isArrangedByAppSection())
        HTBulletinObserverViewController::commitInsertionOfSectionBeforeSection(section, next);
}

// Takes app sections and day sections alike. Each of the two helpers checks its own containers and
// ignores a section that isn't in them.
void HTNotificationsViewController::commitRemovalOfSection(const std::shared_ptr<HTPOSectionInfo>& section)
{
    if (!section)
        return;
    _commitRemovalOfPostwallSectionIfNecessary(section);
    _commitRemovalOfChronologicalSectionIfNecessary(section);
}

void HTNotificationsViewController::_commitRemovalOfPostwallSectionIfNecessary(const std::shared_ptr<HTPOSectionInfo>& section)
{
    const std::string identifier = section->identifier();
    if (!isHeld(identifier))
        return;
    orderedSectionIDs_.erase(std::find(orderedSectionIDs_.begin(), orderedSectionIDs_.end(), identifier));
    if (const auto found = sectionIDsToOrderedBulletins_.find(identifier); found != sectionIDsToOrderedBulletins_.end() && !found->second.empty())
        HTFLog("Attempt to remove section for which bulletins remain: %@", section->description());
    sectionIDsToOrderedBulletins_.erase(identifier);
    // The store is updated in both arrangements, but by day the table has no such section, so
    // there is nothing more to remove.
    if (!_isArrangedByAppSection())
        return;
    _invalidateClearActionsForSection(section);
    HTBulletinObserverViewController::commitRemovalOfSection(section);
}

void HTNotificationsViewController::_commitRemovalOfChronologicalSectionIfNecessary(const std::shared_ptr<HTPOSectionInfo>& section)
{
    if (!_isChronologicalSectionInfo(section))
        return;
    // The containers stay set even when the last day goes. The table therefore still counts as
    // arranged by day, and the next bulletin makes its day afresh.
    sectionIDsToChronologicalSectionInfos_->erase(section->identifier());
    auto& order = *orderedChronologicalSectionIDs_;
    order.erase(std::remove(order.begin(), order.end(), section->identifier()), order.end());
    _invalidateClearActionsForSection(section);
    HTBulletinObserverViewController::commitRemovalOfSection(section);
}

// A null or unheld before section means a move to the end.
void HTNotificationsViewController::commitMoveOfSectionBeforeSection(const std::shared_ptr<HTPOSectionInfo>& section,
                                                                     const std::shared_ptr<HTPOSectionInfo>& before)
{
    if (!section || !isHeld(section->identifier()))
        return;
    const auto beforeAt = before ? std::find(orderedSectionIDs_.begin(), orderedSectionIDs_.end(), before->identifier()) : orderedSectionIDs_.end();
    const auto target = static_cast<std::size_t>(beforeAt - orderedSectionIDs_.begin());
    // A placeholder marks the new place before the old entry is erased, so the erasure can't shift
    // the target. Moving C before A in A, B, C gives mark, A, B, C, then mark, A, B, and finally
    // C, A, B. A section moved before itself keeps its place.
    orderedSectionIDs_.insert(orderedSectionIDs_.begin() + static_cast<std::ptrdiff_t>(target), "kHTNotificationsViewControllerInfoSentinel");
    orderedSectionIDs_.erase(std::find(orderedSectionIDs_.begin(), orderedSectionIDs_.end(), section->identifier()));
    *std::find(orderedSectionIDs_.begin(), orderedSectionIDs_.end(), "kHTNotificationsViewControllerInfoSentinel") = section->identifier();
    // The index equals the size if the before section wasn't found, and the table then gets null
    // as well, so both sides put the section last.
    if (_isArrangedByAppSection())
        HTBulletinObserverViewController::commitMoveOfSectionBeforeSection(section, target < orderedSectionIDs_.size() ? before : nullptr);
}

void HTNotificationsViewController::commitReplacementWithSectionOfSection(const std::shared_ptr<HTPOSectionInfo>& section,
                                                                          const std::shared_ptr<HTPOSectionInfo>& old)
{
    if (!section || !old)
        return;
    const bool newHeld = isHeld(section->identifier()), oldHeld = isHeld(old->identifier());
    if (newHeld)
        HTFLog("Attempt to replace with section that is already in store: %@", section->description());
    // The new section takes over the old one's place and its bulletins. Replacing A by C in A, B
    // gives C, B, with A's list now stored under C. If the new one already has a list or the old
    // one has none, nothing is changed.
    if (!newHeld && oldHeld) {
        const bool newHasList = sectionIDsToOrderedBulletins_.count(section->identifier()) != 0;
        const bool oldHasList = sectionIDsToOrderedBulletins_.count(old->identifier()) != 0;
        if (newHasList)
            HTFLog("Attempt to replace with section for which bulletins already exist: %@", section->description());
        if (!oldHasList)
            HTFLog("Attempt to replace reference section for which no bulletins exist: %@", old->description());
        if (!newHasList && oldHasList) {
            auto list = std::move(sectionIDsToOrderedBulletins_[old->identifier()]);
            sectionIDsToOrderedBulletins_.erase(old->identifier());
            sectionIDsToOrderedBulletins_[section->identifier()] = std::move(list);
            *std::find(orderedSectionIDs_.begin(), orderedSectionIDs_.end(), old->identifier()) = section->identifier();
            if (_isArrangedByAppSection())
                HTBulletinObserverViewController::commitReplacementWithSectionOfSection(section, old);
        }
        return;
    }
    if (!_isArrangedByAppSection())
        return;
    // With both in the store, the new section moves before the old one, which is then removed.
    // Replacing A by C in A, B, C gives C, A, B and then C, B.
    if (newHeld && oldHeld) {
        commitMoveOfSectionBeforeSection(section, old);
        commitRemovalOfSection(old);
    } else if (newHeld) {
        // The section is held already, so this call takes the duplicate path of the insertion and
        // only replaces it in the table.
        commitInsertionOfSectionBeforeSection(section, sectionAfterSection(section));
    }
}

// Also carries out the switch between the two arrangements. Whether the day containers are set
// tells how the table is arranged now, the rule tells how it should be, and a full reload is done
// only if the two differ. By day with days already in place, the order of app sections has no
// effect on the table, so nothing is done.
void HTNotificationsViewController::commitReorderOfSections(const std::vector<std::shared_ptr<HTPOSectionInfo>>& sections)
{
    setRequestHandlingEnabled(false);
    if (sectionOrderRule() != 2) {
        std::vector<std::shared_ptr<HTPOSectionInfo>> held;
        // Sections missing from the store, such as those hidden while locked, must not reach the
        // table through a reorder.
        std::copy_if(sections.begin(), sections.end(), std::back_inserter(held),
                     [this](const auto& section) { return section && isHeld(section->identifier()); });
        if (sectionIDsToChronologicalSectionInfos_)
            _reloadOrderedSections(held);
        else
            HTBulletinObserverViewController::commitReorderOfSections(held);
    } else if (!sectionIDsToChronologicalSectionInfos_) {
        _reloadOrderedSections(sections);
    }
    setRequestHandlingEnabled(true);
}

// Rebuilds the whole table from the store. Under rule 2 the sections argument is not read, as the
// days come from the bulletins themselves. Callers make sure that no day containers are set in
// that case; otherwise days without bulletins could be listed again.
void HTNotificationsViewController::_reloadOrderedSections(const std::vector<std::shared_ptr<HTPOSectionInfo>>& sections)
{
    const int rule = sectionOrderRule();
    std::vector<std::shared_ptr<HTSectionInfo>> reloaded;
    std::map<std::string, InfoList> days;
    if (rule == 2) {
        for (const auto& info : _allBulletinsSorted()) {
            // Sorted newest first, so one without a date comes after every dated one.
            if (auto day = daySectionOf(info, true))
                days[day->identifier()].push_back(info);
        }
        if (orderedChronologicalSectionIDs_)
            for (const auto& identifier : *orderedChronologicalSectionIDs_)
                reloaded.push_back(sectionIDsToChronologicalSectionInfos_->at(identifier));
    } else {
        // Dropping the containers records that the table is no longer arranged by day.
        _tearDownChronologicalStructures();
        reloaded.assign(sections.begin(), sections.end());
    }
    // The populator refers to the local days map, so the table has to run it before this call
    // returns and must not keep it.
    ncTableViewController()->reloadSectionsWithRowPopulator(reloaded, [this, rule, &days](const std::shared_ptr<HTSectionInfo>& section) {
        const auto& source = rule == 2 ? days : sectionIDsToOrderedBulletins_;
        const auto found = source.find(section->identifier());
        std::vector<std::shared_ptr<HTRowInfo>> rows;
        if (found == source.end())
            return rows;
        auto poSection = std::dynamic_pointer_cast<HTPOSectionInfo>(section);
        for (const auto& info : found->second) {
            // The info keeps pointing to its app section even though its row is listed under a
            // day, because settings such as message privacy belong to the app. Its cached layout
            // was made for the other arrangement and is thrown away below.
            info->setSectionInfo(rule == 2 ? sectionWithIdentifier(info->representedBulletin()->sectionID()) : poSection);
            _populateBulletinInfoInSectionAndSectionOrderRule(info, poSection, rule);
            info->invalidateCachedLayoutData();
            rows.push_back(info);
        }
        return rows;
    });
    if (ncTableViewController()->hasContent())
        transitionToBulletinViewControllerViewIfNecessary();
    else
        transitionToContentUnavailableViewIfNecessary();
}

// Bulletins

void HTNotificationsViewController::commitInsertionOfBulletinBeforeBulletinInSectionForFeed(const std::shared_ptr<HTPOBulletinInfo>& bulletin,
                                                                                            const std::shared_ptr<HTPOBulletinInfo>&,
                                                                                            const std::shared_ptr<HTPOSectionInfo>& section,
                                                                                            std::uint32_t feed)
{
    // The before argument isn't used. The place is worked out from the page's own order, since the
    // caller's neighbour may be missing here or lie under another day.
    if (!(feed & kNotificationsListFeed) || !bulletin || !section)
        return;
    const bool byApp = _isArrangedByAppSection();
    const bool present = byApp ? isHeld(section->identifier()) : daySectionOf(bulletin, false) != nullptr;
    auto list = section->representedListSection();
    auto represented = bulletin->representedBulletin();
    // This stands before the section is made, so a bulletin hidden on the lock screen does not
    // leave an empty section or day behind.
    if (list && represented && !list->showsBulletinIDInLockScreen(represented->bulletinID()) && notificationsIsLocked())
        return;
    if (!present) {
        if (byApp) {
            commitInsertionOfSectionBeforeSection(section, sectionAfterSection(section));
        } else if (auto day = daySectionOf(bulletin, true)) {
            // The day has been registered by daySectionOf just above; this puts it in the table as
            // well, before the next older day.
            commitInsertionOfSectionBeforeSection(day, _chronologicalSectionAfterChronologicalSection(day));
        }
    }
    auto& stored = sectionIDsToOrderedBulletins_[section->identifier()];
    // A bulletin already stored is left as it is. Updates pushed again after unlocking therefore
    // don't produce second rows.
    if (std::any_of(stored.begin(), stored.end(), [&same = *bulletin](const auto& held) { return held->hasSameCachedIdentifierAs(same); }))
        return;
    // The store keeps the app's own list order in both arrangements, so rule 1 is passed even when
    // days are shown. That lets a switch back to app sections use the stored lists without sorting
    // them.
    const auto ownOrder = comparatorForBulletinsInSection(section, 1);
    const std::size_t at = notificationsInsertionIndex(stored, bulletin, ownOrder);
    std::shared_ptr<HTPOBulletinInfo> before = at < stored.size() ? stored[at] : nullptr;
    stored.insert(stored.begin() + static_cast<std::ptrdiff_t>(at), bulletin);
    std::shared_ptr<HTPOSectionInfo> target = section;
    if (!byApp) {
        target = daySectionOf(bulletin, false);
        if (!target)
            return;
        // A day's rows aren't stored by the page, so the neighbour is found among those the table
        // holds. With rows at 12:00 and 09:00, a bulletin of 10:00 goes before the 09:00 one; a
        // null neighbour means the end.
        const auto rows = tableRowsOf(target);
        std::vector<std::shared_ptr<HTPOBulletinInfo>> dayRows;
        for (const auto& row : rows)
            if (auto info = std::dynamic_pointer_cast<HTPOBulletinInfo>(row))
                dayRows.push_back(info);
        const std::size_t dayAt = notificationsInsertionIndex(dayRows, bulletin, notificationsNewerFirst);
        before = dayAt < dayRows.size() ? dayRows[dayAt] : nullptr;
    }
    // The app section is passed here, while the table below gets the target, which may be a day.
    _populateBulletinInfoInSection(bulletin, section);
    HTBulletinObserverViewController::commitInsertionOfBulletinBeforeBulletinInSectionForFeed(bulletin, before, target, feed);
    _updateSectionOrderForOperationInSection(target);
}

// Takes the bulletin out of the app's list and out of the table. By app, one that wasn't in the
// store ends the call without touching the table.
void HTNotificationsViewController::commitRemovalOfBulletinFromSection(const std::shared_ptr<HTPOBulletinInfo>& bulletin,
                                                                       const std::shared_ptr<HTPOSectionInfo>& section)
{
    if (!bulletin || !section || !isHeld(section->identifier()))
        return;
    auto& stored = sectionIDsToOrderedBulletins_[section->identifier()];
    const auto found = std::find_if(stored.begin(), stored.end(), [&same = *bulletin](const auto& held) { return held->hasSameCachedIdentifierAs(same); });
    bool indexFound = found != stored.end();
    if (indexFound)
        stored.erase(found);
    std::shared_ptr<HTPOSectionInfo> target = section;
    std::shared_ptr<HTPOSectionInfo> emptiedDay;
    if (!_isArrangedByAppSection()) {
        if (auto day = daySectionOf(bulletin, false)) {
            const auto rows = tableRowsOf(day);
            // By day the table decides whether there is a row to remove, whatever the store said.
            indexFound = std::any_of(rows.begin(), rows.end(), [&same = *bulletin](const auto& row) { return row->hasSameCachedIdentifierAs(same); });
            target = day;
            // The rows were read before the removal, so a count of one means that this bulletin is
            // the last of its day. The day itself goes only after its row has been removed.
            if (indexFound && rows.size() == 1)
                emptiedDay = day;
        }
    }
    if (!indexFound)
        return;
    HTBulletinObserverViewController::commitRemovalOfBulletinFromSection(bulletin, target);
    _updateSectionOrderForOperationInSection(target);
    if (emptiedDay)
        commitRemovalOfSection(emptiedDay);
}

void HTNotificationsViewController::commitReplacementWithBulletinOfBulletinInSection(const std::shared_ptr<HTPOBulletinInfo>& bulletin,
                                                                                     const std::shared_ptr<HTPOBulletinInfo>& old,
                                                                                     const std::shared_ptr<HTPOSectionInfo>& section)
{
    if (!bulletin || !old || !section || !isHeld(section->identifier()))
        return;
    auto& stored = sectionIDsToOrderedBulletins_[section->identifier()];
    const auto found = std::find_if(stored.begin(), stored.end(), [&same = *old](const auto& held) { return held->hasSameCachedIdentifierAs(same); });
    bool indexFound = found != stored.end();
    // The new bulletin takes the old one's index without being sorted again, so in the app
    // arrangement its row stays where it was.
    if (indexFound)
        *found = bulletin;
    std::shared_ptr<HTPOSectionInfo> target = section;
    if (!_isArrangedByAppSection()) {
        // The new day is looked up without being made. A day that doesn't exist yet gives null,
        // which differs from the old day and leads to the removal and insertion below.
        auto oldDay = daySectionOf(old, false), newDay = daySectionOf(bulletin, false);
        if (oldDay != newDay || !oldDay) {
            // Moved to another day: out of the old one, into the new one in its order.
            if (indexFound)
                *std::find(stored.begin(), stored.end(), bulletin) = old;
            commitRemovalOfBulletinFromSection(old, section);
            commitInsertionOfBulletinBeforeBulletinInSectionForFeed(bulletin, nullptr, section, kNotificationsListFeed);
            return;
        }
        const auto rows = tableRowsOf(oldDay);
        indexFound = std::any_of(rows.begin(), rows.end(), [&same = *old](const auto& row) { return row->hasSameCachedIdentifierAs(same); });
        target = oldDay;
    }
    // Nothing to replace was found, so the new bulletin is inserted as if it had just arrived.
    if (!indexFound) {
        commitInsertionOfBulletinBeforeBulletinInSectionForFeed(bulletin, nullptr, section, kNotificationsListFeed);
        return;
    }
    _populateBulletinInfoInSection(bulletin, section);
    HTBulletinObserverViewController::commitReplacementWithBulletinOfBulletinInSection(bulletin, old, target);
    _updateSectionOrderForOperationInSection(target);
}

// Acts only under rule 1, where a change to a section's bulletins may alter its place among the
// sections. It runs after the bulletin's own commit, so the sort sees the new content.
void HTNotificationsViewController::_updateSectionOrderForOperationInSection(const std::shared_ptr<HTPOSectionInfo>& section)
{
    if (sectionOrderRule() != 1 || !section)
        return;
    // The section that follows is noted before and after the sort. If it is the same one, the
    // section hasn't moved past its neighbour and the table is left alone.
    const auto first = sectionAfterSection(section);
    sortVisibleSections();
    const auto second = sectionAfterSection(section);
    if (!(first && second && first->identifier() == second->identifier()))
        commitMoveOfSectionBeforeSection(section, second);
}

// Lock screen, privacy and lines

void HTNotificationsViewController::forEachVisibleSection(const std::function<void(const std::shared_ptr<HTPOSectionInfo>&)>& visit)
{
    // The list is taken first: the visits may change the table's sections, not the base's.
    std::vector<std::shared_ptr<HTPOSectionInfo>> sections;
    for (auto section = firstSection(); section; section = sectionAfterSection(section))
        sections.push_back(section);
    for (const auto& section : sections)
        visit(section);
}

void HTNotificationsViewController::updateForChangeInLockedState()
{
    const bool locked = notificationsIsLocked();
    forEachVisibleSection([&](const auto& section) { _updateSectionWithLockState(section, locked); });
}

// Visibility comes first, so the privacy pass only has to deal with the bulletins that remain in
// the store.
void HTNotificationsViewController::_updateSectionWithLockState(const std::shared_ptr<HTPOSectionInfo>& section, bool locked)
{
    _updateSectionForChangeInLockScreenVisibility(section, locked, std::nullopt);
    _updateSectionForChangeInMessagePrivacyIfNecessary(section);
}

void HTNotificationsViewController::_updateSectionForChangeInLockScreenVisibility(const std::shared_ptr<HTPOSectionInfo>& section, bool locked,
                                                                                  const std::optional<std::set<std::string>>& subsectionIDs)
{
    auto list = section ? section->representedListSection() : nullptr;
    if (!list)
        return;
    // Without a given set, all of the list's subsections are looked at.
    const std::set<std::string> subsections = subsectionIDs ? *subsectionIDs : list->subsectionIDs();
    if (locked) {
        if (!subsections.empty()) {
            // Only bulletins that belong to one of the subsections are judged here. Those outside
            // them are left to the check of the whole section below.
            _updateSectionForChangeInLockScreenVisibilityWithProcessingBlock(section, [&](const std::shared_ptr<HTPOBulletinInfo>& info) {
                auto bulletin = info->representedBulletin();
                if (!bulletin)
                    return false;
                const auto& own = bulletin->subsectionIDs();
                const bool inOne = std::any_of(own.begin(), own.end(), [&](const auto& id) { return subsections.count(id) != 0; });
                return inOne && !list->showsBulletinIDInLockScreen(bulletin->bulletinID());
            });
        }
        // With the whole section hidden every bulletin goes, and the section with them. If the
        // pass above has already emptied and removed it, this finds nothing and does no harm.
        if (!list->showsInLockScreen())
            _updateSectionForChangeInLockScreenVisibilityWithProcessingBlock(section, [](const auto&) { return true; });
        return;
    }
    // When unlocked, only something that is hidden on the lock screen can have been taken out
    // earlier. If neither the section nor one of its subsections is hidden, there is nothing to
    // bring back.
    const bool anyHidden = !list->showsInLockScreen() || std::any_of(subsections.begin(), subsections.end(), [&](const auto& id) {
        return !list->showsBulletinsInSubsectionIDInLockScreen(id);
    });
    if (!anyHidden)
        return;
    // The section was dropped from the store when it was hidden, so it is inserted again before
    // its bulletins are requested, unless its list has none.
    if (!isHeld(section->identifier()) && list->bulletinCount() != 0)
        commitInsertionOfSectionBeforeSection(section, sectionAfterSection(section));
    pushUpdatesAgainForSectionWithIdentifierFeeds(section->identifier(), observer()->observerFeed());
}

void HTNotificationsViewController::_updateSectionForChangeInLockScreenVisibilityWithProcessingBlock(
    const std::shared_ptr<HTPOSectionInfo>& section, const std::function<bool(const std::shared_ptr<HTPOBulletinInfo>&)>& block)
{
    if (block) {
        const auto found = sectionIDsToOrderedBulletins_.find(section->identifier());
        // Works on a copy, because each removal erases from the stored list and would invalidate
        // an iteration over it.
        const InfoList copy = found == sectionIDsToOrderedBulletins_.end() ? InfoList{} : found->second;
        for (const auto& info : copy)
            if (block(info))
                commitRemovalOfBulletinFromSection(info, section);
    }
    // The list is looked up again after the removals, and an empty one takes its section with it.
    // A section with bulletins left over stays.
    const auto found = sectionIDsToOrderedBulletins_.find(section->identifier());
    if (found == sectionIDsToOrderedBulletins_.end() || found->second.empty())
        commitRemovalOfSection(section);
}

// Has the chosen rows laid out again by replacing each info with itself, which runs the normal
// replacement path and repopulates it. The copy of the list is needed because that path writes to
// the store.
void HTNotificationsViewController::relayBulletinsOfSection(const std::shared_ptr<HTPOSectionInfo>& section,
                                                            const std::function<bool(const std::shared_ptr<HTPOBulletinInfo>&)>& needsRelayout)
{
    const auto found = sectionIDsToOrderedBulletins_.find(section->identifier());
    if (found == sectionIDsToOrderedBulletins_.end())
        return;
    const InfoList copy = found->second;
    for (const auto& info : copy) {
        if (!needsRelayout(info))
            continue;
        info->invalidateCachedLayoutData();
        commitReplacementWithBulletinOfBulletinInSection(info, info, section);
    }
}

void HTNotificationsViewController::_updateSectionForChangeInMessagePrivacyIfNecessary(const std::shared_ptr<HTPOSectionInfo>& section)
{
    relayBulletinsOfSection(section, [&](const std::shared_ptr<HTPOBulletinInfo>& info) {
        // Only rows whose present state differs from what the section now asks for are redone, so
        // a lock change leaves the others untouched.
        return info->isSuppressingMessageForPrivacy() != section->shouldSuppressBulletinMessageForPrivacy(*info);
    });
}

// A new line count can change the height of any row, so all of the section's bulletins are laid
// out again.
void HTNotificationsViewController::_updateSectionForChangeInNumberOfLines(const std::shared_ptr<HTPOSectionInfo>& section)
{
    relayBulletinsOfSection(section, [](const auto&) { return true; });
}

void HTNotificationsViewController::updateSectionWithInfo(const std::shared_ptr<HTPOSectionInfo>& section, const std::shared_ptr<POSectionInfo>& info)
{
    auto known = section ? sectionWithIdentifier(section->identifier()) : nullptr;
    auto list = known ? known->representedListSection() : nullptr;
    if (!list || !info) {
        HTBulletinObserverViewController::updateSectionWithInfo(section, info);
        return;
    }
    // The old settings are compared before the base class receives the new ones. Afterwards the
    // list could already hold the new values, and the change would go unnoticed.
    bool lockScreenChange = info->showsInLockScreen() != list->showsInLockScreen();
    bool previewChange = info->showsMessagePreview() != list->showsMessagePreview();
    for (const auto& subsection : info->subsections()) {
        // One differing subsection is enough, even if the section's own setting is unchanged. The
        // same holds for the preview setting.
        lockScreenChange = lockScreenChange || subsection.showsInLockScreen != list->showsBulletinsInSubsectionIDInLockScreen(subsection.subsectionID);
        previewChange = previewChange || subsection.showsMessagePreview != list->showsMessagePreviewForBulletinsInSubsectionID(subsection.subsectionID);
    }
    HTBulletinObserverViewController::updateSectionWithInfo(section, info);
    // Visibility is handled before privacy here too, and both run after the base class's update so
    // that they read the new settings.
    ncTableViewController()->performOperationsWithoutAnimation([&] {
        if (lockScreenChange)
            _updateSectionForChangeInLockScreenVisibility(known, notificationsIsLocked(), std::nullopt);
        if (previewChange)
            _updateSectionForChangeInMessagePrivacyIfNecessary(known);
    });
}

void HTNotificationsViewController::updateSectionWithParameters(const std::shared_ptr<HTPOSectionInfo>& section, const POSectionParameters& parameters)
{
    auto known = section ? sectionWithIdentifier(section->identifier()) : nullptr;
    auto list = known ? known->representedListSection() : nullptr;
    // Compared before the base class gets the new parameters, for the same reason as in
    // updateSectionWithInfo.
    const bool changed = list && list->messageNumberOfLines() != parameters.messageNumberOfLines;
    HTBulletinObserverViewController::updateSectionWithParameters(section, parameters);
    if (changed)
        _updateSectionForChangeInNumberOfLines(known);
}

// Appearance

void HTNotificationsViewController::viewWillAppear(bool animated)
{
    HTBulletinObserverViewController::viewWillAppear(animated);
    // The sections are brought in line with the present lock state on each appearance, without
    // animation, before others are told that the page will appear.
    const bool locked = notificationsIsLocked();
    ncTableViewController()->performOperationsWithoutAnimation(
        [&] { forEachVisibleSection([&](const auto& section) { _updateSectionWithLockState(section, locked); }); });
    FNNotificationCenter::defaultCenter()->postNotificationName("HTNotificationCenterNotificationsWillAppearNotification");
}

void HTNotificationsViewController::viewDidAppear(bool animated)
{
    HTBulletinObserverViewController::viewDidAppear(animated);
    // The recognizer is attached to the window, so this waits until the view has appeared and is
    // in one.
    _installClearButtonTouchEater();
}

void HTNotificationsViewController::viewWillDisappear(bool animated)
{
    // A header left ready to clear is put back before the page goes. The recognizer sits on the
    // window, which outlives the page's appearance, so it is taken off here and added again at the
    // next one.
    _setHeaderViewCurrentlyInClearState(nullptr);
    if (clearButtonTouchEater_)
        if (auto view = clearButtonTouchEater_->view())
            view->removeGestureRecognizer(clearButtonTouchEater_);
    HTBulletinObserverViewController::viewWillDisappear(animated);
}

// Clearing

void HTNotificationsViewController::_configurePOSectionInfo(const std::shared_ptr<HTNotificationCenterSectionInfo>& info)
{
    if (!info)
        return;
    std::weak_ptr<HTNotificationsViewController> weak = std::static_pointer_cast<HTNotificationsViewController>(shared_from_this());
    // The info owns these closures, so a strong pointer to it would form a cycle and neither would
    // be freed. If it is gone when the action runs, clearSection receives null and does nothing.
    std::weak_ptr<HTPOSectionInfo> weakInfo = std::dynamic_pointer_cast<HTPOSectionInfo>(info);
    info->setClearPossibleAction([weak](const std::shared_ptr<HTNotificationCenterHeaderView>& header) {
        auto page = weak.lock();
        if (!page)
            return false;
        // While some header is ready to clear, a further request only puts that one back and is
        // refused, even if it comes from another header. The next request can then succeed.
        if (page->_headerViewCurrentlyInClearState()) {
            page->_setHeaderViewCurrentlyInClearState(nullptr);
            return false;
        }
        page->_setHeaderViewCurrentlyInClearState(header);
        return true;
    });
    info->setClearAction([weak, weakInfo](const auto&) {
        auto page = weak.lock();
        if (!page)
            return;
        // The header is put back before the clearing, which may remove the section it belongs to.
        page->_setHeaderViewCurrentlyInClearState(nullptr);
        page->clearSection(weakInfo.lock());
        AGClientAddValueForScalarKey("com.varnel.hearth.notificationcenter.sectionclear", 1);
    });
}

// At most one header is ready to clear at a time. Naming another one, or null, resets the previous
// header, while naming the same one again leaves it as it is. The touch eater is enabled only
// while a header is named.
void HTNotificationsViewController::_setHeaderViewCurrentlyInClearState(const std::shared_ptr<HTNotificationCenterHeaderView>& header)
{
    auto current = headerViewCurrentlyInClearState_.lock();
    if (current != header) {
        if (current)
            current->resetAnimated(true);
        headerViewCurrentlyInClearState_ = header;
    }
    if (clearButtonTouchEater_)
        clearButtonTouchEater_->setEnabled(header != nullptr);
}

void HTNotificationsViewController::_installClearButtonTouchEater()
{
    auto self = std::static_pointer_cast<HTNotificationsViewController>(shared_from_this());
    // The recognizer is made once and reused at later appearances. It starts disabled, since no
    // header is ready to clear at that point, and its action holds the page weakly because the
    // page owns it.
    if (!clearButtonTouchEater_) {
        clearButtonTouchEater_ = std::make_shared<HTNotificationCenterTouchEater>();
        std::weak_ptr<HTNotificationsViewController> weak = self;
        clearButtonTouchEater_->addTargetAction(self, [weak](const auto& recognizer) {
            if (auto page = weak.lock())
                page->_handleEatenTouch(recognizer);
        });
        clearButtonTouchEater_->setDelegate(self);
        clearButtonTouchEater_->setEnabled(false);
    }
    auto view = viewIfLoaded();
    if (auto window = view ? view->window() : nullptr)
        window->addGestureRecognizer(clearButtonTouchEater_);
}

void HTNotificationsViewController::_handleEatenTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    switch (recognizer->state()) {
    // The header is reset as soon as the touch begins, but it stays recorded as the current one.
    // Clearing the record here would disable the recognizer in the middle of the touch it is meant
    // to take up.
    case PWGestureRecognizerState::Began:
        if (auto header = _headerViewCurrentlyInClearState())
            header->resetAnimated(true);
        break;
    case PWGestureRecognizerState::Ended:
    case PWGestureRecognizerState::Cancelled:
        // Only with the touch over is the record cleared, which also disables the recognizer.
        _setHeaderViewCurrentlyInClearState(nullptr);
        break;
    default:
        break;
    }
}

bool HTNotificationsViewController::gestureRecognizerShouldReceiveTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer,
                                                                        const std::shared_ptr<PWTouch>&)
{
    // The touch eater takes touches only while a header is ready to clear; other recognizers
    // aren't restricted.
    return recognizer != clearButtonTouchEater_ || _headerViewCurrentlyInClearState() != nullptr;
}

void HTNotificationsViewController::clearSection(const std::shared_ptr<HTPOSectionInfo>& section)
{
    if (!section)
        return;
    auto day = std::dynamic_pointer_cast<HTChronologicalNotificationsSectionInfo>(section);
    // App sections are cleared by the base class. A day spans several apps, so it is cleared below
    // as a stretch of time instead.
    if (!day) {
        HTBulletinObserverViewController::clearSection(section);
        return;
    }
    // The 36 hours added below count on this being a midnight. They land at 12:00 of the next day,
    // or at 13:00 or 11:00 if the day had 23 or 25 hours, and the start of that day is the
    // midnight wanted.
    const FNDate start = day->representedDate();
    // The next midnight, a calendar day on whatever its length.
    const FNDate nextDay = GWDateFormatterCache::startOfDayForDate(start.dateByAddingTimeInterval(36 * 3600));
    // For a past day this is the following midnight. For today that midnight is still to come, so
    // the stretch ends at the present time.
    const FNDate end = std::min(nextDay, FNDate::now());
    // Only the apps that have rows under this day are named in the request, and each of them just
    // once.
    std::set<std::string> sectionIDs;
    for (const auto& row : tableRowsOf(day))
        if (auto info = std::dynamic_pointer_cast<HTPOBulletinInfo>(row))
            if (auto bulletin = info->representedBulletin())
                sectionIDs.insert(bulletin->sectionID());
    // Today's stretch ends now; a bulletin stamped this very second is cleared too.
    const double to = end == FNDate::now() ? end.timeIntervalSinceReferenceDate + 1e-6 : end.timeIntervalSinceReferenceDate;
    observer()->clearBulletinsFromDateToDateInSections(start.timeIntervalSinceReferenceDate, to, sectionIDs);
}

// Clock, locale and time zone

void HTNotificationsViewController::_updateChronologicalSectionHeadersWithBlock(const std::function<void(HTChronologicalNotificationsSectionInfo&)>& block)
{
    // The checks stand before request handling is turned off, and the loop below has no early
    // return, so it is turned on again at the end.
    if (!block || _isArrangedByAppSection() || !orderedChronologicalSectionIDs_)
        return;
    setRequestHandlingEnabled(false);
    auto table = ncTableViewController();
    table->reloadTableViewDataIfNecessary();
    const int rule = sectionOrderRule();
    // The loop walks the page's own list of days, so the block may change a day's info but must
    // not add or remove days.
    for (const auto& identifier : *orderedChronologicalSectionIDs_) {
        const auto found = sectionIDsToChronologicalSectionInfos_->find(identifier);
        if (found == sectionIDsToChronologicalSectionInfos_->end())
            continue;
        auto day = found->second;
        block(*day);
        // Only headers and rows that have a view are redrawn at once; the infos of the other rows
        // are updated all the same.
        if (auto header = table->viewForSection(day))
            day->populateReusableView(header);
        for (const auto& row : tableRowsOf(day)) {
            auto info = std::dynamic_pointer_cast<HTPOBulletinInfo>(row);
            if (!info)
                continue;
            _populateBulletinInfoInSectionAndSectionOrderRule(info, day, rule);
            if (auto cell = table->viewForRowInSection(info, day))
                info->populateReusableView(cell);
        }
    }
    setRequestHandlingEnabled(true);
}

// Regroups the bulletins from the store, as the days in place were cut at the midnights of the
// former time zone.
void HTNotificationsViewController::_updateChronologicalSectionsForTimeZoneChange()
{
    if (_isArrangedByAppSection())
        return;
    setRequestHandlingEnabled(false);
    // The containers go first. Otherwise the reload would file bulletins under the old days and
    // list those that no longer have any.
    _tearDownChronologicalStructures();
    _reloadOrderedSections({});
    setRequestHandlingEnabled(true);
}
