/*
 * Stands between the plug-in manager and one loaded plug-in, passing questions down to the plug-in
 * and acting on the requests it sends back. _pluginDidLoad stores the plug-in and starts observing
 * its visibility, and every visibility notification then runs _notePluginVisibilityDidChange. That
 * method refreshes face contact, starts or stops the lock observations, and restores the
 * orientation on hiding. A lock or block leads to _dismissUIPluginAnimated, which a subclass has
 * to override because the version here raises. The host must be owned by a shared_ptr before a
 * plug-in is loaded into it.
 */
#include "assistant/HTUIPluginHost.h"

#include "applications/HTApplication.h"
#include "core/HTDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "core/HTNotifications.h"
#include "core/Hearth.h"
#include "device/HTEventRoutingHelpers.h"
#include "lockscreen/HTDeviceLockController.h"
#include "lockscreen/HTLockScreenManager.h"
#include "workspace/HTWorkspaceHome.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthuiservices/HTUINotifications.h"

#include <string>
#include <typeinfo>

namespace {

// The plug-in's class for the log, or "(null)".
std::string pluginClassName(const std::shared_ptr<HTUIPluginController>& plugin)
{
    if (!plugin)
        return "(null)";
    // Applied to a reference to a polymorphic object, typeid yields the dynamic type, so the log
    // names the plug-in's concrete class and not HTUIPluginController. The null test has to come
    // first, as there is no object to ask otherwise.
    const HTUIPluginController& object = *plugin;
    return typeid(object).name();
}

constexpr int kHTUIPluginHostPortrait = 1;

const char* HTUIPluginHostYesNo(bool value)
{
    return value ? "YES" : "NO";
}

} // namespace

HTUIPluginHost::~HTUIPluginHost()
{
    // The plug-in can outlive its host, since others such as the manager's list also hold it, so
    // its link back is cleared here.
    if (plugin_)
        plugin_->setHost({});
}

// Notification blocks capture this weak reference, so an observation does not keep the host alive.
// It relies on shared_from_this and therefore can't be used from a constructor or destructor.
std::weak_ptr<HTUIPluginHost> HTUIPluginHost::weakHost()
{
    return std::static_pointer_cast<HTUIPluginHost>(shared_from_this());
}

bool HTUIPluginHost::pluginSupportedAndEnabled() const
{
    // The remote-lock limit is checked first and overrides the plug-in's own answer.
    if (HTDefaults::localDefaults()->lockScreenDefaults()->limitFeaturesForRemoteLock())
        return false;
    return plugin_ && plugin_->supportedAndEnabled();
}

// Replacing a plug-in first detaches the old one, which loses its host and its visibility
// observation. The new one is stored and given its host before registeredWithHost runs, so a
// plug-in that calls back from there already finds both links in place.
void HTUIPluginHost::_pluginDidLoad(const std::shared_ptr<HTUIPluginController>& plugin)
{
    if (plugin_)
        _removeObserversForPlugin(plugin_);
    pluginObservation_ = std::make_shared<FNObject>();
    auto weak = weakHost();
    // The plug-in is passed as the notification's object, so that another plug-in's visibility
    // change does not reach this host.
    FNNotificationCenter::defaultCenter()->addObserverForName(pluginObservation_, HTUIPluginVisibilityDidChangeNotification, plugin,
                                                              nullptr, [weak](const std::shared_ptr<FNNotification>&) {
                                                                  if (auto self = weak.lock())
                                                                      self->_notePluginVisibilityDidChange();
                                                              });
    plugin_ = plugin;
    plugin->setHost(std::static_pointer_cast<HTUIPluginControllerHost>(std::static_pointer_cast<HTUIPluginHost>(shared_from_this())));
    plugin->registeredWithHost();
}

void HTUIPluginHost::_pluginWillUnload(const std::shared_ptr<HTUIPluginController>& plugin)
{
    // Called by the manager before it unloads the plug-in's code, because clearing the host is
    // still a call into the plug-in.
    _removeObserversForPlugin(plugin);
    plugin_.reset();
}

void HTUIPluginHost::_removeObserversForPlugin(const std::shared_ptr<HTUIPluginController>& plugin)
{
    if (plugin)
        plugin->setHost({});
    // No separate removal call is made: the observation belongs to this object and goes with it.
    pluginObservation_.reset();
}

// Like the other forwarding questions below, this answers false when no plug-in is loaded, which
// lets the manager's loop go on to the next host.
bool HTUIPluginHost::activatePluginForEventEventSourceContext(int event, int eventSource, const FNValue& context)
{
    return plugin_ && plugin_->handleActivationEventEventSourceContext(event, eventSource, context);
}

