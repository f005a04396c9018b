/*
 * Answers requests for view controllers that other processes would serve. Classes offered by code
 * are looked up first, then those in the device's description. The outcome is settled during the
 * request itself and only its delivery waits on the main queue, so an offer made after a request
 * does not change that request's answer. The controller methods here cover work that leaves the
 * controller: actions queued for later and a notification of a changed background style.
 */
#include "hearthservices/HTSUIRemoteViewService.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "mediaui/MYCarNowPlayingView.h"

namespace {

// The classes a described service draws in the simulation; any other described class is blank.
std::shared_ptr<PWView> htsuiDescribedContentView(const std::string& serviceName, const std::string& className)
{
    // Both names must match; the same class name under another service gets no content.
    if (serviceName == "com.varnel.MusicUIService" && className == "MusicUIServiceCarDisplayBrowsableContentViewController")
        return MYCarNowPlayingView::make(FNRect{});
    return nullptr;
}

} // namespace

std::shared_ptr<HTSUIRemoteViewService> HTSUIRemoteViewService::sharedInstance()
{
    static FNProcessWide<HTSUIRemoteViewService> shared;
    return shared.get();
}

void HTSUIRemoteViewService::offerViewControllerClass(const std::string& serviceName, const std::string& className)
{
    offered_[serviceName].insert(className);
}

void HTSUIRemoteViewService::offerViewControllerClassServing(const std::string& serviceName, const std::string& className,
                                                             Serving serving)
{
    // The class must be offered as well, since a request looks for a serving only once it has
    // found the class among the offers. Repeating the call for the same pair replaces the earlier
    // serving.
    offerViewControllerClass(serviceName, className);
    serving_[{serviceName, className}] = std::move(serving);
}

void HTSUIRemoteViewService::requestViewControllerWithServiceClass(const std::string& serviceName, const std::string& className,
                                                                  Completion completion)
{
    // Recorded before the lookup, so requests that end with no controller are listed too.
    requests_.emplace_back(serviceName, className);
    auto found = offered_.find(serviceName);
    std::shared_ptr<HTSUIRemoteViewController> controller;
    if (found != offered_.end() && found->second.contains(className)) {
        controller = std::make_shared<HTSUIRemoteViewController>(serviceName, className);
        // The serving runs now, ahead of the queued completion, so the controller is set up before
        // its requester sees it. No host is attached yet unless the serving attaches one, so
        // requests to the host made from here go nowhere.
        if (auto serving = serving_.find({serviceName, className}); serving != serving_.end() && serving->second)
            serving->second(controller);
    } else {
        controller = describedViewController(serviceName, className);
    }
    // The delay is read now, so changing it later affects only later requests. A null controller
    // is delivered the same way, which means a refusal takes as long as a success.
    FNQueue::main()->asyncAfter(replyDelay_, [controller, completion = std::move(completion)] {
        if (completion)
            completion(controller);
    });
}

// Reads the description anew on each call. A missing entry quietly gives nothing, while an entry
// of the wrong type is also logged.
std::shared_ptr<HTSUIRemoteViewController> HTSUIRemoteViewService::describedViewController(const std::string& serviceName,
                                                                                         const std::string& className) const
{
    // Held by value because the description is a temporary that ends with this statement, and the
    // lookup below works on this copy.
    const FNValue services = DQCopyDeviceDescription()["ViewServices"];
    if (services.isNull())
        return nullptr;
    if (!services.isDictionary()) {
        FNLogError("The device's ViewServices is not a dictionary; it offers no view services");
        return nullptr;
    }
    const FNValue& classes = services[serviceName];
    if (classes.isNull())
        return nullptr;
    if (!classes.isArray()) {
        FNLogError("The device's view service %@ names its classes in no array; it offers none", serviceName);
        return nullptr;
    }
    // Entries that are not strings are skipped without spoiling the list: [7, "A"] still serves
    // "A".
    for (std::size_t index = 0; index < classes.count(); ++index)
        if (classes[index].isString() && classes[index].stringValue() == className) {
            auto controller = std::make_shared<HTSUIRemoteViewController>(serviceName, className);
            // Missing content does not refuse the request. The caller gets a controller with no
            // content view, whereas null means the class is not offered.
            if (auto content = htsuiDescribedContentView(serviceName, className))
                controller->setContentView(content);
            return controller;
        }
    return nullptr;
}

void HTSUIRemoteViewController::synchronizeAnimationsInActions(const std::function<void()>& actions)
{
    // An empty function is dropped here, since calling one later on the queue would throw.
    if (actions)
        FNQueue::main()->async(actions);
}

void HTSUIRemoteViewController::setRequestedBackgroundStyle(int style)
{
    // Setting the current style again posts nothing: going from 0 to 2 and then to 2 again
    // notifies once.
    if (style == requestedBackgroundStyle_)
        return;
    // Stored before posting, so an observer that reads the style back gets the new one. Posting
    // also needs the controller to be owned by a shared_ptr already, which rules out calling this
    // from a constructor.
    requestedBackgroundStyle_ = style;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTSUIRemoteViewControllerRequestedBackgroundStyleDidChangeNotification,
                                                                shared_from_this());
}
