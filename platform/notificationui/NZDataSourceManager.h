#pragma once

#include "foundation/FNObject.h"
#include "notificationui/NZSnippetDatum.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Hears a snippet data source's datums as they are published and withdrawn (on the main queue).
class NZSnippetDataSourceObserver {
public:
    virtual ~NZSnippetDataSourceObserver() = default;
    virtual void snippetDataSourceReplaceWithDatum(const std::shared_ptr<NZSnippetDataSource>& dataSource,
                                                   const std::shared_ptr<NZSnippetDatum>& datum) = 0;
    virtual void snippetDataSourceRemoveDatum(const std::shared_ptr<NZSnippetDataSource>& dataSource,
                                              const std::shared_ptr<NZSnippetDatum>& datum) = 0;
};

// The device's registry of Today content: publishers (the day's and tomorrow's summaries, traffic
// conditions) register their snippet data sources and publish datums; the shell hears the list of
// sources change and observes the sources it wants. Everything is told on the main queue, later
// than the call that caused it. Main thread only.
class NZDataSourceManager : public FNObject {
public:
    using SnippetDataSources = std::vector<std::shared_ptr<NZSnippetDataSource>>;
    using SnippetDataSourceChangeHandler = std::function<void(const SnippetDataSources&)>;

    // The process's manager, handed over on the main queue.
    static void requestSharedDataSourceManager(std::function<void(const std::shared_ptr<NZDataSourceManager>&)> completion);
    static std::shared_ptr<NZDataSourceManager> sharedManager();

    // The handler hears the current list at once (queued) and every later change; one handler per
    // identifier, a second replacing the first.
    void addSnippetDataSourceChangeHandlerForIdentifier(SnippetDataSourceChangeHandler handler, const std::string& identifier);
    void removeSnippetDataSourceChangeHandlerForIdentifier(const std::string& identifier);
    // The observer (held weakly) hears the source's datums published so far, then every change;
    // nothing for a source not registered.
    void addSnippetObserver(const std::shared_ptr<NZSnippetDataSource>& dataSource, const std::shared_ptr<NZSnippetDataSourceObserver>& observer);
    void removeSnippetObserver(const std::shared_ptr<NZSnippetDataSource>& dataSource, const NZSnippetDataSourceObserver* observer);

    // Publishers: a source replaces a registered one of the same identifier (its datums go with
    // it); datums replace those of the same identifier. Publishing into an unknown source is
    // refused (false) with a log line.
    SnippetDataSources snippetDataSources() const;
    void registerSnippetDataSource(const std::shared_ptr<NZSnippetDataSource>& dataSource);
    void unregisterSnippetDataSource(const std::string& dataSourceIdentifier);
    bool publishSnippetDatum(const std::string& dataSourceIdentifier, const std::shared_ptr<NZSnippetDatum>& datum);
    bool withdrawSnippetDatum(const std::string& dataSourceIdentifier, const std::string& datumIdentifier);

private:
    struct Source {
        std::shared_ptr<NZSnippetDataSource> dataSource;
        std::vector<std::shared_ptr<NZSnippetDatum>> datums;
        std::vector<std::weak_ptr<NZSnippetDataSourceObserver>> observers;
    };
    Source* sourceWithIdentifier(const std::string& identifier);
    void snippetDataSourcesDidChange();
    void tellObservers(const Source& source, const std::shared_ptr<NZSnippetDatum>& datum, bool removed);

    std::vector<Source> sources_;
    std::map<std::string, SnippetDataSourceChangeHandler> changeHandlers_;
};
