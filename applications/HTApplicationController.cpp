/*
 * Keeps the registry of installed applications, one HTApplication for a bundle identifier, in step
 * with the application library. The constructor wires up the observers and _finishBooting does the
 * first load; afterwards library reports go through _loadApplications, which removes, rebuilds and
 * announces, and in most cases on to the icon update. applicationsLock_ guards the ordered map and
 * the index over it, and is free while applications are terminated or observers notified. Launch
 * image refreshes and automatic launches left by the boot are finished later on the main queue.
 * Uninstalled applications leave the registry first and the library confirms afterwards.
 */
#include "applications/HTApplicationController.h"

#include "applications/HTAppVisibilityPreferences.h"
#include "applications/HTApplication.h"
#include "applications/HTApplicationInfo.h"
#include "applications/HTApplicationRestrictionController.h"
#include "applications/HTGazetteApplication.h"
#include "applications/HTSMSApplication.h"
#include "applications/HTWebApplication.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNAssert.h"
#include "foundation/FNDevice.h"
#include "foundation/FNDurableWriteBatch.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "hearthfoundation/HTFDeviceLockController.h"
#include "keelson/KLSApplicationDataStore.h"
#include "keelson/KLSApplicationStateMonitor.h"
#include "stagehand/SHAppLibraryLogger.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHSystemApp.h"
#include "workspace/HTWorkspaceHome.h"
#include "workspace/HTWorkspaceLifecycle.h"

#include <algorithm>

namespace {

// Library infos must be of this type: _loadApplicationFromApplicationInfo casts to
// HTApplicationInfo and turns down an info that is not one.
std::shared_ptr<SHApplicationInfo> makeApplicationInfo()
{
    return std::make_shared<HTApplicationInfo>();
}

// Process-wide, so they can be set before a registry exists. _finishBooting sets both back to
// false after its load.
bool clearSystemAppSnapshots = false;
bool clearAllLegacySnapshots = false;

// Creation, with its whole first load, runs under the creation mutex; the instance is published
// under its own, so asking whether it exists never waits for that load (and answers nullptr meanwhile).
std::mutex creationMutex;
std::mutex instanceMutex;
std::shared_ptr<HTApplicationController> sharedController;

// The registry is swapped out under the lock and retired after it is released, so nothing that its
// end sets off runs with instanceMutex held; a call to sharedInstanceIfExists from there would
// block on it.
const FNProcessStateReset kResetSharedController([] {
    std::shared_ptr<HTApplicationController> dropped;
    {
        std::lock_guard lock(instanceMutex);
        dropped.swap(sharedController);
        clearSystemAppSnapshots = false;
        clearAllLegacySnapshots = false;
    }
    FNProcessState::retire(std::move(dropped));
});

// The array comes out in the set's sorted order, without duplicates.
FNValue arrayOfIdentifiers(const std::set<std::string>& identifiers)
{
    FNValue::Array array(identifiers.begin(), identifiers.end());
    return FNValue(std::move(array));
}

} // namespace

// Hands the library observer's reports to the registry that owns it, which outlives it.
class HTApplicationController::LibraryObserver : public HTApplicationLifecycleObserver {
public:
    explicit LibraryObserver(HTApplicationController& registry) : registry_(registry) {}
    void applicationsAdded(const Infos& infos) override { registry_.applicationsAdded(infos); }
    void applicationsModified(const Infos& infos) override { registry_.applicationsModified(infos); }
    void applicationsRemoved(const Infos& infos) override { registry_.applicationsRemoved(infos); }
    void applicationsDemoted(const Infos& infos) override { registry_.applicationsDemoted(infos); }

private:
    HTApplicationController& registry_;
};

// Answers the restriction controller for the registry that owns both.
class HTApplicationController::RestrictionDataSource : public HTApplicationRestrictionDataSource {
public:
    explicit RestrictionDataSource(HTApplicationController& registry) : registry_(registry) {}
    std::shared_ptr<HTApplication> applicationWithBundleIdentifier(const std::string& bundleIdentifier) override
    {
        return registry_.applicationWithBundleIdentifier(bundleIdentifier);
    }
    std::vector<std::shared_ptr<HTApplication>> allApplications() override { return registry_.allApplications(); }
    std::vector<std::string> allBundleIdentifiers() override { return registry_.allBundleIdentifiers(); }
    void noteNeedsToRefreshVisiblityOverrides() override { registry_.noteNeedsToRefreshVisiblityOverrides(); }
    std::set<std::string> bundleIdentifiersWithVisibilityOverrideHidden() override
    {
        return registry_.bundleIdentifiersWithVisibilityOverrideHidden();
    }

private:
    HTApplicationController& registry_;
};

// The factory goes in first, since the infos read by the prepared library have to come from it.
void HTApplicationController::beginReadingInstalledApplications()
{
    SHApplicationLibrary::setSharedApplicationInfoFactory(makeApplicationInfo);
    SHApplicationLibrary::prepareSharedInstance();
}

