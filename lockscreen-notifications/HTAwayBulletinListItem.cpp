#include "lockscreen-notifications/HTAwayBulletinListItem.h"

#include "bulletins/HTBulletinAttachmentFactory.h"
#include "compositing/GXImage.h"
#include "toolkit/PWImage.h"
#include "core/Hearth.h"
#include "foundation/FNFormat.h"
#include "hearthui/POLocalized.h"
#include "bulletins/HTBulletinListUtilities.h"
#include "postwall/POBulletin.h"
#include "postwall/POObserver.h"
#include "telephony/SPPhoneNumbers.h"

#include <algorithm>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace {

template <typename Bulletins>
auto findBulletin(Bulletins& bulletins, const std::string& bulletinID)
{
    return std::find_if(bulletins.begin(), bulletins.end(),
                        [&](const auto& held) { return held->bulletinID() == bulletinID; });
}

// The section's icon in the list's format.
std::shared_ptr<PWImage> sectionIconImage(const POBulletin& bulletin) { return POBulletin_ht_sectionIconImageWithFormat(bulletin, 5); }

std::optional<std::string> contactInfoOf(const POBulletin& bulletin)
{
    const FNValue& entry = bulletin.context()[kPOBulletinContextContactInfoKey];
    if (!entry.isString() || entry.stringValue().empty())
        return std::nullopt;
    return entry.stringValue();
}

bool containsLetter(const std::string& text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0 && u_isalpha(c))
            return true;
    }
    return false;
}

double interruptOf(const POBulletin& bulletin)
{
    return bulletin.lastInterruptDate().value_or(FNDate::distantPast().timeIntervalSinceReferenceDate);
}

// Grouping is allowed by the bulletin itself, or by a private one with nothing custom to show.
bool allowsGrouping(const POBulletin& bulletin)
{
    return bulletin.coalescesWhenLocked() || (bulletin.suppressesMessageForPrivacy() && !bulletin.ht_hasCustomSecondaryContent());
}

} // namespace

HTAwayBulletinListItem::HTAwayBulletinListItem(const std::shared_ptr<POBulletin>& bulletin, const std::shared_ptr<POObserver>& observer)
    : observer_(observer)
{
    if (bulletin) {
        bulletins_.push_back(bulletin);
        personID_ = bulletin->addressBookRecordID();
        contactInfo_ = contactInfoOf(*bulletin);
        listItemImage_ = sectionIconImage(*bulletin);
    }
    _update();
}

void HTAwayBulletinListItem::addBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    if (!bulletin)
        return;
    bulletins_.push_back(bulletin);
    _update();
}

void HTAwayBulletinListItem::removeBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    if (!bulletin)
        return;
    const auto found = findBulletin(bulletins_, bulletin->bulletinID());
    if (found == bulletins_.end())
        return;
    bulletins_.erase(found);
    _update();
}

void HTAwayBulletinListItem::modifyBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    if (!bulletin)
        return;
    const auto found = findBulletin(bulletins_, bulletin->bulletinID());
    if (found == bulletins_.end())
        return;
    bulletins_.erase(found);
    bulletins_.push_back(bulletin);
    _update();
}

std::shared_ptr<POBulletin> HTAwayBulletinListItem::bulletinWithID(const std::string& bulletinID) const
{
    const auto found = findBulletin(bulletins_, bulletinID);
    return found == bulletins_.end() ? nullptr : *found;
}

std::vector<std::shared_ptr<POBulletin>> HTAwayBulletinListItem::sortedBulletins() const
{
    auto sorted = bulletins_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        if (a->subtypePriority() != b->subtypePriority())
            return a->subtypePriority() > b->subtypePriority();
        return interruptOf(*a) > interruptOf(*b);
    });
    return sorted;
}

