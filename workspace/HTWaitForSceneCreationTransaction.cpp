/*
 * Holds a transaction open until a scene with a given identifier exists and, on request, until
 * that scene has window contexts. _begin looks the scene up and otherwise observes the scene
 * manager; both ways of finding it go through _setScene, which arms the context wait: a milestone,
 * an observer on the scene's context manager and an optional watchdog. The first context ends that
 * wait, or extends it by a commit milestone if the scene still awaits a response. Destruction of
 * the scene or the watchdog firing fails the transaction, and _didComplete removes the observers.
 */
#include "workspace/HTWaitForSceneCreationTransaction.h"

#include "foundation/FNQueue.h"
#include "groundwork/GWWatchdog.h"
#include "groundwork/GWWatchdogProvider.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHWindowContextManager.h"

// The time-out of the context wait, kept apart from the transaction's own watchdog time-out.
class HTWaitForSceneCreationTransaction::ContextTimeout : public GWWatchdogProvider {
public:
    explicit ContextTimeout(double seconds) : seconds_(seconds) {}

    double watchdogTimeout() override { return seconds_; }
    bool shouldWatchdog(std::string*) override { return true; }

private:
    const double seconds_;
};

HTWaitForSceneCreationTransaction::HTWaitForSceneCreationTransaction(std::string sceneIdentifier, bool waitForContexts,
                                                                     double waitForContextsTimeout)
    : sceneIDToWaitForCreation_(std::move(sceneIdentifier)), waitForContext_(waitForContexts),
      waitForContextsTimeout_(waitForContextsTimeout),
      contextTimeout_(std::make_shared<ContextTimeout>(waitForContextsTimeout))
{
    // Lets scene() answer before the wait begins if the scene already exists; _begin looks it up
    // again.
    setSceneManager(SHSceneManager::sharedInstance());
    // Observing needs the shared object, so the context wait is armed when the wait begins.
    scene_ = sceneManager()->sceneWithIdentifier(sceneIDToWaitForCreation_);
}

HTWaitForSceneCreationTransaction::~HTWaitForSceneCreationTransaction()
{
    if (waitForContextsWatchdog_)
        waitForContextsWatchdog_->invalidate();
}

std::shared_ptr<HTWaitForSceneCreationTransaction> HTWaitForSceneCreationTransaction::sharedWait()
{
    return std::static_pointer_cast<HTWaitForSceneCreationTransaction>(shared_from_this());
}

void HTWaitForSceneCreationTransaction::_begin()
{
    addMilestone(HTWaitForSceneCreationMilestone);
    // Forgets the scene found by the constructor: _setScene returns early for an unchanged
    // pointer, so without this an existing scene would never get its context wait.
    scene_ = nullptr;
    _setScene(sceneManager()->sceneWithIdentifier(sceneIDToWaitForCreation_));
    if (scene_)
        evaluateMilestoneWithEvaluator(HTWaitForSceneCreationMilestone, [] { return true; });
    else
        sceneManager()->addObserver(sharedWait());
    SHTransaction::_begin();
}

void HTWaitForSceneCreationTransaction::_setScene(const std::shared_ptr<SHScene>& scene)
{
    if (scene == scene_)
        return;
    // Must run before scene_ is replaced, because the old scene's context manager is reached
    // through it.
    if (waitForContext_)
        disarmContextWait();
    scene_ = scene;
    if (!scene_ || !waitForContext_)
        return;
    sceneManager()->addObserver(sharedWait());
    const auto& contexts = scene_->contextManager();
    if (contexts->hasContexts())
        return;
    // Added while the creation milestone is still unmet, both from _begin and from the evaluator
    // in sceneManagerDidCreateSceneWithClient, so the wait does not run out of milestones in
    // between.
    addMilestone(HTWaitForContextOrderInMilestone);
    contexts->addObserver(sharedWait());
    // With the default of -1.0 no watchdog is made and the context wait has no limit of its own;
    // with 3.0 the provider reports 3 seconds.
    if (waitForContextsTimeout_ > 0) {
        waitForContextsWatchdog_ = std::make_shared<GWWatchdog>(contextTimeout_, FNQueue::main());
        waitForContextsWatchdog_->setDelegate(sharedWait());
        waitForContextsWatchdog_->start();
    }
}

void HTWaitForSceneCreationTransaction::disarmWatchdog()
{
    if (waitForContextsWatchdog_)
        std::exchange(waitForContextsWatchdog_, nullptr)->invalidate();
}

void HTWaitForSceneCreationTransaction::disarmContextWait()
{
    disarmWatchdog();
    if (scene_)
        scene_->contextManager()->removeObserver(this);
}

void HTWaitForSceneCreationTransaction::sceneManagerDidCreateSceneWithClient(const std::shared_ptr<SHSceneManager>&,
                                                                             const std::shared_ptr<SHScene>& scene,
                                                                             const std::shared_ptr<SHApplicationProcess>&)
{
    evaluateMilestoneWithEvaluator(HTWaitForSceneCreationMilestone, [this, &scene] {
        // A scene with another identifier leaves the milestone pending.
        if (scene->identifier() != sceneIDToWaitForCreation_)
            return false;
        _setScene(scene);
        return true;
    });
}

void HTWaitForSceneCreationTransaction::sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(
    const std::shared_ptr<SHSceneManager>&, const std::shared_ptr<SHScene>& scene, std::uint32_t, bool success)
{
    if (!waitForContext_)
        return;
    // A commit that failed is the client going away; its scene's destruction follows.
    evaluateMilestoneWithEvaluator(HTWaitForSceneCommitMilestone, [this, &scene, success] {
        if (scene != scene_ || !success)
            return false;
        // The watchdog covers the commit as well, so when a commit is awaited it keeps running
        // until this point.
        disarmWatchdog();
        return true;
    });
}

void HTWaitForSceneCreationTransaction::sceneManagerWillDestroyScene(const std::shared_ptr<SHSceneManager>&,
                                                                     const std::shared_ptr<SHScene>& scene)
{
    if (scene->identifier() == sceneIDToWaitForCreation_)
        failWithReason("Scene was destroyed");
}

void HTWaitForSceneCreationTransaction::windowContextManagerWillStartTrackingContexts(SHWindowContextManager& manager)
{
    // Only the first context matters, so later ones need not be reported here.
    manager.removeObserver(this);
    evaluateMilestoneWithEvaluator(HTWaitForContextOrderInMilestone, [this] {
        // The client may still be busy with an update: wait for that commit too.
        if (scene_ && scene_->isWaitingForResponse())
            addMilestone(HTWaitForSceneCommitMilestone);
        else
            disarmWatchdog();
        return true;
    });
}

void HTWaitForSceneCreationTransaction::watchdogFired(GWWatchdog& watchdog)
{
    // disarmWatchdog clears the field, so a watchdog that was already dropped no longer matches
    // and cannot fail the wait.
    if (&watchdog == waitForContextsWatchdog_.get())
        failWithReason("Timeout hit");
}

void HTWaitForSceneCreationTransaction::_didComplete()
{
    disarmContextWait();
    sceneManager()->removeObserver(sharedWait());
    SHTransaction::_didComplete();
}

FNValue::Dictionary HTWaitForSceneCreationTransaction::_customizedDescriptionProperties() const
{
    return {{"SceneIDToWaitForCreation", sceneIDToWaitForCreation_}};
}
