/*
 * Loads plug-ins by name, ties each to its host and puts the shell's questions to the hosts. The
 * list of loaded entries drives everything: hosts are not stored in it but reached through each
 * plug-in's host(), in load order. For buttons, activation and orientation the first host to
 * accept ends the search, while the dim interval combines the answers. The host that accepts an
 * activation question is remembered, so that preparing or cancelling goes to it alone until the
 * event is handled, cancelled or asked about anew.
 */
#include "assistant/HTUIPluginManager.h"

#include "assistant/HTUIPluginHost.h"
#include "device/HTBacklightController.h"

#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "hearthui/HTUIPluginController.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr const char* kHTUIPluginManagerLoadContext = "-[HTUIPluginManager loadUIPluginNamed:withHost:]";

} // namespace

std::shared_ptr<HTUIPluginManager> HTUIPluginManager::sharedInstance()
{
    static FNProcessWide<HTUIPluginManager> shared;
    return shared.get();
}

std::shared_ptr<HTUIPluginController> HTUIPluginManager::pluginForName(const std::string& name) const
{
    for (const auto& entry : uiPlugins_)
        if (entry.name == name)
            return entry.plugin;
    return nullptr;
}

std::shared_ptr<HTUIPluginController> HTUIPluginManager::loadUIPluginNamedWithHost(const std::string& name,
                                                                                   const std::shared_ptr<HTUIPluginHost>& host)
{
    // Routing finds hosts through their plug-ins, so a plug-in without one would be loaded but
    // receive no events.
    if (!host) {
        FNLogDebug("%s UIPlugins require a host", kHTUIPluginManagerLoadContext);
        return nullptr;
    }
    // A repeated name returns the existing plug-in, and the host passed this time is not told
    // about it.
    if (auto loaded = pluginForName(name)) {
        FNLogDebug("%s plugin named \"%@\" is already loaded. Ignoring.", kHTUIPluginManagerLoadContext, name);
        return loaded;
    }
    auto principalClass = loadPluginNamed(name);
    if (!principalClass)
        return nullptr;
    std::shared_ptr<HTUIPluginController> plugin;
    // Creating the instance runs the plug-in's own code, so it is done inside the guard. The block
    // can also finish without a usable object, when there is no factory, it returns null or the
    // type is wrong, which is why both made and plugin are tested afterwards.
    const bool made = HTPluginPerformBlockCatchingExceptions(kHTUIPluginManagerLoadContext, principalClass.get(), nullptr, [&] {
        auto instance = principalClass->makeInstance ? principalClass->makeInstance() : nullptr;
        plugin = std::dynamic_pointer_cast<HTUIPluginController>(instance);
        if (instance && !plugin)
            FNLogDebug("%s %@ does not conform to HTUIPluginController. %@ cannot be loaded.", kHTUIPluginManagerLoadContext,
                  principalClass->name, name);
    });
    if (!made || !plugin)
        return nullptr;
    // The entry is added before the host is told, so a plug-in that reaches the manager from
    // registeredWithHost is already listed. The principal class is kept because unloading finds
    // the bundle through it.
    uiPlugins_.push_back({name, plugin, principalClass});
    host->_pluginDidLoad(plugin);
    return plugin;
}

// Returns false, with nothing changed, if the plug-in is not listed, its bundle is not loaded or
// no entry carries the bundle's name.
bool HTUIPluginManager::unloadUIPluginForHost(const std::shared_ptr<HTUIPluginController>& plugin, const std::shared_ptr<HTUIPluginHost>& host)
{
    auto code = HTPluginCode::sharedInstance();
    std::shared_ptr<FNBundle> bundle;
    for (const auto& entry : uiPlugins_)
        if (entry.plugin == plugin)
            bundle = code->bundleForClass(entry.principalClass.get());
    if (!bundle || !code->isLoaded(*bundle))
        return false;
    const std::string path = bundle->bundlePath();
    // Takes the last path component: "/x/Clock.bundle" gives "Clock.bundle". Without a slash rfind
    // returns npos, adding 1 wraps it to 0 and the whole path is used. The result must equal the
    // name the plug-in was loaded under.
    const std::string key = path.substr(path.rfind('/') + 1);
    const auto found = std::find_if(uiPlugins_.begin(), uiPlugins_.end(), [&](const auto& entry) { return entry.name == key; });
    if (found == uiPlugins_.end())
        return false;
    // The host lets go first, while the plug-in's code is still loaded, as this calls into the
    // plug-in. The iterator found is used afterwards, so _pluginWillUnload must not add or remove
    // entries in uiPlugins_.
    if (host)
        host->_pluginWillUnload(plugin);
    uiPlugins_.erase(found);
    code->unload(*bundle);
    FNLogDebug("%s unloaded bundle: %@", "-[HTUIPluginManager unloadUIPlugin:forHost:]", key);
    return true;
}

std::vector<std::shared_ptr<HTUIPluginController>> HTUIPluginManager::loadedUIPlugins() const
{
    std::vector<std::shared_ptr<HTUIPluginController>> plugins;
    for (const auto& entry : uiPlugins_)
        plugins.push_back(entry.plugin);
    return plugins;
}