// Wires things up without loading applications. The load posts a notice with weak_from_this as its
// sender, which is null until a shared_ptr owns the registry, so withLibrary runs _finishBooting
// afterwards. restrictionController_ is built from restrictionDataSource_, so that member has to
// be declared first.
HTApplicationController::HTApplicationController(ConstructionKey, std::shared_ptr<SHApplicationLibrary> library)
    : restrictionDataSource_(std::make_shared<RestrictionDataSource>(*this)),
      restrictionController_(std::make_shared<HTApplicationRestrictionController>(restrictionDataSource_))
{
    // States arrive on the server's thread. The monitor lives exactly as long as the registry, so
    // finding it alive on the main queue means the registry still is.
    appStateMonitor_ = std::make_shared<KLSApplicationStateMonitor>();
    // The handler holds its monitor weakly because it is handed to that same monitor; a strong
    // pointer could make a cycle that keeps it alive.
    appStateMonitor_->setHandler([this, monitor = std::weak_ptr(appStateMonitor_)](const FNValue& info) {
        FNQueue::main()->async([this, monitor, info] {
            if (monitor.lock())
                _applicationStateDidChange(info);
        });
    });
    // Has to come before the first load, which reads or writes the applications' stores.
    KLSApplicationDataStore::setPrefetchedKeys(HTApplication::appStateKeysToPrefetch());

    // Without a library the shared observer is used, with the factory set beforehand. A library
    // handed in gets its own observer, and its infos must already be HTApplicationInfo objects for
    // their applications to load.
    if (!library) {
        SHApplicationLibrary::setSharedApplicationInfoFactory(makeApplicationInfo);
        appLibraryObserver_ = HTApplicationLibraryObserver::sharedInstance();
    } else {
        appLibraryObserver_ = HTApplicationLibraryObserver::withLibrary(std::move(library));
    }
    appLibrary_ = appLibraryObserver_->appLibrary();
    libraryObserver_ = std::make_shared<LibraryObserver>(*this);
    appLibraryObserver_->addApplicationLifecycleObserver(libraryObserver_);
    _registerServiceDelegates();
    // Kept so that _loadApplications can skip it: the system application gets no HTApplication
    // there.
    systemAppInfo_ = appLibrary_->installedApplicationWithBundleIdentifier(kSHSystemApplicationBundleIdentifier);
    firstUnlockObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTFDeviceUnlockedForFirstTimeNotification, nullptr, FNQueue::main(),
        [this](const std::shared_ptr<FNNotification>&) { _autoLaunchAppsIfNecessaryAfterBoot(); });
    // The data source lives exactly as long as the registry, as the state monitor does.
    visibilityPreferencesToken_ = FCNotifyCenter::sharedInstance()->registerDispatch(
        kHTAppIconVisibilityPreferencesChangedNotification, FNQueue::main(),
        [this, alive = std::weak_ptr(restrictionDataSource_)](int) {
            if (alive.lock())
                _updateVisibilityOverrides();
        });
}

