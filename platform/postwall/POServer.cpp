/*
 * Takes bulletins in, works out which feeds they go to, keeps them by section and tells the
 * observers on those feeds. A publication is checked, then delivered or left in waiting_ until
 * publication is allowed; delivery settles privacy, makes a missing section, stores the entry and
 * then calls the delegates. Three indexes, by section, publisher ID and date, mirror bulletins_,
 * so entries are added, replaced and dropped through _keep and _forget. Delegates run inside these
 * methods and may call back in, which is why the loops over observers walk a copy.
 */
#include "postwall/POServer.h"

#include "foundation/FNCancellable.h"
#include "foundation/FNClock.h"
#include "foundation/FNDate.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "postwall/POBulletin.h"
#include "postwall/PODataProviderConnection.h"
#include "postwall/POObserver.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<POServer> POServer::sharedInstance()
{
    static FNProcessWide<POServer> shared;
    return shared.get();
}

void POServerRun() { POServer::sharedInstance()->run(); }

void POServerSetAllowsPublication(bool allows) { POServer::sharedInstance()->setAllowsPublication(allows); }

// Takes a plain number, so expiration can be set but not switched off from here; that needs the
// member function and an empty optional.
void POServerSetDefaultExpirationComponents(double components)
{
    POServer::sharedInstance()->setDefaultExpirationComponents(components);
}

// The components are an offset added to now, so a bulletin's lifetime is given as a negative
// number of seconds: -3600 expires what is an hour old. The clock observer is registered once and
// stays; with the optional emptied later, its call only finds that there is nothing to check.
void POServer::setDefaultExpirationComponents(std::optional<double> components)
{
    expirationComponents_ = components;
    // The check is timed on uptime: a wall clock set forward ages every bulletin at once.
    if (components && !clockChange_) {
        // Held weakly, so the registered block does not keep the server alive.
        std::weak_ptr<POServer> weakSelf = std::static_pointer_cast<POServer>(shared_from_this());
        clockChange_ = FNNotificationCenter::defaultCenter()->addObserverForName(
            FNSystemClockDidChangeNotification, nullptr, FNQueue::main(), [weakSelf](const auto&) {
                if (auto self = weakSelf.lock())
                    self->_expireBulletins();
            });
    }
    _expireBulletins();
}

// A bulletin without a date never expires. With components of -3600 and now at 4600 the cutoff is
// 1000: a date of 1000 is expired, one of 1001 is not.
bool POServer::_isExpired(const POBulletin& bulletin) const
{
    return expirationComponents_ && bulletin.date() &&
           *bulletin.date() <= FNDate::now().dateByAddingTimeInterval(*expirationComponents_).timeIntervalSinceReferenceDate;
}

// Withdraws what is due and then keeps at most one timer, set for the oldest bulletin left.
// Whatever can change the oldest date, the cutoff or the clock calls this again. Withdrawing tells
// delegates, which may change the bulletins, so the loop reads the front of byDate_ afresh on each
// turn.
void POServer::_expireBulletins()
{
    if (!expirationComponents_) {
        _cancelExpirationCheck();
        return;
    }
    const double cutoff = FNDate::now().dateByAddingTimeInterval(*expirationComponents_).timeIntervalSinceReferenceDate;
    // The dated bulletins stand oldest first: the expired ones are at the front.
    while (!byDate_.empty() && byDate_.begin()->first <= cutoff)
        withdrawBulletinWithID(std::string(byDate_.begin()->second));
    if (byDate_.empty()) {
        _cancelExpirationCheck();
        return;
    }
    // With components of -3600, now at 4000 and the oldest dated 1000, the cutoff is 400 and the
    // check is due in 600.001 seconds.
    const double oldest = byDate_.begin()->first;
    // A little past the moment, so the check never finds the oldest just short of due again.
    const double due = FNClock::current().uptime() + std::max(oldest - cutoff, 0.0) + 0.001;
    // While wall clock and uptime advance together, the same oldest bulletin gives the same due
    // time, so the pending check is kept. A changed wall clock or another oldest bulletin shifts
    // it and the check is set anew.
    if (expirationCheck_ && expirationDue_ && std::abs(*expirationDue_ - due) < 0.0005)
        return;
    _cancelExpirationCheck();
    std::weak_ptr<POServer> weakSelf = std::static_pointer_cast<POServer>(shared_from_this());
    expirationDue_ = due;
    expirationCheck_ = FNQueue::main()->asyncAfter(std::max(oldest - cutoff, 0.0) + 0.001, [weakSelf] {
        if (auto self = weakSelf.lock()) {
            // The check that is running is dropped first; otherwise _expireBulletins could take it
            // for one still pending and set no new one.
            self->expirationCheck_ = nullptr;
            self->expirationDue_.reset();
            self->_expireBulletins();
        }
    });
}

