#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>

class SYConnection;

// Told of the sync service's status, on the main queue.
class SYConnectionDelegate {
public:
    virtual ~SYConnectionDelegate() = default;
    // Progress holds the booleans "Enabled", "AutoSync" and "Wireless".
    virtual void connectionUpdatedProgress(SYConnection& connection, const FNValue& progress) = 0;
    virtual void connectionWasInterrupted(SYConnection& connection) = 0;
};

// A client's connection to the sync service (syncs with a computer or over the air).
class SYConnection : public FNObject {
public:
    static std::shared_ptr<SYConnection> connection();

    void setDelegate(const std::shared_ptr<SYConnectionDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<SYConnectionDelegate> delegate() const { return delegate_.lock(); }
    // From now on the service sends its status to the delegate.
    void registerForStatus();
    // Tells the service the battery is low (it may end a sync).
    void lowBatteryNotification();

private:
    friend class SYSyncService;
    std::weak_ptr<SYConnectionDelegate> delegate_;
};