// An absent appsToAutoLaunchAfterBoot_ means the launches of the boot are done: this returns at
// once and _loadApplications queues nothing more. While some still wait, it can be called again
// and again.
void HTApplicationController::_autoLaunchAppsIfNecessaryAfterBoot()
{
    if (!appsToAutoLaunchAfterBoot_)
        return;
    auto lock = HTFDeviceLockController::_deviceController();
    // Without a lock controller or without a passcode there is no unlock to wait for, so the
    // device counts as unlocked.
    const bool unlockedSinceBoot = !lock || !lock->hasPasscodeSet() || lock->deviceHasBeenPasscodeUnlockedOnceSinceBoot();
    // The list is moved to a local one, as the loop appends those still waiting to the member.
    // With a passcode not yet entered and three waiting, one of them a system application, that
    // one is started and the other two go back until the first unlock.
    auto waiting = std::move(*appsToAutoLaunchAfterBoot_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    appsToAutoLaunchAfterBoot_->clear();
    for (auto& application : waiting) {
        if (unlockedSinceBoot || application->isSystemApplication())
            application->autoLaunchIfNecessaryOnBootOrInstall(true);
        else
            appsToAutoLaunchAfterBoot_->push_back(std::move(application));
    }
    if (appsToAutoLaunchAfterBoot_->empty())
        appsToAutoLaunchAfterBoot_.reset();
}

std::shared_ptr<HTApplicationController> HTApplicationController::withLibrary(std::shared_ptr<SHApplicationLibrary> library)
{
    auto registry = std::make_shared<HTApplicationController>(ConstructionKey(), std::move(library));
    registry->_finishBooting();
    return registry;
}

// withLibrary calls this once a shared_ptr owns the registry. booting_ stays set until the last
// line, which makes the load put off launch image refreshes and automatic launches and skip the
// installation log.
void HTApplicationController::_finishBooting()
{
    {
        // A first boot writes every application's store: off the way to the first frame, and one
        // flush makes them all durable.
        storeListingOfBoot_.emplace();
        // Both objects last until the end of this block, so an index saved below falls within the
        // same batch as the stores.
        KLSApplicationDataStore::DeferredWrites deferred;
        FNDurableWriteBatch batch;
        _loadApplications(appLibrary_->allInstalledApplications(), {});
        // With no refresh left for later, every application's store was read or written by that load.
        if (launchImageRefreshesAfterBoot_.empty())
            KLSApplicationDataStore::saveIndex();
    }
    // The listing is kept while refreshes are pending; _refreshLaunchImagesAfterBoot then drops it
    // after the last of them.
    if (launchImageRefreshesAfterBoot_.empty())
        storeListingOfBoot_.reset();
    _scheduleLaunchImageRefreshesAfterBoot();

    // Snapshots of the previous system are not trusted: the flags are spent by this first load.
    if (std::exchange(clearSystemAppSnapshots, false))
        FNLog("Applications: the system was updated; the snapshots of the system applications are flushed");
    if (std::exchange(clearAllLegacySnapshots, false))
        FNLog("Applications: the previous system was older; every legacy snapshot is flushed");
    // From here on a load refreshes launch images and starts applications at once instead of
    // queueing them.
    booting_ = false;
}

// Queues one turn on the main queue, and a turn queues the next until the position reaches the
// end, so other work there gets in between. With 250 applications the turns cover entries 0 to 99,
// 100 to 199 and 200 to 249.
void HTApplicationController::_scheduleLaunchImageRefreshesAfterBoot()
{
    if (nextLaunchImageRefreshAfterBoot_ >= launchImageRefreshesAfterBoot_.size())
        return;
    // Queued behind the commit of the boot's first frame.
    FNQueue::main()->async([weak = weak_from_this()] {
        constexpr std::size_t kRefreshesAtATime = 100;
        // The turn holds the registry weakly: if it has gone by now, the remaining refreshes are
        // dropped.
        if (auto registry = std::static_pointer_cast<HTApplicationController>(weak.lock()))
            registry->_refreshLaunchImagesAfterBoot(kRefreshesAtATime);
    });
}

// Does the rest in one go. A turn still queued then finds an empty list and returns.
void HTApplicationController::_finishLaunchImageRefreshesLeftByBoot()
{
    _refreshLaunchImagesAfterBoot(launchImageRefreshesAfterBoot_.size());
}

// Works through at most count entries from the stored position, so it can be called between the
// queued turns without doing an entry twice.
void HTApplicationController::_refreshLaunchImagesAfterBoot(std::size_t count)
{
    if (nextLaunchImageRefreshAfterBoot_ >= launchImageRefreshesAfterBoot_.size())
        return;
    {
        // As at boot: the stores' writes go in one durable batch, off the main thread.
        KLSApplicationDataStore::DeferredWrites deferred;
        FNDurableWriteBatch batch;
        // Clamped to the list: at position 200 of 250 with a count of 100 the end is 250. A count
        // of the full size therefore reaches the end from any position.
        const std::size_t end = std::min(launchImageRefreshesAfterBoot_.size(), nextLaunchImageRefreshAfterBoot_ + count);
        // The list holds weak pointers, so an application that has been released since the boot is
        // passed over.
        for (; nextLaunchImageRefreshAfterBoot_ < end; ++nextLaunchImageRefreshAfterBoot_)
            if (auto application = launchImageRefreshesAfterBoot_[nextLaunchImageRefreshAfterBoot_].lock())
                application->_refreshLaunchImagesIfDeferred();
        if (end == launchImageRefreshesAfterBoot_.size()) {
            // Every application's store has been read or written since the boot.
            KLSApplicationDataStore::saveIndex();
            // Emptying the list and zeroing the position together lets the checks here and in
            // _scheduleLaunchImageRefreshesAfterBoot see 0 of 0 and stop.
            launchImageRefreshesAfterBoot_ = {};
            nextLaunchImageRefreshAfterBoot_ = 0;
        }
    }
    // After the block, so the listing outlives the deferred writes and the batch.
    if (launchImageRefreshesAfterBoot_.empty())
        storeListingOfBoot_.reset();
    _scheduleLaunchImageRefreshesAfterBoot();
}

// Stops sources that would call back into this object. Blocks of the state monitor and of the
// visibility preferences that are already on the main queue check their weak pointers and do
// nothing.
HTApplicationController::~HTApplicationController()
{
    appStateMonitor_->invalidate();
    appLibraryObserver_->removeApplicationLifecycleObserver(libraryObserver_.get());
    if (visibilityPreferencesToken_)
        FCNotifyCenter::sharedInstance()->cancel(*visibilityPreferencesToken_);
}

// The first check avoids the creation mutex once a registry exists; the second is for a thread
// that waited on that mutex while another made the registry. Code run by the first load has to use
// sharedInstanceIfExists, since this function would lock creationMutex again on the same thread.
std::shared_ptr<HTApplicationController> HTApplicationController::sharedInstance()
{
    if (auto existing = sharedInstanceIfExists())
        return existing;
    std::lock_guard creation(creationMutex);
    if (auto existing = sharedInstanceIfExists())
        return existing;
    auto made = withLibrary();
    // The instance lock is taken after the load is done, so others see either no registry or one
    // that has finished its first load.
    std::lock_guard lock(instanceMutex);
    sharedController = made;
    return made;
}

// Asks without creating a registry; nullptr covers both no registry yet and no such application.
std::shared_ptr<HTApplication> HTApplicationController::registeredApplicationWithBundleIdentifier(
    const std::string& bundleIdentifier)
{
    auto registry = sharedInstanceIfExists();
    return registry ? registry->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
}

std::shared_ptr<HTApplicationController> HTApplicationController::sharedInstanceIfExists()
{
    std::lock_guard lock(instanceMutex);
    return sharedController;
}

// lastFound_ remembers the entry of the last hit, so repeated questions about one application skip
// the index. This const method changes it, which is one more reason why a lookup needs the lock.
// The shared_ptr is copied out, so the application stays valid for the caller after it leaves the
// registry.
std::shared_ptr<HTApplication>
HTApplicationController::applicationWithBundleIdentifier(const std::string& bundleIdentifier) const
{
    std::lock_guard lock(applicationsLock_);
    // end() stands for no remembered entry; _eraseRegistered goes back to it before the remembered
    // entry is erased.
    if (lastFound_ != applicationsByBundleIdentifer_.end() && FNEqualIgnoringASCIICase(lastFound_->first, bundleIdentifier))
        return lastFound_->second;
    auto found = applicationsIndex_.find(bundleIdentifier);
    if (found == applicationsIndex_.end())
        return nullptr;
    lastFound_ = found->second;
    return lastFound_->second;
}

// The caller holds applicationsLock_. applicationsByBundleIdentifer_ holds the applications and
// applicationsIndex_ maps an identifier to its iterator there, so the two must change together,
// and the stored iterators have to stay valid while other entries come and go.
void HTApplicationController::_registerApplication(const std::shared_ptr<HTApplication>& application)
{
    cachedSystemAppsWithVisibilityOverrideHidden_.reset();
    const std::string_view identifier = application->bundleIdentifier();
    // The keys view the identifier of the application they hold, so one that is replaced takes its keys along.
    if (auto found = applicationsIndex_.find(identifier); found != applicationsIndex_.end()) {
        // The node is taken out before the old application goes, since its key views that
        // application's identifier. It gets the new key while outside the index, so the index does
        // not hash or compare a view of freed text, and the node is reused.
        auto node = applicationsIndex_.extract(found);
        auto next = _eraseRegistered(node.mapped());
        node.key() = identifier;
        node.mapped() = applicationsByBundleIdentifer_.emplace_hint(next, identifier, application);
        applicationsIndex_.insert(std::move(node));
        return;
    }
    // The library lists its applications mostly in order: each is tried next to the one before.
    auto registered = applicationsByBundleIdentifer_.emplace_hint(registrationHint_, identifier, application);
    // With a, b and c arriving in order, b and c are inserted right at the hint. One that comes
    // out of order still lands in its place, just with a longer search.
    registrationHint_ = std::next(registered);
    applicationsIndex_.emplace(identifier, registered);
}

// The caller holds the lock and takes care of the matching applicationsIndex_ entry itself. The
// two remembered iterators, lastFound_ and registrationHint_, are moved off the entry if they
// point at it.
HTApplicationController::ApplicationMap::iterator HTApplicationController::_eraseRegistered(ApplicationMap::iterator registered)
{
    cachedSystemAppsWithVisibilityOverrideHidden_.reset();
    // Compared before the erase, because an erased iterator may not be used even in a comparison.
    const bool hint = registered == registrationHint_;
    if (registered == lastFound_)
        lastFound_ = applicationsByBundleIdentifer_.end();
    auto next = applicationsByBundleIdentifer_.erase(registered);
    if (hint)
        registrationHint_ = next;
    return next;
}

// Returns a copy, so callers can loop and call back into the registry without holding the lock.
// The list may be out of date by the time it is used.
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
    // The map's keys are views into the applications, so they are copied into strings while the
    // lock is held.
    std::vector<std::string> identifiers;
    for (const auto& [identifier, application] : applicationsByBundleIdentifer_)
        identifiers.emplace_back(identifier);
    return identifiers;
}