// Harmless with no check pending. The due time is cleared along with the handle, since the two are
// only meaningful together.
void POServer::_cancelExpirationCheck()
{
    if (auto check = std::exchange(expirationCheck_, nullptr))
        check->cancel();
    expirationDue_.reset();
}

// Calls each live observer whose feed mask shares a bit with the given one. A mask of 0 reaches
// nobody, and ~0u reaches those that take at least one feed.
template <typename Call> void POServer::_tell(std::uint32_t feeds, Call call)
{
    // Copied first: a delegate may make or drop observers.
    const std::vector<POObserver*> observers = observers_;
    for (POObserver* observer : observers) {
        // Compared by address before anything is read through the pointer: an earlier delegate in
        // this walk may have dropped the observer, which could be destroyed by now.
        if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
            continue;
        if (observer->isInvalidated() || !(observer->observerFeed() & feeds))
            continue;
        if (auto delegate = observer->delegate())
            call(*observer, *delegate);
    }
}

POServer::Entry* POServer::_entry(const std::string& bulletinID)
{
    auto found = bulletins_.find(bulletinID);
    return found == bulletins_.end() ? nullptr : &found->second;
}

const POServer::Entry* POServer::_entry(const std::string& bulletinID) const
{
    auto found = bulletins_.find(bulletinID);
    return found == bulletins_.end() ? nullptr : &found->second;
}

// Stores the bulletin under its identifier, new or replacing, and brings the indexes in line. It
// tells nobody; the callers do that afterwards.
void POServer::_keep(const std::shared_ptr<POBulletin>& bulletin, std::uint32_t feeds)
{
    const std::string& identifier = bulletin->bulletinID();
    if (Entry* entry = _entry(identifier)) {
        // A new copy keeps the place the first one took.
        _unindex(identifier, *entry);
        entry->bulletin = bulletin;
        entry->feeds = feeds;
        entry->destinations = publishingDestinations_;
        _index(identifier, *entry);
        return;
    }
    Entry entry;
    entry.bulletin = bulletin;
    entry.feeds = feeds;
    entry.destinations = publishingDestinations_;
    // Sequence numbers are given out once per new entry and not reused, so they serve as unique
    // keys within a section's index.
    entry.sequence = nextSequence_++;
    auto placed = bulletins_.emplace(identifier, std::move(entry)).first;
    _index(placed->first, placed->second);
}

// Copies the section, publisher ID and date into the entry as they are now. The bulletin is shared
// and may be changed from outside, and _unindex has to find the rows under the values they were
// filed by.
void POServer::_index(const std::string& identifier, Entry& entry)
{
    entry.section = entry.bulletin->sectionID();
    entry.publisherID = entry.bulletin->publisherBulletinID();
    bySection_[entry.section].emplace(entry.sequence, identifier);
    byPublisherID_[{entry.section, entry.publisherID}].insert(identifier);
    entry.date = entry.bulletin->date();
    // The identifier is part of the row, so two bulletins of the same date both have their place.
    if (entry.date)
        byDate_.emplace(*entry.date, identifier);
}

// Looks rows up by the values recorded in the entry, not by the bulletin's present ones. Call it
// before the entry's bulletin is replaced and indexed again, or the old rows stay behind.
void POServer::_unindex(const std::string& identifier, const Entry& entry)
{
    if (auto section = bySection_.find(entry.section); section != bySection_.end()) {
        section->second.erase(entry.sequence);
        // Emptied groups are removed, so sections and publisher IDs that are no longer in use
        // leave nothing in the maps.
        if (section->second.empty())
            bySection_.erase(section);
    }
    if (entry.date)
        byDate_.erase({*entry.date, identifier});
    if (auto published = byPublisherID_.find({entry.section, entry.publisherID}); published != byPublisherID_.end()) {
        published->second.erase(identifier);
        if (published->second.empty())
            byPublisherID_.erase(published);
    }
}

