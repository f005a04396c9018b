#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

class FNIPCConnection;
class FNIPCInterface;
class GWAuditToken;

// The widget host's service, and the entitlement that lets a process speak for any widget.
inline constexpr const char* NZWidgetControllerConnectionName = "com.varnel.notificationcenter.widgetcontroller";
inline constexpr const char* NZWidgetControllerHasContentEntitlement = "com.varnel.notificationcenter.widgetcontroller.has-content";

// What the host serves to widget processes: whether a widget has something to show.
class _NZWidgetController_Host_IPC {
public:
    virtual ~_NZWidgetController_Host_IPC() = default;
    virtual void __setHasContentForWidgetWithBundleIdentifier(bool hasContent, const std::string& bundleIdentifier) = 0;
};
// What a widget process serves to the host: the acknowledgement of its report.
class _NZWidgetController_Service_IPC {
public:
    virtual ~_NZWidgetController_Service_IPC() = default;
    virtual void __didReceiveHasContentRequest() = 0;
};
std::shared_ptr<FNIPCInterface> NZWidgetControllerHostInterface();
std::shared_ptr<FNIPCInterface> NZWidgetControllerServiceInterface();

// A process's end of the widget host's service: it tells the host whether a widget has content
// and counts the host's acknowledgements. In the host's own process the reports go straight to the
// host that registered itself. Any thread.
class NZWidgetController : public FNObject, public _NZWidgetController_Service_IPC {
public:
    using LocalHost = std::function<void(bool hasContent, const std::string& bundleIdentifier)>;

    // A widget process's controller, speaking as the process of the token.
    explicit NZWidgetController(std::shared_ptr<GWAuditToken> process);
    ~NZWidgetController() override;
    // This process's controller (the host's own, with no token).
    static std::shared_ptr<NZWidgetController> widgetController();
    // The host of this process; reports of the host's own controller go to it on the main queue.
    static void setLocalHost(LocalHost host);

    void setHasContentForWidgetWithBundleIdentifier(bool hasContent, const std::string& bundleIdentifier);
    int acknowledgedRequestCount() const;

    // _NZWidgetController_Service_IPC
    void __didReceiveHasContentRequest() override;

private:
    const std::shared_ptr<GWAuditToken> process_;
    mutable std::mutex mutex_;
    std::shared_ptr<FNIPCConnection> connection_;
    int acknowledged_ = 0;
};
