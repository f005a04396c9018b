#include "core/HTProcessEntry.h"

#include "applications/HTApplicationController.h"
#include "core/HTCommon.h"
#include "core/HTDefaults.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNUserDefaults.h"
#include "framekeep/FKApplicationSnapshotManifest.h"
#include "hearthfoundation/HTFBuildVersion.h"
#include "hearthfoundation/HTFMappedImageCache.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "settings/HTPrototypeController.h"
#include "switcher/HTAppSwitcherController.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr std::array kStaleCachePrefixes = {"com.varnel.hearth-imagecache", "HearthIconCache",
                                            "com.varnel.Hearth.notificationCenterLinen",
                                            "com.varnel.Hearth.folderSwitcherLinen", "com.varnel.hearth.gazette"};

constexpr std::array kWallpaperFileNames = {"LockBackground.jpg",          "HomeBackground.jpg",
                                            "LockBackgroundPortrait.jpg",  "HomeBackgroundLandscape.jpg",
                                            "LockBackgroundThumbnail.jpg", "HomeBackgroundThumbnail.jpg"};

// The running system's build, from the system version dictionary.
std::shared_ptr<HTFBuildVersion> currentSystemBuild()
{
    const std::string path = FNPathByAppendingComponent(FNDevice::systemLibraryDirectory(), "BuildInfo.plist");
    std::string error;
    auto info = FNPropertyListSerialization::propertyListWithContentsOfFile(path, nullptr, &error);
    if (!info) {
        FNLog("The system version dictionary %@ cannot be read: %@", path, FNLogQuoted(error));
        return nullptr;
    }
    const std::string build = (*info)["BuildVersion"].stringValue();
    auto version = HTFBuildVersion::withString(build);
    if (!version)
        FNLog("The system version dictionary has no readable build version (\"%@\")", FNLogQuoted(build));
    return version;
}

void removeStaleCaches(const FNFileManager& files)
{
    const std::string caches = FNDevice::cachesDirectory();
    for (const std::string& name : files.contentsOfDirectoryAtPath(caches).value_or(std::vector<std::string>())) {
        for (const char* prefix : kStaleCachePrefixes) {
            if (name.starts_with(prefix)) {
                files.removeItemAtPath(FNPathByAppendingComponent(caches, name));
                break;
            }
        }
    }
}

void moveWallpaperFiles(const FNFileManager& files)
{
    const std::string library = FNDevice::libraryDirectory();
    const std::string hearth = HTLibraryDirectoryPath();
    files.createDirectoryAtPath(hearth, true);
    const std::vector<std::string> names = files.contentsOfDirectoryAtPath(library).value_or(std::vector<std::string>());
    bool hasWallpaper = false;
    for (const char* name : kWallpaperFileNames)
        hasWallpaper = hasWallpaper || std::find(names.begin(), names.end(), name) != names.end();
    HTPrototypeController::migrateSettings();
    if (!hasWallpaper)
        return;
    // Names that do not exist simply fail to move.
    for (const char* name : kWallpaperFileNames) {
        files.removeItemAtPath(FNPathByAppendingComponent(hearth, name));
        files.moveItemAtPath(FNPathByAppendingComponent(library, name), FNPathByAppendingComponent(hearth, name));
    }
}

void runVersionGatedSteps(const HTFBuildVersion& lastBuild, const HTFBuildVersion& currentBuild)
{
    auto olderThan = [&](const char* build) {
        return lastBuild.compareBuildVersionStringWithPrecision(build, HTFBuildVersionPrecisionBuild) ==
               FNComparisonResult::Ascending;
    };
    if (lastBuild.compareBuildVersionWithPrecision(currentBuild, HTFBuildVersionPrecisionExact) ==
        FNComparisonResult::Ascending) {
        FKApplicationSnapshotManifest::deleteAllSystemSnapshots();
        HTApplicationController::_setClearSystemAppSnapshotsWhenLoaded(true);
    }
    if (olderThan("11D100"))
        HTAppSwitcherController::setPerformTamarindMigrationTasksWhenLoaded(true);
    if (olderThan("13A205"))
        HTFMappedImageCache::withName("PeopleInTheSwitcher")->removeAllObjects();
    if (olderThan("13A297"))
        HTApplicationController::_setClearAllLegacySnapshotsWhenLoaded(true);
}

// What the record said when the run began; unknown until the migration looks.
std::optional<bool>& bootedBeforeThisRun()
{
    static std::optional<bool> booted;
    static const FNProcessStateReset reset([] { booted.reset(); });
    return booted;
}

} // namespace

bool HTDeviceHadBootedBefore()
{
    // Defaults that cannot be read were written by a boot before, as a recorded build was.
    if (!bootedBeforeThisRun()) {
        const auto localDefaults = HTDefaults::localDefaults();
        bootedBeforeThisRun() = !localDefaults->bootDefaults()->lastSystemBuildVersion().empty() ||
                                localDefaults->store()->fileWasDamaged();
    }
    return *bootedBeforeThisRun();
}

bool HTRunUpdateMigrationIfNeeded()
{
    HTDeviceHadBootedBefore();
    auto localDefaults = HTDefaults::localDefaults();
    auto boot = localDefaults->bootDefaults();
    const std::shared_ptr<HTFBuildVersion> currentBuild = currentSystemBuild();
    const std::string recorded = boot->lastSystemBuildVersion();
    const std::shared_ptr<HTFBuildVersion> lastBuild = HTFBuildVersion::withString(recorded);
    // Only a known change of build, or a first start ever, migrates: a build that cannot be read is
    // no update, and migrating on it would reset what the user tuned on every boot.
    if (!currentBuild) {
        FNLog("Skipping the update migration: the running system's build cannot be read");
        return false;
    }
    const bool recordLost = recorded.empty() && localDefaults->store()->fileWasDamaged();
    // Skipping records the running build, so the skip does not repeat on every boot.
    const auto skip = [&](const char* why) {
        FNLog("Skipping the update migration: the last system build \"%@\" %s; %@ is recorded now", FNLogQuoted(recorded),
              why, currentBuild->stringRepresentation());
        boot->setLastSystemBuildVersion(currentBuild->stringRepresentation());
        localDefaults->synchronizeDefaults();
        return false;
    };
    if ((!recorded.empty() && !lastBuild) || recordLost)
        return skip("cannot be read");
    if (lastBuild && lastBuild->isEqual(currentBuild.get()))
        return false;
    // A record from an older copy of the defaults may be one migration behind: migrating on it would
    // run the one-shot steps a second time.
    if (localDefaults->store()->valuesAreFromAnOlderCopy())
        return skip("comes from an older copy of the defaults");

    FNLogDebug("Migrating after a system update from %@ to %@", recorded.empty() ? std::string("(none)") : recorded,
          currentBuild->stringRepresentation());
    auto files = FNFileManager::defaultManager();
    removeStaleCaches(*files);
    HTFMappedImageCache::persistentCache()->removeAllObjects();
    HTFMappedImageCache::wallpaperCache()->removeAllObjects();
    moveWallpaperFiles(*files);
    if (lastBuild)
        runVersionGatedSteps(*lastBuild, *currentBuild);
    localDefaults->migrateAndRemoveOldDefaults();
    boot->setLastSystemBuildVersion(currentBuild->stringRepresentation());
    localDefaults->synchronizeDefaults();
    return true;
}
