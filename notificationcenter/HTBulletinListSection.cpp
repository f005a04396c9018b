/*
 * Keeps the bulletins of one notification section in sorted order, together with the section's
 * display settings and those of its subsections. Adding and removing keep the bulletin list, the
 * set of identifiers, the icon and the latest sort date in step, and that date in turn orders
 * whole sections against each other. Settings come from the section info and are combined with the
 * subsections' settings when a bulletin is asked about.
 */
#include "notificationcenter/HTBulletinListSection.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "foundation/FNDate.h"
#include "foundation/FNFormat.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "postwall/POBulletin.h"
#include "postwall/POSectionInfo.h"

#include <algorithm>

namespace {

// Icons of sections come from the home screen's icon of the section's application, in the small
// notification format.
constexpr int kListSectionIconFormat = 5;

// Any missing link, be it controller, model or icon, gives null, and the section then has no
// image.
std::shared_ptr<PWImage> listSectionIconForSectionID(const std::string& sectionID)
{
    auto icons = HTIconController::sharedInstance();
    auto model = icons ? icons->model() : nullptr;
    auto icon = model ? model->leafIconForIdentifier(sectionID) : nullptr;
    return icon ? icon->getIconImage(kListSectionIconFormat) : nullptr;
}

} // namespace

// Starts with the section's flags as they are now. They are copies, so a later change to the
// section does not reach an existing subsection.
HTBulletinListSubsection::HTBulletinListSubsection(const HTBulletinListSection& section, std::string subsectionID)
    : subsectionID_(std::move(subsectionID)),
      showsInLockScreen_(section.showsInLockScreen()),
      showsMessagePreview_(section.showsMessagePreview())
{
}

// Without section info the section has type 0 and no identifier or name. The sort date starts in
// the distant past, so the first dated bulletin replaces it.
HTBulletinListSection::HTBulletinListSection(const std::shared_ptr<POSectionInfo>& sectionInfo)
    : sectionType_(sectionInfo ? sectionInfo->sectionType() : 0), lastSortDate_(FNDate::distantPast().timeIntervalSinceReferenceDate)
{
    sectionInfo_ = sectionInfo;
    if (!sectionInfo)
        return;
    if (isBulletinSection()) {
        displaysCriticalBulletins_ = sectionInfo->displaysCriticalBulletins();
        showsInLockScreen_ = sectionInfo->showsInLockScreen();
        showsMessagePreview_ = sectionInfo->showsMessagePreview();
        messageNumberOfLines_ = kPOSectionParametersDefaultMessageNumLines;
    }
    sectionID_ = sectionInfo->sectionID();
    displayName_ = sectionInfo->displayName();
    _updateWithSectionInfo(*sectionInfo);
}

void HTBulletinListSection::updateWithSectionInfo(const std::shared_ptr<POSectionInfo>& sectionInfo)
{
    if (!sectionInfo)
        return;
    if (sectionInfo != sectionInfo_)
        sectionInfo_ = sectionInfo;
    // Applied even when the object is the one already held, since its contents may have changed.
    _updateWithSectionInfo(*sectionInfo);
}

// The section's flags are set first because a subsection created in the loop copies them.
// Subsections that the info no longer lists are kept, and an empty identifier is skipped.
void HTBulletinListSection::_updateWithSectionInfo(const POSectionInfo& info)
{
    showsInLockScreen_ = info.showsInLockScreen();
    showsMessagePreview_ = info.showsMessagePreview();
    for (const auto& subsection : info.subsections()) {
        setShowsInLockScreenForSubsectionID(subsection.showsInLockScreen, subsection.subsectionID);
        setShowsMessagePreviewForSubsectionID(subsection.showsMessagePreview, subsection.subsectionID);
    }
}

// Falls back from the section's own name to the application's name and then to the identifier,
// passing over empty names.
std::string HTBulletinListSection::displayName() const
{
    if (displayName_ && !displayName_->empty())
        return *displayName_;
    auto applications = HTApplicationController::sharedInstance();
    auto application = applications ? applications->applicationWithBundleIdentifier(sectionID_) : nullptr;
    if (application && !application->displayName().empty())
        return application->displayName();
    return sectionID_;
}

void HTBulletinListSection::setSortDescriptors(const std::vector<std::shared_ptr<POSortDescriptor>>& descriptors)
{
    if (descriptors == sortDescriptors_)
        return;
    sortDescriptors_ = POBulletin::validSortDescriptorsFromSortDescriptors(descriptors);
    // The first descriptor that tells two bulletins apart decides. If none does, the comparison is
    // false both ways and the stable sort keeps their present order.
    std::stable_sort(bulletins_.begin(), bulletins_.end(), [this](const auto& first, const auto& second) {
        for (const auto& descriptor : sortDescriptors_) {
            const auto result = descriptor->compareObjectToObject(*first, *second);
            if (result != FNComparisonResult::Same)
                return result == FNComparisonResult::Ascending;
        }
        return false;
    });
}

