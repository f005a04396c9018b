#pragma once

#include "toolkit/PWAction.h"

class UESLocalNotification;

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

inline constexpr int PWActionTypeFetchContentInBackground = 40;
inline constexpr int PWActionTypeHandleRemoteNotification = 41;
inline constexpr int PWActionTypeHandleBackgroundURLSession = 42;
inline constexpr int PWActionTypeHandleLocalNotification = 43;

// What an application answers when it has fetched: 0 new data, 1 no new data, 2 failed.
class PWFetchContentInBackgroundActionResponse : public FNObject {
public:
    explicit PWFetchContentInBackgroundActionResponse(std::int64_t result) : result_(result) {}
    std::int64_t result() const { return result_; }
    std::string description() const override;

private:
    const std::int64_t result_;
};

// Asks an application launched in the background to fetch new content, and carries its answer
// back. The answer is taken once; later ones are dropped.
class PWFetchContentInBackgroundAction : public PWAction {
public:
    using ResponseHandler = std::function<void(const std::shared_ptr<FNObject>& response)>;

    explicit PWFetchContentInBackgroundAction(ResponseHandler handler, FNValue settings = FNValue::dictionary())
        : PWAction(std::move(settings)), handler_(std::move(handler))
    {
    }
    int actionType() const override { return PWActionTypeFetchContentInBackground; }
    // The application's side; any thread.
    void sendResponse(const std::shared_ptr<FNObject>& response);
    bool hasResponded() const;

private:
    mutable std::mutex mutex_;
    ResponseHandler handler_;
    bool responded_ = false;
};

// The same for a push with content: the payload goes with the request, and, when the user chose
// one of the notification's actions, that action's identifier and the user's response.
class PWHandleRemoteNotificationAction : public PWFetchContentInBackgroundAction {
public:
    PWHandleRemoteNotificationAction(FNValue payload, ResponseHandler handler)
        : PWFetchContentInBackgroundAction(std::move(handler), FNValue::dictionary({{"payload", payload}})),
          payload_(std::move(payload))
    {
    }
    PWHandleRemoteNotificationAction(FNValue payload, std::string action, FNValue userResponse, ResponseHandler handler)
        : PWFetchContentInBackgroundAction(std::move(handler), FNValue::dictionary({{"payload", payload},
                                                                                    {"action", action},
                                                                                    {"userResponse", userResponse}})),
          payload_(std::move(payload)), action_(std::move(action)), userResponse_(std::move(userResponse))
    {
    }
    int actionType() const override { return PWActionTypeHandleRemoteNotification; }
    const FNValue& payload() const { return payload_; }
    // Empty when the notification itself was chosen.
    const std::string& action() const { return action_; }
    const FNValue& userResponse() const { return userResponse_; }

private:
    const FNValue payload_;
    const std::string action_;
    const FNValue userResponse_;
};

// Wakes an application in the background for the events of one of its background URL sessions.
class PWHandleBackgroundURLSessionAction : public PWAction {
public:
    explicit PWHandleBackgroundURLSessionAction(std::string sessionIdentifier)
        : PWAction(FNValue::dictionary({{"sessionIdentifier", sessionIdentifier}})), sessionIdentifier_(std::move(sessionIdentifier))
    {
    }
    int actionType() const override { return PWActionTypeHandleBackgroundURLSession; }
    const std::string& sessionIdentifier() const { return sessionIdentifier_; }

private:
    const std::string sessionIdentifier_;
};

// Delivers a local notification the user chose, or one of its actions with the user's response,
// to its application; the application answers when it has handled it.
class PWHandleLocalNotificationAction : public PWFetchContentInBackgroundAction {
public:
    PWHandleLocalNotificationAction(std::shared_ptr<UESLocalNotification> notification, ResponseHandler handler)
        : PWFetchContentInBackgroundAction(std::move(handler)), notification_(std::move(notification))
    {
    }
    PWHandleLocalNotificationAction(std::shared_ptr<UESLocalNotification> notification, std::string action,
                                    FNValue userResponse, ResponseHandler handler)
        : PWFetchContentInBackgroundAction(std::move(handler),
                                           FNValue::dictionary({{"action", action}, {"userResponse", userResponse}})),
          notification_(std::move(notification)), action_(std::move(action)), userResponse_(std::move(userResponse))
    {
    }
    int actionType() const override { return PWActionTypeHandleLocalNotification; }
    const std::shared_ptr<UESLocalNotification>& notification() const { return notification_; }
    // Empty when the notification itself was chosen.
    const std::string& action() const { return action_; }
    const FNValue& userResponse() const { return userResponse_; }

private:
    const std::shared_ptr<UESLocalNotification> notification_;
    const std::string action_;
    const FNValue userResponse_;
};
