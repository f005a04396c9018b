/*
 * Pairs the contexts that applications register with the proxy views that holders ask for,
 * whichever comes first. A record sits in registeredRemoteViewInfos_ while a holder has or awaits
 * its view, and in unregisteredRemoteViewInfos_ while the view is idle. Asking for a view moves
 * its record to the first map, and giving it back moves it to the second. An application's
 * withdrawal drops an idle record but leaves a held one with its holder.
 */
#include "services/HTRemoteViewsController.h"

#include "applications/HTApplication.h"
#include "compositing/LYLayerHost.h"
#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "services/HTProxyRemoteView.h"

#include <utility>
#include <vector>

std::shared_ptr<HTRemoteViewsController> HTRemoteViewsController::sharedInstance()
{
    static FNProcessWide<HTRemoteViewsController> shared;
    return shared.get();
}

// Null while there is no UI controller, which this look-up does not create; callers then leave the
// view where it is.
std::shared_ptr<PWView> HTRemoteViewsController::holdingWindow() const
{
    auto controller = HTUIController::sharedInstanceIfExists();
    return controller ? controller->window() : nullptr;
}

std::shared_ptr<HTProxyRemoteView> HTRemoteViewsController::makeProxyView(const std::string& identifier) const
{
    // Made hidden, since there may be no content to show yet; the view is revealed once it is both
    // held and registered.
    auto view = std::make_shared<HTProxyRemoteView>();
    view->setRemoteViewIdentifier(identifier);
    view->setHidden(true);
    return view;
}

std::shared_ptr<HTRemoteViewInfo> HTRemoteViewsController::recordFor(const std::string& identifier) const
{
    if (auto found = registeredRemoteViewInfos_.find(identifier); found != registeredRemoteViewInfos_.end())
        return found->second;
    if (auto found = unregisteredRemoteViewInfos_.find(identifier); found != unregisteredRemoteViewInfos_.end())
        return found->second;
    return nullptr;
}

void HTRemoteViewsController::registerRemoteContextIDForIdentifierOpaqueSizeApplication(
    std::uint32_t contextID, const std::string& identifier, bool opaque, FNSize size, const std::shared_ptr<HTApplication>& application)
{
    std::shared_ptr<HTRemoteViewInfo> info;
    if (auto found = registeredRemoteViewInfos_.find(identifier); found != registeredRemoteViewInfos_.end()) {
        // The holder already has this record's view, so the record is updated in place and the
        // view is connected to the new context.
        info = found->second;
    } else {
        // A new registration replaces the idle record; its proxy view is let go with it.
        if (auto idle = unregisteredRemoteViewInfos_.find(identifier); idle != unregisteredRemoteViewInfos_.end())
            if (auto replaced = std::exchange(idle->second->proxyRemoteView, nullptr)) {
                // The identifier is cleared before the view is removed, so that
                // unregisterProxyRemoteView would ignore this view if the removal led there.
                replaced->setRemoteViewIdentifier({});
                replaced->removeFromSuperview();
            }
        info = std::make_shared<HTRemoteViewInfo>(identifier);
        unregisteredRemoteViewInfos_[identifier] = info;
    }
    info->contextID = contextID;
    info->application = application;
    // The size applies only to a view made here. A view that a holder already has keeps its
    // bounds.
    if (!info->proxyRemoteView) {
        info->proxyRemoteView = makeProxyView(identifier);
        if (auto window = holdingWindow())
            window->addSubview(info->proxyRemoteView);
        FNRect bounds = info->proxyRemoteView->bounds();
        bounds.size = size;
        info->proxyRemoteView->setBounds(bounds);
    }
    info->proxyRemoteView->setRemoteViewOpaque(opaque);
    info->proxyRemoteView->connectToContextIDForIdentifierApplication(info->contextID, identifier, application);
    // A holder that waited for the registration shows the content now that it is there.
    if (registeredRemoteViewInfos_.contains(identifier))
        info->proxyRemoteView->setHidden(false);
    LYLayerHost::flushAndSynchronizeTransaction();
}

