#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Posted on the default centre, with the centre as object, when a client of another process
// starts or stops listening on a server centre.
inline constexpr const char* SPDistributedNotificationCenterClientDidStartListeningNotification =
    "SPDistributedNotificationCenterClientDidStartListeningNotification";
inline constexpr const char* SPDistributedNotificationCenterClientDidStopListeningNotification =
    "SPDistributedNotificationCenterClientDidStopListeningNotification";

// A named centre through which a server process posts notifications to the clients of other
// processes that listen on it. The clients are simulated: a test (or the scenario runner) makes
// one listen or stop, and reads what each was delivered. The shell is a client of other
// processes' centres too: once it asks for delivery on the main thread, what the simulated server
// process posts arrives in the default centre, on the main queue, with this centre as object.
// Main thread.
class SPDistributedNotificationCenter : public FNObject {
public:
    static std::shared_ptr<SPDistributedNotificationCenter> centerNamed(const std::string& name);

    const std::string& name() const { return name_; }
    void runServer() { running_ = true; }
    bool isRunning() const { return running_; }
    // Delivered to every listening client; nothing while the server does not run.
    void postNotificationNameUserInfo(const std::string& name, const FNValue& userInfo);

    // The clients' side.
    struct Delivery {
        std::string name;
        FNValue userInfo;
    };
    // A new client listening; answers its number.
    std::uint32_t clientStartsListening();
    // A client that was not listening changes nothing.
    void clientStopsListening(std::uint32_t client);
    std::vector<Delivery> deliveriesToClient(std::uint32_t client) const;

    // The shell as a client of this centre.
    void startDeliveringNotificationsToMainThread() { deliveringToMainThread_ = true; }
    void stopDeliveringNotifications() { deliveringToMainThread_ = false; }
    bool isDeliveringNotificationsToMainThread() const { return deliveringToMainThread_; }
    // The server process of another program posts; dropped while the shell takes no delivery.
    void postNotificationNameUserInfoFromServerProcess(const std::string& name, const FNValue& userInfo = FNValue());

private:
    explicit SPDistributedNotificationCenter(std::string name) : name_(std::move(name)) {}

    std::string name_;
    bool running_ = false;
    bool deliveringToMainThread_ = false;
    std::uint32_t nextClient_ = 1;
    std::set<std::uint32_t> listening_;
    std::vector<std::pair<std::uint32_t, Delivery>> deliveries_;
};
