/*
 * Builds the manager's snippet and widget registries and hands out the manager the process shares.
 * Each registry reports a datum with a removed flag; the functions given to it here turn that flag
 * into a call on the matching observer interface.
 */
#include "notificationui/NZDataSourceManager.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

namespace {

FNProcessWide<NZDataSourceManager>& nzSharedDataSourceManager()
{
    static FNProcessWide<NZDataSourceManager> shared;
    return shared;
}

} // namespace

NZDataSourceManager::NZDataSourceManager()
    : snippets_(std::make_shared<SnippetRegistry>(
          "Snippet",
          [](NZSnippetDataSourceObserver& observer, const std::shared_ptr<NZSnippetDataSource>& dataSource,
             const std::shared_ptr<NZSnippetDatum>& datum, bool removed) {
              // Replace serves a first publish as well as a later one of the same identifier, so
              // observers must accept a datum they have not seen.
              if (removed)
                  observer.snippetDataSourceRemoveDatum(dataSource, datum);
              else
                  observer.snippetDataSourceReplaceWithDatum(dataSource, datum);
          })),
      widgets_(std::make_shared<WidgetRegistry>(
          "Widget", [](NZWidgetDataSourceObserver& observer, const std::shared_ptr<NZWidgetDataSource>& dataSource,
                       const std::shared_ptr<NZWidgetDatum>& datum, bool removed) {
              if (removed)
                  observer.widgetDataSourceRemoveDatum(dataSource, datum);
              else
                  observer.widgetDataSourceReplaceWithDatum(dataSource, datum);
          }))
{
}

void NZDataSourceManager::requestSharedDataSourceManager(std::function<void(const std::shared_ptr<NZDataSourceManager>&)> completion)
{
    auto manager = sharedManager();
    // The job holds the manager strongly through the wait. The completion must not be empty, since
    // it is called unchecked.
    FNQueue::main()->async([manager, completion = std::move(completion)] { completion(manager); });
}

std::shared_ptr<NZDataSourceManager> NZDataSourceManager::sharedManager() { return nzSharedDataSourceManager().get(); }
