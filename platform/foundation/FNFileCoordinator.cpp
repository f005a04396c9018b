/*
 * Holds back reads of a file until no writer token for its URL is left. Writers are counted per
 * URL in one shared registry, while each coordinator keeps its own list of waiting reads. A new
 * read is tried at once, and those still blocked are tried again whenever a token is destroyed.
 * Granted and cancelled reads leave through the same step, which hands the accessor to the read's
 * queue. No lock guards this state, so the calls and the end of a token belong on one thread.
 */
#include "foundation/FNFileCoordinator.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <algorithm>
#include <map>

namespace {

// Marks its file written while it lives.
class FileWriter : public FNObject {
public:
    explicit FileWriter(std::string url) : url(std::move(url)) {}
    ~FileWriter() override;
    const std::string url;
};

} // namespace

struct FNFileCoordinatorRegistry {
    // Writers counted per URL. isWritten looks only for the key, so an entry has to go when its
    // count reaches zero: two tokens on one URL give 2, the first to end leaves 1 and readers
    // still wait, the second erases the entry.
    std::map<std::string, int> writers;
    // Coordinators with readers waiting; a waiting read keeps its coordinator.
    std::vector<std::shared_ptr<FNFileCoordinator>> coordinators;

    static FNFileCoordinatorRegistry& shared()
    {
        static FNFileCoordinatorRegistry registry;
        return registry;
    }
    bool isWritten(const std::string& url) const { return writers.count(url) != 0; }
    void writerEnded(const std::string& url)
    {
        auto found = writers.find(url);
        // A reset may have emptied the map while a token lived, so a missing entry is passed over.
        if (found != writers.end() && --found->second <= 0)
            writers.erase(found);
        // Granting may start or end accesses, so walk a copy.
        auto waiting = coordinators;
        for (const auto& coordinator : waiting)
            coordinator->grantWhatIsFree();
    }
    void drop(const FNFileCoordinator* gone)
    {
        std::erase_if(coordinators, [gone](const auto& coordinator) { return coordinator.get() == gone; });
    }
};

namespace {

const FNProcessStateReset kResetCoordinators([] { FNFileCoordinatorRegistry::shared() = FNFileCoordinatorRegistry(); });

FileWriter::~FileWriter()
{
    FNFileCoordinatorRegistry::shared().writerEnded(url);
}

} // namespace

FNFileAccessIntent FNFileAccessIntent::readingIntentWithURLOptions(std::string url, unsigned)
{
    return FNFileAccessIntent(std::move(url), false);
}

void FNFileCoordinator::coordinateAccessWithIntentsQueueByAccessor(std::vector<FNFileAccessIntent> intents,
                                                                   std::shared_ptr<FNQueue> queue, Accessor accessor)
{
    if (!queue)
        queue = FNQueue::main();
    Waiting waiting{std::move(intents), std::move(queue), std::move(accessor)};
    if (cancelled_) {
        finish(std::move(waiting), FNError{kFNFoundationErrorDomain, kFNUserCancelledError, "The wait was cancelled."});
        return;
    }
    waiting_.push_back(std::move(waiting));
    auto& registry = FNFileCoordinatorRegistry::shared();
    // Dropping first keeps the coordinator in the list once, however many reads it has waiting.
    registry.drop(this);
    registry.coordinators.push_back(std::static_pointer_cast<FNFileCoordinator>(shared_from_this()));
    grantWhatIsFree();
}

void FNFileCoordinator::cancel()
{
    if (cancelled_)
        return;
    cancelled_ = true;
    for (auto& waiting : std::exchange(waiting_, {}))
        finish(std::move(waiting), FNError{kFNFoundationErrorDomain, kFNUserCancelledError, "The wait was cancelled."});
    FNFileCoordinatorRegistry::shared().drop(this);
}

void FNFileCoordinator::grantWhatIsFree()
{
    const auto& registry = FNFileCoordinatorRegistry::shared();
    // Reads with at least one file still being written move to the front and the free ones to the
    // back, both in arrival order. A read with no intents counts as free.
    auto free = std::stable_partition(waiting_.begin(), waiting_.end(), [&registry](const Waiting& waiting) {
        return std::any_of(waiting.intents.begin(), waiting.intents.end(),
                           [&registry](const FNFileAccessIntent& intent) { return registry.isWritten(intent.URL()); });
    });
    std::vector<Waiting> granted(std::make_move_iterator(free), std::make_move_iterator(waiting_.end()));
    waiting_.erase(free, waiting_.end());
    for (auto& waiting : granted)
        finish(std::move(waiting), std::nullopt);
    if (waiting_.empty())
        FNFileCoordinatorRegistry::shared().drop(this);
}

void FNFileCoordinator::finish(Waiting waiting, std::optional<FNError> error)
{
    // The coordinator stays alive till its accessor has run, as a waiting reader keeps it.
    auto self = std::static_pointer_cast<FNFileCoordinator>(shared_from_this());
    waiting.queue->async([self, accessor = std::move(waiting.accessor), error = std::move(error)] {
        if (accessor)
            accessor(error);
    });
}

std::shared_ptr<FNObject> FNFileCoordinator::beginWritingItemAtURL(const std::string& url)
{
    // URLs are compared as plain strings, so a writer holds back only readers that spell the URL
    // the same way.
    ++FNFileCoordinatorRegistry::shared().writers[url];
    return std::make_shared<FileWriter>(url);
}
