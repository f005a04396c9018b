#include "applications/HTApplication.h"

#include "applications/HTApplicationController.h"
#include "applications/HTApplicationInfo.h"
#include "core/HTNotifications.h"
#include "core/Hearth.h"
#include "foundation/FNDate.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthservices/HTSApplicationService.h"
#include "lockscreen/HTLockScreenManager.h"
#include "shortcuts/HTApplicationShortcutStoreManager.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "iconmodel/HTIcon.h"
#include "core/HTUIController.h"
#include "iconmodel/HTLeafIcon.h"
#include "keelson/KLSApplicationDataStore.h"
#include "stagehand/SHApplicationLibrary.h"
#include "toolkit/PWIconImages.h"
#include "usernotifications/UEUserNotificationServer.h"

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

bool HTApplication::isUninstallAllowed() const
{
    return !dataStore_ || dataStore_->objectForKey(HTApplicationUninstallAllowedKey).boolValue(true);
}

void HTApplication::setUninstallAllowed(bool allowed)
{
    if (dataStore_)
        dataStore_->setObjectForKey(FNValue(allowed), HTApplicationUninstallAllowedKey);
}

HTApplicationShortcutItems HTApplication::staticShortcutItems() const
{
    HTApplicationShortcutItems items;
    const FNValue declared = info_ ? info_->infoDictionary()["HTApplicationShortcutItems"] : FNValue();
    const auto* entries = declared.asArray();
    if (!entries)
        return items;
    for (const FNValue& entry : *entries) {
        const auto type = entry["HTApplicationShortcutItemType"].asString();
        const auto title = entry["HTApplicationShortcutItemTitle"].asString();
        if (!type || !title) {
            FNLog("%@: a shortcut item of the Info.plist without a type or a title is left out", bundleIdentifier_);
            continue;
        }
        auto item = std::make_shared<HTSApplicationShortcutItem>(std::string(*type), std::string(*title));
        if (const auto subtitle = entry["HTApplicationShortcutItemSubtitle"].asString())
            item->setLocalizedSubtitle(std::string(*subtitle));
        if (const auto iconType = entry["HTApplicationShortcutItemIconType"].asInteger())
            item->setIcon(std::make_shared<HTSApplicationShortcutSystemIcon>(*iconType));
        else if (const auto file = entry["HTApplicationShortcutItemIconFile"].asString())
            item->setIcon(std::make_shared<HTSApplicationShortcutTemplateIcon>(std::string(*file)));
        items.push_back(std::move(item));
    }
    return items;
}

std::optional<HTApplicationShortcutItems> HTApplication::dynamicShortcutItems() const
{
    return HTApplicationShortcutStoreManager::sharedManager()->shortcutItemsForBundleIdentifier(bundleIdentifier_);
}

void HTApplication::setDynamicShortcutItems(std::optional<HTApplicationShortcutItems> items)
{
    HTApplicationShortcutStoreManager::sharedManager()->setShortcutItemsForBundleIdentifier(std::move(items),
                                                                                            bundleIdentifier_);
}

bool HTApplication::isRecordingAudio() const
{
    auto shell = Hearth::sharedApplicationIfExists();
    return shell && shell->nowRecordingApp().get() == this;
}

std::int64_t HTApplication::ratingRank() const
{
    return info_ ? info_->infoDictionary()["HTRatingRank"].asInteger().value_or(0) : 0;
}

FNValue HTApplication::badgeNumberOrString() const
{
    // Only a badge known to be absent saves the read.
    if (hasBadgeValue_ == 2 || !dataStore_)
        return FNValue();
    FNValue badge = dataStore_->objectForKey(HTApplicationBadgeKey);
    hasBadgeValue_ = badge.isNull() ? 2 : 1;
    return badge;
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
    if (!value.isNull()) {
        if (dataStore_)
            dataStore_->setObjectForKey(value, HTApplicationBadgeKey);
        hasBadgeValue_ = 1;
    } else {
        lastBadgeClearTime_ = FNDate::now().timeIntervalSinceReferenceDate;
        if (dataStore_)
            dataStore_->removeObjectForKey(HTApplicationBadgeKey);
        hasBadgeValue_ = 2;
    }
    if (!current.isNull() && value.isNull() && !isSystemApplication())
        UEClearNotificationsForBundleIdentifier(bundleIdentifier_);
    _noteIconDataSourceDidChange();
}

void HTApplication::noteBadgeSetLocally()
{
    if (dataStore_ && !badgeHasBeenSetLocally())
        dataStore_->setObjectForKey(FNValue(true), HTApplicationHasSetBadgeLocally);
}

