#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class FNQueue;
class UESystemStateProviding;

// The user-notification server: it keeps the system's state provider and, on a queue of its own,
// decides what becomes of the pushes that come for applications and whether an application that
// asks to notify the user gets the permission prompt.
class UEUserNotificationServer : public FNObject {
public:
    // Results of a push.
    enum class PushResult { Delivered, NotInstalled, Restricted, NotSupported, Throttled };

    static std::shared_ptr<UEUserNotificationServer> sharedInstanceIfExists();
    explicit UEUserNotificationServer(std::shared_ptr<UESystemStateProviding> provider);

    const std::shared_ptr<UESystemStateProviding>& systemStateProvider() const { return provider_; }
    const std::shared_ptr<FNQueue>& queue() const { return queue_; }

    // A push announcing content for an application goes to it when it is installed, not
    // restricted and declares the remote-notification background mode. A periodicals application
    // that declares its content mode takes it as new content instead, as often a day as the system
    // lets it: the server keeps each one's count of the day between pushes, and a push past it is
    // throttled. The result comes on the server's queue, once the application has dealt with a
    // delivered push (at once for new content, which answers nothing).
    void deliverContentAvailablePush(const std::string& bundleIdentifier, const FNValue& userInfo, long priority,
                                     std::function<void(PushResult)> result);
    // Whether the application asking to notify the user is shown the permission prompt; the answer
    // comes on the server's queue. Unknown applications are never prompted.
    void requestAuthorization(const std::string& bundleIdentifier, std::function<void(bool prompted)> answer);

private:
    struct ContentThrottle {
        std::uint32_t count = 0;
        std::int32_t day = 0;
    };

    const std::shared_ptr<UESystemStateProviding> provider_;
    const std::shared_ptr<FNQueue> queue_;
    // By bundle identifier; touched on the queue only.
    std::map<std::string, ContentThrottle> contentThrottles_;
};

// Starts the process's server with the provider, which it keeps; a second start is ignored.
void UEUserNotificationServerStart(std::shared_ptr<UESystemStateProviding> provider);

// Takes back every notification delivered for the application: its section's bulletins leave the
// bulletin server and every list that shows them.
void UEClearNotificationsForBundleIdentifier(const std::string& bundleIdentifier);

// Whether a local notification the application set for a region may be delivered: the user let it
// watch regions.
bool UEIsAuthorizedForRegionMonitoring(const std::string& bundleIdentifier);
// A region notification was delivered: the location service flashes the application's arrow.
void UETriggerLocationArrow(const std::string& bundleIdentifier);
