#include "statusbar/HTStatusBarStateProvider.h"

#include "foundation/FNAssert.h"
#include "statusbar/HTStatusBarStateAggregator.h"

#include <cstring>

HTStatusBarStateProvider::HTStatusBarStateProvider() : stateAggregator_(HTStatusBarStateAggregator::sharedInstance()) {}

HTStatusBarStateProvider::~HTStatusBarStateProvider()
{
    // Already gone from the aggregator's weak table; nothing to remove.
}

void HTStatusBarStateProvider::_attachToAggregator()
{
    stateAggregator_->addPostingObserver(std::dynamic_pointer_cast<HTStatusBarStateAggregatorPosting>(shared_from_this()));
}

void HTStatusBarStateProvider::addStatusBarStateObserver(const std::shared_ptr<PWStatusBarStateObserver>& observer)
{
    stateObservers_.add(observer);
}

void HTStatusBarStateProvider::removeStatusBarStateObserver(const std::shared_ptr<PWStatusBarStateObserver>& observer)
{
    stateObservers_.remove(observer);
}

void HTStatusBarStateProvider::getStatusBarData(PWStatusBarData* data)
{
    if (!data)
        return;
    *data = aggregatorData_;
    _composePostDataFromAggregatorData(*data);
}

void HTStatusBarStateProvider::beginCoalescentBlock()
{
    if (posting_)
        FNRaiseInternalInconsistency(
            FNFormat("calls to %s are not allowed from within a post", "-[HTStatusBarStateProvider beginCoalescentBlock]"));
    ++coalescentBlockDepth_;
}

void HTStatusBarStateProvider::endCoalescentBlock()
{
    if (posting_)
        FNRaiseInternalInconsistency(
            FNFormat("calls to %s are not allowed from within a post", "-[HTStatusBarStateProvider endCoalescentBlock]"));
    if (coalescentBlockDepth_ == 0)
        FNRaiseInternalInconsistency(FNFormat("unbalanced call to %s", "-[HTStatusBarStateProvider endCoalescentBlock]"));
    if (--coalescentBlockDepth_ != 0)
        return;

    posting_ = true;
    struct EndPosting {
        bool& posting;
        ~EndPosting() { posting = false; }
    } endPosting{posting_};

    HTStatusBarData composed = aggregatorData_;
    _composePostDataFromAggregatorData(composed);
    _composePostActionsFromAggregatorActions(aggregatorActions_);
    const std::uint32_t actions = aggregatorActions_;

    bool post = actions != 0 || nonItemDataNeedsPost_;
    if (!post && anyItemNeedsPost_ && std::memcmp(&composed, &lastPost_, sizeof composed) != 0)
        for (int item = 0; item < kHTStatusBarItemCount && !post; ++item)
            post = itemNeedsPost_[item] && (composed.itemIsEnabled[item] || lastPost_.itemIsEnabled[item]);

    aggregatorActions_ = 0;
    itemNeedsPost_.fill(false);
    anyItemNeedsPost_ = false;
    nonItemDataNeedsPost_ = false;
    if (post) {
        lastPost_ = composed;
        stateObservers_.forEach([&](const auto& observer) {
            observer->statusBarStateProviderDidPostStatusBarDataWithActions(*this, composed, actions);
        });
    }
    const std::vector<long> styles = std::move(stylesWithDetailUpdates_);
    stylesWithDetailUpdates_.clear();
    for (long style : styles)
        stateObservers_.forEach([&](const auto& observer) {
            observer->statusBarStateProviderDidChangeDoubleHeightStatusStringForStyle(*this, style);
        });
}

void HTStatusBarStateProvider::markItemNeedsPost(int item)
{
    itemNeedsPost_[item] = true;
    anyItemNeedsPost_ = true;
}

void HTStatusBarStateProvider::updateStatusBarItem(int item)
{
    if (item < 0 || item >= kHTStatusBarItemCount)
        return;
    beginCoalescentBlock();
    if (_shouldPostForVisitedItemWithUpdatesToAggregatorData(item, false, aggregatorData_))
        markItemNeedsPost(item);
    endCoalescentBlock();
}

void HTStatusBarStateProvider::_didChangeDoubleHeightStatusStringForStyle(long style)
{
    beginCoalescentBlock();
    stylesWithDetailUpdates_.push_back(style);
    endCoalescentBlock();
}

bool HTStatusBarStateProvider::_shouldPostForVisitedItemWithUpdatesToAggregatorData(int, bool updates,
                                                                                    const HTStatusBarData&)
{
    return updates;
}

void HTStatusBarStateProvider::statusBarStateAggregatorDidStartPost(HTStatusBarStateAggregator&)
{
    beginCoalescentBlock();
}

void HTStatusBarStateProvider::statusBarStateAggregatorDidVisitItemWithUpdatesToData(HTStatusBarStateAggregator&,
                                                                                     int item, bool updates,
                                                                                     const HTStatusBarData& data)
{
    if (_shouldPostForVisitedItemWithUpdatesToAggregatorData(item, updates, data))
        markItemNeedsPost(item);
}

void HTStatusBarStateProvider::statusBarStateAggregatorDidUpdateNonItemData(HTStatusBarStateAggregator&,
                                                                            const HTStatusBarData& data)
{
    if (_shouldPostForUpdatesToNonItemData(data))
        nonItemDataNeedsPost_ = true;
}

void HTStatusBarStateProvider::statusBarStateAggregatorDidFinishPostWithDataActions(HTStatusBarStateAggregator&,
                                                                                    const HTStatusBarData& data,
                                                                                    std::uint32_t actions)
{
    aggregatorData_ = data;
    aggregatorActions_ = actions;
    endCoalescentBlock();
}
