#include "applications/HTApplicationController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationInfo.h"
#include "foundation/FNAssert.h"
#include "foundation/FNDevice.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "keelson/KLSApplicationDataStore.h"
#include "keelson/KLSApplicationStateMonitor.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHSystemApp.h"

#include <algorithm>

namespace {

bool clearSystemAppSnapshots = false;
bool clearAllLegacySnapshots = false;

std::mutex sharedMutex;
std::shared_ptr<HTApplicationController> sharedController;

const FNProcessStateReset kResetSharedController([] {
    std::shared_ptr<HTApplicationController> dropped;
    {
        std::lock_guard lock(sharedMutex);
        dropped.swap(sharedController);
        clearSystemAppSnapshots = false;
        clearAllLegacySnapshots = false;
    }
    FNProcessState::retire(std::move(dropped));
});

FNValue arrayOfIdentifiers(const std::set<std::string>& identifiers)
{
    FNValue::Array array(identifiers.begin(), identifiers.end());
    return FNValue(std::move(array));
}

} // namespace

// Hands the library's reports to the registry that owns it, which outlives it.
class HTApplicationController::LibraryObserver : public SHApplicationLibraryObserver {
public:
    explicit LibraryObserver(HTApplicationController& registry) : registry_(registry) {}
    void applicationsAdded(const Infos& infos) override { registry_.applicationsAdded(infos); }
    void applicationsModified(const Infos& infos) override { registry_.applicationsModified(infos); }
    void applicationsRemoved(const Infos& infos) override { registry_.applicationsRemoved(infos); }
    void applicationsDemoted(const Infos& infos) override { registry_.applicationsDemoted(infos); }

private:
    HTApplicationController& registry_;
};

HTApplicationController::HTApplicationController(std::shared_ptr<SHApplicationLibrary> library)
{
    // States arrive on the server's thread. The monitor lives exactly as long as the registry, so
    // finding it alive on the main queue means the registry still is.
    appStateMonitor_ = std::make_shared<KLSApplicationStateMonitor>();
    appStateMonitor_->setHandler([this, monitor = std::weak_ptr(appStateMonitor_)](const FNValue& info) {
        FNQueue::main()->async([this, monitor, info] {
            if (monitor.lock())
                _applicationStateDidChange(info);
        });
    });
    KLSApplicationDataStore::setPrefetchedKeys(HTApplication::appStateKeysToPrefetch());

    if (!library) {
        SHApplicationLibrary::setSharedApplicationInfoFactory([] { return std::make_shared<HTApplicationInfo>(); });
        library = SHApplicationLibrary::sharedInstance();
    }
    appLibrary_ = std::move(library);
    libraryObserver_ = std::make_shared<LibraryObserver>(*this);
    appLibrary_->addObserver(libraryObserver_);
    systemAppInfo_ = appLibrary_->installedApplicationWithBundleIdentifier(kSHSystemApplicationBundleIdentifier);
    _loadApplications(appLibrary_->allInstalledApplications(), {});

    // Snapshots of the previous system are not trusted: the flags are spent by this first load.
    if (std::exchange(clearSystemAppSnapshots, false))
        FNLog("Applications: the system was updated; the snapshots of the system applications are flushed");
    if (std::exchange(clearAllLegacySnapshots, false))
        FNLog("Applications: the previous system was older; every legacy snapshot is flushed");
    booting_ = false;
}

HTApplicationController::~HTApplicationController()
{
    appStateMonitor_->invalidate();
    appLibrary_->removeObserver(libraryObserver_.get());
}

std::shared_ptr<HTApplicationController> HTApplicationController::sharedInstance()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedController)
        sharedController = std::make_shared<HTApplicationController>();
    return sharedController;
}

std::shared_ptr<HTApplicationController> HTApplicationController::sharedInstanceIfExists()
{
    std::lock_guard lock(sharedMutex);
    return sharedController;
}