// Builds a fresh vector of strong references. Callers loop over this copy, so a host that loads or
// unloads a plug-in while answering does not disturb the loop.
std::vector<std::shared_ptr<HTUIPluginHost>> HTUIPluginManager::_loadedUIPluginHostsVisible(bool visibleOnly) const
{
    std::vector<std::shared_ptr<HTUIPluginHost>> hosts;
    for (const auto& entry : uiPlugins_) {
        if (visibleOnly && !entry.plugin->isVisible())
            continue;
        // A plug-in whose host is gone or is of another type is left out.
        if (auto host = std::dynamic_pointer_cast<HTUIPluginHost>(entry.plugin->host()))
            hosts.push_back(host);
    }
    return hosts;
}

// Hosts are asked in load order and the first to handle the event keeps it from the rest. The up
// and tap versions work alike, each asking anew, so the up event is not tied to the host that took
// the down event.
bool HTUIPluginManager::handleButtonDownEventFromSource(int source)
{
    for (const auto& host : loadedUIPluginHosts())
        if (host->pluginHandledButtonDownEventFromSource(source)) {
            FNLogDebug("%s %@ handled button down event from source %d", "-[HTUIPluginManager handleButtonDownEventFromSource:]", host, source);
            return true;
        }
    return false;
}

bool HTUIPluginManager::handleButtonUpEventFromSource(int source)
{
    for (const auto& host : loadedUIPluginHosts())
        if (host->pluginHandledButtonUpEventFromSource(source)) {
            FNLogDebug("%s %@ handled button up event from source %d", "-[HTUIPluginManager handleButtonUpEventFromSource:]", host, source);
            return true;
        }
    return false;
}

bool HTUIPluginManager::handleButtonTapFromSource(int source)
{
    for (const auto& host : loadedUIPluginHosts())
        if (host->pluginHandledButtonTapEventFromSource(source)) {
            FNLogDebug("%s %@ handled button single tap from source %d", "-[HTUIPluginManager handleButtonTapFromSource:]", host, source);
            return true;
        }
    return false;
}

bool HTUIPluginManager::wantsActivationEventEventSourceInterval(int event, int eventSource, double* interval)
{
    // Cleared first, so that a question nobody accepts does not leave the host from an earlier
    // event pending.
    hostPendingActivation_.reset();
    for (const auto& host : loadedUIPluginHosts())
        if (host->pluginWantsActivationEventEventSourceInterval(event, eventSource, interval)) {
            hostPendingActivation_ = host;
            return true;
        }
    return false;
}

void HTUIPluginManager::prepareForActivationEventEventSourceAfterInterval(int event, int eventSource, double interval)
{
    if (hostPendingActivation_)
        hostPendingActivation_->preparePluginForActivationEventEventSourceAfterInterval(event, eventSource, interval);
}

void HTUIPluginManager::cancelPendingActivationEvent(int event)
{
    // The member is emptied before the call, so a second cancel, even one made from within it,
    // does nothing. The local reference keeps the host alive meanwhile.
    if (auto host = std::exchange(hostPendingActivation_, nullptr))
        host->cancelPendingPluginActivationEvent(event);
}

bool HTUIPluginManager::handleActivationEventEventSourceWithContext(int event, int eventSource, const FNValue& context)
{
    // The waiting stage is over once the event arrives. All hosts are then asked in load order,
    // not just the one that was pending.
    hostPendingActivation_.reset();
    for (const auto& host : loadedUIPluginHosts())
        if (host->activatePluginForEventEventSourceContext(event, eventSource, context)) {
            FNLogDebug("%s %@ handled activation event: %@", "-[HTUIPluginManager handleActivationEvent:eventSource:withContext:]", host,
                       HTUIPluginStringForActivationEvent(event));
            return true;
        }
    return false;
}

bool HTUIPluginManager::overrideInterfaceOrientation(int* orientation)
{
    FN_ASSERT(orientation != nullptr, "orientation must not be null");
    // Orientations outside 1 to 4 are passed over: a host that says yes but writes 0 or 5 is
    // skipped and the next is asked. Such a value has been written all the same, so the caller
    // should read it only on true.
    for (const auto& host : loadedUIPluginHosts())
        if (host->pluginWantsInterfaceOrientation(orientation) && *orientation >= 1 && *orientation <= 4)
            return true;
    return false;
}

bool HTUIPluginManager::suppressingNotifications()
{
    // Just visible plug-ins count; a hidden one can't hold notifications back.
    const auto hosts = _loadedUIPluginHostsVisible(true);
    return std::any_of(hosts.begin(), hosts.end(), [](const auto& host) { return host->pluginSuppressesNotifications(); });
}

// The longest request wins and the default is the floor. With a default of 8, requests for 20 and
// 5 give 20, and a single request for 5 gives 8. A request for -1 ends the search and is returned,
// whatever others asked. If no host answers, *dimInterval is left untouched and the result is
// false.
bool HTUIPluginManager::overrideScreenDimInterval(double* dimInterval)
{
    FN_ASSERT(dimInterval != nullptr, "dimInterval must not be null");
    double longest = HTBacklightController::defaultLockScreenDimInterval();
    bool answered = false;
    for (const auto& host : loadedUIPluginHosts()) {
        double asked = 0;
        if (!host->pluginWantsScreenDimInterval(&asked))
            continue;
        // The tolerance accepts a -1 that picked up a small rounding error; the caller receives
        // exactly -1.0.
        if (std::fabs(asked + 1.0) <= std::numeric_limits<float>::epsilon()) {
            *dimInterval = -1.0;
            return true;
        }
        answered = true;
        longest = std::max(longest, asked);
    }
    if (answered)
        *dimInterval = longest;
    return answered;
}
