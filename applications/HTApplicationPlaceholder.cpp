/*
 * Supplies a home screen icon with the label, progress and picture of an application that is still
 * being downloaded or installed. Installer callbacks hop to the main queue, where the progress is
 * copied from the proxy and a change notification makes icons ask again. Pictures are made on a
 * serial background queue, stored back on the main queue and then announced, so the first request
 * for one returns null. A tap on the icon comes back as a launch and is turned into a pause or a
 * prioritize request to the proxy. After invalidate() the proxy is no longer observed and no new
 * pictures are made.
 */
#include "applications/HTApplicationPlaceholder.h"

#include "applications/HTModelessSyncController.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "stagehand/SHAppLibraryLogger.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconSupport.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHApplicationPlaceholder.h"
#include "tessera/TZBitmap.h"
#include "tessera/TZIconRendering.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWIconImages.h"

#include <limits>
#include <mutex>

namespace {

// The one format whose default picture is cached for all placeholders and which iconChanged makes
// again.
constexpr int kHomeScreenIconFormat = 2;
// Stands in for zero when asking whether progress has begun: 0.0 counts as not begun, 0.001 as
// begun.
constexpr double kProgressEpsilon = std::numeric_limits<double>::epsilon();

// Guards defaultHomeScreenImage, which all placeholders share.
std::mutex defaultImageMutex;
std::shared_ptr<PWImage> defaultHomeScreenImage;

} // namespace

// Hands the installer's callbacks, which come on any thread, to the placeholder on the main queue.
class HTApplicationPlaceholder::ProxyObserver : public SHApplicationPlaceholderObserver {
public:
    explicit ProxyObserver(std::weak_ptr<FNObject> owner) : owner_(std::move(owner)) {}
    void placeholderPercentCompleteDidChange(const std::shared_ptr<SHApplicationPlaceholder>&) override { refresh(false); }
    void placeholderCancellabilityDidChange(const std::shared_ptr<SHApplicationPlaceholder>&) override { refresh(false); }
    void placeholderPausabilityDidChange(const std::shared_ptr<SHApplicationPlaceholder>&) override { refresh(false); }
    void placeholderInstallStateDidChange(const std::shared_ptr<SHApplicationPlaceholder>&) override { refresh(false); }
    void placeholderInstallPhaseDidChange(const std::shared_ptr<SHApplicationPlaceholder>&) override { refresh(false); }
    void placeholderDidChangeSignificantly(const std::shared_ptr<SHApplicationPlaceholder>&) override { refresh(true); }

private:
    void refresh(bool reloadImage)
    {
        // The block copies the weak owner instead of capturing this, so it may outlive both the
        // observer and the placeholder. If the placeholder is gone when the block runs, the
        // callback is dropped.
        FNQueue::main()->async([owner = owner_, reloadImage] {
            auto placeholder = std::static_pointer_cast<HTApplicationPlaceholder>(owner.lock());
            if (!placeholder)
                return;
            placeholder->_refreshProgress();
            if (reloadImage)
                placeholder->iconChanged();
        });
    }
    // Weak, because the placeholder owns this observer and a strong reference back would keep both
    // alive for good.
    const std::weak_ptr<FNObject> owner_;
};

std::shared_ptr<HTApplicationPlaceholder>
HTApplicationPlaceholder::withPlaceholderProxy(std::shared_ptr<SHApplicationPlaceholder> placeholderProxy)
{
    // The proxy is set after construction because setPlaceholderProxy uses weak_from_this and
    // shared_from_this, which need a shared pointer that already owns the object.
    auto placeholder = std::make_shared<HTApplicationPlaceholder>(ConstructionKey());
    placeholder->setPlaceholderProxy(std::move(placeholderProxy));
    return placeholder;
}

HTApplicationPlaceholder::~HTApplicationPlaceholder()
{
    if (placeholderProxy_ && proxyObserver_)
        placeholderProxy_->removeObserver(proxyObserver_.get());
}

bool HTApplicationPlaceholder::isEqual(const HTApplicationPlaceholder& other) const
{
    // Two placeholders without a proxy are equal; one with and one without are not.
    if (!placeholderProxy_ || !other.placeholderProxy_)
        return placeholderProxy_ == other.placeholderProxy_;
    return placeholderProxy_->isEqual(*other.placeholderProxy_);
}

