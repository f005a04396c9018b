/*
 * Lets an alert's sheet show a view controller that another process serves. The static request
 * asks the service for a class and gives its handler either a host wrapping the served controller
 * or an error. The host draws its view from that controller, while the preferred size is asked for
 * separately and set on a later turn of the main queue.
 */
#include "alerts/_HTRemoteAlertContentHostViewController.h"

#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "toolkit/PWView.h"

#include <utility>

namespace {

constexpr const char* kHTRemoteAlertContentErrorDomain = "HTRemoteAlertContentErrorDomain";

} // namespace

void _HTRemoteAlertContentHostViewController::requestViewControllerFromServiceWithBundleIdentifierConnectionHandler(
    const std::string& className, const std::string& serviceBundleIdentifier, ConnectionHandler handler)
{
    HTSUIRemoteViewService::sharedInstance()->requestViewControllerWithServiceClass(
        serviceBundleIdentifier, className,
        [className, serviceBundleIdentifier, handler = std::move(handler)](std::shared_ptr<HTSUIRemoteViewController> served) {
            if (!handler)
                return;
            if (!served) {
                handler(nullptr, FNError{kHTRemoteAlertContentErrorDomain, 1,
                                         FNFormat("The service %@ offers no view controller %@", serviceBundleIdentifier, className)});
                return;
            }
            auto host = std::make_shared<_HTRemoteAlertContentHostViewController>(std::move(served));
            // Set before the handler sees the host, whose description prints this name.
            host->setServiceClassName(className);
            handler(host, std::nullopt);
        });
}

_HTRemoteAlertContentHostViewController::_HTRemoteAlertContentHostViewController(std::shared_ptr<HTSUIRemoteViewController> served)
    : served_(std::move(served))
{
}

void _HTRemoteAlertContentHostViewController::loadView()
{
    auto content = served_->contentView();
    // An empty view stands in when the service has no content, so the controller still has a view.
    setView(content ? content : std::make_shared<PWView>());
}

void _HTRemoteAlertContentHostViewController::_getPreferredContentSizeWithReplyBlock(std::function<void()> reply)
{
    // The service answers over its connection, so the size comes on a later turn.
    std::weak_ptr<_HTRemoteAlertContentHostViewController> weakSelf =
        std::static_pointer_cast<_HTRemoteAlertContentHostViewController>(shared_from_this());
    FNQueue::main()->async([weakSelf, reply = std::move(reply)] {
        auto self = weakSelf.lock();
        // If the host is gone by now, the reply block is dropped as well.
        if (!self)
            return;
        FNSize size = self->served_->preferredContentSize();
        // A size with either side at zero or below counts as none: 0 by 200 gives way to the
        // content view's bounds. Without a content view it is used unchanged.
        if ((size.width <= 0 || size.height <= 0) && self->served_->contentView())
            size = self->served_->contentView()->bounds().size;
        self->setPreferredContentSize(size);
        if (reply)
            reply();
    });
}

std::string _HTRemoteAlertContentHostViewController::description() const
{
    return FNFormat("<%@:%p -> %@:%@>", className(), static_cast<const void*>(this), served_->serviceName(), serviceClassName_);
}
