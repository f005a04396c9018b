/*
 * Keeps one simulated health service for the process, with its state behind a mutex. The
 * simulation class sets the answers; the client methods work them out under the lock and queue
 * completions on the main queue after releasing it. While answers are held, questions about
 * sources collect in a list until the hold ends or the state is reset.
 */
#include "vitalis/VLHealthStore.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <map>
#include <mutex>

namespace {

struct Service {
    std::mutex mutex;
    std::vector<std::string> deleted;
    bool available = false;
    std::map<std::string, bool> provided;
    std::map<std::string, std::string> errors;
    bool held = false;
    std::vector<std::function<void()>> heldAnswers;
};

Service& service()
{
    static Service shared;
    return shared;
}

// Held answers are dropped here without being queued, so their completions do not run.
const FNProcessStateReset kResetService([] {
    std::lock_guard lock(service().mutex);
    Service& reset = service();
    reset.deleted.clear();
    reset.available = false;
    reset.provided.clear();
    reset.errors.clear();
    reset.held = false;
    reset.heldAnswers.clear();
});

} // namespace

// The deletion is recorded before the completion is queued, so the completion can already read it
// from deletedSources. A hold does not delay this reply.
void VLHealthStore::deleteSourceWithBundleIdentifierCompletion(const std::string& bundleIdentifier,
                                                               std::function<void(bool)> completion)
{
    {
        std::lock_guard lock(service().mutex);
        service().deleted.push_back(bundleIdentifier);
    }
    if (completion)
        FNQueue::main()->async([completion = std::move(completion)] { completion(true); });
}

std::vector<std::string> VLHealthStoreSimulation::deletedSources()
{
    std::lock_guard lock(service().mutex);
    return service().deleted;
}

bool VLHealthStore::isHealthDataAvailable()
{
    std::lock_guard lock(service().mutex);
    return service().available;
}

void VLHealthStore::hasSourceWithBundleIdentifierCompletion(
    const std::string& bundleIdentifier, std::function<void(bool has, std::optional<std::string> error)> completion)
{
    if (!completion)
        return;
    std::function<void()> answer;
    {
        std::lock_guard lock(service().mutex);
        Service& state = service();
        std::optional<std::string> error;
        // An error outranks the provided flag: with provided true and an error set, the completion
        // gets false plus the error. An unknown source gives false and no error.
        if (auto failed = state.errors.find(bundleIdentifier); failed != state.errors.end())
            error = failed->second;
        const auto found = state.provided.find(bundleIdentifier);
        const bool has = !error && found != state.provided.end() && found->second;
        answer = [completion = std::move(completion), has, error] { completion(has, error); };
        // Testing the hold and storing the answer under one lock keeps a release from slipping in
        // between and stranding the question. The answer is already fixed, so later setter calls
        // do not change it.
        if (state.held) {
            state.heldAnswers.push_back(std::move(answer));
            return;
        }
    }
    FNQueue::main()->async(std::move(answer));
}

void VLHealthStoreSimulation::setHealthDataAvailable(bool available)
{
    std::lock_guard lock(service().mutex);
    service().available = available;
}

void VLHealthStoreSimulation::setSourceProvidedData(const std::string& bundleIdentifier, bool provided)
{
    std::lock_guard lock(service().mutex);
    service().provided[bundleIdentifier] = provided;
}

void VLHealthStoreSimulation::setSourceError(const std::string& bundleIdentifier, const std::string& error)
{
    std::lock_guard lock(service().mutex);
    service().errors[bundleIdentifier] = error;
}

void VLHealthStoreSimulation::setAnswersHeld(bool held)
{
    std::vector<std::function<void()>> released;
    {
        std::lock_guard lock(service().mutex);
        service().held = held;
        // The swap empties the list under the lock, so each held answer is queued once and in the
        // order asked.
        if (!held)
            released.swap(service().heldAnswers);
    }
    for (auto& answer : released)
        FNQueue::main()->async(std::move(answer));
}

std::size_t VLHealthStoreSimulation::heldQuestionCount()
{
    std::lock_guard lock(service().mutex);
    return service().heldAnswers.size();
}