void HTApplicationPlaceholder::setPlaceholderProxy(std::shared_ptr<SHApplicationPlaceholder> placeholderProxy)
{
    if (placeholderProxy == placeholderProxy_)
        return;
    // Both this comparison and the old bundle identifier must be taken before the new proxy is
    // moved in, as they decide at the end whether pictures are announced again.
    const bool sameAsBefore = placeholderProxy_ && placeholderProxy && placeholderProxy_->isEqual(*placeholderProxy);
    const std::string previousBundleID = applicationBundleID_;
    if (placeholderProxy_ && proxyObserver_)
        placeholderProxy_->removeObserver(proxyObserver_.get());
    placeholderProxy_ = std::move(placeholderProxy);
    // With the proxy cleared, the last bundle identifier, name and progress stay in place and no
    // notification is posted.
    if (!placeholderProxy_)
        return;
    // One observer serves every proxy this placeholder is given in turn; it was taken off the old
    // one above.
    if (!proxyObserver_)
        proxyObserver_ = std::make_shared<ProxyObserver>(weak_from_this());
    // An invalidated placeholder still copies the values of a new proxy below, but does not follow
    // its later changes.
    if (!invalidated_)
        placeholderProxy_->addObserver(proxyObserver_);
    applicationBundleID_ = placeholderProxy_->bundleIdentifier();
    applicationDisplayName_ = placeholderProxy_->displayName();
    installType_ = placeholderProxy_->installType();
    _refreshProgress();
    // Icons fetch their images again unless nothing about the application changed.
    if (!(sameAsBefore && previousBundleID == applicationBundleID_))
        postImageNotification(std::nullopt);
}

void HTApplicationPlaceholder::invalidate()
{
    if (invalidated_)
        return;
    // Set before the notification goes out, so a handler that asks for a picture during it starts
    // no new work. It also makes a second call do nothing.
    invalidated_ = true;
    if (placeholderProxy_ && proxyObserver_)
        placeholderProxy_->removeObserver(proxyObserver_.get());
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLeafIconDataSourceDidInvalidateNotification,
                                                                shared_from_this());
}

bool HTApplicationPlaceholder::isDone() const
{
    // Asks the proxy directly, while the icon shows fractionProgress_, the copy from the last
    // refresh. This can therefore turn true before the icon has caught up.
    return placeholderProxy_ && placeholderProxy_->percentComplete() >= 1.0;
}

bool HTApplicationPlaceholder::isPaused() const
{
    return placeholderProxy_ && placeholderProxy_->installState() == SHApplicationPlaceholderInstallStatePaused;
}

bool HTApplicationPlaceholder::isFailed() const
{
    return placeholderProxy_ && placeholderProxy_->installState() == SHApplicationPlaceholderInstallStateFailed;
}

bool HTApplicationPlaceholder::isPausable() const
{
    // The delegate can only forbid pausing. Without a delegate, or with its consent, the proxy
    // still has to allow it.
    if (auto delegate = delegate_.lock(); delegate && !delegate->placeholderShouldAllowPausing(*this))
        return false;
    return placeholderProxy_ && placeholderProxy_->isPausable();
}

bool HTApplicationPlaceholder::isCancelable() const
{
    return placeholderProxy_ && placeholderProxy_->isCancellable();
}

bool HTApplicationPlaceholder::isDownloading() const
{
    // More than one percent must have arrived: at 0.005 this is still false, and a tap then
    // prioritizes instead of pausing.
    return placeholderProxy_ && placeholderProxy_->installPhase() == SHApplicationPlaceholderInstallPhaseLoading &&
           fractionProgress_ > 0.01 && !isPaused();
}

bool HTApplicationPlaceholder::isContentRestricted() const
{
    return placeholderProxy_ && placeholderProxy_->isRestricted();
}

// Only passes the request on, as _pause and _prioritize do. No state changes here; the icon
// follows once the proxy reports back through ProxyObserver.
void HTApplicationPlaceholder::cancel()
{
    FNLog("CANCEL: %@", applicationBundleID_);
    if (placeholderProxy_)
        placeholderProxy_->cancel();
}

void HTApplicationPlaceholder::_pause()
{
    FNLog("PAUSE: %@", applicationBundleID_);
    if (placeholderProxy_)
        placeholderProxy_->pause();
}

