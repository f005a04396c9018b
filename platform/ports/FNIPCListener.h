#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <mutex>
#include <string>

class FNIPCConnection;
class FNIPCListener;
class FNQueue;
class MPPort;

class FNIPCListenerDelegate {
public:
    virtual ~FNIPCListenerDelegate() = default;
    // On the listener's queue. A connection accepted is set up and resumed by the delegate.
    virtual bool listenerShouldAcceptNewConnection(const std::shared_ptr<FNIPCListener>& listener,
                                                   const std::shared_ptr<FNIPCConnection>& connection) = 0;
};

// Serves a named service: each client that connects becomes a new connection offered to the
// delegate; a refused client hears that it was refused. Any thread.
class FNIPCListener : public FNObject {
public:
    explicit FNIPCListener(std::string machServiceName);
    ~FNIPCListener() override;

    const std::string& machServiceName() const { return name_; }
    void setDelegate(std::weak_ptr<FNIPCListenerDelegate> delegate);
    // Registers the name; false when a live service holds it.
    bool resume();
    void invalidate();

    std::string description() const override;

private:
    std::shared_ptr<FNIPCListener> self() { return std::static_pointer_cast<FNIPCListener>(shared_from_this()); }
    std::weak_ptr<FNIPCListener> weakThis() { return self(); }
    void drain();

    const std::string name_;
    const std::shared_ptr<FNQueue> queue_;
    mutable std::mutex mutex_;
    std::shared_ptr<MPPort> port_;
    std::weak_ptr<FNIPCListenerDelegate> delegate_;
};
