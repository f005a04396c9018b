#include "workspace/HTSystemGestureWorkspaceTransaction.h"

#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "toolkit/PWGestureRecognizer.h"
#include "workspace/HTKeyboardSuppressionManager.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

HTSystemGestureWorkspaceTransaction::HTSystemGestureWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTMainWorkspaceTransaction(std::move(request))
{
}

const std::string& HTSystemGestureWorkspaceTransaction::keyboardSuppressionReason() const
{
    // Named after the finished object's own class, which the constructor cannot see yet.
    if (keyboardSuppressionReason_.empty())
        keyboardSuppressionReason_ = FNFormat("%@-%p", className(), static_cast<const void*>(this));
    return keyboardSuppressionReason_;
}

void HTSystemGestureWorkspaceTransaction::finishWithCompletionType(int completionType)
{
    completionType_ = completionType;
    _finishWithCompletionType(completionType);
}

void HTSystemGestureWorkspaceTransaction::_begin()
{
    FN_ASSERT(gestureRecognizer_ != nullptr, "Trying to _begin but I'm not tracking a system gesture");
    if (const auto& context = transitionRequest()->applicationContext();
        context && (context->previousApplications().size() >= 2 || context->applications().size() > 1))
        HTKeyboardSuppressionManager::sharedInstance()->startSuppressingKeyboardWithReasonPredicate(keyboardSuppressionReason(), nullptr);
    _setupAnimation();
    HTMainWorkspaceTransaction::_begin();
    _beginAnimation();
}

void HTSystemGestureWorkspaceTransaction::_didComplete()
{
    HTKeyboardSuppressionManager::sharedInstance()->stopSuppressingKeyboardWithReason(keyboardSuppressionReason());
    HTMainWorkspaceTransaction::_didComplete();
}
