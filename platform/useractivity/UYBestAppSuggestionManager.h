#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNDate.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FNQueue;

inline constexpr const char* UYUserActivityIsNotificationOptionKey = "UYUserActivityIsNotificationOptionKey";

// The best activity another device of the user (or this one, for locally made suggestions) offers
// to continue here. Immutable.
class UYBestAppSuggestion : public FNObject {
public:
    struct Fields {
        std::string uniqueIdentifier;
        std::optional<std::string> bundleIdentifier;
        std::optional<std::string> activityType;
        std::optional<FNDate> lastUpdateTime;
        std::optional<std::string> originatingDeviceIdentifier;
        std::optional<std::string> originatingDeviceName;
        std::optional<std::string> originatingDeviceType;
        // 5 location based, 10 open URL, 12 call; anything else comes from another device.
        long long type = 0;
        FNValue::Dictionary options;
    };
    explicit UYBestAppSuggestion(Fields fields) : fields_(std::move(fields)) {}

    const std::string& uniqueIdentifier() const { return fields_.uniqueIdentifier; }
    const std::optional<std::string>& bundleIdentifier() const { return fields_.bundleIdentifier; }
    const std::optional<std::string>& activityType() const { return fields_.activityType; }
    const std::optional<FNDate>& lastUpdateTime() const { return fields_.lastUpdateTime; }
    const std::optional<std::string>& originatingDeviceIdentifier() const { return fields_.originatingDeviceIdentifier; }
    const std::optional<std::string>& originatingDeviceName() const { return fields_.originatingDeviceName; }
    const std::optional<std::string>& originatingDeviceType() const { return fields_.originatingDeviceType; }
    long long type() const { return fields_.type; }
    const FNValue::Dictionary& options() const { return fields_.options; }

private:
    const Fields fields_;
};

class UYBestAppSuggestionManagerDelegate {
public:
    virtual ~UYBestAppSuggestionManagerDelegate() = default;
    // On a thread of the service's own, never the main thread; nil when nothing is offered.
    virtual void bestAppSuggestionChanged(const std::shared_ptr<UYBestAppSuggestion>& suggestion) = 0;
};

// The client of the user-activity service's best suggestion. While listening, the delegate hears
// of every change of the service's best suggestion, the current one first.
class UYBestAppSuggestionManager : public FNObject {
public:
    // A client known to the service, which tells it of offers while it listens.
    static std::shared_ptr<UYBestAppSuggestionManager> make(std::weak_ptr<UYBestAppSuggestionManagerDelegate> delegate);
    explicit UYBestAppSuggestionManager(std::weak_ptr<UYBestAppSuggestionManagerDelegate> delegate);

    void startListeningForBestAppSuggestions();
    void stopListeningForBestAppSuggestions();
    bool isListening() const;
    void queueFetchOfPayloadForBestAppSuggestion(const std::shared_ptr<UYBestAppSuggestion>& suggestion);
    void bestAppSuggestionWasLaunched(const std::shared_ptr<UYBestAppSuggestion>& suggestion, unsigned long long interactionType);
    void bestAppSuggestionLaunchWasCancelled(const std::shared_ptr<UYBestAppSuggestion>& suggestion);

    // From the simulation, on any thread.
    void _deliver(const std::shared_ptr<UYBestAppSuggestion>& suggestion);

private:
    std::weak_ptr<UYBestAppSuggestionManagerDelegate> delegate_;
    std::shared_ptr<FNQueue> callbackQueue_;
    mutable std::mutex mutex_;
    bool listening_ = false;
};

// The control side of the simulated user-activity service, for tests and the scenario runner: the
// best suggestion it offers, and the record of what the shell asked ("startListening()",
// "stopListening()", "fetchPayload(id)", "launched(id, interactionType)", "launchCancelled(id)",
// "activityFromUUID(id)", "invalidate(id)"). A payload fetch is answered by noting the suggestion's
// payload as fetched; the user information of an activity is what it was offered with.
class UYUserActivitySimulation : public FNObject {
public:
    static std::shared_ptr<UYUserActivitySimulation> sharedInstance();

    // Every listening client hears of it on the service's thread.
    void offerBestAppSuggestion(const std::shared_ptr<UYBestAppSuggestion>& suggestion);
    // The activity behind an offer, rebuilt from its identifier with this user information.
    void setUserInfoForActivity(const std::string& identifier, FNValue userInfo);
    std::optional<FNValue> userInfoForActivity(const std::string& identifier) const;
    // The web page an activity shows (none by default).
    void setWebpageURLForActivity(const std::string& identifier, std::string url);
    std::optional<std::string> webpageURLForActivity(const std::string& identifier) const;
    std::shared_ptr<UYBestAppSuggestion> currentBestAppSuggestion() const;
    std::vector<std::string> fetchedPayloads() const;
    bool isAnyClientListening() const;

    std::vector<FNRecordedCall> calls() const { return recorder_.calls(); }
    std::vector<FNRecordedCall> callsNamed(std::string_view name) const { return recorder_.callsNamed(name); }
    void clearCalls() { recorder_.clear(); }

    void _record(std::string name, std::vector<FNValue> arguments) { recorder_.record(std::move(name), std::move(arguments)); }
    void _addClient(const std::shared_ptr<UYBestAppSuggestionManager>& client);
    void _notePayloadFetched(const std::string& identifier);

private:
    mutable std::mutex mutex_;
    std::shared_ptr<UYBestAppSuggestion> current_;
    std::vector<std::weak_ptr<UYBestAppSuggestionManager>> clients_;
    std::vector<std::string> fetchedPayloads_;
    std::map<std::string, FNValue> userInfoByActivity_;
    std::map<std::string, std::string> webpageURLByActivity_;
    FNCallRecorder recorder_;
};
