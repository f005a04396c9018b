#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class POBulletin;

// What an unlock from the lock screen will do: the text the unlock control shows while it is
// pending, the block to run once the way is clear, and whether the user interface must unlock
// first, the lock screen goes away, the passcode may be skipped or the user must authenticate.
class HTLockScreenActionContext : public FNObject {
public:
    HTLockScreenActionContext() = default;
    HTLockScreenActionContext(std::optional<std::string> lockLabel, std::optional<std::string> shortLockLabel,
                              std::function<void()> action, std::string identifier);

    // The stored label, or the localized default when none is stored.
    std::string lockLabel() const;
    std::string shortLockLabel() const;
    // A stored label of some length; the default does not count.
    bool hasCustomUnlockLabel() const { return lockLabel_ && !lockLabel_->empty(); }
    const std::function<void()>& action() const { return action_; }
    // The bulletin action the context performs (empty for none).
    const std::string& identifier() const { return identifier_; }
    bool requiresUIUnlock() const { return requiresUIUnlock_; }
    bool deactivateAwayController() const { return deactivateAwayController_; }
    bool canBypassPinLock() const { return canBypassPinLock_; }
    bool requiresAuthentication() const { return requiresAuthentication_; }
    std::shared_ptr<POBulletin> bulletin() const { return bulletin_.lock(); }

    void setLockLabel(std::optional<std::string> label) { lockLabel_ = std::move(label); }
    void setShortLockLabel(std::optional<std::string> label) { shortLockLabel_ = std::move(label); }
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    void setRequiresUIUnlock(bool required) { requiresUIUnlock_ = required; }
    void setDeactivateAwayController(bool deactivate) { deactivateAwayController_ = deactivate; }
    void setCanBypassPinLock(bool bypass) { canBypassPinLock_ = bypass; }
    void setRequiresAuthentication(bool required) { requiresAuthentication_ = required; }
    void setBulletin(const std::shared_ptr<POBulletin>& bulletin) { bulletin_ = bulletin; }

    std::string description() const override;

private:
    std::optional<std::string> lockLabel_;
    std::optional<std::string> shortLockLabel_;
    std::function<void()> action_;
    std::string identifier_;
    bool requiresUIUnlock_ = false;
    bool deactivateAwayController_ = false;
    bool canBypassPinLock_ = false;
    bool requiresAuthentication_ = false;
    std::weak_ptr<POBulletin> bulletin_;
};

// The kind the factory makes and consumers may still change; it adds nothing to its base.
class HTMutableLockScreenActionContext : public HTLockScreenActionContext {
public:
    using HTLockScreenActionContext::HTLockScreenActionContext;
};