std::vector<std::shared_ptr<HTWebApplication>> HTApplicationController::webApplications() const
{
    std::lock_guard lock(applicationsLock_);
    std::vector<std::shared_ptr<HTWebApplication>> applications;
    for (const auto& [identifier, application] : applicationsByBundleIdentifer_)
        if (auto web = std::dynamic_pointer_cast<HTWebApplication>(application))
            applications.push_back(std::move(web));
    return applications;
}

// This and the lookups by fixed identifier below store nothing: each asks the registry anew, so it
// follows updates and returns nullptr while the application is not registered.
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
    // An info is a reload if its identifier is registered at this point, otherwise an addition.
    // The result joins what was added and reloaded; failures are left out of it and reported as
    // removed. With a new, b reloaded and c failing, {a, b} is returned and the notice lists c as
    // removed.
    Infos toAdd, toReload, removed = removedInfos;
    for (const auto& info : toLoad) {
        // Matched by pointer or by identifier, so another info object for the system application
        // is skipped too.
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
    // Old entries go before new ones are made. Otherwise _loadApplicationFromApplicationInfo would
    // find the old application registered and, unless a system one replaces a user one, return it
    // unchanged.
    for (const auto& info : removed)
        _removeApplicationsFromModelWithBundleIdentifier(info->bundleIdentifier(), false, "Removed from the system.");
    for (const auto& info : toReload)
        _removeApplicationsFromModelWithBundleIdentifier(info->bundleIdentifier(), true, "Update");

    IdentifierSet added, modified, removedIdentifiers;
    for (const auto& [infos, loaded] : {std::pair{&toAdd, &added}, std::pair{&toReload, &modified}}) {
        // Mostly in order, as the library lists them.
        auto next = loaded->end();
        for (const auto& info : *infos) {
            if (_loadApplicationFromApplicationInfo(info)) {
                // A duplicate identifier leaves the set as it is and yields the element already
                // there, so the hint stays valid.
                next = std::next(loaded->insert(next, info->bundleIdentifier()));
                continue;
            }
            // A reload that fails has already lost its old application above, so it is announced
            // as removed.
            FNLog("*** Application failed to load in 'loadApplications': %@", info->bundleIdentifier());
            removedIdentifiers.insert(info->bundleIdentifier());
        }
    }
    for (const auto& info : removed)
        removedIdentifiers.insert(info->bundleIdentifier());
    // Sent once the registry is complete and before anything is launched below.
    _sendInstalledAppsDidChangeNotification(added, removedIdentifiers, modified);
    for (const auto& identifier : added) {
        // Looked up again because a receiver of the notice may have unregistered it. Reloaded
        // applications are not in this set and are not launched here.
        auto application = applicationWithBundleIdentifier(identifier);
        if (!application || !application->shouldAutoLaunchOnBootOrInstall())
            continue;
        if (!booting_)
            application->autoLaunchIfNecessaryOnBootOrInstall(true);
        else if (appsToAutoLaunchAfterBoot_)
            appsToAutoLaunchAfterBoot_->push_back(application);
    }
    added.insert(modified.begin(), modified.end());
    return added;
}

