#pragma once

#include "foundation/FNObject.h"

#include <memory>

class _PWLegibilityImageSet;

// One cached pair of dot images: the set for a dot of another page and the set for the dot of
// the current page, each filled in by the first page control that draws such a dot.
class HTIconPageIndicatorImageSetResult : public FNObject {
public:
    HTIconPageIndicatorImageSetResult(std::shared_ptr<_PWLegibilityImageSet> indicatorSet,
                                      std::shared_ptr<_PWLegibilityImageSet> enabledIndicatorSet);

    const std::shared_ptr<_PWLegibilityImageSet>& pageIndicatorSet() const { return pageIndicatorSet_; }
    const std::shared_ptr<_PWLegibilityImageSet>& enabledPageIndicatorSet() const { return enabledPageIndicatorSet_; }

private:
    const std::shared_ptr<_PWLegibilityImageSet> pageIndicatorSet_;
    const std::shared_ptr<_PWLegibilityImageSet> enabledPageIndicatorSet_;
};
