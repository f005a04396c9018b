#include "workspace/HTMainWorkspace.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "workspace/HTWorkspaceEntity.h"
#include "workspace/HTWorkspaceLifecycle.h"
#include "workspace/HTWorkspaceTransaction.h"
#include "workspace/HTWorkspaceTransitionRequest.h"

namespace {

std::shared_ptr<HTMainWorkspace>& instance()
{
    static std::shared_ptr<HTMainWorkspace> workspace;
    return workspace;
}

} // namespace

void HTMainWorkspace::start()
{
    FNLogDebug("%s()", "+[HTMainWorkspace start]");
    if (!instance()) {
        instance() = std::make_shared<HTMainWorkspace>();
        instance()->_suspend();
    }
    instance()->_resume();
}

std::shared_ptr<HTMainWorkspace> HTMainWorkspace::sharedInstance()
{
    FN_ASSERT(instance() != nullptr, "you can't call this before [HTMainWorkspace start]");
    return instance();
}

std::shared_ptr<HTMainWorkspace> HTMainWorkspace::_instanceIfExists()
{
    return instance();
}

void HTMainWorkspace::_suspend()
{
    if (!suspensionLock_)
        suspensionLock_ = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason("HTWorkspaceSuspended");
}

void HTMainWorkspace::_resume()
{
    if (!suspensionLock_)
        return;
    auto lock = std::move(suspensionLock_);
    suspensionLock_ = nullptr;
    if (!initialized_) {
        std::weak_ptr<HTMainWorkspace> weakSelf = std::static_pointer_cast<HTMainWorkspace>(shared_from_this());
        SHWorkspaceEventQueue::sharedInstance()->executeOrInsertEventAtPosition(
            SHWorkspaceEvent::eventWithNameHandler("HTWorkspaceFinishInitialization",
                                                   [weakSelf] {
                                                       if (auto self = weakSelf.lock())
                                                           self->_finishInitialization();
                                                   }),
            0);
    }
    lock->relinquish();
}

void HTMainWorkspace::_finishInitialization()
{
    initialized_ = true;
    HTWorkspaceUpdateRelaunchingToTargetURL();
}

bool HTMainWorkspace::requestTransitionWithOptionsBuilderValidator(
    unsigned options, const std::function<void(HTWorkspaceTransitionRequest&)>& builder,
    const std::function<bool(HTWorkspaceTransitionRequest&)>& validator)
{
    auto request = std::make_shared<HTWorkspaceTransitionRequest>(options);
    if (builder)
        builder(*request);
    std::weak_ptr<HTMainWorkspace> weakSelf = std::static_pointer_cast<HTMainWorkspace>(shared_from_this());
    SHWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
        SHWorkspaceEvent::eventWithNameHandler(request->eventLabel(), [weakSelf, request, validator] {
            if (auto self = weakSelf.lock())
                self->_runTransitionRequest(request, validator);
        }));
    return true;
}

void HTMainWorkspace::_runTransitionRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                            const std::function<bool(HTWorkspaceTransitionRequest&)>& validator)
{
    if (validator && !validator(*request)) {
        FNLog("Transition request %@ was refused by its validator", request);
        return;
    }
    auto transaction = request->transactionProvider() ? request->transactionProvider()(request)
                                                      : transactionForTransitionRequest(request);
    currentTransaction_ = transaction;
    transactionLock_ = SHWorkspaceEventQueue::sharedInstance()->acquireLockForReason("CurrentTransaction");
    std::weak_ptr<HTMainWorkspace> weakSelf = std::static_pointer_cast<HTMainWorkspace>(shared_from_this());
    std::weak_ptr<HTWorkspaceTransaction> weakTransaction = transaction;
    transaction->setCompletionBlock([weakSelf, weakTransaction, request] {
        auto self = weakSelf.lock();
        auto finished = weakTransaction.lock();
        if (self && self->currentTransaction_ == finished) {
            self->currentTransaction_ = nullptr;
            request->_runCompletionBlocks(finished && !finished->isFailed() && !finished->isInterrupted());
            if (auto lock = std::move(self->transactionLock_))
                lock->relinquish();
        }
    });
    transaction->begin();
}

std::shared_ptr<HTWorkspaceTransaction> HTMainWorkspace::transactionForTransitionRequest(
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    return std::make_shared<HTWorkspaceTransaction>(request);
}

std::shared_ptr<HTWorkspaceTransaction> HTMainWorkspace::transactionForTransitionRequestDeactivatingAlerts(
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    // No alerts exist yet to deactivate.
    return transactionForTransitionRequest(request);
}

std::string HTMainWorkspace::description() const
{
    return FNFormat("<%@: %p; initialized = %d; currentTransaction = %@; primary = %@>", className(),
                    static_cast<const void*>(this), initialized_, currentTransaction_, primaryEntity_);
}
