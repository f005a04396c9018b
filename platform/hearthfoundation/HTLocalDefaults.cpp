/*
 * Implements the setting areas' clean-up methods and the object that hands the areas out. Each
 * accessor passes its own member slot and the one shared store to the domain helper, so the areas
 * all work on the same values. Clearing a setting means giving its property a null value, after
 * which reads fall back to the declared default. The legacy key list is separate, process-wide
 * state that a process-state reset empties.
 */
#include "hearthfoundation/HTLocalDefaults.h"
#include "hearthfoundation/HTWallpaperDefaults.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNUserDefaults.h"

namespace {

// A function-local static is built on first use, so it does not depend on the initialization order
// of other files' globals.
std::vector<std::string>& legacyKeyStorage()
{
    static std::vector<std::string> keys;
    return keys;
}

const FNProcessStateReset kResetLegacyKeys([] { legacyKeyStorage().clear(); });

} // namespace

bool HTBootDefaults::spendOneShotKeysFromAnOlderCopy()
{
    // Values from the current copy are still due to be honoured, so they are left untouched.
    if (!store()->valuesAreFromAnOlderCopy())
        return false;
    std::vector<std::string> spent;
    // The two text properties and the three flags are handled in one loop; pointers let it tell
    // them apart by address below.
    for (GWDefaultProperty* property : {&relaunchReason_, &urlToRelaunchToAfterBoot_, &restartForLanguageChanged_,
                                        &restartForLanguageSetup_, &restartForLanguageWhileLocked_}) {
        // Looks up the stored object by its key instead of using the property's typed getter,
        // which would turn a missing value into its default.
        const FNValue value = store()->objectForKey(keyForProperty(property->name()));
        // A missing value or a stored false requests nothing, so it neither counts as spent nor
        // gets written again.
        if (value.isNull() || value == FNValue(false))
            continue;
        spent.push_back(keyForProperty(property->name()));
        // The relaunch reason and URL are removed by a null value, while the restart flags are
        // stored as false.
        property->set(property == &relaunchReason_ || property == &urlToRelaunchToAfterBoot_ ? FNValue() : FNValue(false));
    }
    if (spent.empty())
        return false;
    std::string keys;
    // The separator goes in only once the list has text, so two keys are joined by a single ", "
    // with none at the front.
    for (const std::string& key : spent)
        keys += (keys.empty() ? "" : ", ") + key;
    FNLog("The relaunch request and restart marks come from an older copy of the defaults; they are spent, not "
          "honoured: %@",
          keys);
    // Saves the spent state straight away; if it stayed only in memory, a later run could find the
    // same requests again.
    synchronize();
    return true;
}

void HTUsageDefaults::clearUsageDefaults()
{
    // These strings must match the names the properties were declared with. Afterwards both times
    // read as null and the charge flag as false. There is no synchronize here, so a caller that
    // needs the change saved calls synchronizeDefaults.
    for (const char* property : {"standbyTime", "batteryUsageTime", "hasChargedPartially"})
        setValueForProperty(FNValue(), property);
}

void HTIconDefaults::clearLegacyDefaults(const std::function<bool(const FNValue&)>& filter)
{
    for (const char* property : {"legacyIconState", "legacyIconState2"}) {
        const FNValue value = valueForProperty(property);
        // The filter is asked only about values that exist; an empty filter accepts both. A value
        // it refuses stays stored for a later call.
        if (!value.isNull() && (!filter || filter(value)))
            setValueForProperty(FNValue(), property);
    }
    // Runs even when nothing was removed, and since the store is shared it covers pending changes
    // of other areas too.
    synchronize();
}

void HTAppSwitcherDefaults::clearLegacyDefaults()
{
    // The null test avoids a needless write when the old list is already gone.
    if (!legacyRecentApplications_.value().isNull())
        legacyRecentApplications_.set(FNValue());
    synchronize();
}

// The store is fetched once here, and every area made later receives this same one.
HTLocalDefaults::HTLocalDefaults() : store_(FNUserDefaults::standardUserDefaults()) {}

// The member slot keeps the area after its first use, so later calls return the same object. The
// accessors below follow this pattern; a new area needs its own slot.
std::shared_ptr<HTBootDefaults> HTLocalDefaults::bootDefaults()
{
    return domain(bootDefaults_, store_);
}

std::shared_ptr<HTPrototypingDefaults> HTLocalDefaults::prototypingDefaults()
{
    return domain(prototypingDefaults_, store_);
}

// Returns a reference to the live list, so its contents change when setLegacyKeysForTesting or a
// reset runs.
const std::vector<std::string>& HTLocalDefaults::legacyKeys()
{
    return legacyKeyStorage();
}

