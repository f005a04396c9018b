/*
 * An icon that gets its name, image, badge, progress and launch behaviour from its active data
 * source, the attached source that won on priority. Attaching a source, or losing the active one,
 * runs _updateActiveDataSource, which picks the winner, moves the handling of notices to it and
 * announces the switch. The getters then forward to that source; without one they give the base
 * class's answer, nothing, or a refusal. Notices from sources come back through
 * attachedDataSourceDidPost or activeDataSourceDidPost, which drop the source, refresh the
 * accessories or cache a new image.
 */
#include "iconmodel/HTLeafIcon.h"

#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"

#include <algorithm>
#include <functional>

// Notifications are matched by their sending object, so the source interface is cast across to
// FNObject; the result is null for a source that isn't one.
FNObjectRef HTLeafIconDataSourceObject(const std::shared_ptr<HTLeafIconDataSource>& source)
{
    return std::dynamic_pointer_cast<FNObject>(source);
}

HTLeafIcon::HTLeafIcon(std::string leafIdentifier, std::optional<std::string> applicationBundleID)
    : nodeIdentifier_(std::move(leafIdentifier)),
      applicationBundleID_(std::move(applicationBundleID))
{
}

HTLeafIcon::~HTLeafIcon() = default;

std::shared_ptr<HTLeafIcon> HTLeafIcon::withLeafIdentifierApplicationBundleID(std::string leafIdentifier,
                                                                             std::optional<std::string> applicationBundleID)
{
    return std::make_shared<HTLeafIcon>(std::move(leafIdentifier), std::move(applicationBundleID));
}

// Two leaf icons are equal when their identifiers are, whatever their data sources or bundle
// identifiers. hash uses the node identifier built from the same text, so equal icons land in the
// same bucket; a change to one of the two needs the other changed too.
bool HTLeafIcon::isEqual(const FNObject* other) const
{
    if (other == this)
        return true;
    const auto* leaf = dynamic_cast<const HTLeafIcon*>(other);
    return leaf && leaf->leafIdentifierText() == leafIdentifierText();
}

std::size_t HTLeafIcon::hash() const
{
    return nodeIdentifier_.hash();
}

std::shared_ptr<HTLeafIcon> HTLeafIcon::copy() const
{
    auto copy = std::make_shared<HTLeafIcon>(leafIdentifierText(), applicationBundleID_);
    // The copy must already be held by a shared pointer here, because attaching sources to it
    // takes weak references to it.
    copyStateInto(*copy);
    return copy;
}

void HTLeafIcon::copyStateInto(HTLeafIcon& copy) const
{
    // The qualified call sets the base state without running an override. The source remembered at
    // uninstallation is carried over below, as the copy has no active source yet to remember.
    if (isUninstalled())
        copy.HTIcon::setUninstalled();
    copy.dataSourceAtUninstallation_ = dataSourceAtUninstallation_;
    // The copy shares the source objects but observes them itself. Attaching in the same order
    // keeps ties in priority resolved the same way.
    for (const AttachedDataSource& attached : dataSources_)
        copy.addIconDataSource(attached.source);
}

std::vector<std::shared_ptr<HTLeafIconDataSource>> HTLeafIcon::dataSources() const
{
    std::vector<std::shared_ptr<HTLeafIconDataSource>> sources;
    sources.reserve(dataSources_.size());
    for (const AttachedDataSource& attached : dataSources_)
        sources.push_back(attached.source);
    return sources;
}

// The pointer leads into dataSources_ and is good only until an entry is added or removed. A null
// source finds nothing, since null is never attached.
HTLeafIcon::AttachedDataSource* HTLeafIcon::attached(const HTLeafIconDataSource* source)
{
    auto found = std::find_if(dataSources_.begin(), dataSources_.end(),
                              [source](const AttachedDataSource& each) { return each.source.get() == source; });
    return found == dataSources_.end() ? nullptr : &*found;
}