std::shared_ptr<HTApplication>
HTApplicationController::applicationWithBundleIdentifier(const std::string& bundleIdentifier) const
{
    std::lock_guard lock(applicationsLock_);
    auto found = applicationsByBundleIdentifer_.find(bundleIdentifier);
    return found == applicationsByBundleIdentifer_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<HTApplication>> HTApplicationController::allApplications() const
{
    std::lock_guard lock(applicationsLock_);
    std::vector<std::shared_ptr<HTApplication>> applications;
    for (const auto& [identifier, application] : applicationsByBundleIdentifer_)
        applications.push_back(application);
    return applications;
}

std::vector<std::string> HTApplicationController::allBundleIdentifiers() const
{
    std::lock_guard lock(applicationsLock_);
    std::vector<std::string> identifiers;
    for (const auto& [identifier, application] : applicationsByBundleIdentifer_)
        identifiers.push_back(identifier);
    return identifiers;
}

std::shared_ptr<HTApplication> HTApplicationController::setupApplication() const
{
    return applicationWithBundleIdentifier(HTSetupApplicationBundleIdentifier);
}

std::shared_ptr<HTApplication> HTApplicationController::musicApplication() const
{
    return applicationWithBundleIdentifier("com.varnel.Music");
}

std::shared_ptr<HTApplication> HTApplicationController::dataActivation() const
{
    return applicationWithBundleIdentifier("com.varnel.DataActivation");
}

std::shared_ptr<HTApplication> HTApplicationController::mobilePhone() const
{
    return applicationWithBundleIdentifier("com.varnel.phone");
}

std::shared_ptr<HTApplication> HTApplicationController::vistelApp() const
{
    return applicationWithBundleIdentifier("com.varnel.vistel");
}

std::shared_ptr<HTApplication> HTApplicationController::inCallServiceApp() const
{
    return applicationWithBundleIdentifier("com.varnel.InCallService");
}

std::shared_ptr<HTApplication> HTApplicationController::clockApplication() const
{
    return applicationWithBundleIdentifier("com.varnel.clockapp");
}

std::shared_ptr<HTApplication> HTApplicationController::cameraApplication() const
{
    return applicationWithBundleIdentifier("com.varnel.camera");
}

std::shared_ptr<HTApplication> HTApplicationController::TunixOutApplication() const
{
    return applicationWithBundleIdentifier("com.varnel.talyxos.TunixOut");
}

std::shared_ptr<HTApplication> HTApplicationController::loginApplication() const
{
    return applicationWithBundleIdentifier("com.varnel.LoginUI");
}

// Loading.

HTApplicationController::IdentifierSet HTApplicationController::_loadApplications(const Infos& toLoad,
                                                                                  const Infos& removedInfos)
{
    Infos toAdd, toReload, removed = removedInfos;
    for (const auto& info : toLoad) {
        if (info == systemAppInfo_ || info->bundleIdentifier() == kSHSystemApplicationBundleIdentifier)
            continue;
        (applicationWithBundleIdentifier(info->bundleIdentifier()) ? toReload : toAdd).push_back(info);
    }
    if (!toReload.empty()) {
        IdentifierSet reloading;
        for (const auto& info : toReload)
            reloading.insert(info->bundleIdentifier());
        FNLog("Reloading application states for '%@' as they have been updated.", arrayOfIdentifiers(reloading));
    }
    for (const auto& info : removed)
        _removeApplicationsFromModelWithBundleIdentifier(info->bundleIdentifier(), false, "Removed from the system.");
    for (const auto& info : toReload)
        _removeApplicationsFromModelWithBundleIdentifier(info->bundleIdentifier(), true, "Update");

    IdentifierSet added, modified, removedIdentifiers;
    for (const auto& [infos, loaded] : {std::pair{&toAdd, &added}, std::pair{&toReload, &modified}})
        for (const auto& info : *infos) {
            _loadApplicationFromApplicationInfo(info);
            if (applicationWithBundleIdentifier(info->bundleIdentifier())) {
                loaded->insert(info->bundleIdentifier());
                continue;
            }
            FNLog("*** Application failed to load in 'loadApplications': %@", info->bundleIdentifier());
            removedIdentifiers.insert(info->bundleIdentifier());
        }
    for (const auto& info : removed)
        removedIdentifiers.insert(info->bundleIdentifier());
    _sendInstalledAppsDidChangeNotification(added, removedIdentifiers, modified);
    added.insert(modified.begin(), modified.end());
    return added;
}

void HTApplicationController::_loadApplicationFromApplicationInfo(const std::shared_ptr<SHApplicationInfo>& info)
{
    auto appInfo = std::dynamic_pointer_cast<HTApplicationInfo>(info);
    if (info->bundleIdentifier().empty() || FNPathExtension(info->bundleURL()) != "app" || !appInfo) {
        FNLog("ERROR: Unable to load application because there is no bundle identifier (id=%@) or the bundle is not "
              "an app bundle (url=%@) for application proxy %@.",
              info->bundleIdentifier(), info->bundleURL(), info);
        return;
    }
    auto application = std::make_shared<HTApplication>(appInfo);
    auto registered = applicationWithBundleIdentifier(info->bundleIdentifier());
    // A second application under one identifier is taken only when a system one replaces a user one.
    if (registered && !(application->isSystemApplication() && !registered->isSystemApplication()))
        return;
    if (registered)
        _removeApplicationsFromModelWithBundleIdentifier(info->bundleIdentifier(), true, "Update");
    std::lock_guard lock(applicationsLock_);
    applicationsByBundleIdentifer_[info->bundleIdentifier()] = application;
}

void HTApplicationController::_removeApplicationsFromModelWithBundleIdentifier(const std::string& bundleIdentifier,
                                                                               bool forInstall,
                                                                               const std::string& reason)
{
    if (!booting_)
        FNLogDebug("Removed HTApplication; reason = %@ (%@%@)", reason, bundleIdentifier, forInstall ? ", install" : "");
    std::lock_guard lock(applicationsLock_);
    auto found = applicationsByBundleIdentifer_.find(bundleIdentifier);
    if (found == applicationsByBundleIdentifer_.end())
        return;
    // A removed application's process is no longer its own to report.
    std::erase_if(runningByPid_, [&](const auto& entry) { return entry.second == found->second; });
    applicationsByBundleIdentifer_.erase(found);
}

void HTApplicationController::_sendInstalledAppsDidChangeNotification(const IdentifierSet& added,
                                                                      const IdentifierSet& removed,
                                                                      const IdentifierSet& modified)
{
    FNValue userInfo = FNValue::dictionary();
    if (!added.empty())
        userInfo.set(HTInstalledApplicationsAddedBundleIDs, arrayOfIdentifiers(added));
    if (!modified.empty())
        userInfo.set(HTInstalledApplicationsModifiedBundleIDs, arrayOfIdentifiers(modified));
    if (!removed.empty())
        userInfo.set(HTInstalledApplicationsRemovedBundleIDs, arrayOfIdentifiers(removed));
    if (userInfo.count() == 0)
        return;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTInstalledApplicationsDidChangeNotification,
                                                                weak_from_this().lock(), userInfo);
    FNLog("Installed apps did change.\nAdded: %@\nRemoved: %@\nModified: %@", arrayOfIdentifiers(added),
          arrayOfIdentifiers(removed), arrayOfIdentifiers(modified));
}