// Gives a list because one publisher ID may stand for several bulletins of a section; the list is
// a copy, so the caller may withdraw them while walking it.
std::vector<std::string> POServer::bulletinIDsWithPublisherBulletinIDInSection(const std::string& publisherBulletinID,
                                                                             const std::string& sectionID) const
{
    const auto found = byPublisherID_.find({sectionID, publisherBulletinID});
    return found == byPublisherID_.end() ? std::vector<std::string>{} : std::vector<std::string>(found->second.begin(), found->second.end());
}

// Drops the entry without telling observers, and does nothing for an unknown identifier. Callers
// that still need the entry or its feeds take them beforehand.
void POServer::_forget(const std::string& bulletinID)
{
    auto found = bulletins_.find(bulletinID);
    if (found == bulletins_.end())
        return;
    // The index rows go first, while the key and the entry they are found by still exist.
    _unindex(found->first, found->second);
    bulletins_.erase(found);
}

// Turning publication on delivers the waiting bulletins in the order they came.
void POServer::setAllowsPublication(bool allows)
{
    allowsPublication_ = allows;
    // The flag is read again on each turn, as a delegate may turn publication off midway; the rest
    // then keep waiting. Each publication is copied and taken off the queue before delivery, so a
    // nested call cannot deliver it twice.
    while (allowsPublication_ && !waiting_.empty()) {
        const Publication publication = waiting_.front();
        waiting_.pop_front();
        // It may have aged past the expiration while it waited.
        if (!_isExpired(*publication.bulletin))
            _deliver(publication);
    }
    if (allowsPublication_)
        _expireBulletins();
}

