#include "iconmodel/HTLeafIcon.h"

#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"

#include <algorithm>
#include <functional>

namespace {

// Every icon observes these: the names are made once, not once per observation (never destroyed,
// as an icon may still observe at exit).
struct ObservedNames {
    const std::string didChange = HTLeafIconDataSourceDidChangeNotification;
    const std::string didGenerateImage = HTLeafIconDataSourceDidGenerateImageNotification;
    const std::string didInvalidate = HTLeafIconDataSourceDidInvalidateNotification;
};

const ObservedNames& observedNames()
{
    static const ObservedNames* names = new ObservedNames();
    return *names;
}

} // namespace

FNObjectRef HTLeafIconDataSourceObject(const std::shared_ptr<HTLeafIconDataSource>& source)
{
    return std::dynamic_pointer_cast<FNObject>(source);
}

HTLeafIcon::HTLeafIcon(std::string leafIdentifier, std::optional<std::string> applicationBundleID)
    : leafIdentifier_(std::move(leafIdentifier)), nodeIdentifier_(leafIdentifier_),
      applicationBundleID_(std::move(applicationBundleID))
{
}

HTLeafIcon::~HTLeafIcon() = default;

std::shared_ptr<HTLeafIcon> HTLeafIcon::withLeafIdentifierApplicationBundleID(std::string leafIdentifier,
                                                                             std::optional<std::string> applicationBundleID)
{
    return std::make_shared<HTLeafIcon>(std::move(leafIdentifier), std::move(applicationBundleID));
}

bool HTLeafIcon::isEqual(const FNObject* other) const
{
    if (other == this)
        return true;
    const auto* leaf = dynamic_cast<const HTLeafIcon*>(other);
    return leaf && leaf->leafIdentifier_ == leafIdentifier_;
}

std::size_t HTLeafIcon::hash() const
{
    return nodeIdentifier_.hash();
}

std::shared_ptr<HTLeafIcon> HTLeafIcon::copy() const
{
    auto copy = std::make_shared<HTLeafIcon>(leafIdentifier_, applicationBundleID_);
    copyStateInto(*copy);
    return copy;
}

void HTLeafIcon::copyStateInto(HTLeafIcon& copy) const
{
    if (isUninstalled())
        copy.HTIcon::setUninstalled();
    copy.dataSourceAtUninstallation_ = dataSourceAtUninstallation_;
    for (const std::shared_ptr<HTLeafIconDataSource>& source : dataSources_)
        copy.addIconDataSource(source);
}

std::string HTLeafIcon::description() const
{
    return FNFormat("%@ %@", HTIcon::description(), leafIdentifier_);
}

void HTLeafIcon::addIconDataSource(const std::shared_ptr<HTLeafIconDataSource>& source)
{
    if (!source)
        return;
    if (std::find(dataSources_.begin(), dataSources_.end(), source) == dataSources_.end()) {
        dataSources_.push_back(source);
        std::weak_ptr<HTLeafIcon> weakSelf = sharedLeafIcon();
        std::weak_ptr<HTLeafIconDataSource> weakSource = source;
        invalidateObservations_[source.get()] = FNNotificationCenter::defaultCenter()->addObserverForName(
            observedNames().didInvalidate, HTLeafIconDataSourceObject(source), nullptr,
            [weakSelf, weakSource](const std::shared_ptr<FNNotification>&) {
                auto self = weakSelf.lock();
                auto invalidated = weakSource.lock();
                if (self && invalidated)
                    self->removeIconDataSource(invalidated);
            });
    }
    _updateActiveDataSource();
}

void HTLeafIcon::removeIconDataSource(const std::shared_ptr<HTLeafIconDataSource>& source)
{
    auto found = std::find(dataSources_.begin(), dataSources_.end(), source);
    if (found != dataSources_.end()) {
        invalidateObservations_.erase(source.get());
        dataSources_.erase(found);
        if (activeDataSource_ == source) {
            activeObservations_.clear();
            activeDataSource_ = nullptr;
        }
    }
    if (!activeDataSource_)
        _updateActiveDataSource();
}

void HTLeafIcon::removeIconDataSourcesMatching(const std::function<bool(const HTLeafIconDataSource*)>& matches)
{
    const std::vector<std::shared_ptr<HTLeafIconDataSource>> sources = dataSources_;
    for (const std::shared_ptr<HTLeafIconDataSource>& source : sources)
        if (matches(source.get()))
            removeIconDataSource(source);
}

void HTLeafIcon::_updateActiveDataSource()
{
    const std::shared_ptr<HTLeafIcon> self = sharedLeafIcon();
    std::shared_ptr<HTLeafIconDataSource> candidate;
    unsigned candidatePriority = 0;
    for (const std::shared_ptr<HTLeafIconDataSource>& source : dataSources_) {
        const unsigned priority = source->iconPriority(self);
        if (!candidate || priority > candidatePriority) {
            candidate = source;
            candidatePriority = priority;
        }
    }
    if (candidate == activeDataSource_)
        return;
    activeObservations_.clear();
    activeDataSource_ = candidate;
    if (activeDataSource_)
        observeActiveDataSource();
    _notifyAccessoriesDidUpdate();
    _notifyLaunchEnabledDidChange();
    reloadIconImage();
}

void HTLeafIcon::observeActiveDataSource()
{
    std::weak_ptr<HTLeafIcon> weakSelf = sharedLeafIcon();
    const FNObjectRef object = HTLeafIconDataSourceObject(activeDataSource_);
    const std::shared_ptr<FNNotificationCenter> center = FNNotificationCenter::defaultCenter();
    activeObservations_.reserve(2);
    activeObservations_.push_back(center->addObserverForName(
        observedNames().didChange, object, nullptr, [weakSelf](const std::shared_ptr<FNNotification>&) {
            if (auto self = weakSelf.lock())
                self->activeDataSourceDidChange();
        }));
    activeObservations_.push_back(center->addObserverForName(
        observedNames().didGenerateImage, object, nullptr,
        [weakSelf](const std::shared_ptr<FNNotification>& notification) {
            if (auto self = weakSelf.lock())
                self->activeDataSourceDidGenerateImage(notification->userInfo());
        }));
}

void HTLeafIcon::activeDataSourceDidChange()
{
    _notifyAccessoriesDidUpdate();
    _notifyLaunchEnabledDidChange();
}

void HTLeafIcon::activeDataSourceDidGenerateImage(const FNValue& userInfo)
{
    const FNValue& format = userInfo[kHTLeafIconDataSourceDidGenerateImageFormatKey];
    if (!format.isNumber()) {
        reloadIconImage();
        return;
    }
    const int value = int(format.integerValue());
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
    if (activeDataSource_)
        if (std::shared_ptr<PWImage> image = activeDataSource_->iconDefaultImageWithFormat(sharedLeafIcon(), format))
            return image;
    return HTIcon::getGenericIconImage(format);
}

std::optional<std::string> HTLeafIcon::displayNameForLocation(int location) const
{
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
    dataSourceAtUninstallation_ = activeDataSource_;
}

void HTLeafIcon::completeUninstall()
{
    std::shared_ptr<HTLeafIconDataSource> source = std::move(dataSourceAtUninstallation_);
    dataSourceAtUninstallation_ = nullptr;
    if (source)
        source->iconCompleteUninstall(sharedLeafIcon());
}
