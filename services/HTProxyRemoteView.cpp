#include "services/HTProxyRemoteView.h"

#include "applications/HTApplication.h"
#include "compositing/LYLayerHost.h"
#include "foundation/FNFormat.h"
#include "services/HTRemoteViewsController.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "toolkit/PWColor.h"

HTProxyRemoteView::HTProxyRemoteView() : layerHost_(std::make_shared<LYLayerHost>(layer())) {}

HTProxyRemoteView::~HTProxyRemoteView()
{
    if (!hostRequester_ || !app_)
        return;
    if (auto scene = app_->mainScene())
        if (const auto& manager = scene->contextHostManager())
            manager->disableHostingForRequester(*hostRequester_);
}

std::shared_ptr<HTProxyRemoteView> HTProxyRemoteView::self()
{
    return std::static_pointer_cast<HTProxyRemoteView>(shared_from_this());
}

std::uint32_t HTProxyRemoteView::contextID() const
{
    return layerHost_->contextId();
}

void HTProxyRemoteView::connectToContextIDForIdentifierApplication(std::uint32_t contextID, const std::string& identifier,
                                                                  const std::shared_ptr<HTApplication>& application)
{
    app_ = application;
    remoteViewIdentifier_ = identifier;
    layerHost_->setContextId(contextID);
    if (contextID == 0 && app_) {
        auto scene = app_->mainScene();
        const auto manager = scene ? scene->contextHostManager() : nullptr;
        if (manager) {
            hostRequester_ = FNFormat("<%@:%p>", std::string("HTProxyRemoteView"), static_cast<const void*>(this));
            auto hostView = manager->hostViewForRequesterEnableAndOrderFront(*hostRequester_, true);
            if (hostView) {
                hostView->setBackgroundColor(remoteViewOpaque_ ? PWColor::blackColor() : PWColor::clearColor());
                hostView->setHidden(false);
                addSubview(hostView);
            }
        }
    }
    if (auto listener = delegate())
        listener->remoteViewDidConnect(self());
}

void HTProxyRemoteView::disconnect()
{
    layerHost_->setContextId(0);
    for (const auto& subview : subviews())
        subview->setHidden(true);
    if (auto listener = delegate())
        listener->remoteViewDidDisconnect(self());
}

void HTProxyRemoteView::noteConnectionLost()
{
    if (auto listener = delegate())
        listener->remoteViewDidDisconnect(self());
}

void HTProxyRemoteView::didMoveToSuperview()
{
    if (!superview())
        HTRemoteViewsController::sharedInstance()->unregisterProxyRemoteView(self());
}