// True means accepted, not yet delivered: while publication is off the bulletin only joins the
// queue. False comes back for a null bulletin, an empty bulletin or section identifier, or a date
// already past the expiration.
bool POServer::publishBulletinForFeedsPlayLightsAndSirens(const std::shared_ptr<POBulletin>& bulletin,
                                                          std::uint32_t feeds, bool playLightsAndSirens)
{
    if (!bulletin || bulletin->bulletinID().empty() || bulletin->sectionID().empty()) {
        FNLog("Refusing a bulletin without identifier or section");
        return false;
    }
    _applySubtypeParameters(*bulletin);
    if (_isExpired(*bulletin)) {
        FNLog("Not publishing bulletin %@: its date lies past the expiration", bulletin->bulletinID());
        return false;
    }
    // The title comes from the poster: one bounded line of it.
    std::string title = FNLogQuoted(bulletin->title(), 80);
    std::replace_if(title.begin(), title.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    FNLog("Notification from %@: \"%@\"", FNLogQuoted(bulletin->sectionID(), 80), title);
    const Publication publication{bulletin, feeds, playLightsAndSirens};
    // A delivered bulletin may be the new oldest, so the expiration check is set again. For a
    // queued one that waits until setAllowsPublication lets it through.
    if (allowsPublication_) {
        _deliver(publication);
        _expireBulletins();
    } else {
        waiting_.push_back(publication);
    }
    return true;
}

namespace {

// The feeds the shell's observers take (a bulletin's delivery names them).
constexpr std::uint32_t kPOFeedList = 0x1;
// The feeds are single bits, so a bulletin's feeds and an observer's can be combined and compared
// as masks.
constexpr std::uint32_t kPOFeedBanners = 0x2;
constexpr std::uint32_t kPOFeedModalAlerts = 0x4;
constexpr std::uint32_t kPOFeedLockScreen = 0x8;
constexpr std::uint32_t kPOFeedSounds = 0x10;
constexpr std::uint32_t kPOFeedToday = 0x20;
// Granted together with kPOFeedBanners when a section alerts by banner.
constexpr std::uint32_t kPOFeedCarBanners = 0x80;

} // namespace

// Returns the feeds and whether to play lights and sirens. For destinations 0xA (alert and lock
// screen) in a banner section shown on the lock screen, the feeds are list 0x1, banners 0x2, car
// banners 0x80, lock screen 0x8 and sounds 0x10, together 0x9B, with true. A Today summary alone,
// 0x10, gives 0x20 with false.
std::pair<std::uint32_t, bool> POServer::feedsForBulletinDestinations(const POBulletin& bulletin, std::uint32_t destinations) const
{
    // There may be no section yet, as it is made on delivery; a missing one counts as enabled,
    // alerting by banner and showing on the lock screen.
    const auto section = _section(bulletin.sectionID());
    if (section && !section->enabled())
        return {0, false};
    std::uint32_t feeds = 0;
    if (destinations & (POBulletinDestinationTodaySummary | POBulletinDestinationTomorrowSummary))
        feeds |= kPOFeedToday;
    if (destinations & (POBulletinDestinationList | POBulletinDestinationAlert | POBulletinDestinationModalAlert |
                        POBulletinDestinationLockScreen))
        feeds |= kPOFeedList;
    // Both alert bits lead to the same choice: which of the two the provider set does not matter.
    const bool interrupts = destinations & (POBulletinDestinationAlert | POBulletinDestinationModalAlert);
    // One presenter alerts: the section's style picks it (a section made by its first bulletin
    // takes banners).
    if (interrupts) {
        switch (section ? section->alertType() : POSectionAlertTypeBanner) {
        case POSectionAlertTypeBanner:
            feeds |= kPOFeedBanners | kPOFeedCarBanners;
            break;
        case POSectionAlertTypeModal:
            feeds |= kPOFeedModalAlerts;
            break;
        // Without an alert style no presenter is picked, but the list feed above and the sound
        // feed below are still granted.
        default:
            break;
        }
    }
    if (destinations & POBulletinDestinationLockScreen) {
        // The section and each subsection the bulletin names must all allow it. For a bulletin in
        // "a" and "b", a hidden "b" is enough to keep it off, while a hidden "c" has no say.
        bool shown = !section || section->showsInLockScreen();
        if (section) {
            const auto& ids = bulletin.subsectionIDs();
            for (const auto& subsection : section->subsections())
                shown = shown && (subsection.showsInLockScreen ||
                                  std::find(ids.begin(), ids.end(), subsection.subsectionID) == ids.end());
        }
        if (shown)
            feeds |= kPOFeedLockScreen;
    }
    // The sound controller takes it once and leaves it to whichever presenter shows it.
    const bool sounds = interrupts || (destinations & POBulletinDestinationSound);
    if (sounds)
        feeds |= kPOFeedSounds;
    return {feeds, sounds};
}

bool POServer::publishBulletinForDestinations(const std::shared_ptr<POBulletin>& bulletin, std::uint32_t destinations)
{
    if (!bulletin)
        return false;
    const auto [feeds, alerts] = feedsForBulletinDestinations(*bulletin, destinations);
    // Comes up for a disabled section or for destinations without a known bit, since any known one
    // brings at least the list, Today or sounds feed.
    if (!feeds) {
        FNLog("Not publishing bulletin %@: destinations %@ reach no feed", bulletin->bulletinID(), std::to_string(destinations));
        return false;
    }
    publishingDestinations_ = destinations;
    const bool published = publishBulletinForFeedsPlayLightsAndSirens(bulletin, feeds, alerts);
    publishingDestinations_ = 0;
    return published;
}

// The three switches are overwritten by the subtype's values, while labels only fill gaps. It runs
// before the bulletin is queued or delivered, so parameters set later leave a published bulletin
// as it is. A section or subtype without parameters changes nothing.
void POServer::_applySubtypeParameters(POBulletin& bulletin) const
{
    const auto section = parameters_.find(bulletin.sectionID());
    if (section == parameters_.end())
        return;
    const auto found = section->second.subtypes.find(bulletin.sectionSubtype());
    if (found == section->second.subtypes.end())
        return;
    const POSectionSubtypeParameters& subtype = found->second;
    bulletin.setCanBeSilencedByMenuButtonPress(subtype.canBeSilencedByMenuButtonPress);
    bulletin.setPreventLock(subtype.preventLock);
    bulletin.setBulletinAlertShouldOverrideQuietMode(subtype.ignoresQuietMode);
    // A bulletin's own labels win over its section's.
    if (!bulletin.unlockActionLabel())
        bulletin.setUnlockActionLabel(subtype.unlockActionLabel);
    if (!bulletin.fullUnlockActionLabel())
        bulletin.setFullUnlockActionLabel(subtype.fullUnlockActionLabel);
    if (!bulletin.alternateActionLabel())
        bulletin.setAlternateActionLabel(subtype.alternateActionLabel);
    if (!bulletin.fullAlternateActionLabel())
        bulletin.setFullAlternateActionLabel(subtype.fullAlternateActionLabel);
}

// Works the answer out afresh each time, so it can turn back to shown as well as to hidden. One
// named subsection without previews hides the message even when the section allows it. The result
// says whether the answer changed, which lets setSectionInfo tell observers only of bulletins that
// did.
bool POServer::_applySectionPrivacy(POBulletin& bulletin) const
{
    bool hidden = false;
    if (const auto section = _section(bulletin.sectionID())) {
        hidden = !section->showsMessagePreview();
        const auto& ids = bulletin.subsectionIDs();
        for (const auto& subsection : section->subsections())
            hidden = hidden || (!subsection.showsMessagePreview &&
                                std::find(ids.begin(), ids.end(), subsection.subsectionID) != ids.end());
    }
    const bool changed = bulletin._sectionSuppressesMessageForPrivacy() != hidden;
    bulletin._setSectionSuppressesMessageForPrivacy(hidden);
    return changed;
}

// A binary search, so sections_ must stay sorted by identifier, and the identifier of a stored
// info must not be changed in place. The result is the server's own object, not a copy.
std::shared_ptr<POSectionInfo> POServer::_section(const std::string& sectionID) const
{
    // Finds the first section not before the identifier, which need not be a match: among "a" and
    // "c", "b" lands on "c", and the comparison below turns that into null.
    const auto found = std::lower_bound(sections_.begin(), sections_.end(), sectionID,
                                        [](const auto& section, const std::string& id) { return section->sectionID() < id; });
    return found != sections_.end() && (*found)->sectionID() == sectionID ? *found : nullptr;
}

// Expects a bulletin that publishing has already checked. Observers hear of a new section before
// its first bulletin, so a list has somewhere to put it.
void POServer::_deliver(const Publication& publication)
{
    const auto& bulletin = publication.bulletin;
    _applySectionPrivacy(*bulletin);
    // An application's first bulletin brings its section, on by default; only the lists that
    // follow sections by connection hear of it (the settings' own observers know theirs).
    if (std::none_of(sections_.begin(), sections_.end(), [&](const auto& section) { return section->sectionID() == bulletin->sectionID(); })) {
        // Not entered in declaredSections_, so the info a provider loads later may still replace
        // this one.
        auto info = std::make_shared<POSectionInfo>(bulletin->sectionID(), 0);
        // Inserted at its sorted place, as _section relies on the order.
        sections_.insert(std::upper_bound(sections_.begin(), sections_.end(), info,
                                          [](const auto& a, const auto& b) { return a->sectionID() < b->sectionID(); }),
                         info);
        const std::vector<POObserver*> observers = observers_;
        for (POObserver* observer : observers)
            if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end() && observer->isConnected() &&
                !observer->isInvalidated())
                if (auto delegate = observer->delegate())
                    delegate->observerUpdateSectionInfo(*observer, info);
    }
    // Stored before the delegates are called, so one that asks the server about the bulletin finds
    // it.
    _keep(bulletin, publication.feeds);
    std::weak_ptr<POServer> weakSelf = std::static_pointer_cast<POServer>(shared_from_this());
    // A copy, because the reply may be called after this method has returned.
    const std::string identifier = bulletin->bulletinID();
    _tell(publication.feeds, [&](POObserver& observer, POObserverDelegate& delegate) {
        POObserverDelegate::Reply reply;
        // Only a gateway gets a reply to call; other observers receive an empty one. The last
        // answer given for a bulletin is the one kept.
        if (observer.isGateway())
            reply = [weakSelf, identifier](bool attending) {
                if (auto self = weakSelf.lock())
                    self->attending_[identifier] = attending;
            };
        observer._composeAttachmentImagesForBulletin(bulletin);
        // The observer is told only the feeds both sides share: one that takes 0x9 of a bulletin
        // going to 0x3 is told 0x1.
        delegate.observerAddBulletinForFeedPlayLightsAndSirensWithReply(
            observer, bulletin, observer.observerFeed() & publication.feeds, publication.lightsAndSirens, reply);
    });
}

