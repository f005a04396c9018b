#pragma once

#include "toolkit/PWAction.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

inline constexpr int PWActionTypeFetchContentInBackground = 40;
inline constexpr int PWActionTypeHandleRemoteNotification = 41;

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

// The same for a push with content: the payload goes with the request.
class PWHandleRemoteNotificationAction : public PWFetchContentInBackgroundAction {
public:
    PWHandleRemoteNotificationAction(FNValue payload, ResponseHandler handler)
        : PWFetchContentInBackgroundAction(std::move(handler), FNValue::dictionary({{"payload", payload}})),
          payload_(std::move(payload))
    {
    }
    int actionType() const override { return PWActionTypeHandleRemoteNotification; }
    const FNValue& payload() const { return payload_; }

private:
    const FNValue payload_;
};
