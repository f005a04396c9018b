#pragma once

#include "foundation/FNObject.h"
#include "notificationui/NZDataSourceRegistry.h"
#include "notificationui/NZSnippetDatum.h"
#include "notificationui/NZWidgetDatum.h"

#include <functional>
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

// Hears a widget data source's datums (installed widgets) as they come and go (on the main queue).
class NZWidgetDataSourceObserver {
public:
    virtual ~NZWidgetDataSourceObserver() = default;
    virtual void widgetDataSourceReplaceWithDatum(const std::shared_ptr<NZWidgetDataSource>& dataSource,
                                                  const std::shared_ptr<NZWidgetDatum>& datum) = 0;
    virtual void widgetDataSourceRemoveDatum(const std::shared_ptr<NZWidgetDataSource>& dataSource,
                                             const std::shared_ptr<NZWidgetDatum>& datum) = 0;
};

// The device's registry of Today content: publishers (the day's and tomorrow's summaries, traffic
// conditions, the registries of installed widgets) register their data sources and publish
// datums; the shell hears the lists of sources change and observes the sources it wants.
// Everything is told on the main queue, later than the call that caused it. Main thread only.
class NZDataSourceManager : public FNObject {
public:
    using SnippetRegistry = NZDataSourceRegistry<NZSnippetDataSource, NZSnippetDatum, NZSnippetDataSourceObserver>;
    using WidgetRegistry = NZDataSourceRegistry<NZWidgetDataSource, NZWidgetDatum, NZWidgetDataSourceObserver>;
    using SnippetDataSources = SnippetRegistry::DataSources;
    using SnippetDataSourceChangeHandler = SnippetRegistry::ChangeHandler;
    using WidgetDataSources = WidgetRegistry::DataSources;
    using WidgetDataSourceChangeHandler = WidgetRegistry::ChangeHandler;

    NZDataSourceManager();

    // The process's manager, handed over on the main queue.
    static void requestSharedDataSourceManager(std::function<void(const std::shared_ptr<NZDataSourceManager>&)> completion);
    static std::shared_ptr<NZDataSourceManager> sharedManager();

    // A handler hears the current list at once (queued) and every later change; one handler per
    // identifier, a second replacing the first.
    void addSnippetDataSourceChangeHandlerForIdentifier(SnippetDataSourceChangeHandler handler, const std::string& identifier)
    {
        snippets_->addChangeHandler(std::move(handler), identifier);
    }
    void removeSnippetDataSourceChangeHandlerForIdentifier(const std::string& identifier) { snippets_->removeChangeHandler(identifier); }
    void addWidgetDataSourceChangeHandlerForIdentifier(WidgetDataSourceChangeHandler handler, const std::string& identifier)
    {
        widgets_->addChangeHandler(std::move(handler), identifier);
    }
    void removeWidgetDataSourceChangeHandlerForIdentifier(const std::string& identifier) { widgets_->removeChangeHandler(identifier); }
    // An observer (held weakly) hears the source's datums published so far, then every change;
    // nothing for a source not registered.
    void addSnippetObserver(const std::shared_ptr<NZSnippetDataSource>& dataSource, const std::shared_ptr<NZSnippetDataSourceObserver>& observer)
    {
        snippets_->addObserver(dataSource, observer);
    }
    void removeSnippetObserver(const std::shared_ptr<NZSnippetDataSource>& dataSource, const NZSnippetDataSourceObserver* observer)
    {
        snippets_->removeObserver(dataSource, observer);
    }
    void addWidgetObserver(const std::shared_ptr<NZWidgetDataSource>& dataSource, const std::shared_ptr<NZWidgetDataSourceObserver>& observer)
    {
        widgets_->addObserver(dataSource, observer);
    }
    void removeWidgetObserver(const std::shared_ptr<NZWidgetDataSource>& dataSource, const NZWidgetDataSourceObserver* observer)
    {
        widgets_->removeObserver(dataSource, observer);
    }

    // Publishers: a source replaces a registered one of the same identifier (its datums go with
    // it); datums replace those of the same identifier. Publishing into an unknown source is
    // refused (false) with a log line.
    SnippetDataSources snippetDataSources() const { return snippets_->dataSources(); }
    void registerSnippetDataSource(const std::shared_ptr<NZSnippetDataSource>& dataSource) { snippets_->registerDataSource(dataSource); }
    void unregisterSnippetDataSource(const std::string& dataSourceIdentifier) { snippets_->unregisterDataSource(dataSourceIdentifier); }
    bool publishSnippetDatum(const std::string& dataSourceIdentifier, const std::shared_ptr<NZSnippetDatum>& datum)
    {
        return snippets_->publishDatum(dataSourceIdentifier, datum);
    }
    bool withdrawSnippetDatum(const std::string& dataSourceIdentifier, const std::string& datumIdentifier)
    {
        return snippets_->withdrawDatum(dataSourceIdentifier, datumIdentifier);
    }
    WidgetDataSources widgetDataSources() const { return widgets_->dataSources(); }
    void registerWidgetDataSource(const std::shared_ptr<NZWidgetDataSource>& dataSource) { widgets_->registerDataSource(dataSource); }
    void unregisterWidgetDataSource(const std::string& dataSourceIdentifier) { widgets_->unregisterDataSource(dataSourceIdentifier); }
    bool publishWidgetDatum(const std::string& dataSourceIdentifier, const std::shared_ptr<NZWidgetDatum>& datum)
    {
        return widgets_->publishDatum(dataSourceIdentifier, datum);
    }
    bool withdrawWidgetDatum(const std::string& dataSourceIdentifier, const std::string& datumIdentifier)
    {
        return widgets_->withdrawDatum(dataSourceIdentifier, datumIdentifier);
    }

private:
    const std::shared_ptr<SnippetRegistry> snippets_;
    const std::shared_ptr<WidgetRegistry> widgets_;
};
