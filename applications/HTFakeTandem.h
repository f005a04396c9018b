#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FNNotificationObservation;

inline constexpr const char* HTFakeTandemTriggerWake = "HTFakeTandemTriggerWake";
inline constexpr const char* HTFakeTandemTriggerUnlock = "HTFakeTandemTriggerUnlock";
inline constexpr const char* HTFakeTandemTriggerSwitcher = "HTFakeTandemTriggerSwitcher";
inline constexpr const char* HTFakeTandemTriggerReturnToHearth = "HTFakeTandemTriggerReturnToHearth";
inline constexpr const char* HTFakeTandemTriggerPushNotification = "HTFakeTandemTriggerPushNotification";

// A stand-in for the usage-prediction service that testers configure with defaults: on the
// triggers they name (wake, unlock, switcher, return home) it recommends refreshing the
// applications they list, and it lets pushes for those applications launch them. The settings are
// read again before every use, so a change needs no restart.
class HTFakeTandem : public FNObject {
public:
    using RecommendationHandler = std::function<std::vector<std::string>(const std::vector<std::string>& bundleIdentifiers)>;

    static std::shared_ptr<HTFakeTandem> sharedInstance();
    HTFakeTandem();
    ~HTFakeTandem() override;

    void setAppLaunchRecommendationHandler(RecommendationHandler handler) { recommendationHandler_ = std::move(handler); }
    // Answers 1 (launch) or 3 (do not) on the main queue, never inside the call; nothing without a
    // handler. The handler answers whether it launched.
    void okToLaunchForReasonsWithHandler(const std::string& bundleIdentifier, const std::vector<std::int64_t>& reasons,
                                         std::function<bool(std::int64_t decision)> handler);

    const std::vector<std::string>& triggers() const { return triggers_; }
    const std::vector<std::string>& appsToLaunch() const { return appsToLaunch_; }
    const RecommendationHandler& recommendationHandler() const { return recommendationHandler_; }

    void _handleTrigger(const std::string& trigger);

private:
    void _readSettings();
    void _startObserving();

    std::vector<std::string> triggers_;
    std::vector<std::string> appsToLaunch_;
    RecommendationHandler recommendationHandler_;
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
    std::optional<int> unlockToken_;
};
