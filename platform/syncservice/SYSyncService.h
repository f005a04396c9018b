#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"
#include "foundation/FNWeakCollection.h"

#include <cstdint>
#include <memory>
#include <string>

class FNCancellable;
class SYConnection;

// The system-wide name whose state is not 0 while applications sync wirelessly.
inline constexpr const char* SYApplicationSyncNotifyName = "com.varnel.hearth.atc.wsyncnotify";
// The backup service's system-wide name whose state is its restore state (1 and 2 while a restore
// from a cloud backup runs).
inline constexpr const char* kBUManagerRestoreStateChangedNotification = "com.varnel.backup.restoreStateChanged";

// A sync the service plays on the main run loop (the virtual clock in tests): it reports
// "Enabled" with its flags every interval for its steps, then reports the sync ended.
struct SYSyncSession {
    bool automatic = false;
    bool wireless = false;
    // Applications sync too: the application-sync state is set for the session's length.
    bool syncsApplications = false;
    int steps = 3;
    double stepInterval = 1.0;
};

// The simulated sync service: the connections its clients made and what it tells them. Tests and
// the scenario runner drive it; it records the low-battery notices it was sent. Main thread.
class SYSyncService : public FNObject {
public:
    static std::shared_ptr<SYSyncService> sharedInstance();

    // To every connection registered for status, on the main queue.
    void reportProgress(const FNValue& progress);
    void interruptConnections();
    void playSession(const SYSyncSession& session);
    void setApplicationSyncing(bool syncing);
    void setRestoreState(std::uint64_t state);
    int lowBatteryNotices() const { return lowBatteryNotices_; }

private:
    friend class SYConnection;
    void playStep(int remaining);

    SYSyncSession session_;
    std::shared_ptr<FNCancellable> timer_;
    int lowBatteryNotices_ = 0;
    FNWeakCollection<SYConnection> connections_;
};
