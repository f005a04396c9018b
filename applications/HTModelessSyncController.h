#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <optional>

class SYConnection;

inline constexpr const char* kHTSyncSessionBegan = "kHTSyncSessionBegan";
inline constexpr const char* kHTSyncSessionEnded = "kHTSyncSessionEnded";
inline constexpr const char* kHTWirelessAppSyncBegan = "kHTWirelessAppSyncBegan";
inline constexpr const char* kHTWirelessAppSyncEnded = "kHTWirelessAppSyncEnded";
inline constexpr const char* HTSkyvaultRestoreDidBeginNotification = "HTSkyvaultRestoreDidBeginNotification";
inline constexpr const char* HTSkyvaultRestoreDidEndNotification = "HTSkyvaultRestoreDidEndNotification";

// Follows the activities that change how applications and battery warnings are shown: a sync
// with a computer or over the air (the sync service), a wireless application sync and a restore
// from a cloud backup (system-wide names). Each flag posts its notification when it really
// changes; when an application sync ends, the downloading icons choose their labels again.
class HTModelessSyncController : public FNObject {
public:
    HTModelessSyncController();
    ~HTModelessSyncController() override;
    static std::shared_ptr<HTModelessSyncController> sharedInstance();
    // The one controller, or nullptr while none was made.
    static std::shared_ptr<HTModelessSyncController> sharedInstanceIfExists();

    void beginMonitoring();
    void endMonitoring();

    bool isSyncing() const { return isSyncing_; }
    bool isAutoSyncing() const { return isSyncing_ && autoSyncing_; }
    bool isWirelessSyncing() const { return isSyncing_ && wirelessSyncing_; }
    bool isAppSyncing() const { return isAppSyncing_; }
    bool isRestoringFromSkyvault() const { return restoringFromCloud_; }

    // The low-power alert's notice, passed on to the sync service.
    void gotLowBatteryWarning();

    // As the sync connection's delegate (main thread).
    void connectionUpdatedProgress(SYConnection& connection, const FNValue& progress);
    void connectionWasInterrupted(SYConnection& connection);

private:
    class ConnectionDelegate;
    void _updateAppSyncState();
    void _updateRestoreState();
    void setSyncing(bool syncing);

    bool isAppSyncing_ = false;
    bool isSyncing_ = false;
    int syncToken_ = 0;
    int cloudRestoreToken_ = -1;
    bool restoringFromCloud_ = false;
    bool autoSyncing_ = false;
    bool wirelessSyncing_ = false;
    std::shared_ptr<SYConnection> syncConnection_;
    std::shared_ptr<ConnectionDelegate> connectionDelegate_;
};

// The home-screen layout a sync left in the user's home ("/newIconState.plist"), when it is an
// array.
class HTModelessSyncStubs {
public:
    static std::optional<FNValue> iconState();
};
