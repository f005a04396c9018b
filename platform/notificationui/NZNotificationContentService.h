#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "notificationui/NZInteractiveNotificationHostViewController.h"

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class FNCancellable;
class NZContentHostViewController;
class NZRemoteInteractiveNotificationViewController;

// The simulated service of applications' notification content: each service bundle and view
// controller name answers as a test scripts it (after a delay, with a view of a height and a
// line of text, or with nothing), and every request and disconnection is written down.
class NZNotificationContentService : public FNObject {
public:
    struct Answer {
        // Seconds on the clock before the answer comes.
        double delay = 0;
        // false: the service has no such view controller.
        bool provides = true;
        double height = 120;
        std::string text;
        // The width of a banner's accessory or other content view; the pull-down content takes the banner's.
        double width = 320;
        // Interactive content may name a view service for below its banner.
        std::string inlayBundleIdentifier;
        std::string inlayName;
    };

    static std::shared_ptr<NZNotificationContentService> sharedInstance();

    void setAnswerForBundleIdentifierName(const std::string& bundleIdentifier, const std::string& name, Answer answer);
    // Requests as "bundle/name"; disconnections of hosts by the same key.
    const std::vector<std::string>& requests() const { return requests_; }
    const std::vector<std::string>& disconnections() const { return disconnections_; }

    // The content of "bundle/name" asks to keep its banner up (or lets it go), as the other
    // process would; only hosts still connected pass it on. Answers whether one did.
    bool sendStickyRequestForKey(const std::string& key, bool sticky);
    // The accessory of "bundle/name" asks to keep its banner up; answers whether a connected one did.
    bool sendAccessoryStickyRequestForKey(const std::string& key);
    // The same content lets a tap beside its banner put it away, or not.
    bool sendDismissalEnabledForKey(const std::string& key, bool enabled);

    void _requestHost(const std::string& name, const std::string& bundleIdentifier, const FNValue& context,
                      NZInteractiveNotificationHostViewController::Completion completion);
    using ContentHostMaker = std::function<std::shared_ptr<NZContentHostViewController>(const std::string& key, const Answer&,
                                                                                        const FNValue& context)>;
    void _requestContentHost(const std::string& name, const std::string& bundleIdentifier, const FNValue& context,
                             ContentHostMaker make, std::function<void(const std::shared_ptr<NZContentHostViewController>&)> completion);
    void _noteDisconnected(const std::string& key) { disconnections_.push_back(key); }

private:
    // Writes the request down and runs the delivery when the scripted answer comes (it is handed
    // the answer, none when the service has no such view controller).
    void _answerRequest(const std::string& key, std::function<void(const std::optional<Answer>&)> deliver);
    // Tells the delegates of the connected hosts of the key; answers whether there was one.
    bool _tellConnectedHostsOfKey(const std::string& key, const std::function<void(NZInteractiveNotificationHostViewController&,
                                                                                      NZHostViewControllerDelegate&)>& tell);

    std::vector<std::weak_ptr<NZRemoteInteractiveNotificationViewController>> hosts_;
    std::vector<std::weak_ptr<NZContentHostViewController>> contentHosts_;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> requests_;
    std::vector<std::string> disconnections_;
    std::vector<std::shared_ptr<FNCancellable>> pending_;
};

// A host connected to the content service: draws the line of text the service sends on a light
// plate of the service's height, and tells the service when it is disconnected.
class NZRemoteInteractiveNotificationViewController : public NZInteractiveNotificationHostViewController {
public:
    NZRemoteInteractiveNotificationViewController(std::string key, NZNotificationContentService::Answer answer, FNValue context);

    bool isConnected() const { return connected_; }
    const std::string& key() const { return key_; }
    const FNValue& notificationContext() const { return context_; }

    // PWViewController
    void loadView() override;

    // NZInteractiveNotificationHostViewController
    std::optional<NZInlayViewService> inlayViewService() const override;
    bool respondsToDisconnect() const override { return true; }
    void disconnect() override;

private:
    std::string key_;
    NZNotificationContentService::Answer answer_;
    FNValue context_;
    bool connected_ = true;
};
