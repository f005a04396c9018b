#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNObject.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

// Posted on the system-wide notify centre whenever the status-bar icon the service asks for changes.
inline constexpr const char* kLQShouldDisplayStatusBarIconChangedNotification = "LQShouldDisplayStatusBarIconChangedNotification";

// The status-bar icon the location service asks for: 0 none, 1 an application locates now (the
// solid arrow), 2 an application only monitors a region (the outline). Any thread.
int LQGetStatusBarIconState();

// How an application of the simulated world uses the location service.
enum class LQLocationUse { None, Monitoring, Locating };

// The location service's manager: a reset forgets every application's authorisation (the
// simulated service keeps none; it records the requests), and the world's side tells which
// applications use the service, from which it answers the status-bar icon. Any thread.
class LQLocationManager : public FNObject {
public:
    static std::shared_ptr<LQLocationManager> sharedManager();
    void resetApps();

    // The world's side: an application starts or stops locating or monitoring; a change of the
    // icon is posted on the notify centre.
    void setLocationUseForBundleIdentifier(const std::string& bundleIdentifier, LQLocationUse use);
    int statusBarIconState() const;
    // Whether the user let the application watch regions; a reset forgets it.
    void setAuthorizedForRegionMonitoring(const std::string& bundleIdentifier, bool authorized);
    bool isAuthorizedForRegionMonitoring(const std::string& bundleIdentifier) const;
    // A region the application watches fired: the service flashes its arrow (recorded as
    // "triggerLocationArrow" with the bundle identifier).
    void triggerLocationArrow(const std::string& bundleIdentifier);

    static FNCallRecorder& recorder();

private:
    int statusBarIconStateLocked() const;

    mutable std::mutex mutex_;
    std::map<std::string, LQLocationUse> uses_;
    std::set<std::string> regionMonitoring_;
};
