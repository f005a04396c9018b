#pragma once

#include "foundation/FNObject.h"

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Work that must end before the user manager may switch users: while one has begun and not
// ended, a switch waits after telling its stakeholders it will happen.
class UZUserSwitchBlockingTask : public FNObject {
public:
    UZUserSwitchBlockingTask(std::string name, std::string reason, std::optional<std::string> bundleIdentifier = std::nullopt)
        : name_(std::move(name)), reason_(std::move(reason)), bundleIdentifier_(std::move(bundleIdentifier))
    {
    }
    static std::shared_ptr<UZUserSwitchBlockingTask> taskWithNameReason(std::string name, std::string reason)
    {
        return std::make_shared<UZUserSwitchBlockingTask>(std::move(name), std::move(reason));
    }

    const std::string& name() const { return name_; }
    const std::string& reason() const { return reason_; }
    const std::optional<std::string>& bundleIdentifier() const { return bundleIdentifier_; }
    bool isActive() const { return active_.load(); }

    // Both may be called on any thread; a second begin or end changes nothing.
    void begin();
    void end();

    std::string description() const override;

private:
    const std::string name_;
    const std::string reason_;
    const std::optional<std::string> bundleIdentifier_;
    std::atomic<bool> active_{false};
};

// The active tasks by the bundle identifier of their owner.
using UZBlockingTasksByBundleID = std::map<std::string, std::vector<std::shared_ptr<UZUserSwitchBlockingTask>>>;