void HTAwayBulletinListItem::_update()
{
    if (bulletins_.empty())
        return;
    const auto sorted = sortedBulletins();
    activeBulletin_ = sorted.front();
    sortDate_ = FNDate::distantPast();
    displayDate_.reset();
    for (const auto& bulletin : bulletins_) {
        if (bulletin->lastInterruptDate() && *bulletin->lastInterruptDate() > sortDate_.timeIntervalSinceReferenceDate)
            sortDate_ = FNDate{*bulletin->lastInterruptDate()};
        if (bulletin->date() && (!displayDate_ || *bulletin->date() > displayDate_->timeIntervalSinceReferenceDate))
            displayDate_ = FNDate{*bulletin->date()};
    }
    if (auto image = sectionIconImage(*activeBulletin_))
        listItemImage_ = std::move(image);
    _updateMessage();
}

void HTAwayBulletinListItem::_updateMessage()
{
    if (bulletins_.size() < 2) {
        if (activeBulletin_->suppressesMessageForPrivacy())
            message_ = activeBulletin_->topic();
        else if (maxMessageLines() == 0)
            message_.reset();
        else if (activeBulletin_->isLoading())
            message_ = POLocalized("LOADING");
        else
            message_ = activeBulletin_->message();
        return;
    }
    std::vector<std::pair<std::string, long>> topics;
    for (const auto& bulletin : sortedBulletins()) {
        if (bulletin->topic().empty())
            continue;
        const auto found = std::find_if(topics.begin(), topics.end(), [&](const auto& t) { return t.first == bulletin->topic(); });
        if (found == topics.end())
            topics.emplace_back(bulletin->topic(), 1);
        else
            ++found->second;
    }
    if (topics.empty()) {
        message_.reset();
        return;
    }
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < topics.size(); ++i) {
        const auto& [topic, count] = topics[i];
        if (count < 2) {
            entries.push_back(topic);
            continue;
        }
        const auto hearth = Hearth::sharedApplicationIfExists();
        const std::string written = i == 0 && hearth ? hearth->formattedDecimalStringForNumber(static_cast<double>(count))
                                                     : std::to_string(count);
        entries.push_back(FNFormat(POLocalized("AWAY_ITEM_TYPE_COUNT_FORMAT"), topic, written));
    }
    std::string text = entries.front();
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const bool last = i + 1 == entries.size();
        text = FNFormat(POLocalized(last ? "AWAY_ITEM_TYPE_END_FORMAT" : "AWAY_ITEM_TYPE_MIDDLE_FORMAT"), text, entries[i]);
    }
    message_ = text;
}

std::string HTAwayBulletinListItem::title() const
{
    if (!activeBulletin_)
        return {};
    if (!activeBulletin_->title().empty() && !activeBulletin_->suppressesTitle())
        return activeBulletin_->title();
    return POBulletin_ht_defaultTitle(*activeBulletin_);
}

std::optional<std::string> HTAwayBulletinListItem::subtitle() const
{
    if (!activeBulletin_ || bulletins_.size() != 1 || activeBulletin_->suppressesMessageForPrivacy())
        return std::nullopt;
    return activeBulletin_->subtitle();
}

bool HTAwayBulletinListItem::hasEventDate() const { return activeBulletin_ && activeBulletin_->hasEventDate(); }

std::optional<FNDate> HTAwayBulletinListItem::publishDate() const
{
    if (!activeBulletin_)
        return std::nullopt;
    const auto date = activeBulletin_->recencyDate() ? activeBulletin_->recencyDate() : activeBulletin_->date();
    return date ? std::optional<FNDate>(FNDate{*date}) : std::nullopt;
}

unsigned HTAwayBulletinListItem::maxMessageLines() const { return activeBulletin_ ? activeBulletin_->messageNumberOfLines() : 0; }

std::shared_ptr<PWImage> HTAwayBulletinListItem::attachmentImageForKey(const std::string& key) const
{
    const auto observer = observer_.lock();
    if (!activeBulletin_ || !observer || activeBulletin_->suppressesMessageForPrivacy())
        return nullptr;
    auto picture = std::dynamic_pointer_cast<GXImage>(activeBulletin_->composedAttachmentImageForKeyWithObserver(key, *observer));
    return picture ? PWImage::imageWithBitmap(std::move(picture)) : nullptr;
}

