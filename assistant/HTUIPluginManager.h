#pragma once

#include "core/HTPluginManager.h"
#include "foundation/FNValue.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class HTUIPluginController;
class HTUIPluginHost;

// Loads user-interface plug-ins for their hosts and routes to every host at once what the shell
// asks of the plug-ins: button events, activation events (first whether a host wants one, then
// getting ready for it, then handling or cancelling it), the screen-dim interval, an orientation to
// keep and whether notifications are held back. A singleton of its own, with its own load cache.
// Main thread.
class HTUIPluginManager : public HTPluginManager {
public:
    static std::shared_ptr<HTUIPluginManager> sharedInstance();

    std::shared_ptr<HTUIPluginController> loadUIPluginNamedWithHost(const std::string& name, const std::shared_ptr<HTUIPluginHost>& host);
    bool unloadUIPluginForHost(const std::shared_ptr<HTUIPluginController>& plugin, const std::shared_ptr<HTUIPluginHost>& host);
    std::vector<std::shared_ptr<HTUIPluginController>> loadedUIPlugins() const;
    std::vector<std::shared_ptr<HTUIPluginHost>> loadedUIPluginHosts() const { return _loadedUIPluginHostsVisible(false); }
    std::vector<std::shared_ptr<HTUIPluginHost>> _loadedUIPluginHostsVisible(bool visibleOnly) const;

    bool handleButtonDownEventFromSource(int source);
    bool handleButtonUpEventFromSource(int source);
    bool handleButtonTapFromSource(int source);

    bool wantsActivationEventEventSourceInterval(int event, int eventSource, double* interval);
    void prepareForActivationEventEventSourceAfterInterval(int event, int eventSource, double interval);
    void cancelPendingActivationEvent(int event);
    bool handleActivationEventEventSourceWithContext(int event, int eventSource, const FNValue& context);
    std::shared_ptr<HTUIPluginHost> hostPendingActivation() const { return hostPendingActivation_; }

    // Null pointers are programming errors.
    bool overrideInterfaceOrientation(int* orientation);
    bool suppressingNotifications();
    bool overrideScreenDimInterval(double* dimInterval);

private:
    std::shared_ptr<HTUIPluginController> pluginForName(const std::string& name) const;

    struct Loaded {
        std::string name;
        std::shared_ptr<HTUIPluginController> plugin;
        std::shared_ptr<const HTPluginPrincipalClass> principalClass;
    };
    // By load name, in load order.
    std::vector<Loaded> uiPlugins_;
    std::shared_ptr<HTUIPluginHost> hostPendingActivation_;
};
