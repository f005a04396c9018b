/*
 * Sorts the summary bulletins of one observer feed into two snippet sources, today's and
 * tomorrow's. Added and modified bulletins both go through _publish, removed ones through
 * _withdraw. The two share sourceOfBulletin_, which records where each snippet went so that it can
 * be moved or taken out later.
 */
#include "bulletins/HTTodaySummarySnippetSources.h"

#include "foundation/FNProcessState.h"
#include "hearthservices/HTSNotificationCenterSectionIdentifiers.h"
#include "notificationui/NZDataSourceManager.h"
#include "notificationui/NZSnippetDatum.h"
#include "postwall/POBulletin.h"
#include "postwall/PORemoteDataProvider.h"
#include "postwall/POServer.h"

std::shared_ptr<HTTodaySummarySnippetSources> HTTodaySummarySnippetSources::sharedInstance()
{
    static FNProcessWide<HTTodaySummarySnippetSources> shared([] {
        auto made = std::make_shared<HTTodaySummarySnippetSources>();
        made->_start();
        return made;
    });
    return shared.get();
}

// The observer is null if _start never ran.
HTTodaySummarySnippetSources::~HTTodaySummarySnippetSources()
{
    if (observer_)
        observer_->setDelegate(nullptr);
}

// The delegate is set last, since _publish uses today_ and tomorrow_ without checking them. Needs
// an owning shared_ptr, so it cannot run in the constructor.
void HTTodaySummarySnippetSources::_start()
{
    today_ = std::make_shared<NZSnippetDataSource>(HTSNotificationCenterTodaySectionIdentifier, 1);
    tomorrow_ = std::make_shared<NZSnippetDataSource>(HTSNotificationCenterTomorrowSectionIdentifier, 2);
    auto manager = NZDataSourceManager::sharedManager();
    manager->registerSnippetDataSource(today_);
    manager->registerSnippetDataSource(tomorrow_);
    observer_ = std::make_shared<POObserver>();
    observer_->setObserverFeed(kTodayFeed);
    observer_->setDelegate(std::static_pointer_cast<HTTodaySummarySnippetSources>(shared_from_this()));
}

void HTTodaySummarySnippetSources::observerAddBulletinForFeed(POObserver&, const std::shared_ptr<POBulletin>& bulletin, std::uint32_t)
{
    _publish(bulletin);
}

void HTTodaySummarySnippetSources::observerModifyBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin)
{
    _publish(bulletin);
}

void HTTodaySummarySnippetSources::observerRemoveBulletin(POObserver&, const std::shared_ptr<POBulletin>& bulletin)
{
    if (bulletin)
        _withdraw(bulletin->bulletinID());
}

void HTTodaySummarySnippetSources::_publish(const std::shared_ptr<POBulletin>& bulletin)
{
    if (!bulletin)
        return;
    // A summary for tomorrow only goes to tomorrow's section; anything else on the feed is today's.
    const std::uint32_t destinations = POServer::sharedInstance()->publisherDestinationsOfBulletinWithID(bulletin->bulletinID());
    // A bulletin with both destinations, or with neither, counts as today's.
    const bool tomorrow = (destinations & POBulletinDestinationTomorrowSummary) && !(destinations & POBulletinDestinationTodaySummary);
    const std::string source = (tomorrow ? tomorrow_ : today_)->dataSourceIdentifier();
    // A modified bulletin may have changed day. Its old snippet is withdrawn first, or it would
    // appear in both sections. The withdrawal erases the entry, so held must not be used after it.
    const auto held = sourceOfBulletin_.find(bulletin->bulletinID());
    if (held != sourceOfBulletin_.end() && held->second != source)
        _withdraw(bulletin->bulletinID());
    // Recorded only once the manager accepts the snippet, so a refused new bulletin leaves no
    // entry behind.
    if (NZDataSourceManager::sharedManager()->publishSnippetDatum(source, std::make_shared<NZSnippetDatum>(bulletin->bulletinID(), bulletin)))
        sourceOfBulletin_[bulletin->bulletinID()] = source;
}

// An identifier with no entry is ignored. The entry is erased last because the manager call still
// reads the source from it.
void HTTodaySummarySnippetSources::_withdraw(const std::string& bulletinID)
{
    const auto held = sourceOfBulletin_.find(bulletinID);
    if (held == sourceOfBulletin_.end())
        return;
    NZDataSourceManager::sharedManager()->withdrawSnippetDatum(held->second, bulletinID);
    sourceOfBulletin_.erase(held);
}
