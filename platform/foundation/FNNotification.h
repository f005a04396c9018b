/*
 * Carries one event's name, object and payload, all fixed at construction, so that one shared
 * instance can serve every observer a post reaches, including blocks that run later on a queue.
 */
#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <string>

// A named event posted through a notification centre: who posted it and what it carries.
class FNNotification : public FNObject {
public:
    explicit FNNotification(std::string name, FNObjectRef object = nullptr, FNValue userInfo = FNValue());

    static std::shared_ptr<FNNotification> notificationWithNameObjectUserInfo(std::string name,
                                                                              FNObjectRef object = nullptr,
                                                                              FNValue userInfo = FNValue());

    const std::string& name() const { return name_; }
    const FNObjectRef& object() const { return object_; }
    const FNValue& userInfo() const { return userInfo_; }

    std::string description() const override;

private:
    const std::string name_;
    // A strong reference: the object lives at least as long as the notification, so a queued block
    // can still use it.
    const FNObjectRef object_;
    const FNValue userInfo_;
};