bool HTUIPluginHost::pluginWantsActivationEventEventSourceInterval(int event, int eventSource, double* interval)
{
    return plugin_ && plugin_->wantsActivationEventEventSourceInterval(event, eventSource, interval);
}

void HTUIPluginHost::preparePluginForActivationEventEventSourceAfterInterval(int event, int eventSource, double interval)
{
    if (plugin_)
        plugin_->prepareForActivationEventEventSourceAfterInterval(event, eventSource, interval);
}

void HTUIPluginHost::cancelPendingPluginActivationEvent(int event)
{
    if (plugin_)
        plugin_->cancelPendingActivationEvent(event);
}

bool HTUIPluginHost::pluginHandledButtonDownEventFromSource(int source)
{
    return plugin_ && plugin_->handledButtonDownEventFromSource(source);
}

bool HTUIPluginHost::pluginHandledButtonUpEventFromSource(int source)
{
    return plugin_ && plugin_->handledButtonUpEventFromSource(source);
}

bool HTUIPluginHost::pluginHandledButtonTapEventFromSource(int source)
{
    return plugin_ && plugin_->handledButtonTapFromSource(source);
}

// A false result from a hidden or absent plug-in leaves the completion uncalled, so the caller has
// to carry on with the unlock itself. The visibility test also covers a null plugin_, which makes
// the dereference below valid.
bool HTUIPluginHost::pluginHandledPasscodeUnlockWithCompletion(std::function<void(bool)> completion)
{
    FN_ASSERT(completion != nullptr, "it makes no sense to call this without a completion");
    if (!isPluginVisible())
        return false;
    return plugin_->handledPasscodeUnlockWithCompletion(std::move(completion));
}

void HTUIPluginHost::dismissPluginForEvent(int)
{
    _dismissUIPluginAnimated(plugin_, true);
}

void HTUIPluginHost::_dismissUIPluginAnimated(const std::shared_ptr<HTUIPluginController>&, bool)
{
    FNRaiseInternalInconsistency("implement me");
}

// The plug-in passed in is not consulted; the hosted plugin_ is what gets dismissed.
void HTUIPluginHost::uiPluginWantsDismissalWithAnimation(HTUIPluginController&, bool animated)
{
    _dismissUIPluginAnimated(plugin_, animated);
}

// The attempt finishes before this returns. The owner, which may be null, hears the result first
// and the caller then gets the same result as the return value.
bool HTUIPluginHost::uiPluginAttemptDeviceUnlockWithPasswordLockViewOwner(HTUIPluginController&, const std::string& password,
                                                                          HTUIPluginLockViewOwner* owner)
{
    auto deviceLock = HTDeviceLockController::sharedController();
    deviceLock->notePasscodeEntryBegan();
    const bool unlocked = deviceLock->attemptDeviceUnlockWithPasswordAppRequested(password, false);
    if (owner) {
        if (unlocked)
            owner->deviceUnlockSucceeded();
        else
            owner->deviceUnlockFailed();
    }
    return unlocked;
}

void HTUIPluginHost::uiPluginSetExpectsFaceContact(HTUIPluginController&, bool expects)
{
    if (expects == expectsFaceContact_)
        return;
    // Stored before the update below, which reads the member. Setting the same value again has
    // returned already, so the subclass hook runs just for real changes, even while the plug-in is
    // hidden.
    expectsFaceContact_ = expects;
    _updateFaceContactForVisibilityChange(false);
    _updateExpectsFaceContactWithChangedValue(expects);
}

// True means that a URL was given, not that it was opened: without a running shell the result is
// still true.
bool HTUIPluginHost::uiPluginOpenURL(HTUIPluginController&, const std::optional<std::string>& url)
{
    if (!url)
        return false;
    if (auto shell = Hearth::sharedApplicationIfExists())
        shell->applicationOpenURL(*url);
    return true;
}

void HTUIPluginHost::_notePluginVisibilityDidChange()
{
    _updateFaceContactForVisibilityChange(true);
    const bool visible = isPluginVisible();
    _observeLockWhileVisible(visible);
    if (!visible)
        _restoreOrientation();
}