std::optional<std::string> HTAwayBulletinListItem::attachmentText() const
{
    if (!activeBulletin_ || activeBulletin_->suppressesMessageForPrivacy())
        return std::nullopt;
    return HTBulletinAttachmentFactory::listTextForAdditionalAttachmentCount(activeBulletin_->numberOfAdditionalAttachments());
}

bool HTAwayBulletinListItem::canSnooze() const { return activeBulletin_ && activeBulletin_->snoozeAction(); }

void HTAwayBulletinListItem::buttonPressed()
{
    if (!canSnooze())
        return;
    if (const auto observer = observer_.lock())
        observer->sendResponseForBulletinAction(activeBulletin_, activeBulletin_->snoozeAction()->identifier());
}

bool HTAwayBulletinListItem::wantsFullscreenPresentation() const
{
    return activeBulletin_ && activeBulletin_->wantsFullscreenPresentation();
}

bool HTAwayBulletinListItem::allowsAutomaticRemovalFromLockScreen() const
{
    return activeBulletin_ && activeBulletin_->allowsAutomaticRemovalFromLockScreen();
}

bool HTAwayBulletinListItem::canBeRemovedByNotificationCenterPresentation() const
{
    if (canSnooze() || wantsFullscreenPresentation())
        return false;
    return allowsAutomaticRemovalFromLockScreen();
}

void HTAwayBulletinListItem::prepareWithCompletion(const std::function<void()>& completion)
{
    if (!completion)
        return;
    if (secondaryContentViewController_ || !activeBulletin_) {
        completion();
        return;
    }
    std::weak_ptr<HTAwayBulletinListItem> weakSelf = std::static_pointer_cast<HTAwayBulletinListItem>(shared_from_this());
    HTBulletinListUtilities::requestSecondaryContentViewControllerForBulletinCompletion(
        activeBulletin_, [weakSelf, completion](const std::shared_ptr<PWViewController>& controller) {
            if (const auto self = weakSelf.lock())
                self->secondaryContentViewController_ = controller;
            completion();
        });
}

bool HTAwayBulletinListItem::inertWhenLocked() const { return activeBulletin_ && activeBulletin_->inertWhenLocked(); }
bool HTAwayBulletinListItem::isCritical() const { return activeBulletin_ && activeBulletin_->isCritical(); }
bool HTAwayBulletinListItem::overridesQuietMode() const
{
    return activeBulletin_ && activeBulletin_->bulletinAlertShouldOverrideQuietMode();
}
bool HTAwayBulletinListItem::overridesPocketMode() const { return activeBulletin_ && activeBulletin_->overridesPocketMode(); }

bool HTAwayBulletinListItem::hasSamePersonAsBulletin(const POBulletin& bulletin) const
{
    const auto theirs = contactInfoOf(bulletin);
    if (!theirs || !contactInfo_)
        return false;
    if (personID_ != -1)
        return bulletin.addressBookRecordID() == personID_;
    if (contactInfo_->find('@') != std::string::npos || containsLetter(*contactInfo_))
        return *contactInfo_ == *theirs;
    return SPPhoneNumbersEqual(*contactInfo_, *theirs, SPPhoneNumberCopyHomeCountryCode());
}

bool HTAwayBulletinListItem::canCoalesceWithBulletin(const POBulletin& bulletin) const
{
    if (!activeBulletin_ || bulletin.sectionID() != activeBulletin_->sectionID())
        return false;
    return hasSamePersonAsBulletin(bulletin) && allowsGrouping(bulletin) && allowsGrouping(*activeBulletin_);
}

std::string HTAwayBulletinListItem::description() const
{
    return FNFormat("%@: %ld bulletins\n\tTitle:%@\tMessage: %@\n\tPerson ID: %ld\n\tContact: %@\n\tActive Bulletin: %@",
                    FNObject::description(), static_cast<long>(bulletins_.size()),
                    activeBulletin_ ? activeBulletin_->title() : std::string("(null)"), message_.value_or("(null)"),
                    static_cast<long>(personID_), contactInfo_.value_or("(null)"),
                    activeBulletin_ ? activeBulletin_->description() : std::string("(null)"));
}
