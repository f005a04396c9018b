/*
 * Brings together published progresses and subscribers to the same file URL, whichever comes
 * first. publish tells the subscribers present, and a new subscriber hears of what is already
 * published. A handler may return a second one, which waits in the subscriber's owed map until
 * unpublish runs it. The registry they share has no lock, so calls must not overlap across
 * threads.
 */
#include "foundation/FNProgress.h"

#include "foundation/FNProcessState.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

class ProgressSubscriber : public FNObject {
public:
    ProgressSubscriber(std::string fileURL, FNProgress::PublishingHandler handler)
        : fileURL(std::move(fileURL)), handler(std::move(handler))
    {
    }
    const std::string fileURL;
    const FNProgress::PublishingHandler handler;
    // What to run when each progress it heard of is unpublished.
    std::map<const FNProgress*, FNProgress::UnpublishingHandler> owed;
};

struct ProgressRegistry {
    std::vector<std::shared_ptr<ProgressSubscriber>> subscribers;
    // Weak, so being published does not keep a progress alive; expired entries go at the next
    // unpublish.
    std::vector<std::weak_ptr<FNProgress>> published;
};

ProgressRegistry& progressRegistry()
{
    static ProgressRegistry shared;
    return shared;
}

const FNProcessStateReset kResetProgress([] { progressRegistry() = ProgressRegistry(); });

void tellSubscriber(const std::shared_ptr<ProgressSubscriber>& subscriber, const std::shared_ptr<FNProgress>& progress)
{
    if (auto unpublishing = subscriber->handler(progress))
        subscriber->owed[progress.get()] = std::move(unpublishing);
}

} // namespace

FNProgress::~FNProgress()
{
    // The owed handlers are dropped without being run. Left behind, they could be taken for those
    // of a later progress at the same address.
    if (published_)
        for (const auto& subscriber : progressRegistry().subscribers)
            subscriber->owed.erase(this);
}

void FNProgress::publish()
{
    if (published_)
        return;
    published_ = true;
    // Needs a shared_ptr that already owns this progress; without one shared_from_this throws.
    auto self = std::static_pointer_cast<FNProgress>(shared_from_this());
    progressRegistry().published.push_back(self);
    // A handler may subscribe or unsubscribe; the ones present now are told.
    const auto subscribers = progressRegistry().subscribers;
    for (const auto& subscriber : subscribers)
        if (subscriber->fileURL == fileURL_)
            tellSubscriber(subscriber, self);
}

void FNProgress::unpublish()
{
    if (!published_)
        return;
    published_ = false;
    std::erase_if(progressRegistry().published, [this](const auto& weak) {
        auto progress = weak.lock();
        return !progress || progress.get() == this;
    });
    const auto subscribers = progressRegistry().subscribers;
    for (const auto& subscriber : subscribers) {
        const auto found = subscriber->owed.find(this);
        if (found == subscriber->owed.end())
            continue;
        // Taken out of the map before the call, so a handler that unpublishes again or changes
        // owed cannot run twice or upset the lookup.
        auto handler = std::move(found->second);
        subscriber->owed.erase(found);
        handler();
    }
}

std::shared_ptr<FNObject> FNProgress::addSubscriberForFileURLUsingBlock(const std::string& fileURL,
                                                                        PublishingHandler handler)
{
    if (!handler)
        return nullptr;
    auto subscriber = std::make_shared<ProgressSubscriber>(fileURL, std::move(handler));
    progressRegistry().subscribers.push_back(subscriber);
    // Gathered first, since a handler may publish or unpublish and so change the list being
    // walked.
    std::vector<std::shared_ptr<FNProgress>> already;
    for (const auto& weak : progressRegistry().published)
        if (auto progress = weak.lock(); progress && progress->fileURL() == fileURL)
            already.push_back(progress);
    for (const auto& progress : already)
        tellSubscriber(subscriber, progress);
    return subscriber;
}

void FNProgress::removeSubscriber(const std::shared_ptr<FNObject>& subscriber)
{
    // Whatever this subscriber is still owed will not run on a later unpublish, which looks only
    // at registered subscribers.
    std::erase_if(progressRegistry().subscribers, [&](const auto& kept) { return kept == subscriber; });
}