std::shared_ptr<HTApplication>
HTApplicationController::_loadApplicationFromApplicationInfo(const std::shared_ptr<SHApplicationInfo>& info)
{
    // Null for an info of another type. Such an info, one without an identifier or one whose
    // bundle is not an .app adds nothing: the call returns what is already registered, or nullptr,
    // which _loadApplications treats as a failure.
    auto appInfo = std::dynamic_pointer_cast<HTApplicationInfo>(info);
    if (info->bundleIdentifier().empty() || FNPathExtension(info->bundleURL()) != "app" || !appInfo) {
        if (!booting_)
            SHAppLibraryLogger::sharedInstance()->logToAggregateInstallationLogStepSuccessBundleIDDescription(
                SHAppLibraryLogger::kInstallationLog, 0, false, info->bundleIdentifier(),
                "Unable to add HTApplication; reason = No bundle identifier exists or the bundle is not an app bundle.");
        FNLog("ERROR: Unable to load application because there is no bundle identifier (id=%@) or the bundle is not "
              "an app bundle (url=%@) for application proxy %@.",
              info->bundleIdentifier(), info->bundleURL(), info);
        return applicationWithBundleIdentifier(info->bundleIdentifier());
    }
    // The messages and web classes are kept for system applications: a user bundle that carries
    // such an identifier becomes a plain HTApplication, unless it is a periodical.
    const bool system = appInfo->isSystemApplication();
    std::shared_ptr<HTApplication> application;
    // A periodical declares its content mode; it is a periodicals application whatever its type.
    if (appInfo->supportsBackgroundMode("gazette-content"))
        application = std::make_shared<HTGazetteApplication>(appInfo);
    else if (system && info->bundleIdentifier() == kHTMessagesApplicationBundleIdentifier)
        application = std::make_shared<HTSMSApplication>(appInfo);
    else if (system && info->bundleIdentifier().rfind(HTWebApplication::kWebApplicationIdentifierPrefix, 0) == 0)
        application = std::make_shared<HTWebApplication>(appInfo);
    else
        application = std::make_shared<HTApplication>(appInfo);
    // _loadApplications unregisters a reload beforehand, so something can be found here when two
    // infos of one load share an identifier. The registered application is then returned and the
    // new object dropped, unless the rule below lets it in.
    auto registered = applicationWithBundleIdentifier(info->bundleIdentifier());
    // A second application under one identifier is taken only when a system one replaces a user one.
    if (registered && !(application->isSystemApplication() && !registered->isSystemApplication()))
        return registered;
    if (!booting_)
        SHAppLibraryLogger::sharedInstance()->logToAggregateInstallationLogStepSuccessBundleIDDescription(
            SHAppLibraryLogger::kInstallationLog, 0, true, info->bundleIdentifier(), "Added HTApplication.");
    if (registered)
        _removeApplicationsFromModelWithBundleIdentifier(info->bundleIdentifier(), true, "Update");
    // At boot the refresh is left for the turns that _finishBooting schedules; later on it is done
    // before the application can be looked up.
    if (booting_) {
        application->_deferLaunchImageRefresh();
        launchImageRefreshesAfterBoot_.push_back(application);
    } else {
        application->refreshLaunchImagesInSnapshotManifestIfNeeded();
    }
    // Taken this late because the lookup and the removal above lock it themselves.
    std::lock_guard lock(applicationsLock_);
    _registerApplication(application);
    return application;
}

