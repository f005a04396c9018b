/*
 * Keeps a list of sources, each with its datums and weakly held observers, and turns changes into
 * jobs on the main queue. Publishing and withdrawing change the list at once and then go through
 * tellObservers; registering and unregistering go through dataSourcesDidChange. Observer jobs
 * carry copies taken at the call, while change-handler jobs read the registry when they run. A
 * shared_ptr must own the registry, because the handler jobs reach it through shared_from_this.
 */
#pragma once

#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The data-source manager's book of one kind of source (snippets or widgets): the registered
// sources with their published datums and observers, and the handlers of list changes. Everything
// is told on the main queue, later than the call that caused it. Main thread only.
template <typename DataSource, typename Datum, typename Observer>
class NZDataSourceRegistry : public std::enable_shared_from_this<NZDataSourceRegistry<DataSource, Datum, Observer>> {
public:
    using DataSources = std::vector<std::shared_ptr<DataSource>>;
    using ChangeHandler = std::function<void(const DataSources&)>;
    // Tells one observer of one datum published (removed false) or withdrawn.
    using Tell = std::function<void(Observer&, const std::shared_ptr<DataSource>&, const std::shared_ptr<Datum>&, bool removed)>;

    NZDataSourceRegistry(std::string kind, Tell tell) : kind_(std::move(kind)), tell_(std::move(tell)) {}

    DataSources dataSources() const
    {
        DataSources list;
        for (const Source& source : sources_)
            list.push_back(source.dataSource);
        return list;
    }

    void addChangeHandler(ChangeHandler handler, const std::string& identifier)
    {
        changeHandlers_[identifier] = std::move(handler);
        // Held weakly so that a queued job does not keep the registry alive. shared_from_this
        // throws std::bad_weak_ptr when no shared_ptr owns the registry.
        std::weak_ptr<NZDataSourceRegistry> weak = this->shared_from_this();
        FNQueue::main()->async([weak, identifier] {
            auto registry = weak.lock();
            if (!registry)
                return;
            // The handler may have been removed or replaced meanwhile; the one registered now hears it.
            const auto found = registry->changeHandlers_.find(identifier);
            if (found != registry->changeHandlers_.end())
                found->second(registry->dataSources());
        });
    }
    void removeChangeHandler(const std::string& identifier) { changeHandlers_.erase(identifier); }

    void addObserver(const std::shared_ptr<DataSource>& dataSource, const std::shared_ptr<Observer>& observer)
    {
        Source* source = dataSource ? sourceWithIdentifier(dataSource->dataSourceIdentifier()) : nullptr;
        if (!source || !observer)
            return;
        // Dropping an earlier entry first keeps one entry per observer: adding the same one twice
        // tells it the published datums again, but later changes once. Only the source's observers
        // are touched, so the source pointer stays valid.
        removeObserver(dataSource, observer.get());
        source->observers.push_back(observer);
        std::weak_ptr<Observer> weak = observer;
        // A snapshot of what is published now. A datum published after this call but before the
        // job runs is not in it; the observer is already listed and hears that one through
        // publishDatum's own job.
        auto published = source->datums;
        auto registered = source->dataSource;
        auto tell = tell_;
        // The observer is locked anew for each datum, so if it goes away midway the rest are
        // skipped.
        FNQueue::main()->async([weak, published, registered, tell] {
            for (const auto& datum : published)
                if (auto listener = weak.lock())
                    tell(*listener, registered, datum, false);
        });
    }
    void removeObserver(const std::shared_ptr<DataSource>& dataSource, const Observer* observer)
    {
        // The source is matched by identifier, not by pointer, so another object with the same
        // identifier reaches the same entry.
        Source* source = dataSource ? sourceWithIdentifier(dataSource->dataSourceIdentifier()) : nullptr;
        if (!source)
            return;
        // Entries whose observer is gone are cleared out on the same pass.
        std::erase_if(source->observers, [observer](const std::weak_ptr<Observer>& entry) {
            auto held = entry.lock();
            return !held || held.get() == observer;
        });
    }

