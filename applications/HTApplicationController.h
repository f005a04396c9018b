#pragma once

#include "applications/HTApplicationLibraryObserver.h"
#include "foundation/FNObject.h"
#include "foundation/FNString.h"
#include "keelson/KLSApplicationDataStore.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class FNNotificationObservation;
class FNValue;
class HTApplication;
class HTApplicationRestrictionController;
class HTWebApplication;
class KLSApplicationStateMonitor;
class SHApplicationInfo;
class SHApplicationLibrary;

// The setup assistant's bundle identifier.
inline constexpr const char* HTSetupApplicationBundleIdentifier = "com.varnel.mauvelsteward";
// The settings application's bundle identifier, also its defaults domain.
inline constexpr const char* HTSettingsApplicationBundleIdentifier = "com.varnel.Preferences";
inline constexpr const char* HTPhoneApplicationBundleIdentifier = "com.varnel.phone";

inline constexpr const char* HTInstalledApplicationsDidChangeNotification = "HTInstalledApplicationsDidChangeNotification";
inline constexpr const char* HTInstalledApplicationsAddedBundleIDs = "HTInstalledApplicationsAddedBundleIDs";
inline constexpr const char* HTInstalledApplicationsModifiedBundleIDs = "HTInstalledApplicationsModifiedBundleIDs";
inline constexpr const char* HTInstalledApplicationsRemovedBundleIDs = "HTInstalledApplicationsRemovedBundleIDs";
// Posted system-wide when an application's own icon-visibility preference changed.
inline constexpr const char* kHTAppIconVisibilityPreferencesChangedNotification =
    "com.varnel.hearth.appIconVisibilityPreferencesChanged";

// The one registry of installed applications: one application per bundle identifier, loaded from
// the scene server's application library when made and kept current as the library reports
// installs, updates and removals, each change announced with the identifiers it added, modified
// and removed. Lookups are safe from any thread; changes run on the main thread.
class HTApplicationController : public FNObject, public HTApplicationLifecycleObserver {
public:
    // Loads every application of the library (the shared one, with the shell's information class,
    // when none is given) and consumes the snapshot flags. Made only through withLibrary, so the
    // first load's notification carries the registry it is about.
    class ConstructionKey {
        friend HTApplicationController;
        ConstructionKey() = default;
    };
    HTApplicationController(ConstructionKey, std::shared_ptr<SHApplicationLibrary> library);
    ~HTApplicationController() override;
    static std::shared_ptr<HTApplicationController> withLibrary(std::shared_ptr<SHApplicationLibrary> library = nullptr);

    // Made on first call, with its whole first load, under a creation mutex.
    static std::shared_ptr<HTApplicationController> sharedInstance();
    // Starts reading the installed applications for the shared registry on a thread of their own,
    // so that a boot goes on with its other work until the registry is made.
    static void beginReadingInstalledApplications();
    // The registry, or nullptr while it has not been made; makes nothing. Any thread.
    static std::shared_ptr<HTApplicationController> sharedInstanceIfExists();
    // The registered application, or nullptr (also before the registry exists).
    static std::shared_ptr<HTApplication> registeredApplicationWithBundleIdentifier(const std::string& bundleIdentifier);

    // nullptr when no installed application has the identifier.
    std::shared_ptr<HTApplication> applicationWithBundleIdentifier(const std::string& bundleIdentifier) const;
    // By bundle identifier.
    std::vector<std::shared_ptr<HTApplication>> allApplications() const;
    std::vector<std::string> allBundleIdentifiers() const;
    // The registered web-application hosts, in registry order.
    std::vector<std::shared_ptr<HTWebApplication>> webApplications() const;
    const std::shared_ptr<HTApplicationRestrictionController>& restrictionController() const { return restrictionController_; }

    std::shared_ptr<HTApplication> setupApplication() const;
    std::shared_ptr<HTApplication> musicApplication() const;
    std::shared_ptr<HTApplication> dataActivation() const;
    std::shared_ptr<HTApplication> mobilePhone() const;
    std::shared_ptr<HTApplication> vistelApp() const;
    std::shared_ptr<HTApplication> inCallServiceApp() const;
    std::shared_ptr<HTApplication> clockApplication() const;
    std::shared_ptr<HTApplication> cameraApplication() const;
    std::shared_ptr<HTApplication> TunixOutApplication() const;
    std::shared_ptr<HTApplication> loginApplication() const;

