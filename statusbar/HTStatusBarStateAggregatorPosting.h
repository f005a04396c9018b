#pragma once

#include "statusbar/HTStatusBarData.h"

#include <cstdint>

class HTStatusBarStateAggregator;

// An observer of the aggregator's posts: one start, a visit per item touched (changed or not),
// a note when data outside the items changed, and one finish with the record and the actions.
// The record is the aggregator's own; observers copy what they keep.
class HTStatusBarStateAggregatorPosting {
public:
    virtual ~HTStatusBarStateAggregatorPosting() = default;
    virtual void statusBarStateAggregatorDidStartPost(HTStatusBarStateAggregator& aggregator) = 0;
    virtual void statusBarStateAggregatorDidVisitItemWithUpdatesToData(HTStatusBarStateAggregator& aggregator, int item,
                                                                       bool updates, const HTStatusBarData& data) = 0;
    virtual void statusBarStateAggregatorDidUpdateNonItemData(HTStatusBarStateAggregator& aggregator,
                                                              const HTStatusBarData& data) = 0;
    virtual void statusBarStateAggregatorDidFinishPostWithDataActions(HTStatusBarStateAggregator& aggregator,
                                                                      const HTStatusBarData& data,
                                                                      std::uint32_t actions) = 0;
};