bool HTApplication::badgeHasBeenSetLocally() const
{
    return dataStore_ && dataStore_->objectForKey(HTApplicationHasSetBadgeLocally).boolValue();
}

bool HTApplication::_isNewlyInstalled() const
{
    if (isSystemApplication() || isInternalApplication())
        return false;
    if (isNewlyInstalled_ == 0)
        isNewlyInstalled_ = dataStore_ && dataStore_->objectForKey(HTApplicationIsNewlyInstalled).boolValue() ? 1 : 2;
    return isNewlyInstalled_ == 1;
}

void HTApplication::_setNewlyInstalled(bool flag)
{
    if (flag == _isNewlyInstalled() || (flag && (isSystemApplication() || isInternalApplication())))
        return;
    if (dataStore_)
        dataStore_->setObjectForKey(FNValue(flag), HTApplicationIsNewlyInstalled);
    isNewlyInstalled_ = flag ? 1 : 2;
    _noteIconDataSourceDidChange();
}

bool HTApplication::_isRecentlyUpdated() const
{
    if (isRecentlyUpdated_ == 0)
        isRecentlyUpdated_ = dataStore_ && dataStore_->objectForKey(HTApplicationRecentlyUpdated).boolValue() ? 1 : 2;
    return isRecentlyUpdated_ == 1;
}

void HTApplication::_setRecentlyUpdated(bool flag)
{
    if (flag == _isRecentlyUpdated())
        return;
    if (dataStore_)
        dataStore_->setObjectForKey(FNValue(flag), HTApplicationRecentlyUpdated);
    isRecentlyUpdated_ = flag ? 1 : 2;
    if (HTFLogEnabled())
        FNLog(flag ? "%@ is now recently updated." : "%@ is no longer recently updated.", bundleIdentifier_);
    _updateRecentlyUpdatedTimer();
    _noteIconDataSourceDidChange();
}

void HTApplication::_updateRecentlyUpdatedTimer()
{
    if (!_isRecentlyUpdated()) {
        lockStateObservation_ = nullptr;
        if (dataStore_)
            dataStore_->removeObjectForKey(HTApplicationRecentlyUpdatedTimerStartDate);
        return;
    }
    const std::optional<FNDate> start =
        dataStore_ ? dataStore_->objectForKey(HTApplicationRecentlyUpdatedTimerStartDate).asDate() : std::nullopt;
    if (!start) {
        // The period starts at the first unlocked moment after the update.
        auto lockScreen = HTLockScreenManager::sharedInstanceIfExists();
        if (lockScreen && !lockScreen->isUILocked() && dataStore_)
            dataStore_->setObjectForKey(FNValue(FNDate::now()), HTApplicationRecentlyUpdatedTimerStartDate);
        if (!lockStateObservation_)
            lockStateObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
                HTDeviceLockStateChangedNotification, nullptr, nullptr,
                [weakSelf = weak_from_this()](const std::shared_ptr<FNNotification>& notification) {
                    if (auto self = std::static_pointer_cast<HTApplication>(weakSelf.lock()))
                        self->_lockStateDidChange(*notification);
                });
        return;
    }
    if (FNDate::now().timeIntervalSinceDate(*start) >= kRecentlyUpdatedPeriod)
        _setRecentlyUpdated(false);
}

void HTApplication::_lockStateDidChange(const FNNotification&)
{
    if (_isRecentlyUpdated())
        _updateRecentlyUpdatedTimer();
    else
        lockStateObservation_ = nullptr;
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
    if (isCacheCleaningTerminationAssertionHeld())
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
    return _isNewlyInstalled() || _isRecentlyUpdated();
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
    if (auto registry = HTApplicationController::sharedInstanceIfExists())
        registry->uninstallApplication(std::static_pointer_cast<HTApplication>(shared_from_this()));
    return true;
}

bool HTApplication::iconAllowsLaunch(const std::shared_ptr<HTLeafIcon>&) const
{
    // Other termination assertions only delay the launch (the home screen retries).
    return !isCacheCleaningTerminationAssertionHeld();
}

bool HTApplication::iconLaunchFromLocationContext(const std::shared_ptr<HTLeafIcon>& icon, int location, const FNValue&)
{
    // From the car's home screen the activation is marked as coming from the car.
    HTUIController::sharedInstance()->activateApplicationFromIconLocation(std::static_pointer_cast<HTApplication>(shared_from_this()), icon, location);
    return true;
}