// Replaces a kept bulletin by its identifier and leaves its feeds as they were, so the observers
// told are those that take the same feeds. False means the server has no such bulletin, and
// nothing is told.
bool POServer::modifyBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    Entry* entry = bulletin ? _entry(bulletin->bulletinID()) : nullptr;
    if (!entry)
        return false;
    _keep(bulletin, entry->feeds);
    // Comes before the delegates are called: the new copy may not yet carry its section's answer
    // on message previews.
    _applySectionPrivacy(*bulletin);
    _tell(entry->feeds, [&](POObserver& observer, POObserverDelegate& delegate) {
        observer._composeAttachmentImagesForBulletin(bulletin);
        delegate.observerModifyBulletin(observer, bulletin);
    });
    // Its new date may bring its expiry nearer or put it past due.
    _expireBulletins();
    return true;
}

bool POServer::withdrawBulletinWithID(const std::string& bulletinID)
{
    Entry* entry = _entry(bulletinID);
    if (!entry)
        return false;
    // Copied because _forget destroys the entry, while its feeds and bulletin are still needed to
    // tell the observers. By then the server no longer knows the bulletin, so a delegate
    // withdrawing it again just gets false.
    const Entry withdrawn = *entry;
    _forget(bulletinID);
    _tell(withdrawn.feeds, [&](POObserver& observer, POObserverDelegate& delegate) {
        delegate.observerRemoveBulletin(observer, withdrawn.bulletin);
    });
    return true;
}

