/*
 * Collects readiness from its members and turns it into one common commit. A member's ready call
 * and a member's completion both land in readyMembers_, and each leads to evaluateReadiness, which
 * at the right moment either tells the group's own delegate or commits directly. The flags began_,
 * toldReady_ and committed_ only ever go from false to true, so a group runs through this once.
 */
#include "stagehand/SHSynchronizedTransactionGroup.h"

#include "foundation/FNAssert.h"

std::shared_ptr<SHSynchronizedTransactionGroup> SHSynchronizedTransactionGroup::sharedGroup()
{
    return std::static_pointer_cast<SHSynchronizedTransactionGroup>(shared_from_this());
}

void SHSynchronizedTransactionGroup::addSynchronizedTransaction(const std::shared_ptr<GWTransaction>& transaction)
{
    auto* synchronized = dynamic_cast<SHSynchronizedTransaction*>(transaction.get());
    FN_PARAMETER_ASSERT(synchronized != nullptr);
    if (committed_ || isComplete())
        return;
    // Set before the member becomes a child, so one that turns ready at once reports here instead
    // of committing alone.
    synchronized->setSynchronizationDelegate(sharedGroup());
    members_.push_back(transaction);
    addChildTransaction(transaction);
}

bool SHSynchronizedTransactionGroup::isReadyForSynchronizedCommit() const
{
    if (!began_)
        return false;
    // With A told ready, B complete and C still running, the answer is false until C reports or
    // completes. An empty group is ready as soon as it has begun.
    for (const auto& member : members_)
        if (!readyMembers_.contains(member.get()) && !member->isComplete())
            return false;
    return true;
}

void SHSynchronizedTransactionGroup::performSynchronizedCommit()
{
    if (committed_ || !isRunning())
        return;
    // Set before any outside call, so a delegate or member calling back in cannot start a second
    // commit.
    committed_ = true;
    _addAuditHistory("Committing synchronized transactions");
    auto self = sharedGroup();
    // A separate list, so both delegate calls name the same members even if some complete while
    // committing.
    std::vector<std::shared_ptr<GWTransaction>> committing;
    for (const auto& member : members_)
        if (!member->isComplete())
            committing.push_back(member);
    auto delegate = synchronizationDelegate();
    if (delegate)
        delegate->synchronizedTransactionWillCommitSynchronizedTransactions(self, committing);
    for (const auto& member : committing)
        dynamic_cast<SHSynchronizedTransaction&>(*member).performSynchronizedCommit();
    if (delegate)
        delegate->synchronizedTransactionDidCommitSynchronizedTransactions(self, committing);
    // Satisfied last, so the milestone holds the group until did-commit has been told.
    satisfyMilestone(SHTMilestoneSynchronizedCommit);
}

std::shared_ptr<SHSynchronizedTransactionDelegate> SHSynchronizedTransactionGroup::synchronizationDelegate() const
{
    return delegate_.lock();
}

void SHSynchronizedTransactionGroup::setSynchronizationDelegate(const std::shared_ptr<SHSynchronizedTransactionDelegate>& delegate)
{
    delegate_ = delegate;
}

void SHSynchronizedTransactionGroup::synchronizedTransactionReadyToCommit(const std::shared_ptr<GWTransaction>& transaction)
{
    readyMembers_.insert(transaction.get());
    evaluateReadiness();
}

void SHSynchronizedTransactionGroup::_begin()
{
    SHTransaction::_begin();
    began_ = true;
    // After an earlier commit nothing would satisfy the milestone again.
    if (!committed_)
        addMilestone(SHTMilestoneSynchronizedCommit);
    evaluateReadiness();
}

void SHSynchronizedTransactionGroup::_childTransactionDidComplete(const std::shared_ptr<GWTransaction>& child)
{
    SHTransaction::_childTransactionDidComplete(child);
    // A member that ends without reporting ready must not hold up the others.
    readyMembers_.insert(child.get());
    evaluateReadiness();
}

bool SHSynchronizedTransactionGroup::_shouldFailForChildTransaction(const std::shared_ptr<GWTransaction>& child) const
{
    if (!child->isFailed())
        return false;
    // A delegate of the plain synchronization type casts to null here, and the failure then
    // counts.
    auto delegate = std::dynamic_pointer_cast<SHSynchronizedTransactionGroupDelegate>(synchronizationDelegate());
    auto self = std::static_pointer_cast<SHSynchronizedTransactionGroup>(
        std::const_pointer_cast<FNObject>(shared_from_this()));
    return !delegate || delegate->synchronizedTransactionGroupShouldFailForSynchronizedTransaction(self, child);
}

void SHSynchronizedTransactionGroup::evaluateReadiness()
{
    if (toldReady_ || committed_ || !isRunning() || !isReadyForSynchronizedCommit())
        return;
    // Set first, since the delegate may commit from inside the call below.
    toldReady_ = true;
    _addAuditHistory("Synchronized transactions ready to commit");
    if (auto delegate = synchronizationDelegate())
        delegate->synchronizedTransactionReadyToCommit(sharedGroup());
    else
        performSynchronizedCommit();
}