void HTApplicationPlaceholder::_prioritize()
{
    FNLog("PRIORITIZE: %@", applicationBundleID_);
    if (placeholderProxy_)
        placeholderProxy_->prioritize();
}

void HTApplicationPlaceholder::_refreshProgress()
{
    if (!placeholderProxy_)
        return;
    // Set but not cleared here, so the installing label stays even if the proxy later reports
    // another phase.
    if (placeholderProxy_->installPhase() == SHApplicationPlaceholderInstallPhaseInstalling)
        installing_ = true;
    fractionProgress_ = placeholderProxy_->percentComplete();
    FNLogDebug("Updated: %@", description());
    // Posted after the fields are updated, because icons read them back through the data source
    // methods when they hear of it.
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLeafIconDataSourceDidChangeNotification,
                                                                shared_from_this());
}

// With a format, the notification names the one picture that is ready; without one, it carries no
// format. The second post gives only a name and does not say which placeholder it concerns.
void HTApplicationPlaceholder::postImageNotification(std::optional<int> format)
{
    FNValue userInfo;
    if (format)
        userInfo = FNValue::dictionary({{kHTLeafIconDataSourceDidGenerateImageFormatKey, *format}});
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLeafIconDataSourceDidGenerateImageNotification,
                                                                shared_from_this(), userInfo);
    FCNotifyCenter::sharedInstance()->post(HTIconImageAvailableNotifyName);
}

// Format 2 of "com.example.app" gives "HTApplicationPlaceholder-2-com.example.app". With the
// bundle identifier in the key, a placeholder that moves on to another application does not find
// the former one's pictures.
std::string HTApplicationPlaceholder::imageKey(int format, const std::string& bundleIdentifier)
{
    return FNFormat("HTApplicationPlaceholder-%d-%@", format, bundleIdentifier);
}

const std::shared_ptr<FNQueue>& HTApplicationPlaceholder::backgroundQueue()
{
    // The pointer is never freed, so the queue outlasts static destruction at exit. Being serial
    // and shared, it makes one picture at a time across all placeholders.
    static auto* queue = new std::shared_ptr<FNQueue>(FNQueue::serial("com.varnel.hearth.downloadingicons.imagegeneration"));
    return *queue;
}

// Null means not ready yet: generation has been requested, and the caller should ask again after
// the image notification.
std::shared_ptr<PWImage> HTApplicationPlaceholder::fetchIconImageWithFormat(int format)
{
    const std::string key = imageKey(format, applicationBundleID_);
    if (auto found = generatedIconImages_.find(key); found != generatedIconImages_.end())
        return found->second;
    if (!formatsPendingGeneration_.contains(format))
        generateImageWithFormat(format);
    return nullptr;
}

void HTApplicationPlaceholder::generateImageWithFormat(int format)
{
    if (invalidated_ || formatsPendingGeneration_.contains(format))
        return;
    formatsPendingGeneration_.insert(format);
    for (int pending : formatsPendingGeneration_) {
        // The key, artwork, bundle path and scale are all read here, before the job is queued, so
        // the background block touches no member of the placeholder. The result is filed under the
        // bundle identifier of the time of the request, even if the proxy changes meanwhile.
        const std::string key = imageKey(pending, applicationBundleID_);
        // The installer's picture of the application; without one, the bundle the device has so
        // far (an update's), until the new one installs.
        FNData artwork = placeholderProxy_ ? placeholderProxy_->iconArtwork() : FNData();
        auto info = artwork.empty() ? SHApplicationLibrary::sharedInstance()->installedApplicationWithBundleIdentifier(applicationBundleID_)
                                    : nullptr;
        const std::string bundlePath = info ? info->bundleURL() : std::string();
        const double scale = HTScaleForIconImageFormat(pending);
        backgroundQueue()->async([weakSelf = std::weak_ptr(std::static_pointer_cast<HTApplicationPlaceholder>(shared_from_this())),
                                  pending, key, bundlePath, scale, artwork = std::move(artwork)] {
            // Stays null when there is neither artwork nor an installed bundle.
            std::shared_ptr<PWImage> image;
            if (!artwork.empty())
                image = HTIcon::memoryMappedIconImageForIconImage(PWIconImageWithData(artwork, pending, false, scale));
            else if (!bundlePath.empty())
                image = HTIcon::memoryMappedIconImageForIconImage(PWApplicationIconImage(bundlePath, pending, scale));
            FNQueue::main()->async([weakSelf, pending, key, image] {
                auto self = weakSelf.lock();
                // Checked again because the placeholder may have been invalidated while the job
                // ran. A null picture is neither stored nor announced, so a later fetch tries
                // again.
                if (!self || self->invalidated_ || !image)
                    return;
                // Stored before the notification, so that an icon fetching in response finds it.
                self->generatedIconImages_[key] = image;
                self->postImageNotification(pending);
            });
        });
    }
    // A request that comes while a job still runs starts another.
    formatsPendingGeneration_.clear();
}

