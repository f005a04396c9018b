#include "applications/HTApplication.h"

#include "applications/HTApplicationInfo.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "iconmodel/HTIcon.h"
#include "core/HTUIController.h"
#include "iconmodel/HTLeafIcon.h"
#include "keelson/KLSApplicationDataStore.h"
#include "stagehand/SHApplicationLibrary.h"
#include "toolkit/PWIconImages.h"

namespace {

// Keys of the information that name the folders an icon of the application proposes.
constexpr const char* kHTFolderNamesKey = "HTFolderNames";
constexpr const char* kHTFallbackFolderNameKey = "HTFallbackFolderName";

} // namespace

std::set<std::string> HTApplication::tags() const
{
    std::set<std::string> tags;
    if (info_ && info_->tags())
        tags.insert(info_->tags()->begin(), info_->tags()->end());
    return tags;
}

std::vector<std::string> HTApplication::folderNames() const
{
    std::vector<std::string> names;
    if (!info_)
        return names;
    const FNValue info = info_->infoDictionary();
    const FNValue& stored = info[kHTFolderNamesKey];
    for (std::size_t index = 0; index < stored.count(); ++index)
        if (std::optional<std::string_view> name = stored[index].asString(); name && !name->empty())
            names.emplace_back(*name);
    return names;
}

std::optional<std::string> HTApplication::fallbackFolderName() const
{
    if (!info_)
        return std::nullopt;
    const FNValue info = info_->infoDictionary();
    std::optional<std::string_view> name = info[kHTFallbackFolderNameKey].asString();
    if (!name || name->empty())
        return std::nullopt;
    return std::string(*name);
}

bool HTApplication::isUninstallSupported() const
{
    return info_ && info_->uninstallCapability() != 0 && !isSystemApplication();
}

FNValue HTApplication::badgeNumberOrString() const
{
    return dataStore_ ? dataStore_->objectForKey(HTApplicationBadgeKey) : FNValue();
}

void HTApplication::setBadge(const FNValue& badge)
{
    if (!badge.isNull() && !badge.isString() && !badge.isNumber())
        return;
    FNValue value = badge;
    if (value.isNumber() && value.doubleValue() == 0)
        value = FNValue();
    const FNValue current = badgeNumberOrString();
    if (!current.isNull() && current == value)
        return;
    if (dataStore_) {
        if (value.isNull())
            dataStore_->removeObjectForKey(HTApplicationBadgeKey);
        else
            dataStore_->setObjectForKey(value, HTApplicationBadgeKey);
    }
    _noteIconDataSourceDidChange();
}

void HTApplication::_noteIconDataSourceDidChange()
{
    FNNotificationCenter::defaultCenter()->postNotificationName(HTLeafIconDataSourceDidChangeNotification,
                                                                shared_from_this());
}

unsigned HTApplication::iconPriority(const std::shared_ptr<HTLeafIcon>&) const
{
    return HTLeafIconDataSourcePriorityApplication;
}

std::shared_ptr<PWImage> HTApplication::iconImageWithFormat(const std::shared_ptr<HTLeafIcon>&, int format)
{
    if (!info_)
        return nullptr;
    return HTIcon::memoryMappedIconImageForIconImage(
        PWApplicationIconImage(info_->bundleURL(), format, HTScaleForIconImageFormat(format)));
}

std::shared_ptr<PWImage> HTApplication::iconDefaultImageWithFormat(const std::shared_ptr<HTLeafIcon>&, int)
{
    return nullptr;
}

std::optional<std::string> HTApplication::iconDisplayNameForLocation(const std::shared_ptr<HTLeafIcon>&, int location) const
{
    if (isAnyTerminationAssertionHeld())
        return HTIconLocalizedShellString("CLEANING_ICON_LABEL");
    if (location == HTIconLocationCarDisplay && info_ && !info_->carDisplayName().empty())
        return info_->carDisplayName();
    return displayName();
}

bool HTApplication::iconCanEllipsizeLabel(const std::shared_ptr<HTLeafIcon>&) const
{
    return (info_ && info_->uninstallCapability() != 0) || isInternalApplication();
}

bool HTApplication::iconCanTightenLabel(const std::shared_ptr<HTLeafIcon>&) const
{
    return true;
}

int HTApplication::iconProgressState(const std::shared_ptr<HTLeafIcon>&) const
{
    return HTIconProgressStateNone;
}

float HTApplication::iconProgressPercent(const std::shared_ptr<HTLeafIcon>&) const
{
    return 0;
}

bool HTApplication::iconProgressIsPaused(const std::shared_ptr<HTLeafIcon>&) const
{
    return false;
}

FNValue HTApplication::iconBadgeNumberOrString(const std::shared_ptr<HTLeafIcon>&) const
{
    const FNValue badge = badgeNumberOrString();
    return badge.isNumber() || badge.isString() ? badge : FNValue();
}

std::optional<std::string> HTApplication::iconFormattedAccessoryString(const std::shared_ptr<HTLeafIcon>&) const
{
    const FNValue badge = badgeNumberOrString();
    if (badge.isNumber() && badge.doubleValue() > 0)
        return HTIconFormattedDecimalString(badge.doubleValue());
    if (std::optional<std::string_view> text = badge.asString())
        return std::string(*text);
    return std::nullopt;
}

int HTApplication::iconAccessoryType(const std::shared_ptr<HTLeafIcon>&) const
{
    return badgeNumberOrString().isNull() ? HTIconAccessoryTypeNone : HTIconAccessoryTypeBadge;
}

bool HTApplication::iconIsRecentlyUpdated(const std::shared_ptr<HTLeafIcon>&) const
{
    if (!dataStore_)
        return false;
    const bool newlyInstalled = !isSystemApplication() && !isInternalApplication() &&
                                dataStore_->objectForKey(HTApplicationIsNewlyInstalled).boolValue();
    return newlyInstalled || dataStore_->objectForKey(HTApplicationRecentlyUpdated).boolValue();
}

bool HTApplication::iconIsBeta(const std::shared_ptr<HTLeafIcon>&) const
{
    return false;
}

bool HTApplication::iconSupportsUninstall(const std::shared_ptr<HTLeafIcon>&) const
{
    return isUninstallSupported();
}

bool HTApplication::iconCompleteUninstall(const std::shared_ptr<HTLeafIcon>&)
{
    prepareForUninstallation();
    const std::string bundleIdentifier = bundleIdentifier_;
    SHApplicationLibrary::sharedInstance()->uninstallApplication(bundleIdentifier, [bundleIdentifier](bool removed) {
        if (!removed)
            FNLog("Uninstalling %@ failed", bundleIdentifier);
    });
    return true;
}

bool HTApplication::iconAllowsLaunch(const std::shared_ptr<HTLeafIcon>&) const
{
    return !isAnyTerminationAssertionHeld();
}

bool HTApplication::iconLaunchFromLocationContext(const std::shared_ptr<HTLeafIcon>& icon, int location, const FNValue&)
{
    // No car display is ever connected here, so nothing launches from its location.
    if (HTIconLocationIsCarDisplay(location))
        return false;
    HTUIController::sharedInstance()->activateApplicationFromIconLocation(std::static_pointer_cast<HTApplication>(shared_from_this()), icon, location);
    return true;
}