// Sections that display critical bulletins come first; a negative result puts this section before
// the other.
int HTBulletinListSection::compare(const HTBulletinListSection& other) const
{
    if (displaysCriticalBulletins_ == other.displaysCriticalBulletins_)
        return 0;
    return displaysCriticalBulletins_ ? -1 : 1;
}

// Critical sections lead under every rule. Only rule 1 goes further: widget sections come next,
// and the rest go by latest sort date, newest first. Dates 200 and 100 give -1, so the section
// with 200 leads.
int HTBulletinListSection::compareSectionForOrder(const HTBulletinListSection& other, int orderRule) const
{
    if (const int critical = compare(other))
        return critical;
    if (orderRule != 1)
        return 0;
    if (isWidgetSection() || other.isWidgetSection()) {
        if (isWidgetSection() && other.isWidgetSection())
            return 0;
        return isWidgetSection() ? -1 : 1;
    }
    if (lastSortDate_ == other.lastSortDate_)
        return 0;
    return lastSortDate_ > other.lastSortDate_ ? -1 : 1;
}

bool HTBulletinListSection::hasClearableBulletins() const
{
    return std::any_of(bulletins_.begin(), bulletins_.end(), [](const auto& bulletin) { return bulletin->clearable(); });
}

std::optional<double> HTBulletinListSection::_sortDateForBulletin(const POBulletin& bulletin)
{
    return bulletin.orderSectionUsingRecencyDate() ? bulletin.recencyDate() : bulletin.date();
}

// Finds the first bulletin that the new one does not sort after, so among equals the new one goes
// in front. Without descriptors it goes to the top. The list must already be in descriptor order,
// which setSortDescriptors and this method maintain.
std::size_t HTBulletinListSection::_indexForNewBulletin(const POBulletin& bulletin) const
{
    if (bulletins_.empty() || sortDescriptors_.empty())
        return 0;
    for (std::size_t index = 0; index < bulletins_.size(); ++index) {
        FNComparisonResult decided = FNComparisonResult::Same;
        for (const auto& descriptor : sortDescriptors_) {
            decided = descriptor->compareObjectToObject(bulletin, *bulletins_[index]);
            if (decided != FNComparisonResult::Same)
                break;
        }
        if (decided != FNComparisonResult::Descending)
            return index;
    }
    return bulletins_.size();
}

std::size_t HTBulletinListSection::addBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    if (!bulletin)
        return npos;
    const std::size_t index = _indexForNewBulletin(*bulletin);
    bulletins_.insert(bulletins_.begin() + static_cast<std::ptrdiff_t>(index), bulletin);
    bulletinIDs_.insert(bulletin->bulletinID());
    // Fetched with the first bulletin, and tried again on later additions for as long as no image
    // was found.
    if (!iconImage_)
        iconImage_ = listSectionIconForSectionID(sectionID_);
    const auto sortDate = _sortDateForBulletin(*bulletin);
    // The date only moves forward here: with 100 stored, a bulletin of 80 leaves it and one of 120
    // raises it. An undated bulletin leaves it alone.
    if (sortDate && *sortDate >= lastSortDate_)
        lastSortDate_ = *sortDate;
    return index;
}

// The latest date is worked out again from what remains, since the removed bulletin may have
// supplied it: removing 120 from 100 and 120 leaves 100. The icon is left to the caller.
std::size_t HTBulletinListSection::_removeBulletin(const POBulletin& bulletin)
{
    const std::size_t index = indexOfBulletinID(bulletin.bulletinID());
    if (index == npos)
        return npos;
    bulletinIDs_.erase(bulletin.bulletinID());
    bulletins_.erase(bulletins_.begin() + static_cast<std::ptrdiff_t>(index));
    std::optional<double> latest;
    for (const auto& remaining : bulletins_) {
        const auto date = _sortDateForBulletin(*remaining);
        if (date && (!latest || *date > *latest))
            latest = date;
    }
    // Bulletins without a date sort before every dated one.
    lastSortDate_ = latest ? *latest : FNDate::distantPast().timeIntervalSinceReferenceDate;
    return index;
}

std::size_t HTBulletinListSection::removeBulletin(const std::shared_ptr<POBulletin>& bulletin)
{
    if (!bulletin)
        return npos;
    const std::size_t index = _removeBulletin(*bulletin);
    // Dropped here and not in _removeBulletin, so that replacing the only bulletin keeps the icon
    // instead of fetching it again.
    if (bulletins_.empty())
        iconImage_ = nullptr;
    return index;
}