std::string HTLeafIcon::description() const
{
    return FNFormat("%@ %@", HTIcon::description(), leafIdentifierText());
}

void HTLeafIcon::addIconDataSource(const std::shared_ptr<HTLeafIconDataSource>& source)
{
    attachIconDataSource(source, HTLeafIconDataSourceObject(source));
}

void HTLeafIcon::attachIconDataSource(const std::shared_ptr<HTLeafIconDataSource>& source, const FNObjectRef& object)
{
    if (!source)
        return;
    AttachedDataSource* justAttached = nullptr;
    // Attaching a source a second time adds no entry or observation, but still compares the
    // priorities again.
    if (!attached(source.get())) {
        std::weak_ptr<HTLeafIcon> weakSelf = sharedLeafIcon();
        std::weak_ptr<HTLeafIconDataSource> weakSource = source;
        // Most icons keep their first source: one observation hears all it posts.
        std::shared_ptr<FNNotificationObservation> observation = FNNotificationCenter::defaultCenter()->addObserverForNames(
            {HTLeafIconDataSourceDidInvalidateNotification, HTLeafIconDataSourceDidChangeNotification,
             HTLeafIconDataSourceDidGenerateImageNotification},
            object, nullptr,
            [weakSelf, weakSource](const std::shared_ptr<FNNotification>& notification) {
                // The block holds both sides weakly, because the icon owns the observation and a
                // strong reference back would keep it alive for good. A notice is ignored once
                // either side is gone.
                auto self = weakSelf.lock();
                auto posting = weakSource.lock();
                if (self && posting)
                    self->attachedDataSourceDidPost(posting, *notification);
            });
        justAttached = &dataSources_.emplace_back(AttachedDataSource{source, std::move(observation), false, nullptr});
    }
    _updateActiveDataSource(justAttached);
}

void HTLeafIcon::attachedDataSourceDidPost(const std::shared_ptr<HTLeafIconDataSource>& source,
                                           const FNNotification& notification)
{
    // Invalidation counts for every attached source, active or not. The caller's pointer keeps the
    // source alive while its entry is erased.
    if (notification.name() == HTLeafIconDataSourceDidInvalidateNotification) {
        removeIconDataSource(source);
        return;
    }
    // Other notices pass only when this observation also serves the active source; otherwise
    // activeObservation delivers them, or the source isn't active and they don't matter.
    const AttachedDataSource* posting = attached(source.get());
    if (posting && posting->observationHearsActiveNotices)
        activeDataSourceDidPost(notification);
}

void HTLeafIcon::activeDataSourceDidPost(const FNNotification& notification)
{
    // Invalidation never gets this far, so any other name means a generated image.
    if (notification.name() == HTLeafIconDataSourceDidChangeNotification)
        activeDataSourceDidChange();
    else
        activeDataSourceDidGenerateImage(notification.userInfo());
}

void HTLeafIcon::removeIconDataSource(const std::shared_ptr<HTLeafIconDataSource>& source)
{
    if (AttachedDataSource* found = attached(source.get())) {
        // The entry is erased before source is read again, so source must not be a reference to
        // the entry's own pointer.
        dataSources_.erase(dataSources_.begin() + (found - dataSources_.data()));
        if (activeDataSource_ == source)
            activeDataSource_ = nullptr;
    }
    // Removing an inactive source keeps the active one without asking for priorities again.
    if (!activeDataSource_)
        _updateActiveDataSource();
}

void HTLeafIcon::removeIconDataSourcesMatching(const std::function<bool(const HTLeafIconDataSource*)>& matches)
{
    // Works through a copy of the list, because each removal changes dataSources_.
    const std::vector<std::shared_ptr<HTLeafIconDataSource>> sources = dataSources();
    for (const std::shared_ptr<HTLeafIconDataSource>& source : sources)
        if (matches(source.get()))
            removeIconDataSource(source);
}

