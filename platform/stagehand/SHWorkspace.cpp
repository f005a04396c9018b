/*
 * Carries the scene requests of one process to the delegate on the connection queue and brings the
 * answers back on the main queue. The constructor takes from the process what later checks and log
 * lines need, because the process itself is held weakly and may be gone when a request is handled.
 */
#include "stagehand/SHWorkspace.h"

#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "groundwork/GWEntitlementsRegistry.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHWorkspaceDelegate.h"

// A null process is accepted: it leaves no token and no description, and mayRequestScenes() is
// then false.
SHWorkspace::SHWorkspace(const std::shared_ptr<SHApplicationProcess>& process)
    : process_(process), applicationProcess_(process && process->isApplicationProcess()),
      processDescription_(process ? std::optional(process->keptDescription()) : std::nullopt),
      auditToken_(process ? process->auditToken() : nullptr)
{
}

std::shared_ptr<SHWorkspace> SHWorkspace::sharedWorkspace()
{
    return std::static_pointer_cast<SHWorkspace>(shared_from_this());
}

std::shared_ptr<FNQueue> SHWorkspace::connectionQueue()
{
    // One serial queue shared by all workspaces, so requests are handed over one at a time in the
    // order they were queued.
    static const std::shared_ptr<FNQueue> queue = FNQueue::serial("com.varnel.stagehand.workspace");
    return queue;
}

bool SHWorkspace::mayRequestScenes() const
{
    return !applicationProcess_ && auditToken_ && GWAuditTokenTaskHasEntitlement(auditToken_, kRequestSceneEntitlement);
}

void SHWorkspace::requestSceneCreation(std::optional<std::string> identifier,
                                       std::shared_ptr<SHSceneClientSettings> initialClientSettings,
                                       std::function<void(std::shared_ptr<SHScene>)> completion)
{
    // Lets the delegate answer from any queue, as the completion itself is moved to the main
    // queue. An empty completion is skipped.
    auto answer = [completion = std::move(completion)](std::shared_ptr<SHScene> scene) {
        if (completion)
            FNQueue::main()->async([completion, scene] { completion(scene); });
    };
    // The delegate is thus never given null client settings.
    if (!initialClientSettings)
        initialClientSettings = std::make_shared<SHSceneClientSettings>();
    // The block holds the workspace strongly, so it lives until the request has been handed over.
    auto self = sharedWorkspace();
    connectionQueue()->async([self, identifier = std::move(identifier), initialClientSettings, answer] {
        // Looked up when the request is handled, not when it is sent, and held until the call
        // returns.
        auto delegate = self->delegate();
        if (!self->mayRequestScenes() || !delegate) {
            FNLog("Refusing the scene request of %@: %s", self->processDescription(),
                  delegate ? "not a daemon with the scene-request entitlement" : "nobody serves it");
            // A refusal is answered too, with a null scene, so the requester is not left waiting.
            answer(nullptr);
            return;
        }
        delegate->workspaceDidReceiveCreateSceneRequestForIdentifierInitialClientSettingsWithCompletion(
            self, identifier, initialClientSettings, answer);
    });
}

void SHWorkspace::requestSceneDestruction(std::string identifier, std::function<void()> completion)
{
    auto answer = [completion = std::move(completion)] {
        if (completion)
            FNQueue::main()->async(completion);
    };
    auto self = sharedWorkspace();
    connectionQueue()->async([self, identifier = std::move(identifier), answer] {
        // With no delegate the request still completes, although nothing was destroyed.
        if (auto delegate = self->delegate())
            delegate->workspaceDidReceiveDestroySceneRequestForIdentifierWithCompletion(self, identifier, answer);
        else
            answer();
    });
}

std::string SHWorkspace::processDescription() const
{
    return processDescription_ ? processDescription_->text() : std::string("(null)");
}

std::string SHWorkspace::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(processDescription(), "process");
    return builder->build();
}
