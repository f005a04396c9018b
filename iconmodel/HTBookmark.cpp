/*
 * Lets a web clip answer for its icon and turns a tap on that icon into an application launch.
 * Title, artwork and removal are read from the clip at each call, so nothing is cached here.
 * Launching picks a target first, a web-application host or the browser, then gives it the clip's
 * URL and activates it. The factory also ties the bookmark to the first-unlock notification, which
 * it passes on as a data source change.
 */
#include "iconmodel/HTBookmark.h"

#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTApplicationRestrictionController.h"
#include "applications/HTWebApplication.h"
#include "foundation/FNFormat.h"
#include "foundation/FNNotificationCenter.h"
#include "iconmodel/HTBookmarkIcon.h"
#include "iconmodel/HTIcon.h"
#include "lockscreen/HTDeviceLockController.h"
#include "core/HTUIController.h"
#include "toolkit/PWWebClip.h"

HTBookmark::HTBookmark(std::shared_ptr<PWWebClip> webClip) : webClip_(std::move(webClip)) {}

HTBookmark::~HTBookmark() = default;

std::shared_ptr<HTBookmark> HTBookmark::bookmarkWithWebClip(std::shared_ptr<PWWebClip> webClip)
{
    auto bookmark = std::make_shared<HTBookmark>(std::move(webClip));
    // The bookmark owns the observation, so a strong capture in the block could keep the bookmark
    // alive through itself. Getting a weak pointer needs a shared bookmark, hence the registration
    // here and not in the constructor.
    std::weak_ptr<HTBookmark> weak = bookmark;
    bookmark->unlockObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTDeviceUnlockedForFirstTimeNotification, nullptr, nullptr, [weak](const std::shared_ptr<FNNotification>&) {
            if (auto self = weak.lock())
                FNNotificationCenter::defaultCenter()->postNotificationName(HTLeafIconDataSourceDidChangeNotification, self);
        });
    return bookmark;
}

const std::string& HTBookmark::identifier() const
{
    return webClip_->identifier();
}

std::optional<std::string> HTBookmark::launchURL() const
{
    if (identifier().empty())
        return std::nullopt;
    return FNFormat("webapp:%@", identifier());
}

bool HTBookmark::isUninstallSupported() const
{
    return !webClip_->removalDisallowed();
}

unsigned HTBookmark::iconPriority(const std::shared_ptr<HTLeafIcon>&) const
{
    return HTLeafIconDataSourcePriorityWebClip;
}

std::shared_ptr<PWImage> HTBookmark::iconImageWithFormat(const std::shared_ptr<HTLeafIcon>&, int format)
{
    return HTIcon::memoryMappedIconImageForIconImage(webClip_->iconImageForFormatScale(format, HTIconMainScreenScale()));
}

std::shared_ptr<PWImage> HTBookmark::iconDefaultImageWithFormat(const std::shared_ptr<HTLeafIcon>&, int)
{
    // Offers no default artwork, so iconImageWithFormat is the one source of a picture here.
    return nullptr;
}

std::optional<std::string> HTBookmark::iconDisplayNameForLocation(const std::shared_ptr<HTLeafIcon>&, int) const
{
    return webClip_->title();
}

bool HTBookmark::iconSupportsUninstall(const std::shared_ptr<HTLeafIcon>&) const
{
    return isUninstallSupported();
}

bool HTBookmark::iconCompleteUninstall(const std::shared_ptr<HTLeafIcon>&)
{
    return webClip_->removeFromDisk();
}

bool HTBookmark::iconLaunchFromLocationContext(const std::shared_ptr<HTLeafIcon>& icon, int location, const FNValue&)
{
    std::shared_ptr<HTApplication> target;
    // A full-screen clip needs an HTBookmarkIcon to find its host; with another icon the target
    // stays null and the browser is not tried instead.
    if (webClip_->fullScreen()) {
        if (auto bookmarkIcon = std::dynamic_pointer_cast<HTBookmarkIcon>(icon))
            target = bookmarkIcon->matchedWebApplication();
    } else if (auto registry = HTApplicationController::sharedInstance()) {
        // A restricted browser is not looked up, which leaves no target and so nothing to
        // activate.
        if (!registry->restrictionController()->isApplicationIdentifierRestricted(kHTWebBrowserBundleIdentifier))
            target = registry->applicationWithBundleIdentifier(kHTWebBrowserBundleIdentifier);
    }
    if (target) {
        // The URL is set before activation so that it is in place when the application is brought
        // up. A clip with an empty identifier passes an empty value.
        target->setObjectForActivationSetting(launchURL() ? FNValue(*launchURL()) : FNValue(), HTActivationSettingUrl);
        HTUIController::sharedInstance()->activateApplicationFromIconLocation(target, icon, location);
    }
    // True with or without a target, so the result does not tell whether anything opened.
    return true;
}
