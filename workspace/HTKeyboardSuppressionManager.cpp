/*
 * Keeps one scene deactivation assertion for each reason string in a map, and acquires or
 * relinquishes it as the reason starts and stops. Both public calls pass through one private
 * method, which swaps the assertion when a reason is started again. Reasons are independent, so a
 * caller must stop with the same string it started with.
 */
#include "workspace/HTKeyboardSuppressionManager.h"

#include "foundation/FNFormat.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWAnimationSettings.h"
#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"
#include "toolkit/PWApplicationSceneTransitionContext.h"

namespace {

// The scene server's reason for scenes whose keyboard the shell hides.
constexpr int kDeactivationReasonKeyboardSuppression = 8;

} // namespace

std::shared_ptr<HTKeyboardSuppressionManager> HTKeyboardSuppressionManager::sharedInstance()
{
    static FNProcessWide<HTKeyboardSuppressionManager> shared;
    return shared.get();
}

void HTKeyboardSuppressionManager::startSuppressingKeyboardWithReasonPredicate(const std::string& reason, Predicate predicate)
{
    _setKeyboardSuppressedForReasonWithPredicate(true, reason, std::move(predicate));
}

void HTKeyboardSuppressionManager::stopSuppressingKeyboardWithReason(const std::string& reason)
{
    _setKeyboardSuppressedForReasonWithPredicate(false, reason, nullptr);
}

void HTKeyboardSuppressionManager::_setKeyboardSuppressedForReasonWithPredicate(bool suppressed, const std::string& reason,
                                                                                 Predicate predicate)
{
    auto held = keyboardSuppressionAssertions_.find(reason);
    // This copy keeps the old assertion alive after its map entry is overwritten below, so it can
    // still be relinquished. Starting the same reason twice therefore leaves one entry, which
    // holds the second assertion.
    std::shared_ptr<SHUIApplicationSceneDeactivationAssertion> previous =
        held == keyboardSuppressionAssertions_.end() ? nullptr : held->second;
    if (!suppressed) {
        if (previous) {
            // The iterator may be erased only when the lookup found an entry, which a non-null
            // previous assertion proves. Stopping an unknown reason leaves the map as it is.
            previous->relinquish();
            keyboardSuppressionAssertions_.erase(held);
        }
        return;
    }
    auto assertion = std::make_shared<SHUIApplicationSceneDeactivationAssertion>(kDeactivationReasonKeyboardSuppression);
    auto context = std::make_shared<PWApplicationSceneTransitionContext>();
    context->setAnimationSettings(GWAnimationSettings::settingsWithDuration(0.25));
    keyboardSuppressionAssertions_[reason] = assertion;
    assertion->acquireWithPredicateTransitionContext(std::move(predicate), context);
    // The new assertion holds before the old one lets go, so the keyboard never comes back between.
    if (previous)
        previous->relinquish();
}

std::string HTKeyboardSuppressionManager::description() const
{
    std::string reasons;
    for (const auto& [reason, assertion] : keyboardSuppressionAssertions_)
        reasons += FNFormat("%@%@ = %@", reasons.empty() ? "" : "; ", reason, assertion);
    return FNFormat("<%@: %p, suppression reasons: {%@}>", className(), this, reasons);
}