// Sends one message for the whole set instead of one per bulletin. The feeds are joined, say 0x1
// and 0x8 to 0x9, and each observer reached gets the full set, including identifiers outside its
// feeds or unknown to the server. If none is known, nobody is told.
void POServer::invalidateBulletinIDs(const std::set<std::string>& bulletinIDs)
{
    std::uint32_t feeds = 0;
    for (const std::string& identifier : bulletinIDs)
        if (const Entry* entry = _entry(identifier)) {
            feeds |= entry->feeds;
            _forget(identifier);
        }
    _tell(feeds, [&](POObserver& observer, POObserverDelegate& delegate) {
        delegate.observerNoteInvalidatedBulletinIDs(observer, bulletinIDs);
    });
}

// Takes bulletins off one feed and leaves them on their others: 0x9 without 0x1 becomes 0x8. A
// bulletin is forgotten when its last feed goes. Identifiers that are unknown, of another section
// or not on the feed are passed over.
void POServer::_removeBulletinsFromFeed(const std::set<std::string>& bulletinIDs, const std::string& sectionID,
                                        std::uint32_t feed)
{
    // Collected first and told afterwards, so delegates run when the entries are settled. The list
    // also keeps alive the bulletins forgotten on the way.
    std::vector<std::shared_ptr<POBulletin>> removed;
    for (const std::string& identifier : bulletinIDs) {
        Entry* entry = _entry(identifier);
        if (!entry || entry->bulletin->sectionID() != sectionID || !(entry->feeds & feed))
            continue;
        entry->feeds &= ~feed;
        removed.push_back(entry->bulletin);
        if (entry->feeds == 0)
            _forget(identifier);
    }
    for (const auto& bulletin : removed)
        _tell(feed, [&](POObserver& observer, POObserverDelegate& delegate) { delegate.observerRemoveBulletin(observer, bulletin); });
}

void POServer::_receiveResponse(const std::shared_ptr<POBulletin>& bulletin, const std::string& actionID)
{
    if (!bulletin)
        return;
    // Recorded before the lookup: an answer to a bulletin already withdrawn is still noted, though
    // neither provider nor observers hear of it.
    responses_.push_back({bulletin->bulletinID(), actionID});
    const Entry* entry = _entry(bulletin->bulletinID());
    if (!entry)
        return;
    // The provider hears of it by the bulletin as it published it, whatever copy the observer had.
    const auto& published = entry->bulletin;
    const auto connection = providerConnections_.find(published->sectionID());
    // The connection is held weakly; when it is gone the provider is skipped and the observers are
    // still told.
    if (connection != providerConnections_.end())
        if (auto live = connection->second.lock())
            live->handleBulletinActionResponse(
                {actionID, published->bulletinID(), published->publisherBulletinID(), published->sectionID()});
    _tell(entry->feeds, [&](POObserver& observer, POObserverDelegate& delegate) {
        delegate.observerNoteServerReceivedResponseForBulletin(observer, bulletin);
    });
}

// Tells observers even when the value is unchanged, unlike setAlertBehaviorOverrideState.
void POServer::setAlertBehaviorOverrides(std::uint32_t overrides)
{
    overrides_ = overrides;
    _tell(~0u, [overrides](POObserver& observer, POObserverDelegate& delegate) {
        delegate.observerNoteAlertBehaviorOverridesChanged(observer, overrides);
    });
}

void POServer::setAlertBehaviorOverrideState(unsigned state)
{
    if (state == overrideState_)
        return;
    overrideState_ = state;
    _tell(~0u, [state](POObserver& observer, POObserverDelegate& delegate) {
        delegate.observerNoteAlertBehaviorOverrideStateChanged(observer, state);
    });
}

// Walks as _tell does, with the same guard against dropped observers, but chooses those that are
// connected or take the section-info feed, whatever bulletins they take.
template <typename Call> void POServer::_tellSectionObservers(Call call)
{
    const std::vector<POObserver*> observers = observers_;
    for (POObserver* observer : observers) {
        if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
            continue;
        if (observer->isInvalidated() || !(observer->isConnected() || (observer->observerFeed() & POObserver::kFeedSectionInfo)))
            continue;
        if (auto delegate = observer->delegate())
            call(*observer, *delegate);
    }
}

