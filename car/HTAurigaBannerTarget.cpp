/*
 * Holds one current banner context and a list of pended ones, and decides when the current one
 * gives way. Apart from invalidate(), changes go through _dequeueWithOptionsReason(), which picks
 * a successor, consults _canDismissWithOptions() and lets _changeToContextWithOptionsReason() do
 * the swap. The shared state is displayAssertions_, a set of bits that hold the banner up; timers,
 * the sound's completion and the end of a pause clear their own bit and then try to dequeue again.
 * Deferred callbacks hold weak references and compare their context with currentContext_, so late
 * ones do nothing.
 */
#include "car/HTAurigaBannerTarget.h"

#include "car/HTAurigaBannerItem.h"
#include "core/HTSoundLogger.h"
#include "foundation/FNFormat.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "foundation/FNTimer.h"
#include "hearthui/HTUIBannerAction.h"
#include "hearthui/HTUIBannerContext.h"
#include "hearthui/HTUIBannerItem.h"

#include <algorithm>
#include <utility>

// The car's sound environment.
static constexpr unsigned kHTAurigaBannerTargetSoundEnvironments = 2;

std::shared_ptr<HTAurigaBannerTarget> HTAurigaBannerTarget::target()
{
    auto target = std::make_shared<HTAurigaBannerTarget>();
    std::weak_ptr<HTAurigaBannerTarget> weakTarget = target;
    // The block holds only a weak reference, so waiting for registration does not keep the target
    // alive. The invalidated_ test stops a target from being registered after invalidate() has
    // already unregistered it.
    FNQueue::main()->async([weakTarget] {
        auto strong = weakTarget.lock();
        if (strong && !strong->invalidated_)
            HTUIBannerTargetManager::sharedInstance()->registerTargetImplementation(
                std::static_pointer_cast<HTUIBannerTargetImplementation>(strong));
    });
    return target;
}

HTAurigaBannerTarget::HTAurigaBannerTarget()
{
    sources_.reserve(4);
    pendedContexts_.reserve(4);
}

HTAurigaBannerTarget::~HTAurigaBannerTarget()
{
    _cancelTimers();
    _stopCurrentSound();
}