    // From the process states the workspace gives the applications as the scene server's
    // processes launch and exit. Any thread.
    // The running application whose process has the id; nullptr when none has.
    std::shared_ptr<HTApplication> applicationWithPid(std::int32_t pid) const;
    std::vector<std::shared_ptr<HTApplication>> runningApplications() const;

    // Loads (or reloads) what the library knows under the identifier; whether it knew it.
    bool _loadApplicationWithoutMutatingIconState(const std::string& bundleIdentifier);

    // The user's uninstall: the application goes at once, its bundle when the library is done.
    void uninstallApplication(const std::shared_ptr<HTApplication>& application);
    // Waits until the library confirmed every uninstall asked for, at most the bound in seconds;
    // answers whether none is left (those still waiting are logged).
    bool waitForUninstallsToComplete(double bound = kUninstallWaitBound);
    static constexpr double kUninstallWaitBound = 10.0;

    const std::shared_ptr<HTApplicationLibraryObserver>& appLibraryObserver() const { return appLibraryObserver_; }

    // Launches the applications loaded at boot that asked to run in the background: system ones
    // at once, the others once the device has been unlocked since boot. Again at the first unlock.
    void _autoLaunchAppsIfNecessaryAfterBoot();
    // The launch-image refreshes the boot left for after its first frame that have not run yet run
    // now, so that a shell ended right after its boot leaves what they note written.
    void _finishLaunchImageRefreshesLeftByBoot();

    // The restriction controller's data source: the registry's applications and the bundle
    // identifiers whose icon-visibility override hides them.
    std::set<std::string> bundleIdentifiersWithVisibilityOverrideHidden() const;
    void noteNeedsToRefreshVisiblityOverrides();

    // HTApplicationLifecycleObserver
    void applicationsAdded(const Infos& infos) override;
    void applicationsModified(const Infos& infos) override;
    void applicationsRemoved(const Infos& infos) override;
    void applicationsDemoted(const Infos& infos) override;

    // Flags set before the registry first loads its applications, consumed by that load.
    static void _setClearSystemAppSnapshotsWhenLoaded(bool flag);
    static void _setClearAllLegacySnapshotsWhenLoaded(bool flag);
    static bool clearSystemAppSnapshotsWhenLoaded();
    static bool clearAllLegacySnapshotsWhenLoaded();

private:
    class LibraryObserver;
    // The registry's answers to other processes' services (termination assertions, the
    // application service, the application server) and to the restriction controller.
    class ServiceDelegate;
    class RestrictionDataSource;
    void _registerServiceDelegates();
    using IdentifierSet = std::set<std::string>;

    // The first load and what follows it, once the registry is owned.
    void _finishBooting();
    // Answers the identifiers added or reloaded.
    IdentifierSet _loadApplications(const Infos& toLoad, const Infos& removed);
    // Returns the application registered under the info's identifier afterwards, if any.
    std::shared_ptr<HTApplication> _loadApplicationFromApplicationInfo(const std::shared_ptr<SHApplicationInfo>& info);
    void _removeApplicationsFromModelWithBundleIdentifier(const std::string& bundleIdentifier, bool forInstall,
                                                          const std::string& reason);
    void _sendInstalledAppsDidChangeNotification(const IdentifierSet& added, const IdentifierSet& removed,
                                                 const IdentifierSet& modified);
    Infos knownInfos(const Infos& infos) const;
    // Loads and drops applications, then brings the home screen's icons up to date with them.
    void _loadApplicationsAndIconsRemovedReveal(const Infos& toLoad, const Infos& removed, bool reveal);
    // Gives the applications loaded while the shell runs their icons on the home screen.
    void _updateIconControllerAndModelForLoadedApplicationsRevealPopInReloadAllIcons(const IdentifierSet& identifiers,
                                                                                     bool reveal, bool popIn,
                                                                                     bool reloadAllIcons);
    // A state the event-routing server reported (main thread).
    void _applicationStateDidChange(const FNValue& info);

