#include "notificationui/NZDataSourceManager.h"

#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <algorithm>

namespace {

FNProcessWide<NZDataSourceManager>& nzSharedDataSourceManager()
{
    static FNProcessWide<NZDataSourceManager> shared;
    return shared;
}

} // namespace

void NZDataSourceManager::requestSharedDataSourceManager(std::function<void(const std::shared_ptr<NZDataSourceManager>&)> completion)
{
    auto manager = sharedManager();
    FNQueue::main()->async([manager, completion = std::move(completion)] { completion(manager); });
}

std::shared_ptr<NZDataSourceManager> NZDataSourceManager::sharedManager() { return nzSharedDataSourceManager().get(); }

NZDataSourceManager::Source* NZDataSourceManager::sourceWithIdentifier(const std::string& identifier)
{
    auto found = std::find_if(sources_.begin(), sources_.end(),
                              [&](const Source& source) { return source.dataSource->dataSourceIdentifier() == identifier; });
    return found == sources_.end() ? nullptr : &*found;
}

NZDataSourceManager::SnippetDataSources NZDataSourceManager::snippetDataSources() const
{
    SnippetDataSources list;
    for (const Source& source : sources_)
        list.push_back(source.dataSource);
    return list;
}

void NZDataSourceManager::addSnippetDataSourceChangeHandlerForIdentifier(SnippetDataSourceChangeHandler handler, const std::string& identifier)
{
    changeHandlers_[identifier] = handler;
    std::weak_ptr<NZDataSourceManager> weak = std::static_pointer_cast<NZDataSourceManager>(shared_from_this());
    FNQueue::main()->async([weak, identifier] {
        auto manager = weak.lock();
        if (!manager)
            return;
        // The handler may have been removed or replaced meanwhile; the one registered now hears it.
        const auto found = manager->changeHandlers_.find(identifier);
        if (found != manager->changeHandlers_.end())
            found->second(manager->snippetDataSources());
    });
}

void NZDataSourceManager::removeSnippetDataSourceChangeHandlerForIdentifier(const std::string& identifier)
{
    changeHandlers_.erase(identifier);
}

void NZDataSourceManager::snippetDataSourcesDidChange()
{
    std::weak_ptr<NZDataSourceManager> weak = std::static_pointer_cast<NZDataSourceManager>(shared_from_this());
    FNQueue::main()->async([weak] {
        auto manager = weak.lock();
        if (!manager)
            return;
        const SnippetDataSources list = manager->snippetDataSources();
        // A handler may remove handlers: walk a copy.
        const auto handlers = manager->changeHandlers_;
        for (const auto& entry : handlers)
            entry.second(list);
    });
}

void NZDataSourceManager::addSnippetObserver(const std::shared_ptr<NZSnippetDataSource>& dataSource,
                                             const std::shared_ptr<NZSnippetDataSourceObserver>& observer)
{
    Source* source = dataSource ? sourceWithIdentifier(dataSource->dataSourceIdentifier()) : nullptr;
    if (!source || !observer)
        return;
    removeSnippetObserver(dataSource, observer.get());
    source->observers.push_back(observer);
    std::weak_ptr<NZSnippetDataSourceObserver> weak = observer;
    auto published = source->datums;
    auto registered = source->dataSource;
    FNQueue::main()->async([weak, published, registered] {
        for (const auto& datum : published)
            if (auto listener = weak.lock())
                listener->snippetDataSourceReplaceWithDatum(registered, datum);
    });
}

void NZDataSourceManager::removeSnippetObserver(const std::shared_ptr<NZSnippetDataSource>& dataSource, const NZSnippetDataSourceObserver* observer)
{
    Source* source = dataSource ? sourceWithIdentifier(dataSource->dataSourceIdentifier()) : nullptr;
    if (!source)
        return;
    std::erase_if(source->observers, [observer](const std::weak_ptr<NZSnippetDataSourceObserver>& entry) {
        auto held = entry.lock();
        return !held || held.get() == observer;
    });
}

void NZDataSourceManager::registerSnippetDataSource(const std::shared_ptr<NZSnippetDataSource>& dataSource)
{
    if (!dataSource || dataSource->dataSourceIdentifier().empty())
        return;
    if (Source* existing = sourceWithIdentifier(dataSource->dataSourceIdentifier()))
        *existing = Source{dataSource, {}, {}};
    else
        sources_.push_back(Source{dataSource, {}, {}});
    snippetDataSourcesDidChange();
}

void NZDataSourceManager::unregisterSnippetDataSource(const std::string& dataSourceIdentifier)
{
    const auto before = sources_.size();
    std::erase_if(sources_, [&](const Source& source) { return source.dataSource->dataSourceIdentifier() == dataSourceIdentifier; });
    if (sources_.size() != before)
        snippetDataSourcesDidChange();
}

void NZDataSourceManager::tellObservers(const Source& source, const std::shared_ptr<NZSnippetDatum>& datum, bool removed)
{
    auto observers = source.observers;
    auto registered = source.dataSource;
    FNQueue::main()->async([observers, registered, datum, removed] {
        for (const auto& entry : observers) {
            auto observer = entry.lock();
            if (!observer)
                continue;
            if (removed)
                observer->snippetDataSourceRemoveDatum(registered, datum);
            else
                observer->snippetDataSourceReplaceWithDatum(registered, datum);
        }
    });
}

bool NZDataSourceManager::publishSnippetDatum(const std::string& dataSourceIdentifier, const std::shared_ptr<NZSnippetDatum>& datum)
{
    Source* source = sourceWithIdentifier(dataSourceIdentifier);
    if (!source || !datum) {
        FNLog("Snippet published into unknown data source (%@)", dataSourceIdentifier);
        return false;
    }
    auto& datums = source->datums;
    auto found = std::find_if(datums.begin(), datums.end(),
                              [&](const auto& held) { return held->datumIdentifier() == datum->datumIdentifier(); });
    if (found != datums.end())
        *found = datum;
    else
        datums.push_back(datum);
    tellObservers(*source, datum, false);
    return true;
}

bool NZDataSourceManager::withdrawSnippetDatum(const std::string& dataSourceIdentifier, const std::string& datumIdentifier)
{
    Source* source = sourceWithIdentifier(dataSourceIdentifier);
    if (!source)
        return false;
    auto& datums = source->datums;
    auto found = std::find_if(datums.begin(), datums.end(), [&](const auto& held) { return held->datumIdentifier() == datumIdentifier; });
    if (found == datums.end())
        return false;
    auto datum = *found;
    datums.erase(found);
    tellObservers(*source, datum, true);
    return true;
}