void HTApplicationPlaceholder::iconChanged()
{
    SHAppLibraryLogger::sharedInstance()->logToAggregateInstallationLogStepSuccessBundleIDDescription(
        SHAppLibraryLogger::kInstallationLog, 0, true, applicationBundleID_, "Reloading icon image.");
    FNLogDebug("Reloading thumbnail image for placeholder: %@", description());
    // The old picture has to go first, because fetchIconImageWithFormat returns a stored one
    // without asking whether it is out of date. Until the new one arrives, a fetch returns null.
    generatedIconImages_.erase(imageKey(kHomeScreenIconFormat, applicationBundleID_));
    generateImageWithFormat(kHomeScreenIconFormat);
}

unsigned HTApplicationPlaceholder::iconPriority(const std::shared_ptr<HTLeafIcon>&) const
{
    return HTLeafIconDataSourcePriorityPlaceholder;
}

std::shared_ptr<PWImage> HTApplicationPlaceholder::iconImageWithFormat(const std::shared_ptr<HTLeafIcon>&, int format)
{
    return fetchIconImageWithFormat(format);
}

std::shared_ptr<PWImage> HTApplicationPlaceholder::iconDefaultImageWithFormat(const std::shared_ptr<HTLeafIcon>&, int format)
{
    if (format == kHomeScreenIconFormat) {
        // The lock covers only the look at the cache, not the drawing. Two threads that both find
        // it empty each draw a picture, and the later one is kept.
        std::lock_guard lock(defaultImageMutex);
        if (defaultHomeScreenImage)
            return defaultHomeScreenImage;
    }
    double scale = HTScaleForIconImageFormat(format);
    // The scale is passed by address and may be changed by the call, so the image below must be
    // built with the value it has afterwards.
    const TZIconVariant variant = PWIconVariantForImageFormat(format, &scale);
    std::shared_ptr<TZBitmap> bitmap = TZCreateDefaultIconForVariant(variant);
    // Nothing is cached on failure, so the next request draws again.
    if (!bitmap)
        return nullptr;
    std::shared_ptr<PWImage> image = PWBitmapImage::imageWithBitmap(std::move(bitmap), scale);
    if (format == kHomeScreenIconFormat) {
        std::lock_guard lock(defaultImageMutex);
        defaultHomeScreenImage = image;
    }
    return image;
}

// The order of the tests decides which state wins: alerts and failed downloads show the
// application's name, paused comes before installing, and installing before downloading.
std::string HTApplicationPlaceholder::labelForLocation(int location) const
{
    if (location == HTIconLocationAlert || isFailed())
        return applicationDisplayName_;
    if (isPaused())
        return HTIconLocalizedShellString("PAUSED_ICON_LABEL");
    if (!placeholderProxy_)
        return HTIconLocalizedShellString("WAITING_ICON_LABEL");
    if (installing_)
        return HTIconLocalizedShellString("INSTALLING_ICON_LABEL");
    // Progress alone is not enough for the downloading label. At 0.4 with installType_ 0 and no
    // sync running the label is still the waiting one; during a sync, or with another install
    // type, it is the downloading one.
    if (fractionProgress_ >= kProgressEpsilon &&
        (HTModelessSyncController::sharedInstance()->isAppSyncing() || installType_ != 0))
        return HTIconLocalizedShellString("DOWNLOADING_ICON_LABEL");
    return HTIconLocalizedShellString("WAITING_ICON_LABEL");
}

std::optional<std::string> HTApplicationPlaceholder::iconDisplayNameForLocation(const std::shared_ptr<HTLeafIcon>&,
                                                                               int location) const
{
    return labelForLocation(location);
}