void HTLeafIcon::_updateActiveDataSource(AttachedDataSource* justAttached)
{
    const std::shared_ptr<HTLeafIcon> self = sharedLeafIcon();
    AttachedDataSource* candidate = nullptr;
    unsigned candidatePriority = 0;
    for (AttachedDataSource& each : dataSources_) {
        const unsigned priority = each.source->iconPriority(self);
        // The first source is taken even at priority 0, and a later one must be strictly higher.
        // With priorities 5, 7 and 7 in attach order, the second source wins.
        if (!candidate || priority > candidatePriority) {
            candidate = &each;
            candidatePriority = priority;
        }
    }
    // When the winner is already active, nothing is announced and no image is reloaded.
    if ((candidate ? candidate->source.get() : nullptr) == activeDataSource_.get())
        return;
    // Both ways of hearing the old source are switched off; it stays attached and can still report
    // invalidation.
    if (AttachedDataSource* previous = attached(activeDataSource_.get())) {
        previous->observationHearsActiveNotices = false;
        previous->activeObservation.reset();
    }
    activeDataSource_ = candidate ? candidate->source : nullptr;
    // A source that wins as it is attached is heard through its first observation; one attached
    // earlier gets a second observation for active notices. Just one of the two is on, so no
    // notice is handled twice. observeActiveDataSource reads activeDataSource_, which must
    // therefore be set first.
    if (candidate && candidate == justAttached)
        candidate->observationHearsActiveNotices = true;
    else if (candidate)
        candidate->activeObservation = observeActiveDataSource();
    // Announced after the switch, so whoever asks the icon in response gets the new source's
    // answers.
    _notifyAccessoriesDidUpdate();
    _notifyLaunchEnabledDidChange();
    reloadIconImage();
}

std::shared_ptr<FNNotificationObservation> HTLeafIcon::observeActiveDataSource()
{
    std::weak_ptr<HTLeafIcon> weakSelf = sharedLeafIcon();
    return FNNotificationCenter::defaultCenter()->addObserverForNames(
        {HTLeafIconDataSourceDidChangeNotification, HTLeafIconDataSourceDidGenerateImageNotification},
        HTLeafIconDataSourceObject(activeDataSource_), nullptr,
        [weakSelf](const std::shared_ptr<FNNotification>& notification) {
            if (auto self = weakSelf.lock())
                self->activeDataSourceDidPost(*notification);
        });
}

void HTLeafIcon::activeDataSourceDidChange()
{
    _notifyAccessoriesDidUpdate();
    _notifyLaunchEnabledDidChange();
}

void HTLeafIcon::activeDataSourceDidGenerateImage(const FNValue& userInfo)
{
    const FNValue& format = userInfo[kHTLeafIconDataSourceDidGenerateImageFormatKey];
    // Without a format number there is no telling which image changed, so the icon image is
    // reloaded as a whole.
    if (!format.isNumber()) {
        reloadIconImage();
        return;
    }
    const int value = int(format.integerValue());
    // For format 2, say, only that image is made again and stored under 2. The reload must not
    // purge the cache, or the image just stored would be lost. If the source gives no image,
    // nothing changes.
    if (std::shared_ptr<PWImage> image = generateIconImage(value)) {
        setCachedIconImage(value, std::move(image));
        reloadIconImagePurgingImageCache(false);
    }
}

std::shared_ptr<PWImage> HTLeafIcon::generateIconImage(int format)
{
    return activeDataSource_ ? activeDataSource_->iconImageWithFormat(sharedLeafIcon(), format) : nullptr;
}

std::shared_ptr<PWImage> HTLeafIcon::getGenericIconImage(int format)
{
    // The base class's generic image stands in both when there is no active source and when the
    // source has no default image.
    if (activeDataSource_)
        if (std::shared_ptr<PWImage> image = activeDataSource_->iconDefaultImageWithFormat(sharedLeafIcon(), format))
            return image;
    return HTIcon::getGenericIconImage(format);
}