void HTApplicationController::_removeApplicationsFromModelWithBundleIdentifier(const std::string& bundleIdentifier,
                                                                               bool forInstall,
                                                                               const std::string& reason)
{
    // To be called without the lock. The application is taken out of the registry but no observers
    // are told; the callers gather identifiers and send one notice. forInstall picks the log, so
    // the removal that is part of an update is logged with the installation.
    const int log = forInstall ? SHAppLibraryLogger::kInstallationLog : SHAppLibraryLogger::kRemovalLog;
    SHAppLibraryLogger::sharedInstance()->logToAggregateInstallationLogStepSuccessBundleIDDescription(
        log, 0, true, bundleIdentifier, FNFormat("Removed HTApplication; reason = %@", reason));
    auto application = applicationWithBundleIdentifier(bundleIdentifier);
    if (!application)
        return;
    // The process of the bundle that goes must not stay in front of the one that replaces it.
    application->prepareForUninstallation();
    // The application is still registered while it is being ended and the lock is free, so code
    // reached from here can look it up.
    HTWorkspaceTerminateApplicationByUser(application, false, "uninstalling app");
    std::lock_guard lock(applicationsLock_);
    // Searched again, as the registry may have changed while the lock was free.
    if (auto found = applicationsIndex_.find(bundleIdentifier); found != applicationsIndex_.end()) {
        // The index key views the application's identifier; the shared_ptr held above keeps that
        // text alive until the index entry is gone as well.
        _eraseRegistered(found->second);
        applicationsIndex_.erase(found);
    }
}

void HTApplicationController::_sendInstalledAppsDidChangeNotification(const IdentifierSet& added,
                                                                      const IdentifierSet& removed,
                                                                      const IdentifierSet& modified)
{
    if (added.empty() && modified.empty() && removed.empty())
        return;
    // Made once for the notice and the log: the first load lists every installed application.
    const FNValue addedArray = arrayOfIdentifiers(added);
    const FNValue modifiedArray = arrayOfIdentifiers(modified);
    const FNValue removedArray = arrayOfIdentifiers(removed);
    // A key is set just for a list that has entries, so a receiver has to read a missing key as
    // none.
    FNValue userInfo = FNValue::dictionary();
    if (!added.empty())
        userInfo.set(HTInstalledApplicationsAddedBundleIDs, addedArray);
    if (!modified.empty())
        userInfo.set(HTInstalledApplicationsModifiedBundleIDs, modifiedArray);
    if (!removed.empty())
        userInfo.set(HTInstalledApplicationsRemovedBundleIDs, removedArray);
    // The restriction controller is told first, so it has heard of the change before receivers of
    // the notice start to act on it.
    restrictionController_->noteApplicationIdentifiersDidChangeWithAddedModifiedRemoved(added, modified, removed);
    // lock() on the weak pointer gives a null sender where shared_from_this would throw, should no
    // shared_ptr own the registry.
    FNNotificationCenter::defaultCenter()->postNotificationName(HTInstalledApplicationsDidChangeNotification,
                                                                weak_from_this().lock(), userInfo);
    FNLogDebug("Installed apps did change.\nAdded: %@\nRemoved: %@\nModified: %@", addedArray, removedArray, modifiedArray);
}

// Drops infos with no registered application, so a report about one of them leads to no removal
// and no notice.
SHApplicationLibraryObserver::Infos HTApplicationController::knownInfos(const Infos& infos) const
{
    Infos known;
    std::lock_guard lock(applicationsLock_);
    for (const auto& info : infos)
        if (applicationsIndex_.contains(info->bundleIdentifier()))
            known.push_back(info);
    return known;
}