// The new bulletin is placed by the sort order, so it need not land where the old one was. If the
// old one is null or not found this is a plain addition; if the new one is null the old one is
// still removed and npos comes back.
std::size_t HTBulletinListSection::replaceBulletinWithBulletin(const std::shared_ptr<POBulletin>& old,
                                                              const std::shared_ptr<POBulletin>& bulletin)
{
    if (old)
        _removeBulletin(*old);
    return addBulletin(bulletin);
}

std::shared_ptr<POBulletin> HTBulletinListSection::bulletinAtIndex(std::size_t index) const
{
    return index < bulletins_.size() ? bulletins_[index] : nullptr;
}

std::size_t HTBulletinListSection::indexOfBulletinID(const std::string& bulletinID) const
{
    const auto found = std::find_if(bulletins_.begin(), bulletins_.end(),
                                    [&](const auto& bulletin) { return bulletin->bulletinID() == bulletinID; });
    return found == bulletins_.end() ? npos : static_cast<std::size_t>(found - bulletins_.begin());
}

// An unknown identifier gives npos, which fails the range check in bulletinAtIndex and so yields
// null.
std::shared_ptr<POBulletin> HTBulletinListSection::bulletinWithBulletinID(const std::string& bulletinID) const
{
    return bulletinAtIndex(indexOfBulletinID(bulletinID));
}

// The section's flag counts only when no known subsection matches the bulletin. Otherwise one
// matching subsection that shows is enough: with one off and one on the bulletin is shown, and
// with a single one off it is hidden even if the section shows.
bool HTBulletinListSection::showsBulletinIDInLockScreen(const std::string& bulletinID) const
{
    auto bulletin = bulletinWithBulletinID(bulletinID);
    if (!bulletin)
        return false;
    bool shows = showsInLockScreen_;
    const auto& ids = bulletin->subsectionIDs();
    for (const auto& subsection : subsections_) {
        if (std::find(ids.begin(), ids.end(), subsection->subsectionID()) == ids.end())
            continue;
        shows = subsection->showsInLockScreen();
        if (shows)
            break;
    }
    return shows;
}

// Stricter than the lock screen rule: the section and every matching subsection must allow the
// preview, so a single refusal hides it.
bool HTBulletinListSection::showsMessagePreviewForBulletinID(const std::string& bulletinID) const
{
    auto bulletin = bulletinWithBulletinID(bulletinID);
    if (!bulletin || !showsMessagePreview_)
        return false;
    const auto& ids = bulletin->subsectionIDs();
    return std::all_of(subsections_.begin(), subsections_.end(), [&](const auto& subsection) {
        return std::find(ids.begin(), ids.end(), subsection->subsectionID()) == ids.end() || subsection->showsMessagePreview();
    });
}

// An empty identifier gives null, which the setters ignore and the queries answer with false.
// Others are unique in the list, as a new entry is added only after the search fails.
std::shared_ptr<HTBulletinListSubsection> HTBulletinListSection::_subsectionWithIDCreatingIfNecessary(const std::string& subsectionID)
{
    if (subsectionID.empty())
        return nullptr;
    for (const auto& subsection : subsections_)
        if (subsection->subsectionID() == subsectionID)
            return subsection;
    subsections_.push_back(std::make_shared<HTBulletinListSubsection>(*this, subsectionID));
    return subsections_.back();
}

// Asking about an unknown subsection creates it with the section's present flags, so this query
// can change the section and is not const.
bool HTBulletinListSection::showsBulletinsInSubsectionIDInLockScreen(const std::string& subsectionID)
{
    auto subsection = _subsectionWithIDCreatingIfNecessary(subsectionID);
    return subsection && subsection->showsInLockScreen();
}

bool HTBulletinListSection::showsMessagePreviewForBulletinsInSubsectionID(const std::string& subsectionID)
{
    auto subsection = _subsectionWithIDCreatingIfNecessary(subsectionID);
    return subsection && subsection->showsMessagePreview();
}

void HTBulletinListSection::setShowsInLockScreenForSubsectionID(bool shows, const std::string& subsectionID)
{
    if (auto subsection = _subsectionWithIDCreatingIfNecessary(subsectionID))
        subsection->setShowsInLockScreen(shows);
}

void HTBulletinListSection::setShowsMessagePreviewForSubsectionID(bool shows, const std::string& subsectionID)
{
    if (auto subsection = _subsectionWithIDCreatingIfNecessary(subsectionID))
        subsection->setShowsMessagePreview(shows);
}

std::set<std::string> HTBulletinListSection::subsectionIDs() const
{
    std::set<std::string> ids;
    for (const auto& subsection : subsections_)
        ids.insert(subsection->subsectionID());
    return ids;
}

std::string HTBulletinListSection::description() const
{
    return FNFormat("<%@: %p; type = %@; sectionID = %@>", className(), static_cast<const void*>(this),
                    std::string(isWidgetSection() ? "Glancelet" : "Bulletin"), sectionID_);
}
