/*
 * Hands out holds that keep an application terminated, after asking the delegate, and keeps the
 * list of those not yet given back. The delegate is held weakly and is called with the mutex free,
 * so it may call back into the service, for instance for heldAssertions.
 */
#include "stagehand/SHApplicationTerminationAssertionService.h"

#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"

#include <algorithm>

std::string SHApplicationTerminationAssertion::description() const
{
    return FNFormat("<%@: %p; bundleID = %@; reason = %d>", className(), this, bundleID_, reason_);
}

std::shared_ptr<SHApplicationTerminationAssertionService> SHApplicationTerminationAssertionService::sharedInstance()
{
    static FNProcessWide<SHApplicationTerminationAssertionService> shared;
    return shared.get();
}

void SHApplicationTerminationAssertionService::setDelegate(
    const std::shared_ptr<SHApplicationTerminationAssertionServiceDelegate>& delegate)
{
    std::lock_guard lock(mutex_);
    delegate_ = delegate;
}

std::shared_ptr<SHApplicationTerminationAssertionServiceDelegate> SHApplicationTerminationAssertionService::delegate() const
{
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

std::shared_ptr<SHApplicationTerminationAssertion>
SHApplicationTerminationAssertionService::acquireAssertion(const std::string& bundleID, int reason, FNError* error)
{
    auto assertion = std::make_shared<SHApplicationTerminationAssertion>(bundleID, reason);
    auto delegate = this->delegate();
    // Without a delegate nobody can vouch for the application.
    std::optional<FNError> refusal = FNError{SHSApplicationTerminationAssertionErrorDomain, -2, "no delegate"};
    // The answer has to come before this call returns: refusal is read right after it, and a
    // delegate that gives no answer leaves the refusal in place.
    if (delegate)
        delegate->serviceCanAcquireTerminationAssertionCompletionHandler(
            *this, assertion, [&](std::optional<FNError> answer) { refusal = std::move(answer); });
    if (refusal) {
        FNSetError(error, *refusal);
        return nullptr;
    }
    {
        std::lock_guard lock(mutex_);
        held_.push_back(assertion);
    }
    // The delegate cannot be null here, since without one the refusal set above has already ended
    // the call. The hold is listed first, so the delegate finds it in heldAssertions.
    delegate->serviceDidAcquireTerminationAssertion(*this, assertion);
    return assertion;
}

void SHApplicationTerminationAssertionService::relinquishAssertion(const std::shared_ptr<SHApplicationTerminationAssertion>& assertion)
{
    {
        std::lock_guard lock(mutex_);
        auto found = std::find(held_.begin(), held_.end(), assertion);
        // Giving back a hold twice, or one that was never granted, ends here, so the delegate is
        // not told of it.
        if (found == held_.end())
            return;
        held_.erase(found);
    }
    if (auto delegate = this->delegate())
        delegate->serviceDidRelinquishTerminationAssertion(*this, assertion);
}

std::vector<std::shared_ptr<SHApplicationTerminationAssertion>> SHApplicationTerminationAssertionService::heldAssertions() const
{
    std::lock_guard lock(mutex_);
    return held_;
}
