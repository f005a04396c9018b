#pragma once

#include "hearthui/HTUIBannerTargetManager.h"

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class FNTimer;
class HTAurigaBannerTarget;
class HTUIBannerContext;

// Why car banners are held back: the assistant on the car screen (it has rules of its own), the
// lock-out, the top display, or a running car animation's identifier.
inline constexpr const char* HTAurigaNotificationSuspensionReasonAssistant = "HTAurigaNotificationSuspensionReasonAssistant";

// Why the current car banner changed: 0 there was none, 1 the driver acted on it, 2 it timed
// out, was replaced or pushed aside, 3 its source withdrew it.
inline constexpr std::int32_t HTAurigaBannerDismissReasonNone = 0;
inline constexpr std::int32_t HTAurigaBannerDismissReasonUser = 1;
inline constexpr std::int32_t HTAurigaBannerDismissReasonSystem = 2;
inline constexpr std::int32_t HTAurigaBannerDismissReasonWithdrawn = 3;

// Told each time the car screen's current banner changes.
class HTAurigaBannerTargetObserver {
public:
    virtual ~HTAurigaBannerTargetObserver() = default;
    virtual void aurigaBannerTargetDidChangeContextWithDismissReason(HTAurigaBannerTarget& target, std::int32_t reason) = 0;
};

// Decides which banner a car screen shows and for how long: pulls contexts from its sources one at
// a time, keeps each up for its replace (4 s) and dismiss (10 s) intervals unless it is sticky,
// its sound plays or the driver is choosing, at most 900 s; a suspension pushes the current banner
// aside and shows it again first on resume. Plays each banner's sound and runs its actions.
// Never modal; keeps no views. Main thread only.
class HTAurigaBannerTarget : public FNObject, public HTUIBannerTargetImplementation {
public:
    // Bits of what holds the current banner on screen.
    static constexpr std::int32_t kAssertionSticky = 1;
    static constexpr std::int32_t kAssertionReplaceInterval = 2;
    static constexpr std::int32_t kAssertionDismissInterval = 4;
    static constexpr std::int32_t kAssertionSound = 8;
    static constexpr std::int32_t kAssertionUserInteraction = 16;
    // Dequeue options.
    static constexpr std::int32_t kOptionReplace = 1;
    static constexpr std::int32_t kOptionForce = 2;
    static constexpr std::int32_t kOptionPend = 4;

    static constexpr double kReplaceInterval = 4.0;
    static constexpr double kDismissInterval = 10.0;
    static constexpr double kKillInterval = 900.0;

    // Registers with the target manager one main-queue turn later.
    static std::shared_ptr<HTAurigaBannerTarget> target();
    HTAurigaBannerTarget();
    ~HTAurigaBannerTarget() override;

    std::shared_ptr<HTAurigaBannerTargetObserver> observer() const { return observer_.lock(); }
    void setObserver(const std::shared_ptr<HTAurigaBannerTargetObserver>& observer) { observer_ = observer; }
    const std::shared_ptr<HTUIBannerContext>& currentContext() const { return currentContext_; }
    const std::vector<std::shared_ptr<HTUIBannerContext>>& pendedContexts() const { return pendedContexts_; }
    std::int32_t displayAssertions() const { return displayAssertions_; }

    void noteContextSelected(const std::shared_ptr<HTUIBannerContext>& context);
    void noteContextSubActionSelected(const std::shared_ptr<HTUIBannerContext>& context, std::size_t index);
    void noteContextCanceled(const std::shared_ptr<HTUIBannerContext>& context);

    bool isPausedForUserInteraction() const { return paused_; }
    void setPausedForUserInteraction(bool paused);

    bool isSuspended() const { return !suspensionReasons_.empty(); }
    bool isSuspendedForReason(const std::string& reason) const { return suspensionReasons_.contains(reason); }
    void setSuspendedCancellingCurrentForReason(bool suspended, bool cancellingCurrent, const std::string& reason);

    void invalidate();
    bool isInvalidated() const { return invalidated_; }

    // HTUIBannerTargetBase
    void registerSource(const std::shared_ptr<HTUIBannerSource>& source) override;
    void unregisterSource(const std::shared_ptr<HTUIBannerSource>& source) override;
    void signalSource(const std::shared_ptr<HTUIBannerSource>& source) override;
    void modallyPresentBannerWithContext(const std::shared_ptr<HTUIBannerContext>&) override {}
    bool isShowingModalBanner() const override { return false; }
    std::shared_ptr<HTUIBannerContext> currentBannerContextForSource(const std::shared_ptr<HTUIBannerSource>& source) override;
    void dismissCurrentBannerContextForSource(const std::shared_ptr<HTUIBannerSource>& source) override;
    void cacheBannerForContextWithCompletion(const std::shared_ptr<HTUIBannerContext>&, std::function<void()>) override {}
    void removeCachedBannerForContext(const std::shared_ptr<HTUIBannerContext>&) override {}
    const void* bannerTargetIdentifier() const override { return this; }
    int bannerTargetIdiom() const override { return 1; }

    std::string description() const override;

private:
    std::shared_ptr<HTAurigaBannerTarget> self()
    {
        return std::static_pointer_cast<HTAurigaBannerTarget>(FNObject::shared_from_this());
    }
    void _dequeueWithOptionsReason(std::int32_t options, std::int32_t reason);
    bool _canDismissWithOptions(std::int32_t options) const;
    void _dismissContextWithOptionsReason(const std::shared_ptr<HTUIBannerContext>& context, std::int32_t options,
                                          std::int32_t reason);
    void _changeToContextWithOptionsReason(const std::shared_ptr<HTUIBannerContext>& context, std::int32_t options,
                                           std::int32_t reason);
    std::shared_ptr<FNTimer> _scheduleForContext(double seconds, const std::shared_ptr<HTUIBannerContext>& context,
                                                 void (HTAurigaBannerTarget::*fired)(const std::shared_ptr<HTUIBannerContext>&));
    void _replaceTimerFired(const std::shared_ptr<HTUIBannerContext>& context);
    void _dismissTimerFired(const std::shared_ptr<HTUIBannerContext>& context);
    void _killTimerFired(const std::shared_ptr<HTUIBannerContext>& context);
    void _cancelTimers();
    void _stopCurrentSound();

    std::vector<std::shared_ptr<HTUIBannerSource>> sources_;
    bool invalidated_ = false;
    bool paused_ = false;
    std::set<std::string> suspensionReasons_;
    std::vector<std::shared_ptr<HTUIBannerContext>> pendedContexts_;
    std::shared_ptr<HTUIBannerContext> currentContext_;
    std::shared_ptr<HTUIBannerItem> currentSoundItem_;
    std::int32_t displayAssertions_ = 0;
    std::shared_ptr<FNTimer> replaceTimer_;
    std::shared_ptr<FNTimer> dismissTimer_;
    std::shared_ptr<FNTimer> killTimer_;
    std::weak_ptr<HTAurigaBannerTargetObserver> observer_;
};
