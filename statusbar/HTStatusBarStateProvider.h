#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNWeakCollection.h"
#include "statusbar/HTStatusBarStateAggregatorPosting.h"
#include "toolkit/PWStatusBarStateProvider.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Turns the aggregator's posts into finished records for one kind of status bar: keeps its own
// copy, lets a subclass edit it (hide items, force items on, change actions), and posts it to its
// own observers once per outermost block, and only when something they can see changed.
// Main thread only.
class HTStatusBarStateProvider : public FNObject, public HTStatusBarStateAggregatorPosting,
                                 public PWStatusBarStateProvider {
public:
    HTStatusBarStateProvider();
    ~HTStatusBarStateProvider() override;
    // Joins the aggregator (which replays its record at once when it has posted): call once the
    // provider is owned by a shared pointer.
    void _attachToAggregator();

    void beginCoalescentBlock();
    void endCoalescentBlock();
    void updateStatusBarItem(int item);
    void _didChangeDoubleHeightStatusStringForStyle(long style);

    // PWStatusBarStateProvider
    void addStatusBarStateObserver(const std::shared_ptr<PWStatusBarStateObserver>& observer) override;
    void removeStatusBarStateObserver(const std::shared_ptr<PWStatusBarStateObserver>& observer) override;
    void getStatusBarData(PWStatusBarData* data) override;

    // HTStatusBarStateAggregatorPosting
    void statusBarStateAggregatorDidStartPost(HTStatusBarStateAggregator& aggregator) override;
    void statusBarStateAggregatorDidVisitItemWithUpdatesToData(HTStatusBarStateAggregator& aggregator, int item,
                                                               bool updates, const HTStatusBarData& data) override;
    void statusBarStateAggregatorDidUpdateNonItemData(HTStatusBarStateAggregator& aggregator,
                                                      const HTStatusBarData& data) override;
    void statusBarStateAggregatorDidFinishPostWithDataActions(HTStatusBarStateAggregator& aggregator,
                                                              const HTStatusBarData& data,
                                                              std::uint32_t actions) override;

protected:
    virtual bool _shouldPostForVisitedItemWithUpdatesToAggregatorData(int item, bool updates, const HTStatusBarData& data);
    virtual bool _shouldPostForUpdatesToNonItemData(const HTStatusBarData&) { return true; }
    virtual void _composePostDataFromAggregatorData(HTStatusBarData&) {}
    virtual void _composePostActionsFromAggregatorActions(std::uint32_t&) {}
    const HTStatusBarData& aggregatorData() const { return aggregatorData_; }

private:
    void markItemNeedsPost(int item);

    std::shared_ptr<HTStatusBarStateAggregator> stateAggregator_;
    FNWeakCollection<PWStatusBarStateObserver> stateObservers_;
    HTStatusBarData aggregatorData_{};
    std::uint32_t aggregatorActions_ = 0;
    HTStatusBarData lastPost_{};
    std::uint32_t coalescentBlockDepth_ = 0;
    std::array<bool, kHTStatusBarItemCount> itemNeedsPost_{};
    bool anyItemNeedsPost_ = false;
    bool nonItemDataNeedsPost_ = false;
    bool posting_ = false;
    std::vector<long> stylesWithDetailUpdates_;
};
