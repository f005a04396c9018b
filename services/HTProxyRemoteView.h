#pragma once

#include "toolkit/PWView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class HTApplication;
class HTProxyRemoteView;
class LYLayerHost;

// Hears a proxy view connect to its remote content and lose it.
class HTProxyRemoteViewDelegate {
public:
    virtual ~HTProxyRemoteViewDelegate() = default;
    virtual void remoteViewDidConnect(const std::shared_ptr<HTProxyRemoteView>&) {}
    virtual void remoteViewDidDisconnect(const std::shared_ptr<HTProxyRemoteView>&) {}
};

// A view that shows a layer context an application drew in its own process (by the context's
// identifier), or the application's main scene when the identifier is 0. Its layer is hosted by a
// layer host. Main thread only.
class HTProxyRemoteView : public PWView {
public:
    HTProxyRemoteView();
    ~HTProxyRemoteView() override;

    void connectToContextIDForIdentifierApplication(std::uint32_t contextID, const std::string& identifier,
                                                    const std::shared_ptr<HTApplication>& application);
    void disconnect();
    void noteConnectionLost();

    const std::string& remoteViewIdentifier() const { return remoteViewIdentifier_; }
    void setRemoteViewIdentifier(std::string identifier) { remoteViewIdentifier_ = std::move(identifier); }
    bool remoteViewOpaque() const { return remoteViewOpaque_; }
    void setRemoteViewOpaque(bool opaque) { remoteViewOpaque_ = opaque; }
    std::shared_ptr<HTProxyRemoteViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTProxyRemoteViewDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<HTApplication>& application() const { return app_; }
    std::uint32_t contextID() const;
    const std::optional<std::string>& hostRequester() const { return hostRequester_; }

    void didMoveToSuperview() override;

private:
    std::shared_ptr<HTProxyRemoteView> self();

    const std::shared_ptr<LYLayerHost> layerHost_;
    std::shared_ptr<HTApplication> app_;
    std::string remoteViewIdentifier_;
    bool remoteViewOpaque_ = true;
    std::optional<std::string> hostRequester_;
    std::weak_ptr<HTProxyRemoteViewDelegate> delegate_;
};