std::shared_ptr<HTProxyRemoteView> HTRemoteViewsController::proxyRemoteViewForIdentifier(const std::string& identifier)
{
    std::shared_ptr<HTRemoteViewInfo> info;
    if (auto found = registeredRemoteViewInfos_.find(identifier); found != registeredRemoteViewInfos_.end() && found->second->proxyRemoteView) {
        // A second holder: the view moves to it and the first one no longer shows it.
        FNLogError("Proxy view already exists");
        info = found->second;
    } else if (auto idle = unregisteredRemoteViewInfos_.find(identifier);
               idle != unregisteredRemoteViewInfos_.end() && idle->second->proxyRemoteView) {
        // The record is copied out before the erase, which ends both the iterator and the map's
        // own reference.
        info = idle->second;
        unregisteredRemoteViewInfos_.erase(idle);
        registeredRemoteViewInfos_[identifier] = info;
    } else if (found != registeredRemoteViewInfos_.end()) {
        info = found->second;
    }
    std::shared_ptr<HTProxyRemoteView> view = info ? info->proxyRemoteView : nullptr;
    if (view)
        view->setHidden(false);
    else
        view = makeProxyView(identifier);
    // Nobody has registered this identifier yet, so a record without an application is left
    // waiting. If context 7 is registered later, the register method finds this record, connects
    // its view to 7 and unhides it.
    if (!info) {
        info = std::make_shared<HTRemoteViewInfo>(identifier);
        registeredRemoteViewInfos_[identifier] = info;
    }
    info->proxyRemoteView = view;
    // A waiting record has no application, so its connection is left to the registration.
    if (info->application)
        view->connectToContextIDForIdentifierApplication(info->contextID, identifier, info->application);
    return view;
}

void HTRemoteViewsController::unregisterProxyRemoteView(const std::shared_ptr<HTProxyRemoteView>& view)
{
    // The flag stops a nested call made while the view is changing its superview below; a view
    // with no identifier belongs to no record.
    if (!view || view->remoteViewIdentifier().empty() || takingBack_)
        return;
    // A copy, so the key used for the final erase does not depend on the view during the move.
    const std::string identifier = view->remoteViewIdentifier();
    takingBack_ = true;
    // The record enters the idle map before it leaves the other one, so recordFor can find it at
    // any point in between.
    if (auto found = registeredRemoteViewInfos_.find(identifier); found != registeredRemoteViewInfos_.end())
        unregisteredRemoteViewInfos_[identifier] = found->second;
    view->setHidden(true);
    if (auto window = holdingWindow())
        window->addSubview(view);
    LYLayerHost::flushAndSynchronizeTransaction();
    registeredRemoteViewInfos_.erase(identifier);
    takingBack_ = false;
}

void HTRemoteViewsController::unregisterRemoteIdentifierApplication(const std::string& identifier,
                                                                    const std::shared_ptr<HTApplication>& application)
{
    if (identifier.empty())
        return;
    auto info = recordFor(identifier);
    // Only an application with the bundle identifier of the registering one can withdraw a record.
    // A record still waiting for its registration has no application and is left alone.
    if (!info || !info->application || !application || info->application->bundleIdentifier() != application->bundleIdentifier())
        return;
    // A holder still has the view, so it is only told that the connection is lost; record and view
    // stay in place.
    if (registeredRemoteViewInfos_.contains(identifier)) {
        if (info->proxyRemoteView)
            info->proxyRemoteView->noteConnectionLost();
        return;
    }
    if (auto view = std::exchange(info->proxyRemoteView, nullptr)) {
        view->setRemoteViewIdentifier({});
        view->removeFromSuperview();
    }
    unregisteredRemoteViewInfos_.erase(identifier);
}

void HTRemoteViewsController::unregisterRemoteViewsForApplication(const std::shared_ptr<HTApplication>& application)
{
    if (!application)
        return;
    // The identifiers are collected first because disconnecting a view may change the map, which
    // could break a loop running over it. Each one is looked up again for the same reason.
    std::vector<std::string> identifiers;
    for (const auto& [identifier, info] : registeredRemoteViewInfos_)
        identifiers.push_back(identifier);
    for (const std::string& identifier : identifiers) {
        auto found = registeredRemoteViewInfos_.find(identifier);
        if (found == registeredRemoteViewInfos_.end())
            continue;
        // This reference keeps the record alive through disconnect, even if its map entry goes
        // away meanwhile.
        auto info = found->second;
        if (!info->application || !info->application->isSameExecutableAsApplication(application.get()))
            continue;
        if (info->proxyRemoteView)
            info->proxyRemoteView->disconnect();
        else
            registeredRemoteViewInfos_.erase(found);
    }
}
