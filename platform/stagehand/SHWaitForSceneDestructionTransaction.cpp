/*
 * Waits for one scene to go by observing its scene manager while the transaction runs. _begin adds
 * a milestone and registers the observer, the destruction callback satisfies that milestone, and
 * completion, however it came about, ends the observation.
 */
#include "stagehand/SHWaitForSceneDestructionTransaction.h"

#include "foundation/FNAssert.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"

SHWaitForSceneDestructionTransaction::SHWaitForSceneDestructionTransaction(std::shared_ptr<SHScene> scene) : scene_(std::move(scene))
{
    // Required because _begin and the description use the scene without checking it.
    FN_PARAMETER_ASSERT_TEXT(scene_ != nullptr, "scene");
}

// The manager keeps its observers weakly: a wait that goes away drops out by itself.
SHWaitForSceneDestructionTransaction::~SHWaitForSceneDestructionTransaction() = default;

void SHWaitForSceneDestructionTransaction::_begin()
{
    SHTransaction::_begin();
    // A scene already gone gets no milestone and no observer, so nothing holds the transaction
    // open.
    if (!scene_->isValid())
        return;
    auto manager = sceneManager();
    addMilestone(kWaitingForDestructionMilestone);
    // Remembered so that the observer is later removed from the same manager; it stays empty when
    // _begin returned early.
    observedManager_ = manager;
    manager->addObserver(std::static_pointer_cast<SHSceneManagerObserver>(
        std::static_pointer_cast<SHWaitForSceneDestructionTransaction>(shared_from_this())));
}

void SHWaitForSceneDestructionTransaction::sceneManagerDidDestroyScene(const std::shared_ptr<SHSceneManager>&,
                                                                       const std::shared_ptr<SHScene>& scene)
{
    // Compared by object, so a different scene with the same identifier does not end the wait.
    if (scene != scene_)
        return;
    _addAuditHistory("Scene was destroyed.");
    satisfyMilestone(kWaitingForDestructionMilestone);
}

void SHWaitForSceneDestructionTransaction::_didComplete()
{
    _stopObserving();
    SHTransaction::_didComplete();
}

void SHWaitForSceneDestructionTransaction::_stopObserving()
{
    auto manager = observedManager_.lock();
    // Cleared first, which makes a second call do nothing.
    observedManager_.reset();
    if (manager)
        manager->removeObserver(std::static_pointer_cast<SHSceneManagerObserver>(
            std::static_pointer_cast<SHWaitForSceneDestructionTransaction>(shared_from_this())));
}

FNValue::Dictionary SHWaitForSceneDestructionTransaction::_customizedDescriptionProperties() const
{
    return {{"scene", scene_->identifier()}};
}