    // Keyed by a view of each application's own identifier: in order for the lists, hashed for the
    // lookups (several for each application at every start, of identifiers sharing long prefixes).
    // Lookups take identifiers without regard to case, as the platform does: one that differs only in
    // case replaces the application it names.
    using ApplicationMap = std::map<std::string_view, std::shared_ptr<HTApplication>>;
    ApplicationMap applicationsByBundleIdentifer_;
    // Not declared as never throwing, so the table keeps each key's hash beside it: a lookup then
    // compares hashes along its bucket rather than hashing every identifier it passes again.
    struct IdentifierHash {
        std::size_t operator()(std::string_view identifier) const { return FNCaseInsensitiveASCIIHash{}(identifier); }
    };
    std::unordered_map<std::string_view, ApplicationMap::iterator, IdentifierHash, FNCaseInsensitiveASCIIEqual> applicationsIndex_;
    // Where the next registration is tried first: after the last one (lock held; always valid).
    ApplicationMap::iterator registrationHint_ = applicationsByBundleIdentifer_.end();
    // The application the last lookup found: a launch asks for the same one many times over
    // (lock held; the end while none, and again once that application's entry goes).
    mutable ApplicationMap::iterator lastFound_ = applicationsByBundleIdentifer_.end();
    // Registers the application under its identifier in place of any other (lock held).
    void _registerApplication(const std::shared_ptr<HTApplication>& application);
    // Answers the registration after it (lock held).
    ApplicationMap::iterator _eraseRegistered(ApplicationMap::iterator registered);
    mutable std::mutex applicationsLock_;
    // The registered applications whose own icon-visibility preference hides their icon; none
    // until asked, and again after every registration or preference change (main thread).
    mutable std::optional<std::set<std::string>> cachedSystemAppsWithVisibilityOverrideHidden_;
    // Reads every registered application's icon-visibility preference again; a change is posted
    // with the restriction state.
    void _updateVisibilityOverrides();
    std::optional<int> visibilityPreferencesToken_;
    std::shared_ptr<KLSApplicationStateMonitor> appStateMonitor_;
    bool booting_ = true;
    // The applications loaded at boot whose launch-image refresh waits for the first frame, and
    // the next of them to refresh: a few at a time, so input is not held up behind thousands.
    std::vector<std::weak_ptr<HTApplication>> launchImageRefreshesAfterBoot_;
    std::size_t nextLaunchImageRefreshAfterBoot_ = 0;
    // The stores' directory listed once for the boot and all its refreshes.
    std::optional<KLSApplicationDataStore::KeptListing> storeListingOfBoot_;
    void _scheduleLaunchImageRefreshesAfterBoot();
    // Refreshes the next few, or every one left.
    void _refreshLaunchImagesAfterBoot(std::size_t count);
    // Waiting for their launch after boot; none once every one has been launched.
    std::optional<std::vector<std::shared_ptr<HTApplication>>> appsToAutoLaunchAfterBoot_{std::in_place};
    std::shared_ptr<FNNotificationObservation> firstUnlockObservation_;
    std::shared_ptr<HTApplicationLibraryObserver> appLibraryObserver_;
    std::shared_ptr<SHApplicationLibrary> appLibrary_;
    std::shared_ptr<SHApplicationInfo> systemAppInfo_;
    std::shared_ptr<LibraryObserver> libraryObserver_;
    std::shared_ptr<ServiceDelegate> serviceDelegate_;
    std::shared_ptr<RestrictionDataSource> restrictionDataSource_;
    // Uninstalls the library has not confirmed yet, by bundle identifier (any thread).
    std::mutex uninstallsMutex_;
    std::condition_variable uninstallsDone_;
    std::multiset<std::string> uninstallsInFlight_;
    std::shared_ptr<HTApplicationRestrictionController> restrictionController_;
};

// Lets every application's launch alert of the type (its bits) show again.
void HTResetLaunchAlertsOfAllApplications(int type);