bool HTApplicationPlaceholder::iconCanEllipsizeLabel(const std::shared_ptr<HTLeafIcon>&) const
{
    // A failed placeholder shows the application's own name instead of a fixed status word, and
    // only that may be cut short.
    return isFailed();
}

bool HTApplicationPlaceholder::iconCanTightenLabel(const std::shared_ptr<HTLeafIcon>&) const
{
    return true;
}

int HTApplicationPlaceholder::iconProgressState(const std::shared_ptr<HTLeafIcon>&) const
{
    // Failure and restriction win over progress: a download that failed at 0.6 is pending here,
    // although iconProgressPercent still returns 0.6.
    if (isFailed() || isContentRestricted())
        return HTIconProgressStatePending;
    return placeholderProxy_ && fractionProgress_ > kProgressEpsilon ? HTIconProgressStateProgressing
                                                                      : HTIconProgressStatePending;
}

float HTApplicationPlaceholder::iconProgressPercent(const std::shared_ptr<HTLeafIcon>&) const
{
    // A fraction despite the name: half done is 0.5, not 50.
    return float(fractionProgress_);
}

bool HTApplicationPlaceholder::iconProgressIsPaused(const std::shared_ptr<HTLeafIcon>&) const
{
    return isPaused();
}

FNValue HTApplicationPlaceholder::iconBadgeNumberOrString(const std::shared_ptr<HTLeafIcon>&) const
{
    return FNValue();
}

std::optional<std::string> HTApplicationPlaceholder::iconFormattedAccessoryString(const std::shared_ptr<HTLeafIcon>&) const
{
    return std::nullopt;
}

int HTApplicationPlaceholder::iconAccessoryType(const std::shared_ptr<HTLeafIcon>&) const
{
    return HTIconAccessoryTypeNone;
}

bool HTApplicationPlaceholder::iconIsRecentlyUpdated(const std::shared_ptr<HTLeafIcon>&) const
{
    return false;
}

bool HTApplicationPlaceholder::iconIsBeta(const std::shared_ptr<HTLeafIcon>&) const
{
    return false;
}

bool HTApplicationPlaceholder::iconSupportsUninstall(const std::shared_ptr<HTLeafIcon>&) const
{
    // Once the proxy reports 1.0 the icon can no longer be removed this way, even if the proxy
    // still calls itself cancellable.
    return !isDone() && isCancelable();
}

bool HTApplicationPlaceholder::iconCompleteUninstall(const std::shared_ptr<HTLeafIcon>&)
{
    return true;
}

bool HTApplicationPlaceholder::iconAllowsLaunch(const std::shared_ptr<HTLeafIcon>&) const
{
    // Taps must get through even though there is nothing to launch yet, since
    // iconLaunchFromLocationContext uses them to pause or resume.
    return true;
}

// Failed or paused downloads are prioritized, a running one is paused if it may be, and anything
// else not paused is prioritized. A download at 0.4 showing the downloading label is paused, but
// prioritized if the delegate forbids pausing. A restricted one that is paused is left alone.
bool HTApplicationPlaceholder::iconLaunchFromLocationContext(const std::shared_ptr<HTLeafIcon>&, int location, const FNValue&)
{
    // Comparing label texts ties pausing to what the user sees: in an alert the label is the
    // application's name, so a tap there does not normally pause.
    const std::string downloadingLabel = HTIconLocalizedShellString("DOWNLOADING_ICON_LABEL");
    if (!isContentRestricted() && (isFailed() || isPaused()))
        _prioritize();
    else if (isDownloading() && labelForLocation(location) == downloadingLabel && isPausable())
        _pause();
    else if (!isPaused())
        _prioritize();
    // Done whichever branch was taken, so the icon does not stay highlighted when no application
    // opens.
    if (auto icons = HTIconController::sharedInstance())
        icons->clearHighlightedIcon();
    return true;
}

std::string HTApplicationPlaceholder::description() const
{
    // Uses stored fields only, so the progress shown is that of the last refresh and logging makes
    // no call to the proxy.
    return FNFormat("<%@: %p; bundleID = %@; progress = %g; installing = %@; invalidated = %@>", className(), this,
                    applicationBundleID_, fractionProgress_, installing_ ? "YES" : "NO", invalidated_ ? "YES" : "NO");
}