void HTApplicationController::_applicationStateDidChange(const FNValue& info)
{
    std::optional<std::string_view> bundleIdentifier = info[KLSApplicationStateDisplayIDKey].asString();
    const std::optional<std::int64_t> state = info[KLSApplicationStateKey].asInteger();
    // The range is checked before the narrowing cast below: -1 would turn into 4294967295 and
    // 4294967296 into 0, both passing for other states.
    if (!bundleIdentifier || !SHIsValidBundleIdentifier(*bundleIdentifier) || !state || *state < 0 || *state > UINT32_MAX) {
        FNLogError("Ignoring an application state change that names no application and state: %@", info);
        return;
    }
    if (auto application = applicationWithBundleIdentifier(std::string(*bundleIdentifier)))
        application->setApplicationState(static_cast<std::uint32_t>(*state));
}

// The icons are revealed when the home screen is in front.
void HTApplicationController::applicationsAdded(const Infos& infos)
{
    // Infos whose identifier was already registered are reloaded, so this set can hold more than
    // new applications.
    const IdentifierSet loaded = _loadApplications(infos, {});
    if (loaded.empty())
        return;
    // The applications are marked as restoring while the icons are updated. The vector keeps them
    // alive, so the mark is taken off the same objects even if the registry has replaced one
    // meanwhile.
    std::vector<std::shared_ptr<HTApplication>> added;
    for (const auto& identifier : loaded)
        if (auto application = applicationWithBundleIdentifier(identifier)) {
            application->setRestoring(true);
            added.push_back(std::move(application));
        }
    // Not asking for all icons lets a single application add just its own icon; two or more
    // identifiers reload them all.
    _updateIconControllerAndModelForLoadedApplicationsRevealPopInReloadAllIcons(
        loaded, !HTWorkspaceHasForegroundApplicationScenes(), false, false);
    for (const auto& application : added) {
        application->setRestoring(false);
        if (application->isSystemApplication())
            application->markRecentlyUpdated();
    }
}

void HTApplicationController::applicationsModified(const Infos& infos)
{
    _loadApplicationsAndIconsRemovedReveal(infos, {}, !HTWorkspaceHasForegroundApplicationScenes());
}

void HTApplicationController::applicationsRemoved(const Infos& infos)
{
    // With none of them registered there is nothing to announce and the icons are left alone.
    if (Infos known = knownInfos(infos); !known.empty())
        _loadApplicationsAndIconsRemovedReveal({}, known, !HTWorkspaceHasForegroundApplicationScenes());
}

void HTApplicationController::_loadApplicationsAndIconsRemovedReveal(const Infos& toLoad, const Infos& removed, bool reveal)
{
    // A removal asks for all icons, as the path for a single identifier can add an icon but not
    // take one away. Removing one application gives an empty loaded set and a non-empty removed
    // list, so the whole model is loaded again.
    const IdentifierSet loaded = _loadApplications(toLoad, removed);
    if (!loaded.empty() || !removed.empty())
        _updateIconControllerAndModelForLoadedApplicationsRevealPopInReloadAllIcons(loaded, reveal, false, !removed.empty());
}

void HTApplicationController::applicationsDemoted(const Infos& infos)
{
    // The applications are taken out and announced, but unlike applicationsRemoved this starts no
    // icon update itself.
    IdentifierSet removed;
    for (const auto& info : knownInfos(infos)) {
        _removeApplicationsFromModelWithBundleIdentifier(info->bundleIdentifier(), false, "Demotion");
        removed.insert(info->bundleIdentifier());
    }
    _sendInstalledAppsDidChangeNotification({}, removed, {});
}

// The set is built on the first call and dropped when an application is registered or erased or an
// override changes, so the loop does not run on every question. Applications without an override
// do not appear in it.
std::set<std::string> HTApplicationController::bundleIdentifiersWithVisibilityOverrideHidden() const
{
    if (!cachedSystemAppsWithVisibilityOverrideHidden_) {
        std::set<std::string> hidden;
        for (const auto& application : allApplications()) {
            const auto& visibility = application->_appInfo()->iconVisibilityOverride();
            if (visibility && !visibility->currentlyVisible())
                hidden.insert(application->bundleIdentifier());
        }
        cachedSystemAppsWithVisibilityOverrideHidden_ = std::move(hidden);
    }
    return *cachedSystemAppsWithVisibilityOverrideHidden_;
}

void HTApplicationController::noteNeedsToRefreshVisiblityOverrides()
{
    _updateVisibilityOverrides();
}

void HTApplicationController::_updateVisibilityOverrides()
{
    bool changed = false;
    // update() stands to the left of ||, so it runs for every override. The other way round, the
    // first change would keep the remaining ones from being updated.
    for (const auto& application : allApplications())
        if (const auto& visibility = application->_appInfo()->iconVisibilityOverride())
            changed = visibility->update() || changed;
    if (!changed)
        return;
    // Dropped before the controller is told, because it can ask for the hidden identifiers through
    // its data source and would get the old set.
    cachedSystemAppsWithVisibilityOverrideHidden_.reset();
    restrictionController_->noteVisibilityOverridesDidChange();
}