SHApplicationLibraryObserver::Infos HTApplicationController::knownInfos(const Infos& infos) const
{
    Infos known;
    std::lock_guard lock(applicationsLock_);
    for (const auto& info : infos)
        if (applicationsByBundleIdentifer_.contains(info->bundleIdentifier()))
            known.push_back(info);
    return known;
}

void HTApplicationController::_applicationStateDidChange(const FNValue& info)
{
    const std::string* bundleIdentifier = info[KLSApplicationStateDisplayIDKey].asString();
    const std::optional<std::int64_t> state = info[KLSApplicationStateKey].asInteger();
    if (!bundleIdentifier || !state || *state < 0 || *state > UINT32_MAX) {
        FNLogError("Ignoring an application state change that names no application and state: %@", info);
        return;
    }
    if (auto application = applicationWithBundleIdentifier(*bundleIdentifier))
        application->setApplicationState(static_cast<std::uint32_t>(*state));
}

void HTApplicationController::applicationsAdded(const Infos& infos)
{
    _loadApplications(infos, {});
}

void HTApplicationController::applicationsModified(const Infos& infos)
{
    _loadApplications(infos, {});
}

void HTApplicationController::applicationsRemoved(const Infos& infos)
{
    if (Infos known = knownInfos(infos); !known.empty())
        _loadApplications({}, known);
}

void HTApplicationController::applicationsDemoted(const Infos& infos)
{
    IdentifierSet removed;
    for (const auto& info : knownInfos(infos)) {
        _removeApplicationsFromModelWithBundleIdentifier(info->bundleIdentifier(), false, "Demotion");
        removed.insert(info->bundleIdentifier());
    }
    _sendInstalledAppsDidChangeNotification({}, removed, {});
}

bool HTApplicationController::_loadApplicationWithoutMutatingIconState(const std::string& bundleIdentifier)
{
    auto info = appLibrary_->installedApplicationWithBundleIdentifier(bundleIdentifier);
    if (!info)
        return false;
    _loadApplications({info}, {});
    return true;
}

std::shared_ptr<HTApplication> HTApplicationController::applicationWithPid(std::int32_t pid) const
{
    std::lock_guard lock(applicationsLock_);
    auto found = runningByPid_.find(pid);
    return found == runningByPid_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<HTApplication>> HTApplicationController::runningApplications() const
{
    std::lock_guard lock(applicationsLock_);
    std::vector<std::shared_ptr<HTApplication>> running;
    for (const auto& [pid, application] : runningByPid_)
        running.push_back(application);
    return running;
}

void HTApplicationController::_applicationProcessDidLaunch(const std::shared_ptr<HTApplication>& application,
                                                           std::int32_t pid)
{
    FN_PARAMETER_ASSERT(application != nullptr);
    FN_PARAMETER_ASSERT(pid > 0);
    std::lock_guard lock(applicationsLock_);
    std::erase_if(runningByPid_, [&](const auto& entry) { return entry.second == application; });
    // A process id is reused only after its process ended; one still listed was missed.
    if (auto previous = runningByPid_.find(pid); previous != runningByPid_.end())
        previous->second->_setPid(-1);
    runningByPid_[pid] = application;
    application->_setPid(pid);
}

void HTApplicationController::_applicationProcessDidExit(const std::shared_ptr<HTApplication>& application)
{
    FN_PARAMETER_ASSERT(application != nullptr);
    std::lock_guard lock(applicationsLock_);
    std::erase_if(runningByPid_, [&](const auto& entry) { return entry.second == application; });
    application->_setPid(-1);
}

void HTApplicationController::_setClearSystemAppSnapshotsWhenLoaded(bool flag)
{
    clearSystemAppSnapshots = flag;
}

void HTApplicationController::_setClearAllLegacySnapshotsWhenLoaded(bool flag)
{
    clearAllLegacySnapshots = flag;
}

bool HTApplicationController::clearSystemAppSnapshotsWhenLoaded()
{
    return clearSystemAppSnapshots;
}

bool HTApplicationController::clearAllLegacySnapshotsWhenLoaded()
{
    return clearAllLegacySnapshots;
}
