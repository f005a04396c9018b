#pragma once

#include "foundation/FNObject.h"
#include "postwall/POObserver.h"

#include <map>
#include <memory>
#include <string>

class NZSnippetDataSource;

// The shell's own snippet sources of the Today page: the day's summary (category 1) and
// tomorrow's (category 2), each snippet one of the summary bulletins providers publish for those
// destinations (the clock's next alarm today and first alarm tomorrow). It takes them from the
// bulletin server's Today feed and publishes and withdraws them through the device's data-source
// manager, under the two section identifiers the Today page knows. Made at bulletin-server start.
// Main thread.
class HTTodaySummarySnippetSources : public FNObject, public POObserverDelegate {
public:
    static constexpr std::uint32_t kTodayFeed = 0x20;

    static std::shared_ptr<HTTodaySummarySnippetSources> sharedInstance();
    ~HTTodaySummarySnippetSources() override;

    // POObserverDelegate
    void observerAddBulletinForFeed(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin, std::uint32_t feed) override;
    void observerModifyBulletin(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin) override;
    void observerRemoveBulletin(POObserver& observer, const std::shared_ptr<POBulletin>& bulletin) override;

private:
    void _start();
    void _publish(const std::shared_ptr<POBulletin>& bulletin);
    void _withdraw(const std::string& bulletinID);

    std::shared_ptr<NZSnippetDataSource> today_;
    std::shared_ptr<NZSnippetDataSource> tomorrow_;
    std::shared_ptr<POObserver> observer_;
    // The source each published bulletin's snippet is in.
    std::map<std::string, std::string> sourceOfBulletin_;
};