// The application leaves the registry and its notice goes out before the library starts. If the
// library then fails, the failure is logged and the application is not put back here.
void HTApplicationController::uninstallApplication(const std::shared_ptr<HTApplication>& application)
{
    if (!application)
        return;
    // Copied, as it is still needed in the completion, when the application may be gone.
    const std::string bundleIdentifier = application->bundleIdentifier();
    _removeApplicationsFromModelWithBundleIdentifier(bundleIdentifier, false, "User Requested");
    _sendInstalledAppsDidChangeNotification({}, {bundleIdentifier}, {});
    {
        // Entered before the library is asked, so that a quick completion finds its entry.
        std::lock_guard lock(uninstallsMutex_);
        uninstallsInFlight_.insert(bundleIdentifier);
    }
    // The completion comes on the library's queue; the registry is a process singleton, but a
    // test's registry may go first.
    appLibrary_->uninstallApplication(bundleIdentifier, [weakSelf = weak_from_this(), bundleIdentifier](bool removed) {
        auto self = std::static_pointer_cast<HTApplicationController>(weakSelf.lock());
        if (!removed)
            FNLog("Uninstalling %@ failed", bundleIdentifier);
        if (!self)
            return;
        {
            std::lock_guard lock(self->uninstallsMutex_);
            if (auto found = self->uninstallsInFlight_.find(bundleIdentifier); found != self->uninstallsInFlight_.end())
                self->uninstallsInFlight_.erase(found);
        }
        // Notified after the mutex is released, so the waiting thread does not wake just to block
        // on it; self keeps the condition variable alive through the call.
        self->uninstallsDone_.notify_all();
    });
}

bool HTApplicationController::waitForUninstallsToComplete(double bound)
{
    // The wait releases the mutex, so completions can get in, and holds it again afterwards, which
    // the log below needs to read the set. With nothing in flight it returns true at once. Called
    // on the thread that delivers completions, it would use up the whole bound, which is in
    // seconds.
    std::unique_lock lock(uninstallsMutex_);
    // A library that never answers must not keep the device from shutting down.
    const bool done = uninstallsDone_.wait_for(lock, std::chrono::duration<double>(bound),
                                               [&] { return uninstallsInFlight_.empty(); });
    if (!done)
        FNLogError("Uninstalls still not confirmed after %g s, going on without them: %@", bound,
                   arrayOfIdentifiers(std::set<std::string>(uninstallsInFlight_.begin(), uninstallsInFlight_.end())));
    return done;
}

bool HTApplicationController::_loadApplicationWithoutMutatingIconState(const std::string& bundleIdentifier)
{
    // Goes to _loadApplications directly and so leaves out the icon update that follows when the
    // library reports an addition. True means that the library knows the application, not that it
    // loaded.
    auto info = appLibrary_->installedApplicationWithBundleIdentifier(bundleIdentifier);
    if (!info)
        return false;
    _loadApplications({info}, {});
    return true;
}

std::shared_ptr<HTApplication> HTApplicationController::applicationWithPid(std::int32_t pid) const
{
    if (pid <= 0)
        return nullptr;
    // The whole list is gone through rather than stopping at the first match, so that a second
    // application with the same pid is noticed.
    std::shared_ptr<HTApplication> found;
    for (const auto& application : runningApplications()) {
        if (application->pid() != pid)
            continue;
        FN_ASSERT(!found, "shouldn't ever have two apps with the same pid %d: app1=%@ app2=%@", pid, found, application);
        found = application;
    }
    return found;
}

// Works on the copy from allApplications, so isRunning is called without the lock.
std::vector<std::shared_ptr<HTApplication>> HTApplicationController::runningApplications() const
{
    std::vector<std::shared_ptr<HTApplication>> running;
    for (const auto& application : allApplications())
        if (application->isRunning())
            running.push_back(application);
    return running;
}

// To count for the first load it has to be set before the registry is created, since
// _finishBooting clears it afterwards. The same holds for the legacy flag below.
void HTApplicationController::_setClearSystemAppSnapshotsWhenLoaded(bool flag)
{
    clearSystemAppSnapshots = flag;
}

void HTApplicationController::_setClearAllLegacySnapshotsWhenLoaded(bool flag)
{
    clearAllLegacySnapshots = flag;
}

// Once the first load is over this answers false, until the flag is set again.
bool HTApplicationController::clearSystemAppSnapshotsWhenLoaded()
{
    return clearSystemAppSnapshots;
}

bool HTApplicationController::clearAllLegacySnapshotsWhenLoaded()
{
    return clearAllLegacySnapshots;
}

// Does nothing while no registry exists, rather than creating one and running its whole first
// load.
void HTResetLaunchAlertsOfAllApplications(int type)
{
    if (auto controller = HTApplicationController::sharedInstanceIfExists())
        for (const auto& application : controller->allApplications())
            application->resetLaunchAlertForType(type);
}
