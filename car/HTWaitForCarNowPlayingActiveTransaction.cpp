#include "car/HTWaitForCarNowPlayingActiveTransaction.h"

#include "car/HTAurigaScreenController.h"

#include "foundation/FNQueue.h"

HTWaitForCarNowPlayingActiveTransaction::HTWaitForCarNowPlayingActiveTransaction(std::shared_ptr<HTAurigaScreenController> controller,
                                                                                 double timeout)
    : screenController_(std::move(controller)), timeout_(timeout > 0 ? timeout : kDefaultTimeout)
{
}

void HTWaitForCarNowPlayingActiveTransaction::_begin()
{
    addMilestone(kMilestone);
    std::weak_ptr<HTWaitForCarNowPlayingActiveTransaction> weak =
        std::static_pointer_cast<HTWaitForCarNowPlayingActiveTransaction>(shared_from_this());
    if (screenController_) {
        // The answer may come at once, inside this hook: it is looked at from the main queue.
        screenController_->notifyWhenNowPlayingIsActiveWithTimeout(
            [weak](bool active) {
                FNQueue::main()->async([weak, active] {
                    if (auto transaction = weak.lock())
                        transaction->_noteNowPlayingActive(active);
                });
            },
            timeout_);
    } else {
        FNQueue::main()->async([weak] {
            if (auto transaction = weak.lock())
                transaction->_noteNowPlayingActive(false);
        });
    }
    GWTransaction::_begin();
}

void HTWaitForCarNowPlayingActiveTransaction::_noteNowPlayingActive(bool active)
{
    if (isComplete())
        return;
    if (active)
        evaluateMilestoneWithEvaluator(kMilestone, [] { return true; });
    else
        failWithReason("Timed out");
}