void HTAurigaBannerTarget::registerSource(const std::shared_ptr<HTUIBannerSource>& source)
{
    // A source already listed is ignored, so it has only one place in the order in which sources
    // are asked.
    if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void HTAurigaBannerTarget::unregisterSource(const std::shared_ptr<HTUIBannerSource>& source)
{
    const auto found = std::find(sources_.begin(), sources_.end(), source);
    if (found == sources_.end())
        return;
    // The source leaves the list before its banner is dismissed, because the dismissal dequeues at
    // once and could otherwise pull another item from the source that is going away.
    sources_.erase(found);
    dismissCurrentBannerContextForSource(source);
}

void HTAurigaBannerTarget::signalSource(const std::shared_ptr<HTUIBannerSource>&)
{
    // Which source signalled does not matter: a signal only prompts a new attempt, and pended
    // contexts come before every source.
    _dequeueWithOptionsReason(0, HTAurigaBannerDismissReasonSystem);
}

// The context on screen wins over pended ones; among those, the earliest in the list is returned.
std::shared_ptr<HTUIBannerContext> HTAurigaBannerTarget::currentBannerContextForSource(const std::shared_ptr<HTUIBannerSource>& source)
{
    if (currentContext_ && currentContext_->source() == source)
        return currentContext_;
    for (const auto& context : pendedContexts_)
        if (context->source() == source)
            return context;
    return nullptr;
}

void HTAurigaBannerTarget::dismissCurrentBannerContextForSource(const std::shared_ptr<HTUIBannerSource>& source)
{
    if (auto context = currentBannerContextForSource(source))
        _dismissContextWithOptionsReason(context, kOptionForce, HTAurigaBannerDismissReasonWithdrawn);
}

void HTAurigaBannerTarget::noteContextSelected(const std::shared_ptr<HTUIBannerContext>& context)
{
    if (!context)
        return;
    // The action runs before the dismissal, while the context is still in place. If the action
    // itself gets the banner dismissed, the call below finds the context neither current nor
    // pended and does nothing.
    if (auto item = std::dynamic_pointer_cast<HTAurigaBannerItem>(context->item()))
        if (auto action = item->action())
            action(context);
    _dismissContextWithOptionsReason(context, kOptionForce, HTAurigaBannerDismissReasonUser);
}

void HTAurigaBannerTarget::noteContextSubActionSelected(const std::shared_ptr<HTUIBannerContext>& context, std::size_t index)
{
    if (!context)
        return;
    if (auto item = std::dynamic_pointer_cast<HTAurigaBannerItem>(context->item())) {
        const auto actions = item->subActions();
        // An index out of range or an action without a block runs nothing, but the banner is
        // dismissed all the same.
        if (index < actions.size() && actions[index]->actionBlock())
            actions[index]->actionBlock()(context, FNValue());
    }
    _dismissContextWithOptionsReason(context, kOptionForce, HTAurigaBannerDismissReasonUser);
}

void HTAurigaBannerTarget::noteContextCanceled(const std::shared_ptr<HTUIBannerContext>& context)
{
    if (!context)
        return;
    if (auto item = std::dynamic_pointer_cast<HTAurigaBannerItem>(context->item()))
        if (auto ignore = item->ignoreAction())
            ignore(context);
    _dismissContextWithOptionsReason(context, kOptionForce, HTAurigaBannerDismissReasonUser);
}

void HTAurigaBannerTarget::setPausedForUserInteraction(bool paused)
{
    if (paused == paused_)
        return;
    if (paused) {
        // Nothing to hold: the pause is not taken, and so its end changes nothing either.
        if (!currentContext_)
            return;
        paused_ = true;
        displayAssertions_ |= kAssertionUserInteraction;
        return;
    }
    paused_ = false;
    displayAssertions_ &= ~kAssertionUserInteraction;
    // Intervals that ran out during the pause cleared their bits but could not move the banner, so
    // the held-back change is tried now.
    _dequeueWithOptionsReason(0, HTAurigaBannerDismissReasonSystem);
}

void HTAurigaBannerTarget::setSuspendedCancellingCurrentForReason(bool suspended, bool cancellingCurrent, const std::string& reason)
{
    // The state is compared before and after because several reasons can hold at once. With one
    // non-assistant reason present, adding a second changes neither flag and the method returns
    // without touching the banner, even if cancelling was asked for; only the first in and the
    // last out act.
    const bool wasSuspended = isSuspended();
    const bool wasForAssistant = isSuspendedForReason(HTAurigaNotificationSuspensionReasonAssistant);
    if (suspended)
        suspensionReasons_.insert(reason);
    else
        suspensionReasons_.erase(reason);
    const bool nowSuspended = isSuspended();
    const bool nowForAssistant = isSuspendedForReason(HTAurigaNotificationSuspensionReasonAssistant);

    if (wasForAssistant == nowForAssistant) {
        if (wasSuspended == nowSuspended)
            return;
        if (cancellingCurrent && currentContext_) {
            // suspensionReasons_ is already updated here. When a suspension begins, the forced
            // dismissal therefore finds no successor and the screen is left empty; when one ends,
            // the next banner can follow at once.
            noteContextCanceled(currentContext_);
            return;
        }
        // On suspension no successor is chosen, and kOptionPend moves the current context into
        // pendedContexts_ whatever holds it. On resumption that list is served before the sources.
        _dequeueWithOptionsReason(nowSuspended ? kOptionPend : 0, HTAurigaBannerDismissReasonSystem);
        return;
    }
    if (cancellingCurrent && currentContext_) {
        noteContextCanceled(currentContext_);
        return;
    }
    if (nowForAssistant) {
        // A banner the assistant can show stays beside it.
        if (currentContext_ && currentContext_->item() && currentContext_->item()->canShowInAssistant())
            return;
        _dequeueWithOptionsReason(kOptionPend, HTAurigaBannerDismissReasonSystem);
        return;
    }
    // If another reason is still held, this attempt picks no new banner.
    _dequeueWithOptionsReason(0, HTAurigaBannerDismissReasonSystem);
}

void HTAurigaBannerTarget::invalidate()
{
    if (invalidated_)
        return;
    // The flag is set before unregistering, because a source told of the removal calls
    // unregisterSource(), which tries to dismiss its banner. _dequeueWithOptionsReason() then
    // returns early, and the current context is cleared once, below. self() needs a living shared
    // owner, so this cannot be called from the destructor.
    invalidated_ = true;
    HTUIBannerTargetManager::sharedInstance()->unregisterTargetImplementation(
        std::static_pointer_cast<HTUIBannerTargetImplementation>(self()));
    sources_.clear();
    pendedContexts_.clear();
    // The observer is told only when a banner was actually up.
    if (!currentContext_)
        return;
    _cancelTimers();
    _stopCurrentSound();
    currentContext_ = nullptr;
    displayAssertions_ = 0;
    if (auto observer = observer_.lock())
        observer->aurigaBannerTargetDidChangeContextWithDismissReason(*this, HTAurigaBannerDismissReasonSystem);
}

// Force and pend override every hold; replace ignores only the dismiss interval. Five seconds into
// a silent, non-sticky banner the replace bit is gone and 4 is left: with kOptionReplace that
// masks to 0 and a waiting banner may take over, without it the 4 still holds and the banner
// stays.
bool HTAurigaBannerTarget::_canDismissWithOptions(std::int32_t options) const
{
    if ((options & (kOptionForce | kOptionPend)) || !currentContext_)
        return true;
    std::int32_t holding = displayAssertions_;
    if (options & kOptionReplace)
        holding &= ~kAssertionDismissInterval;
    return holding == 0;
}

void HTAurigaBannerTarget::_dequeueWithOptionsReason(std::int32_t options, std::int32_t reason)
{
    if (invalidated_)
        return;
    std::shared_ptr<HTUIBannerContext> next;
    // This is checked before anything is pulled, because dequeuing takes the item out of its
    // source's queue and a banner that could not be shown yet would be lost.
    if (!isSuspended() && _canDismissWithOptions(options | kOptionReplace)) {
        if (!pendedContexts_.empty()) {
            next = pendedContexts_.front();
            pendedContexts_.erase(pendedContexts_.begin());
        } else {
            // Sources may come and go while the framework asks them.
            const std::vector<std::shared_ptr<HTUIBannerSource>> sources = sources_;
            next = HTUIBannerTargetDequeueContextFromSourcesWithCheck(
                std::static_pointer_cast<HTUIBannerTargetBase>(self()), sources,
                [](const auto&, const auto&, const auto&) { return true; });
        }
    }
    if (next && next == currentContext_)
        return;
    // With no successor the caller's own options count, so an unforced call clears the screen only
    // when no bit is left.
    if (!next) {
        if (!currentContext_ || !_canDismissWithOptions(options))
            return;
    }
    _changeToContextWithOptionsReason(next, options, reason);
}

void HTAurigaBannerTarget::_changeToContextWithOptionsReason(const std::shared_ptr<HTUIBannerContext>& context,
                                                              std::int32_t options, std::int32_t reason)
{
    // currentContext_ is switched before the old sound is stopped. Should stopping run that
    // sound's completion, it finds its context no longer current and leaves the new state alone.
    auto previous = std::exchange(currentContext_, context);
    _stopCurrentSound();
    displayAssertions_ = 0;
    if (previous) {
        if (options & kOptionPend)
            pendedContexts_.push_back(previous);
        // The old timers must go before the new ones are scheduled below, since the same three
        // members are reused.
        _cancelTimers();
    }
    if (context) {
        auto item = context->item();
        if (item && item->isSticky()) {
            // A sticky banner gets no timers, not even the kill timer, and its bit is not cleared
            // while it is up. It leaves only by force or by being pended.
            displayAssertions_ = kAssertionSticky;
        } else {
            // All three times count from now. A context coming back from pendedContexts_ passes
            // here too, so it gets its full intervals and its sound again.
            displayAssertions_ = kAssertionReplaceInterval | kAssertionDismissInterval;
            replaceTimer_ = _scheduleForContext(kReplaceInterval, context, &HTAurigaBannerTarget::_replaceTimerFired);
            dismissTimer_ = _scheduleForContext(kDismissInterval, context, &HTAurigaBannerTarget::_dismissTimerFired);
            killTimer_ = _scheduleForContext(kKillInterval, context, &HTAurigaBannerTarget::_killTimerFired);
        }
        if (item) {
            HTSoundLog("Play sound for Autocast HTUIBannerItem: %@", item->description());
            std::weak_ptr<HTAurigaBannerTarget> weakSelf = self();
            std::weak_ptr<HTUIBannerContext> weakContext = context;
            // The end of the sound is an unforced dismissal. A 3 s sound leaves the two interval
            // bits (2 + 4), so the banner stays; a 12 s sound outlasts the 10 s timer, and the
            // banner goes when the sound ends.
            if (item->playSoundInEvironments(kHTAurigaBannerTargetSoundEnvironments, [weakSelf, weakContext] {
                    auto strong = weakSelf.lock();
                    auto played = weakContext.lock();
                    if (!strong || !played || played != strong->currentContext_)
                        return;
                    strong->displayAssertions_ &= ~kAssertionSound;
                    strong->currentSoundItem_ = nullptr;
                    strong->_dismissContextWithOptionsReason(played, 0, HTAurigaBannerDismissReasonSystem);
                })) {
                // The completion may already have run for a sound that ended at once.
                if (currentContext_ == context && currentContext_->item() == item) {
                    displayAssertions_ |= kAssertionSound;
                    currentSoundItem_ = item;
                }
            }
        }
    }
    // The observer is called last, when context, bits and timers are set. A banner that follows an
    // empty screen reports None, whatever reason the caller passed.
    if (auto observer = observer_.lock())
        observer->aurigaBannerTargetDidChangeContextWithDismissReason(*this, previous ? reason : HTAurigaBannerDismissReasonNone);
}

void HTAurigaBannerTarget::_dismissContextWithOptionsReason(const std::shared_ptr<HTUIBannerContext>& context,
                                                             std::int32_t options, std::int32_t reason)
{
    // Dropping a pended context needs nothing more; only the loss of the current one calls for a
    // successor.
    std::erase(pendedContexts_, context);
    if (context && context == currentContext_)
        _dequeueWithOptionsReason(options, reason);
}

std::shared_ptr<FNTimer>
HTAurigaBannerTarget::_scheduleForContext(double seconds, const std::shared_ptr<HTUIBannerContext>& context,
                                          void (HTAurigaBannerTarget::*fired)(const std::shared_ptr<HTUIBannerContext>&))
{
    std::weak_ptr<HTAurigaBannerTarget> weakSelf = self();
    std::weak_ptr<HTUIBannerContext> weakContext = context;
    // The timer fires once and holds the target and the context weakly, so a long kill interval
    // keeps neither alive.
    auto timer = FNTimer::timerWithTimeIntervalRepeatsBlock(seconds, false, [weakSelf, weakContext, fired](FNTimer&) {
        auto strong = weakSelf.lock();
        auto scheduledFor = weakContext.lock();
        if (strong && scheduledFor)
            ((*strong).*fired)(scheduledFor);
    });
    FNRunLoop::main()->addTimerForMode(timer, kFNRunLoopCommonModes);
    return timer;
}

void HTAurigaBannerTarget::_replaceTimerFired(const std::shared_ptr<HTUIBannerContext>& context)
{
    if (context != currentContext_)
        return;
    displayAssertions_ &= ~kAssertionReplaceInterval;
    // From here a waiting banner may replace this one; with none waiting, the dismiss bit keeps it
    // up.
    _dequeueWithOptionsReason(0, HTAurigaBannerDismissReasonSystem);
}

void HTAurigaBannerTarget::_dismissTimerFired(const std::shared_ptr<HTUIBannerContext>& context)
{
    if (context != currentContext_)
        return;
    displayAssertions_ &= ~kAssertionDismissInterval;
    _dequeueWithOptionsReason(0, HTAurigaBannerDismissReasonSystem);
}

void HTAurigaBannerTarget::_killTimerFired(const std::shared_ptr<HTUIBannerContext>& context)
{
    // Force ends holds that could otherwise last without limit, such as a sound that never
    // completes or a pause left on.
    _dismissContextWithOptionsReason(context, kOptionForce, HTAurigaBannerDismissReasonSystem);
}

void HTAurigaBannerTarget::_cancelTimers()
{
    for (auto* timer : {&replaceTimer_, &dismissTimer_, &killTimer_})
        if (auto cancelled = std::exchange(*timer, nullptr))
            cancelled->invalidate();
}

void HTAurigaBannerTarget::_stopCurrentSound()
{
    // The member is emptied before stopSound(), so a nested call cannot stop the same item twice.
    if (auto item = std::exchange(currentSoundItem_, nullptr))
        item->stopSound();
}

std::string HTAurigaBannerTarget::description() const
{
    return FNFormat("<HTAurigaBannerTarget: %p; current: %@; pended: %lu; assertions: %d>", static_cast<const void*>(this),
                    currentContext_ ? currentContext_->description() : std::string("(null)"),
                    static_cast<unsigned long>(pendedContexts_.size()), displayAssertions_);
}