    void registerDataSource(const std::shared_ptr<DataSource>& dataSource)
    {
        // A null source or an empty identifier is ignored, and no handler is told.
        if (!dataSource || dataSource->dataSourceIdentifier().empty())
            return;
        // A replacement keeps its place in the list but starts with no datums and no observers.
        // Observers of the old source hear no removals and must be added again to hear the new
        // one.
        if (Source* existing = sourceWithIdentifier(dataSource->dataSourceIdentifier()))
            *existing = Source{dataSource, {}, {}};
        else
            sources_.push_back(Source{dataSource, {}, {}});
        dataSourcesDidChange();
    }
    void unregisterDataSource(const std::string& dataSourceIdentifier)
    {
        const auto before = sources_.size();
        std::erase_if(sources_, [&](const Source& source) { return source.dataSource->dataSourceIdentifier() == dataSourceIdentifier; });
        // An unknown identifier leaves the size as it was, so handlers hear nothing. When a source
        // does go, its observers are not told of its datums one by one.
        if (sources_.size() != before)
            dataSourcesDidChange();
    }
    bool publishDatum(const std::string& dataSourceIdentifier, const std::shared_ptr<Datum>& datum)
    {
        Source* source = sourceWithIdentifier(dataSourceIdentifier);
        // A null datum is refused in the same way as an unknown source, with the same log line.
        if (!source || !datum) {
            FNLog("%@ published into unknown data source (%@)", kind_, dataSourceIdentifier);
            return false;
        }
        auto& datums = source->datums;
        // A datum with a known identifier is swapped in place: with a and b published, a new a
        // leaves the order a, b. A new identifier goes to the end.
        auto found = std::find_if(datums.begin(), datums.end(),
                                  [&](const auto& held) { return held->datumIdentifier() == datum->datumIdentifier(); });
        if (found != datums.end())
            *found = datum;
        else
            datums.push_back(datum);
        tellObservers(*source, datum, false);
        return true;
    }
    // Returns false for an unknown source or datum, without the log line publishDatum writes;
    // observers are told only after a true removal.
    bool withdrawDatum(const std::string& dataSourceIdentifier, const std::string& datumIdentifier)
    {
        Source* source = sourceWithIdentifier(dataSourceIdentifier);
        if (!source)
            return false;
        auto& datums = source->datums;
        auto found = std::find_if(datums.begin(), datums.end(), [&](const auto& held) { return held->datumIdentifier() == datumIdentifier; });
        if (found == datums.end())
            return false;
        // Copied before the erase, which invalidates the iterator and may drop the list's last
        // reference; the observers still need the datum.
        auto datum = *found;
        datums.erase(found);
        tellObservers(*source, datum, true);
        return true;
    }

private:
    struct Source {
        std::shared_ptr<DataSource> dataSource;
        std::vector<std::shared_ptr<Datum>> datums;
        std::vector<std::weak_ptr<Observer>> observers;
    };
    // The pointer leads into sources_ and holds only until a source is added or erased, so callers
    // use it within one call and never capture it in a job.
    Source* sourceWithIdentifier(const std::string& identifier)
    {
        auto found = std::find_if(sources_.begin(), sources_.end(),
                                  [&](const Source& source) { return source.dataSource->dataSourceIdentifier() == identifier; });
        return found == sources_.end() ? nullptr : &*found;
    }
    void dataSourcesDidChange()
    {
        std::weak_ptr<NZDataSourceRegistry> weak = this->shared_from_this();
        FNQueue::main()->async([weak] {
            auto registry = weak.lock();
            if (!registry)
                return;
            // Read when the job runs, not when the change was made: registering A and then B
            // before the queue runs gives two jobs, and both hand over A and B.
            const DataSources list = registry->dataSources();
            // A handler may remove handlers: walk a copy.
            const auto handlers = registry->changeHandlers_;
            // A handler removed by an earlier one during this walk is still called, since the copy
            // holds it.
            for (const auto& entry : handlers)
                entry.second(list);
        });
    }
    void tellObservers(const Source& source, const std::shared_ptr<Datum>& datum, bool removed)
    {
        // The observers are those listed at the time of the change. One added later gets the datum
        // from its own snapshot instead, and one removed before the job runs still hears this
        // datum if it is alive.
        auto observers = source.observers;
        auto registered = source.dataSource;
        // Copied so that the job needs nothing from the registry, which may be gone by then.
        auto tell = tell_;
        FNQueue::main()->async([observers, registered, datum, removed, tell] {
            for (const auto& entry : observers)
                if (auto observer = entry.lock())
                    tell(*observer, registered, datum, removed);
        });
    }

    const std::string kind_;
    const Tell tell_;
    std::vector<Source> sources_;
    // Sorted by identifier, which is also the order in which dataSourcesDidChange calls the
    // handlers.
    std::map<std::string, ChangeHandler> changeHandlers_;
};
