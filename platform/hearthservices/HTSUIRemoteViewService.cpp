#include "hearthservices/HTSUIRemoteViewService.h"

#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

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
    offerViewControllerClass(serviceName, className);
    serving_[{serviceName, className}] = std::move(serving);
}

void HTSUIRemoteViewService::requestViewControllerWithServiceClass(const std::string& serviceName, const std::string& className,
                                                                  Completion completion)
{
    requests_.emplace_back(serviceName, className);
    auto found = offered_.find(serviceName);
    std::shared_ptr<HTSUIRemoteViewController> controller;
    if (found != offered_.end() && found->second.contains(className)) {
        controller = std::make_shared<HTSUIRemoteViewController>(serviceName, className);
        if (auto serving = serving_.find({serviceName, className}); serving != serving_.end() && serving->second)
            serving->second(controller);
    }
    FNQueue::main()->asyncAfter(replyDelay_, [controller, completion = std::move(completion)] {
        if (completion)
            completion(controller);
    });
}

void HTSUIRemoteViewController::setRequestedBackgroundStyle(int style)
{
    if (style == requestedBackgroundStyle_)
        return;
    requestedBackgroundStyle_ = style;
    FNNotificationCenter::defaultCenter()->postNotificationName(HTSUIRemoteViewControllerRequestedBackgroundStyleDidChangeNotification,
                                                                shared_from_this());
}
