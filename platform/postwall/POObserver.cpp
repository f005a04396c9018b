#include "postwall/POObserver.h"

#include "foundation/FNProcessState.h"

#include <algorithm>

namespace {

struct POServerState {
    std::map<std::string, std::shared_ptr<POSectionInfo>> sections;
    std::vector<POObserver*> observers;
};

POServerState& poServerState()
{
    static FNProcessWide<POServerState> shared;
    return *shared.get();
}

template <typename Call> void poTellObservers(Call call)
{
    // Copied first: a delegate may make or drop observers.
    const std::vector<POObserver*> observers = poServerState().observers;
    for (POObserver* observer : observers)
        if (!observer->isInvalidated() && (observer->observerFeed() & POObserver::kFeedSectionInfo))
            if (auto delegate = observer->delegate())
                call(*observer, *delegate);
}

} // namespace

POObserver::POObserver() { poServerState().observers.push_back(this); }

POObserver::~POObserver()
{
    auto& observers = poServerState().observers;
    observers.erase(std::remove(observers.begin(), observers.end(), this), observers.end());
}

void POObserver::getSectionInfoWithCompletion(
    const std::function<void(std::vector<std::shared_ptr<POSectionInfo>>)>& completion) const
{
    std::vector<std::shared_ptr<POSectionInfo>> sections;
    for (const auto& [identifier, info] : poServerState().sections)
        sections.push_back(info);
    if (completion)
        completion(std::move(sections));
}

void POObserver::setSectionInfoForTesting(const std::shared_ptr<POSectionInfo>& info)
{
    if (!info)
        return;
    poServerState().sections[info->sectionID()] = info;
    poTellObservers([&info](POObserver& observer, POObserverDelegate& delegate) { delegate.observerUpdateSectionInfo(observer, info); });
}

void POObserver::noteServerConnectionStateChangedForTesting(bool connected)
{
    poTellObservers([connected](POObserver& observer, POObserverDelegate& delegate) {
        delegate.observerNoteServerConnectionStateChanged(observer, connected);
    });
}

void POObserver::resetForTesting() { poServerState().sections.clear(); }
