/*
 * Brackets an alert's presentation with one display-layout transition: _willBegin opens it and
 * _didComplete ends it, in each case ahead of the base class. In between,
 * _runAnimationOrUpdateSceneLayout runs the animation handed to _setAnimation, or lays the scenes
 * out directly when none was set. The animation is observed while it runs, and _cleanUpAnimation
 * or the destructor takes that observation back.
 */
#include "workspace/HTAlertWorkspaceTransaction.h"

#include "animations/HTUIAnimationController.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "layout/HTLayoutRole.h"
#include "stagehand/SHDisplayLayoutTransition.h"
#include "stagehand/SHSDisplay.h"
#include "workspace/HTMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/HTSceneLayoutWorkspaceTransaction.h"
#include "workspace/HTWorkspaceAlertTransitionContext.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"
#include "workspace/HTWorkspaceEntity.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

// Called from the constructor's initializer list, so the check on the request comes before the
// base class receives it.
std::shared_ptr<HTWorkspaceTransitionRequest> withAlertContext(std::shared_ptr<HTWorkspaceTransitionRequest> request)
{
    FN_PARAMETER_ASSERT_TEXT(request && request->alertContext(), "alertContext != nil");
    return request;
}

} // namespace

HTAlertWorkspaceTransaction::HTAlertWorkspaceTransaction(std::shared_ptr<HTWorkspaceTransitionRequest> request)
    : HTMainWorkspaceTransaction(withAlertContext(std::move(request)))
{
    layoutTransition_ = std::make_shared<SHDisplayLayoutTransition>(display() ? static_cast<int>(display()->type()) : 0, className());
}

HTAlertWorkspaceTransaction::~HTAlertWorkspaceTransaction()
{
    // Still set when the transaction goes away without _cleanUpAnimation having run, for example
    // before completion.
    if (animation_)
        animation_->removeObserver(static_cast<const GWTransactionObserver*>(this));
}

const std::shared_ptr<HTWorkspaceAlertTransitionContext>& HTAlertWorkspaceTransaction::_alertContext() const
{
    return transitionRequest()->alertContext();
}

void HTAlertWorkspaceTransaction::_willBegin()
{
    layoutTransition_->beginTransition();
    HTMainWorkspaceTransaction::_willBegin();
}

void HTAlertWorkspaceTransaction::_didComplete()
{
    _cleanUpAnimation();
    layoutTransition_->endTransition();
    HTMainWorkspaceTransaction::_didComplete();
}

bool HTAlertWorkspaceTransaction::_isFromMainSwitcher() const
{
    const auto& context = transitionRequest()->applicationContext();
    // A request with no application context has no previous entity and so counts as not coming
    // from the switcher.
    auto previous = context ? context->previousEntityForLayoutRole(HTLayoutRolePrimary) : nullptr;
    return previous && previous->identifier() == std::optional<std::string>(kHTPrimarySwitcherIdentifier);
}

void HTAlertWorkspaceTransaction::_updateSceneLayout()
{
    addChildTransaction(std::make_shared<HTSceneLayoutWorkspaceTransaction>(transitionRequest()));
}

void HTAlertWorkspaceTransaction::_runAnimationOrUpdateSceneLayout()
{
    _addAuditHistory(FNFormat("Chose animation: %@", animation_ ? animation_->className() : std::string("(none)")));
    if (!animation_) {
        _updateSceneLayout();
        return;
    }
    // Milestone and observer are in place before the animation becomes a child, so one that ends
    // at once is still observed.
    addMilestone(kAnimationFinishedMilestone);
    // shared_from_this yields a base-class pointer; the inner cast goes down to this class, from
    // which the observer base can be reached.
    animation_->addObserver(std::static_pointer_cast<HTUIAnimationControllerObserver>(
        std::static_pointer_cast<HTAlertWorkspaceTransaction>(shared_from_this())));
    addChildTransaction(animation_);
}

void HTAlertWorkspaceTransaction::_cleanUpAnimation()
{
    // Emptying the member first makes a second call, or the destructor after it, do nothing.
    if (auto animation = std::exchange(animation_, nullptr))
        animation->removeObserver(static_cast<const GWTransactionObserver*>(this));
}
