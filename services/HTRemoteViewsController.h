#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class HTApplication;
class HTProxyRemoteView;
class PWView;

// The record of one remote view identifier: the context it shows, the proxy view and the
// application that registered it (none while a holder waits for the registration).
class HTRemoteViewInfo : public FNObject {
public:
    explicit HTRemoteViewInfo(std::string identifier) : remoteViewIdentifier(std::move(identifier)) {}
    const std::string remoteViewIdentifier;
    std::uint32_t contextID = 0;
    std::shared_ptr<HTProxyRemoteView> proxyRemoteView;
    std::shared_ptr<HTApplication> application;
};

// The registry of views that applications draw in their own processes: one proxy view per
// identifier, handed to one holder at a time and kept hidden in the home-screen window while no
// one holds it. Identifiers are one name space for all applications. Main thread only.
class HTRemoteViewsController : public FNObject {
public:
    static std::shared_ptr<HTRemoteViewsController> sharedInstance();

    void registerRemoteContextIDForIdentifierOpaqueSizeApplication(std::uint32_t contextID, const std::string& identifier, bool opaque,
                                                                   FNSize size, const std::shared_ptr<HTApplication>& application);
    void unregisterRemoteIdentifierApplication(const std::string& identifier, const std::shared_ptr<HTApplication>& application);
    std::shared_ptr<HTProxyRemoteView> proxyRemoteViewForIdentifier(const std::string& identifier);
    void unregisterProxyRemoteView(const std::shared_ptr<HTProxyRemoteView>& view);
    void unregisterRemoteViewsForApplication(const std::shared_ptr<HTApplication>& application);

    // The records by state, for a look from tests and logs.
    bool isHandedOutForTesting(const std::string& identifier) const { return registeredRemoteViewInfos_.contains(identifier); }
    bool isIdleForTesting(const std::string& identifier) const { return unregisteredRemoteViewInfos_.contains(identifier); }

private:
    std::shared_ptr<PWView> holdingWindow() const;
    std::shared_ptr<HTProxyRemoteView> makeProxyView(const std::string& identifier) const;
    std::shared_ptr<HTRemoteViewInfo> recordFor(const std::string& identifier) const;

    std::map<std::string, std::shared_ptr<HTRemoteViewInfo>> registeredRemoteViewInfos_;
    std::map<std::string, std::shared_ptr<HTRemoteViewInfo>> unregisteredRemoteViewInfos_;
    bool takingBack_ = false;
};
