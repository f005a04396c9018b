/*
 * Tracks one shared transaction state, in which an implicit transaction and nested explicit ones
 * merge into a single batch. Activating queues a commit on the main queue; an outermost commit or
 * a flush may get there first. Every route ends in the same commit step, which closes the batch,
 * runs its completion blocks and then tells the observers.
 */
#include "compositing/LYTransaction.h"

#include "compositing/LYCommitObservation.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct LYTransactionState {
    bool implicitOpen = false;
    int explicitDepth = 0;
    std::uint64_t commits = 0;
    // Goes up with each commit and reset, so a queued commit can tell whether its transaction is
    // still the open one.
    std::uint64_t generation = 0;
    bool lowLatency = false;
    bool lastCommitLowLatency = false;
    std::vector<std::function<void()>> completions;
};

LYTransactionState& state()
{
    static auto* shared = new LYTransactionState;
    return *shared;
}

void commitNow()
{
    auto& s = state();
    // The state is closed and the blocks are taken out before any of them runs, so a block that
    // makes changes opens a new transaction with its own completions.
    s.implicitOpen = false;
    ++s.generation;
    ++s.commits;
    s.lastCommitLowLatency = std::exchange(s.lowLatency, false);
    auto completions = std::exchange(s.completions, {});
    for (const auto& block : completions)
        block();
    LYCommitObservation::_noteCommit();
}

// A fresh start closes the implicit transaction whose queued commit went with the old run loop; a
// commit still queued from before finds its generation gone and does nothing.
const FNProcessStateReset kResetTransactions([] {
    auto& s = state();
    const std::uint64_t generation = s.generation + 1;
    s = LYTransactionState();
    // Must move past the old value: starting again from 0 could match a number captured by a
    // commit still queued. Completion blocks not yet run are dropped.
    s.generation = generation;
});

std::vector<LYCommitObservation*>& observations()
{
    static auto* list = new std::vector<LYCommitObservation*>;
    return *list;
}

} // namespace

void LYTransaction::activate()
{
    auto& s = state();
    if (s.implicitOpen || s.explicitDepth > 0)
        return;
    s.implicitOpen = true;
    const std::uint64_t generation = s.generation;
    FNQueue::main()->async([generation] {
        // If generation 5 queued this and a flush made it 6, a transaction opened since is left to
        // its own queued commit. With an explicit transaction open, the outermost commit takes the
        // implicit changes along.
        if (state().implicitOpen && state().generation == generation && state().explicitDepth == 0)
            commitNow();
    });
}

void LYTransaction::begin()
{
    ++state().explicitDepth;
}

void LYTransaction::commit()
{
    auto& s = state();
    // An unmatched commit is logged and ignored, which keeps the depth from going negative.
    if (s.explicitDepth == 0) {
        FNLogError("LYTransaction commit without a matching begin");
        return;
    }
    if (--s.explicitDepth == 0)
        commitNow();
}

void LYTransaction::flush()
{
    if (state().implicitOpen && state().explicitDepth == 0)
        commitNow();
}

void LYTransaction::setCompletionBlock(std::function<void()> block)
{
    if (!block)
        return;
    auto& s = state();
    if (!s.implicitOpen && s.explicitDepth == 0) {
        block();
        return;
    }
    s.completions.push_back(std::move(block));
}

bool LYTransaction::isImplicitTransactionOpen()
{
    return state().implicitOpen;
}

void LYTransaction::setLowLatency(bool lowLatency)
{
    // Opening comes first, since the flag belongs to the open transaction and is cleared by its
    // commit.
    activate();
    state().lowLatency = lowLatency;
}

bool LYTransaction::lowLatency()
{
    const auto& s = state();
    return (s.implicitOpen || s.explicitDepth > 0) && s.lowLatency;
}

bool LYTransaction::lastCommitWasLowLatency()
{
    return state().lastCommitLowLatency;
}

std::uint64_t LYTransaction::commitCountForTesting()
{
    return state().commits;
}

LYCommitObservation::LYCommitObservation(std::function<void()> block) : block_(std::move(block))
{
    observations().push_back(this);
}

LYCommitObservation::~LYCommitObservation()
{
    std::erase(observations(), this);
}

void LYCommitObservation::_noteCommit()
{
    // A block may end its own observation or start another: the list is taken as it stands.
    const auto current = observations();
    // Each entry is looked up in the live list before it is touched, because an earlier block may
    // have destroyed it. An observation started during the round waits for the next commit.
    for (LYCommitObservation* observation : current)
        if (std::find(observations().begin(), observations().end(), observation) != observations().end() &&
            observation->block_)
            observation->block_();
}