// Stores the given object itself, not a copy, so later changes the caller makes to it show in the
// server without observers being told.
void POServer::setSectionInfo(const std::shared_ptr<POSectionInfo>& info)
{
    if (!info)
        return;
    // From here on _loadDefaultSectionInfo leaves this section alone, so a provider's defaults do
    // not replace what was set.
    declaredSections_.insert(info->sectionID());
    auto found = std::find_if(sections_.begin(), sections_.end(), [&](const auto& s) { return s->sectionID() == info->sectionID(); });
    if (found != sections_.end())
        *found = info;
    else
        sections_.insert(std::upper_bound(sections_.begin(), sections_.end(), info,
                                          [](const auto& a, const auto& b) { return a->sectionID() < b->sectionID(); }),
                         info);
    _tellSectionObservers([&info](POObserver& observer, POObserverDelegate& delegate) { delegate.observerUpdateSectionInfo(observer, info); });
    // The preview switch may have turned: the section's bulletins take the new answer.
    for (const auto& bulletin : _bulletinsInSection(info->sectionID()))
        if (_applySectionPrivacy(*bulletin))
            _tell(feedsOfBulletinWithID(bulletin->bulletinID()), [&](POObserver& observer, POObserverDelegate& delegate) {
                // Reached only for bulletins whose answer changed. Their feeds are looked up at
                // that moment, so one withdrawn by an earlier delegate has none and is not
                // reported.
                delegate.observerModifyBulletin(observer, bulletin);
            });
}

// Waiting bulletins go first, so none can be delivered and bring the section back while the kept
// ones are withdrawn. The user's section order is left alone, and a section that returns takes its
// old place.
void POServer::removeSectionWithID(const std::string& sectionID)
{
    std::erase_if(waiting_, [&](const Publication& publication) { return publication.bulletin->sectionID() == sectionID; });
    for (const auto& bulletin : _bulletinsInSection(sectionID))
        withdrawBulletinWithID(bulletin->bulletinID());
    if (auto section = _section(sectionID)) {
        // Observers learn of the removal as a section switched off. The switch is turned on a
        // copy, so others holding the original info see no change.
        auto off = section->copy();
        off->setEnabled(false);
        _tellSectionObservers([&off](POObserver& observer, POObserverDelegate& delegate) { delegate.observerUpdateSectionInfo(observer, off); });
        std::erase(sections_, section);
    }
    // Once undeclared, the section can take a provider's default info again.
    declaredSections_.erase(sectionID);
    parameters_.erase(sectionID);
    sortDescriptors_.erase(sectionID);
    providerConnections_.erase(sectionID);
}

// Hands out a copy, so a caller's changes take effect only through setSectionInfo.
std::shared_ptr<POSectionInfo> POServer::sectionInfoForSectionID(const std::string& sectionID) const
{
    const auto section = _section(sectionID);
    return section ? section->copy() : nullptr;
}

void POServer::_loadDefaultSectionInfo(const std::shared_ptr<POSectionInfo>& info)
{
    if (!info || info->sectionID().empty())
        return;
    // A section known only from its first bulletin has nothing of its own to keep.
    if (declaredSections_.contains(info->sectionID()))
        return;
    setSectionInfo(info);
}

void POServer::_setDataProviderConnectionForSectionID(std::weak_ptr<PODataProviderConnection> connection,
                                                      const std::string& sectionID)
{
    // A later connection for the same section takes the place of the earlier one.
    providerConnections_[sectionID] = std::move(connection);
}

void POServer::noteConnectionStateChanged(bool connected)
{
    _tellSectionObservers([connected](POObserver& observer, POObserverDelegate& delegate) {
        delegate.observerNoteServerConnectionStateChanged(observer, connected);
    });
}

void POServer::setSectionOrderRule(int rule)
{
    if (rule == sectionOrderRule_)
        return;
    sectionOrderRule_ = rule;
    _tellSectionObservers([rule](POObserver& observer, POObserverDelegate& delegate) { delegate.observerUpdateSectionOrderRule(observer, rule); });
}

void POServer::setSectionOrder(std::vector<std::string> order)
{
    sectionOrder_ = std::move(order);
    // Delegates are given a copy, as one of them may set another order during the walk.
    const std::vector<std::string> told = *sectionOrder_;
    _tellSectionObservers([&told](POObserver& observer, POObserverDelegate& delegate) { delegate.observerUpdateSectionOrder(observer, told); });
}