// A non-null lockObservation_ doubles as the mark that observing is under way, so repeated visible
// notifications don't register the blocks twice. Hiding drops the owner and with it all the lock
// observations.
void HTUIPluginHost::_observeLockWhileVisible(bool visible)
{
    if (!visible) {
        lockObservation_.reset();
        return;
    }
    if (lockObservation_)
        return;
    lockObservation_ = std::make_shared<FNObject>();
    auto center = FNNotificationCenter::defaultCenter();
    auto weak = weakHost();
    auto uiLocked = [weak](const std::shared_ptr<FNNotification>&) {
        auto self = weak.lock();
        // The notification says just that something changed, so the present state is asked. One
        // that arrives while the interface is unlocked dismisses nothing.
        if (self && HTLockScreenManager::sharedInstance()->isUILocked())
            self->_noteDeviceLockedOrBlocked();
    };
    for (const char* name : {HTDeviceLockStateChangedNotification, HTLockScreenUIRelockedNotification, HTLockScreenUIDidLockNotification})
        center->addObserverForName(lockObservation_, name, nullptr, nullptr, uiLocked);
    center->addObserverForName(lockObservation_, HTDeviceBlockStateDidChangeNotification, nullptr, nullptr,
                               [weak](const std::shared_ptr<FNNotification>&) {
                                   auto self = weak.lock();
                                   if (self && HTDeviceLockController::sharedController()->isBlocked())
                                       self->_noteDeviceLockedOrBlocked();
                               });
    // Remote lock needs no state check: the notification itself is the demand to lock.
    center->addObserverForName(lockObservation_, HTFeaturesShouldBeLockedForRemoteLockNotification, nullptr, nullptr,
                               [weak](const std::shared_ptr<FNNotification>&) {
                                   if (auto self = weak.lock())
                                       self->_noteDeviceLockedOrBlocked();
                               });
}

// The log line depends on visibility but the dismissal does not, so a subclass must cope with
// being asked to dismiss a plug-in that is already hidden. No animation is used.
void HTUIPluginHost::_noteDeviceLockedOrBlocked()
{
    if (isPluginVisible())
        FNLogDebug("%s dismissing %@ due to device lock or block", "-[HTUIPluginHost _noteDeviceLockedOrBlocked]",
                   pluginClassName(plugin_));
    _dismissUIPluginAnimated(plugin_, false);
}

// Runs for two causes. On a visibility change it matters just if contact is expected, and the
// effective value is the visibility. On a changed expectation it matters just while visible, and
// the effective value is the expectation. Expecting contact while hidden thus does nothing until
// the plug-in shows. Hiding a plug-in that expects contact gives expected YES, effective NO:
// updates are held, both values are logged and the shell refreshes its settings.
void HTUIPluginHost::_updateFaceContactForVisibilityChange(bool visibilityChanged)
{
    bool effective = false;
    if (visibilityChanged) {
        if (!expectsFaceContact_)
            return;
        effective = isPluginVisible();
    } else {
        if (!isPluginVisible())
            return;
        effective = expectsFaceContact_;
    }
    // The hold is set before the shell is told to refresh, so it is already in force when the
    // settings are recomputed.
    if (!effective)
        HTSetRejectedInputUpdatesHeldWhileInProximity(true);
    const std::string pluginClass = pluginClassName(plugin_);
    if (expectsFaceContact_ == effective)
        FNLogDebug("%@ expects face contact: %@", pluginClass, std::string(HTUIPluginHostYesNo(effective)));
    else
        FNLogDebug("%@ expects face contact: %@; effective value due to visibility: %@", pluginClass,
                   std::string(HTUIPluginHostYesNo(expectsFaceContact_)), std::string(HTUIPluginHostYesNo(effective)));
    if (auto shell = Hearth::sharedApplicationIfExists())
        shell->updateRejectedInputSettings();
}

// Picks the orientation to return to once the plug-in is hidden. Locked, or with the home screen
// in front, portrait is forced if the rotation style is 0 and nothing is done otherwise. With an
// application in front the style is ignored: if its orientation is 3, then 3 is forced.
void HTUIPluginHost::_restoreOrientation()
{
    auto shell = Hearth::sharedApplicationIfExists();
    if (!shell)
        return;
    const int rotationStyle = shell->homeScreenRotationStyle();
    if (HTLockScreenManager::sharedInstance()->isUILocked()) {
        if (rotationStyle == 0)
            shell->noteInterfaceOrientationChangedForce(kHTUIPluginHostPortrait, true);
        return;
    }
    auto frontmost = HTWorkspaceFrontmostApplication();
    int orientation = kHTUIPluginHostPortrait;
    // No frontmost application counts as the home screen.
    if (!frontmost || frontmost->isHearth()) {
        if (rotationStyle != 0)
            return;
    } else {
        orientation = frontmost->currentInterfaceOrientation();
    }
    shell->noteInterfaceOrientationChangedForce(orientation, true);
}
