#pragma once

#include "foundation/FNObject.h"
#include "notificationui/NZWidgetController.h"
#include "ports/FNIPCListener.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class ARApplicationProxy;
class GWAuditToken;

// The shell's end of the widgets' content channel: it listens on the widget host's service for
// widget processes saying whether a widget has something to show, checks each report against the
// identity the transport took with the message, and sets the flag of that widget on the
// notification centre's pages. Its class operations say which application contains a widget and
// whether a widget is one of our internal ones.
class HTNotificationCenterWidgetController : public FNObject,
                                             public _NZWidgetController_Host_IPC,
                                             public FNIPCListenerDelegate {
public:
    HTNotificationCenterWidgetController();
    ~HTNotificationCenterWidgetController() override;

    // The process's controller, listening once made.
    static std::shared_ptr<HTNotificationCenterWidgetController> defaultWidgetController();
    static std::shared_ptr<HTNotificationCenterWidgetController> _sharedInstanceCreateIfNecessary(bool create);

    // The installed application whose bundle carries the widget's extension, as the application
    // registry knows it: none for an empty identifier or one no installed application carries.
    static std::shared_ptr<ARApplicationProxy> containingBundleProxyForWidgetWithBundleIdentifer(const std::string& identifier);
    static std::optional<std::string> containingBundleIdentifierForWidgetWithBundleIdentifer(const std::string& identifier);
    static bool isInternalWidgetBundleIdentifier(const std::string& identifier);

    const std::shared_ptr<FNIPCListener>& listener() const { return listener_; }
    // Sets the flag of the widget on the pages (dropping its snapshot when it has none); false
    // when no page shows the widget.
    bool _setHasContentForWidgetWithBundleIdentifier(bool hasContent, const std::string& identifier);

    // FNIPCListenerDelegate
    bool listenerShouldAcceptNewConnection(const std::shared_ptr<FNIPCListener>& listener,
                                           const std::shared_ptr<FNIPCConnection>& connection) override;
    // _NZWidgetController_Host_IPC
    void __setHasContentForWidgetWithBundleIdentifier(bool hasContent, const std::string& bundleIdentifier) override;

private:
    const std::shared_ptr<FNIPCListener> listener_;
    std::mutex connectionsMutex_;
    std::vector<std::shared_ptr<FNIPCConnection>> connections_;
};