void HTLocalDefaults::setLegacyKeysForTesting(std::vector<std::string> keys)
{
    // Replaces the whole list instead of adding to it.
    legacyKeyStorage() = std::move(keys);
}

void HTLocalDefaults::migrateAndRemoveOldDefaults()
{
    // The list starts empty, in which case the loop does nothing. Removals are not synchronized
    // here; synchronizeDefaults does that.
    for (const std::string& key : legacyKeys())
        store_->removeObjectForKey(key);
}

void HTLocalDefaults::synchronizeDefaults()
{
    store_->synchronize();
}

std::shared_ptr<HTSecurityDefaults> HTLocalDefaults::securityDefaults()
{
    return domain(securityDefaults_, store_);
}

std::shared_ptr<HTMiscellaneousDefaults> HTLocalDefaults::miscellaneousDefaults()
{
    return domain(miscellaneousDefaults_, store_);
}

std::shared_ptr<HTStatusBarDefaults> HTLocalDefaults::statusBarDefaults()
{
    return domain(statusBarDefaults_, store_);
}

std::shared_ptr<HTSoundDefaults> HTLocalDefaults::soundDefaults()
{
    return domain(soundDefaults_, store_);
}

std::shared_ptr<HTRotationDefaults> HTLocalDefaults::rotationDefaults()
{
    return domain(rotationDefaults_, store_);
}

std::shared_ptr<HTPowerDefaults> HTLocalDefaults::powerDefaults()
{
    return domain(powerDefaults_, store_);
}

std::shared_ptr<HTNotificationCenterDefaults> HTLocalDefaults::notificationCenterDefaults()
{
    return domain(notificationCenterDefaults_, store_);
}

std::shared_ptr<HTHardwareDefaults> HTLocalDefaults::hardwareDefaults()
{
    return domain(hardwareDefaults_, store_);
}

std::shared_ptr<HTIdleTimerDefaults> HTLocalDefaults::idleTimerDefaults()
{
    return domain(idleTimerDefaults_, store_);
}

std::shared_ptr<HTUsageDefaults> HTLocalDefaults::usageDefaults()
{
    return domain(usageDefaults_, store_);
}

std::shared_ptr<HTWorkspaceDefaults> HTLocalDefaults::workspaceDefaults()
{
    return domain(workspaceDefaults_, store_);
}

std::shared_ptr<HTControlCenterDefaults> HTLocalDefaults::controlCenterDefaults()
{
    return domain(controlCenterDefaults_, store_);
}

std::shared_ptr<HTLockScreenDefaults> HTLocalDefaults::lockScreenDefaults()
{
    return domain(lockScreenDefaults_, store_);
}

std::shared_ptr<HTGestureDefaults> HTLocalDefaults::gestureDefaults()
{
    return domain(gestureDefaults_, store_);
}

std::shared_ptr<HTAccessibilityDefaults> HTLocalDefaults::accessibilityDefaults()
{
    return domain(accessibilityDefaults_, store_);
}

std::shared_ptr<HTIconDefaults> HTLocalDefaults::iconDefaults()
{
    return domain(iconDefaults_, store_);
}

std::shared_ptr<HTAppSwitcherDefaults> HTLocalDefaults::appSwitcherDefaults()
{
    return domain(appSwitcherDefaults_, store_);
}

std::shared_ptr<HTThermalDefaults> HTLocalDefaults::thermalDefaults()
{
    return domain(thermalDefaults_, store_);
}

std::shared_ptr<HTNetworkingDefaults> HTLocalDefaults::networkingDefaults()
{
    return domain(networkingDefaults_, store_);
}

std::shared_ptr<HTPIPDefaults> HTLocalDefaults::pipDefaults()
{
    return domain(pipDefaults_, store_);
}

std::shared_ptr<HTAutocastDefaults> HTLocalDefaults::autocastDefaults()
{
    return domain(autocastDefaults_, store_);
}

std::shared_ptr<HTVoiceControlDefaults> HTLocalDefaults::voiceControlDefaults()
{
    return domain(voiceControlDefaults_, store_);
}

std::shared_ptr<HTMultiUserDefaults> HTLocalDefaults::multiUserDefaults()
{
    return domain(multiUserDefaults_, store_);
}

// The header only forward-declares this area's type, so the wallpaper include above is needed to
// construct it here.
std::shared_ptr<HTWallpaperDefaults> HTLocalDefaults::wallpaperDefaults()
{
    return domain(wallpaperDefaults_, store_);
}

std::shared_ptr<HTApplicationDefaults> HTLocalDefaults::applicationDefaults()
{
    return domain(applicationDefaults_, store_);
}

std::shared_ptr<HTSoftwareUpdateDefaults> HTLocalDefaults::softwareUpdateDefaults()
{
    return domain(softwareUpdateDefaults_, store_);
}
