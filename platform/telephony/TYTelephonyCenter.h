#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FNQueue;

// How an observer's notification fares while the centre is suspended: delivered at once anyway,
// kept (only the latest of each name) until the centre resumes, or dropped.
enum class TYSuspensionBehavior { deliverImmediately, coalesce, drop };

class TYTelephonyCenter;
// Runs on the centre's run-loop thread with the observer it was registered with (still alive).
using TYTelephonyCenterCallback = std::function<void(TYTelephonyCenter& center, const std::shared_ptr<FNObject>& observer,
                                                     const std::string& name, const FNValue& userInfo)>;

// The telephony service's notifications as the client library hands them to a process: one
// default centre, bound to a run loop, with callbacks per name. The simulated service posts here;
// while the process is suspended each observer's delivery behaviour decides what it gets.
class TYTelephonyCenter : public FNObject {
public:
    void addObserver(const std::shared_ptr<FNObject>& observer, TYTelephonyCenterCallback callback, const std::string& name,
                     TYSuspensionBehavior behavior);
    void removeObserver(const FNObject* observer);

    // The simulated service: queues the notification for every observer of the name on the bound
    // run loop (the main queue before binding).
    void postNotification(const std::string& name, const FNValue& userInfo = FNValue());
    // While suspended, only immediate observers get their notifications; on resume the coalesced
    // ones get the latest of each name.
    void setSuspended(bool suspended);
    bool isSuspended() const { return suspended_; }

    // The names observed, in the order they were first registered, and each one's behaviour.
    std::vector<std::string> observedNames() const;
    bool isObserving(const std::string& name) const;
    TYSuspensionBehavior behaviorForName(const std::string& name) const;
    bool isBoundToRunLoop() const { return bound_; }

private:
    friend void TYTelephonyCenterSetDefaultRunloop();
    struct Registration {
        std::weak_ptr<FNObject> observer;
        TYTelephonyCenterCallback callback;
        std::string name;
        TYSuspensionBehavior behavior;
    };
    void deliver(const std::shared_ptr<Registration>& registration, const std::string& name, const FNValue& userInfo);

    std::vector<std::shared_ptr<Registration>> registrations_;
    // Coalesced while suspended: per registration and name, the latest information.
    std::vector<std::pair<std::weak_ptr<Registration>, FNValue>> coalesced_;
    bool suspended_ = false;
    bool bound_ = false;
};

// Binds the default centre to the main run loop's default mode; once is enough.
void TYTelephonyCenterSetDefaultRunloop();
std::shared_ptr<TYTelephonyCenter> TYTelephonyCenterGetDefault();
void TYTelephonyCenterAddObserver(const std::shared_ptr<TYTelephonyCenter>& center, const std::shared_ptr<FNObject>& observer,
                                  TYTelephonyCenterCallback callback, const std::string& name, TYSuspensionBehavior behavior);

// Posts a notification on the default telephony centre.
inline void TYTelephonyCenterPost(const std::string& name, const FNValue& info = FNValue())
{
    TYTelephonyCenterGetDefault()->postNotification(name, info);
}