// A section without parameters gets default-made ones, so callers need not check for absence.
POSectionParameters POServer::parametersForSectionID(const std::string& sectionID) const
{
    const auto found = parameters_.find(sectionID);
    return found == parameters_.end() ? POSectionParameters{} : found->second;
}

void POServer::setParametersForSectionID(const POSectionParameters& parameters, const std::string& sectionID)
{
    parameters_[sectionID] = parameters;
    _tellSectionObservers([&](POObserver& observer, POObserverDelegate& delegate) {
        delegate.observerNoteSectionParametersChangedForSectionID(observer, parameters, sectionID);
    });
}

std::vector<std::shared_ptr<POSortDescriptor>> POServer::sortDescriptorsForSectionID(const std::string& sectionID) const
{
    const auto found = sortDescriptors_.find(sectionID);
    // A list that was set is returned even when empty; only a section never given one falls back
    // to newest first.
    if (found != sortDescriptors_.end())
        return found->second;
    return {POSortDescriptor::sortDescriptorWithKeyAscending("date", false)};
}

void POServer::setSortDescriptorsForSectionID(std::vector<std::shared_ptr<POSortDescriptor>> descriptors, const std::string& sectionID)
{
    sortDescriptors_[sectionID] = std::move(descriptors);
}

std::vector<std::shared_ptr<POSectionInfo>> POServer::_activeSectionInfos() const
{
    std::vector<std::shared_ptr<POSectionInfo>> active;
    for (const auto& section : sections_)
        if (section->enabled())
            active.push_back(section);
    // Without a user's order the sections stand by identifier, as sections_ keeps them.
    if (!sectionOrder_)
        return active;
    // The user's order first, then the rest as they stand.
    std::stable_sort(active.begin(), active.end(), [this](const auto& first, const auto& second) {
        // The rank is the position in the user's order, and unlisted sections share the rank past
        // its end. With the order c, a, the sections a, b, c, d rank 1, 2, 0, 2 and come out as c,
        // a, b, d; the stable sort keeps b before d.
        const auto rank = [this](const std::string& identifier) {
            const auto found = std::find(sectionOrder_->begin(), sectionOrder_->end(), identifier);
            return found - sectionOrder_->begin();
        };
        return rank(first->sectionID()) < rank(second->sectionID());
    });
    return active;
}

// The feed may be a mask of several, and sharing one bit is enough. The list is the caller's own,
// so bulletins may be withdrawn while it is walked.
std::vector<std::shared_ptr<POBulletin>> POServer::_bulletinsInSectionOnFeed(const std::string& sectionID, std::uint32_t feed) const
{
    std::vector<std::shared_ptr<POBulletin>> found;
    const auto section = bySection_.find(sectionID);
    if (section == bySection_.end())
        return found;
    for (const auto& [sequence, identifier] : section->second)
        if (const Entry* entry = _entry(identifier); entry && (entry->feeds & feed))
            found.push_back(entry->bulletin);
    return found;
}

std::vector<std::shared_ptr<POBulletin>> POServer::_bulletinsInSection(const std::string& sectionID) const
{
    return _bulletinsInSectionOnFeed(sectionID, ~0u);
}

// Returns 0 for an unknown bulletin, which _tell takes as nobody to tell.
std::uint32_t POServer::feedsOfBulletinWithID(const std::string& bulletinID) const
{
    const Entry* entry = _entry(bulletinID);
    return entry ? entry->feeds : 0;
}

std::uint32_t POServer::publisherDestinationsOfBulletinWithID(const std::string& bulletinID) const
{
    const Entry* entry = _entry(bulletinID);
    return entry ? entry->destinations : 0;
}

// Empty until a gateway has replied for the bulletin, which is different from a reply of false.
std::optional<bool> POServer::userAttendingForBulletinID(const std::string& bulletinID) const
{
    auto found = attending_.find(bulletinID);
    return found == attending_.end() ? std::nullopt : std::optional<bool>(found->second);
}

// May be called from a delegate: the walks go over a copy and check this list before each call.
void POServer::_removeObserver(POObserver* observer) { std::erase(observers_, observer); }

// The list is a copy but the infos in it are the server's own, disabled sections included.
std::vector<std::shared_ptr<POSectionInfo>> POServer::_sectionInfos() const { return sections_; }