std::optional<std::string> HTLeafIcon::displayNameForLocation(int location) const
{
    // Unlike the progress and badge getters below, this has no base class answer to fall back on:
    // no source means no name.
    return activeDataSource_ ? activeDataSource_->iconDisplayNameForLocation(sharedLeafIcon(), location) : std::nullopt;
}

bool HTLeafIcon::canEllipsizeLabel() const
{
    return activeDataSource_ && activeDataSource_->iconCanEllipsizeLabel(sharedLeafIcon());
}

bool HTLeafIcon::canTightenLabel() const
{
    return activeDataSource_ && activeDataSource_->iconCanTightenLabel(sharedLeafIcon());
}

int HTLeafIcon::progressState() const
{
    return activeDataSource_ ? activeDataSource_->iconProgressState(sharedLeafIcon()) : HTIcon::progressState();
}

float HTLeafIcon::progressPercent() const
{
    return activeDataSource_ ? activeDataSource_->iconProgressPercent(sharedLeafIcon()) : HTIcon::progressPercent();
}

bool HTLeafIcon::progressIsPaused() const
{
    return activeDataSource_ ? activeDataSource_->iconProgressIsPaused(sharedLeafIcon()) : HTIcon::progressIsPaused();
}

FNValue HTLeafIcon::badgeNumberOrString() const
{
    return activeDataSource_ ? activeDataSource_->iconBadgeNumberOrString(sharedLeafIcon()) : HTIcon::badgeNumberOrString();
}

std::optional<std::string> HTLeafIcon::accessoryTextForLocation(int location) const
{
    // The source isn't told the location; it matters only to the base class's answer.
    // accessoryTypeForLocation does the same.
    return activeDataSource_ ? activeDataSource_->iconFormattedAccessoryString(sharedLeafIcon())
                             : HTIcon::accessoryTextForLocation(location);
}

int HTLeafIcon::accessoryTypeForLocation(int location) const
{
    return activeDataSource_ ? activeDataSource_->iconAccessoryType(sharedLeafIcon())
                             : HTIcon::accessoryTypeForLocation(location);
}

bool HTLeafIcon::isRecentlyUpdated() const
{
    return activeDataSource_ ? activeDataSource_->iconIsRecentlyUpdated(sharedLeafIcon()) : HTIcon::isRecentlyUpdated();
}

bool HTLeafIcon::isBeta() const
{
    return activeDataSource_ ? activeDataSource_->iconIsBeta(sharedLeafIcon()) : HTIcon::isBeta();
}

bool HTLeafIcon::isUninstallSupported() const
{
    return activeDataSource_ && activeDataSource_->iconSupportsUninstall(sharedLeafIcon());
}

bool HTLeafIcon::launchEnabled() const
{
    // With no active source the icon can't be launched, and launchFromLocationContext does
    // nothing.
    return activeDataSource_ && activeDataSource_->iconAllowsLaunch(sharedLeafIcon());
}

void HTLeafIcon::launchFromLocationContext(int location, const FNValue& context)
{
    if (activeDataSource_)
        activeDataSource_->iconLaunchFromLocationContext(sharedLeafIcon(), location, context);
}

void HTLeafIcon::setUninstalled()
{
    HTIcon::setUninstalled();
    // The source active now is kept, because another may have taken its place, or none be left, by
    // the time completeUninstall runs.
    dataSourceAtUninstallation_ = activeDataSource_;
}

void HTLeafIcon::completeUninstall()
{
    // The field is emptied before the source is called, so a repeated or nested call does nothing,
    // and the local pointer keeps the source alive until it is done.
    std::shared_ptr<HTLeafIconDataSource> source = std::move(dataSourceAtUninstallation_);
    dataSourceAtUninstallation_ = nullptr;
    if (source)
        source->iconCompleteUninstall(sharedLeafIcon());
}
