/*
 * Takes one scene to new settings through the scene manager and follows the change until the
 * client commits or fails to. _begin sets up the listener and the milestone, then updates or
 * creates the scene and keeps the id of that update. The will-commit comes back through the
 * listener and the did-commit through the completion; each goes to the subclass hook first and
 * then to the owning transaction, if there is one. The milestone is settled last.
 */
#include "stagehand/SHUpdateSceneTransaction.h"

#include "foundation/FNFormat.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHApplicationUpdateScenesTransaction.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"

namespace {

constexpr const char* kSceneDidCommitUpdateMilestone = "SceneDidCommitUpdate";

} // namespace

// Hears the will-commit of the one update the transaction made; the did-commit arrives through
// the update's completion.
class SHUpdateSceneTransaction::CommitListener : public SHSceneManagerObserver {
public:
    explicit CommitListener(std::weak_ptr<SHUpdateSceneTransaction> transaction) : transaction_(std::move(transaction)) {}

    void sceneManagerWillCommitUpdateForSceneTransactionID(const std::shared_ptr<SHSceneManager>&,
                                                           const std::shared_ptr<SHScene>& scene,
                                                           std::uint32_t transactionID) override
    {
        // The manager reports other updates too, even of the same scene, so both the scene and the
        // id must match.
        auto transaction = transaction_.lock();
        if (transaction && transaction->scene_ == scene && transaction->transactionID_ == transactionID)
            transaction->noteWillCommit();
    }

private:
    // Weak because the transaction owns its listener; a strong pointer back would keep both alive
    // for good.
    std::weak_ptr<SHUpdateSceneTransaction> transaction_;
};

// Null settings are replaced by default ones, so settings() is never null.
SHUpdateSceneTransaction::SHUpdateSceneTransaction(std::string sceneIdentifier, std::shared_ptr<SHApplicationProcess> process,
                                                   std::shared_ptr<SHSDisplay> display,
                                                   std::shared_ptr<SHSceneSettings> settings,
                                                   std::shared_ptr<FNObject> transitionContext,
                                                   ClientSettingsProvider initialClientSettingsProvider)
    : sceneIdentifier_(std::move(sceneIdentifier)), process_(std::move(process)), display_(std::move(display)),
      settings_(settings ? std::move(settings) : std::make_shared<SHSceneSettings>()),
      transitionContext_(std::move(transitionContext)),
      initialClientSettingsProvider_(std::move(initialClientSettingsProvider))
{
}

SHUpdateSceneTransaction::~SHUpdateSceneTransaction()
{
    // The listener exists only once _begin ran; a transaction that never began has nothing to
    // remove.
    if (listener_)
        sceneManager()->removeObserver(listener_);
}

void SHUpdateSceneTransaction::setWaitsForSceneCommit(bool waits)
{
    waitsForSceneCommit_ = waits;
    // Before the start the flag is enough, since _begin reads it. After the commit there is
    // nothing left to wait for, and a milestone added then would never be satisfied.
    if (!isRunning() || committed_ || transactionID_ == 0)
        return;
    if (waits)
        addMilestone(kSceneDidCommitUpdateMilestone);
    else
        removeMilestone(kSceneDidCommitUpdateMilestone);
}

void SHUpdateSceneTransaction::_begin()
{
    SHTransaction::_begin();
    auto manager = sceneManager();
    auto self = std::static_pointer_cast<SHUpdateSceneTransaction>(shared_from_this());
    listener_ = std::make_shared<CommitListener>(self);
    manager->addObserver(listener_);
    // Added before the manager is called: a completion that ran inside that call looks for the
    // milestone, and one added later would stay open.
    if (waitsForSceneCommit_)
        addMilestone(kSceneDidCommitUpdateMilestone);

    // The completion is handed to the manager, so it holds the transaction weakly; a commit that
    // arrives after the transaction is gone is dropped.
    std::weak_ptr<SHUpdateSceneTransaction> weakSelf = self;
    auto completion = [weakSelf](bool committed) {
        if (auto transaction = weakSelf.lock())
            transaction->noteDidCommit(committed);
    };
    auto existing = manager->sceneWithIdentifier(sceneIdentifier_);
    if (existing) {
        scene_ = existing;
        _addAuditHistory("Updating scene " + sceneIdentifier_);
        // The owner hears of an update before it is made, but of a creation only afterwards, when
        // there is a scene to pass.
        if (auto owner = owner_.lock())
            owner->sceneUpdateWillUpdateScene(scene_);
        transactionID_ = manager->updateSceneWithSettingsTransitionContextCompletion(scene_, settings_, transitionContext_,
                                                                                    std::move(completion));
        return;
    }
    _addAuditHistory("Creating scene " + sceneIdentifier_);
    scene_ = manager->createSceneWithIdentifierDisplayClientProcessSettings(sceneIdentifier_, display_, process_,
                                                                           settings_, std::move(completion), transitionContext_);
    // Creation returns the scene and not the id, so the id is read back at once, before the
    // provider or the owner can cause another update.
    transactionID_ = manager->lastTransactionID();
    // The provider is called only for a scene created here; an existing scene keeps the client
    // settings it has.
    if (initialClientSettingsProvider_)
        manager->_setInitialClientSettingsForScene(scene_, initialClientSettingsProvider_());
    if (auto owner = owner_.lock())
        owner->sceneUpdateDidCreateScene(scene_);
}

void SHUpdateSceneTransaction::noteWillCommit()
{
    _noteWillCommitUpdateForScene(scene_);
    if (auto owner = owner_.lock())
        owner->sceneUpdateWillCommitScene(scene_);
}

void SHUpdateSceneTransaction::noteDidCommit(bool success)
{
    // Set on failure too: it means the outcome is known. It comes before the hooks, so one that
    // calls setWaitsForSceneCommit no longer touches the milestone.
    committed_ = true;
    _addAuditHistory(success ? "Scene update committed" : "Scene update was not committed");
    _noteDidCommitUpdateForScene(scene_, success);
    if (auto owner = owner_.lock())
        owner->sceneUpdateDidCommitScene(scene_, success);
    // A hook or the owner may have ended the transaction by now. When nobody waits for the commit,
    // an unsuccessful one does not fail the transaction either.
    if (!isRunning() || !isWaitingForMilestone(kSceneDidCommitUpdateMilestone))
        return;
    if (success)
        satisfyMilestone(kSceneDidCommitUpdateMilestone);
    else
        failWithReason(FNFormat("The client did not commit the update of scene %@", sceneIdentifier_));
}

FNValue::Dictionary SHUpdateSceneTransaction::_customizedDescriptionProperties() const
{
    FNValue::Dictionary properties{{"SceneID", sceneIdentifier_}, {"WaitsForCommit", waitsForSceneCommit_}};
    if (process_)
        properties["Process"] = process_->description();
    return properties;
}
