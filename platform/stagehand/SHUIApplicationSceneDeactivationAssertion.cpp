/*
 * Turns an assertion's lifetime into calls on its scene manager, which gets the reason, predicate
 * and transition context along with the assertion's own raw pointer. The strong reference to the
 * manager keeps it alive until the destructor has withdrawn that pointer.
 */
#include "stagehand/SHUIApplicationSceneDeactivationAssertion.h"

#include "foundation/FNAssert.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "stagehand/SHSceneManager.h"

SHUIApplicationSceneDeactivationAssertion::SHUIApplicationSceneDeactivationAssertion(int reason,
                                                                                   std::shared_ptr<SHSceneManager> manager)
    : reason_(reason), manager_(manager ? std::move(manager) : SHSceneManager::sharedInstance())
{
    FN_PARAMETER_ASSERT(reason >= 0 && reason < 32);
}

SHUIApplicationSceneDeactivationAssertion::~SHUIApplicationSceneDeactivationAssertion()
{
    relinquish();
}

void SHUIApplicationSceneDeactivationAssertion::acquireWithPredicateTransitionContext(Predicate predicate,
                                                                                     std::shared_ptr<FNObject> transitionContext)
{
    acquired_ = true;
    manager_->_setDeactivationForAssertion(this, reason_, std::move(predicate), std::move(transitionContext));
}

void SHUIApplicationSceneDeactivationAssertion::relinquish()
{
    // Clears the flag before calling the manager, so relinquishing twice, or destroying an
    // assertion already relinquished, removes nothing a second time. Acquiring twice still needs
    // just one relinquish.
    if (!std::exchange(acquired_, false))
        return;
    manager_->_removeDeactivationForAssertion(this);
}

std::string SHUIApplicationSceneDeactivationAssertion::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendInt(reason_, "reason");
    builder->appendBoolIfYes(acquired_, "acquired");
    return builder->build();
}
