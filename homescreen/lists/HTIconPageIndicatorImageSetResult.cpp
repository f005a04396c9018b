#include "homescreen/lists/HTIconPageIndicatorImageSetResult.h"

#include "toolkit/_PWLegibilityImageSet.h"

HTIconPageIndicatorImageSetResult::HTIconPageIndicatorImageSetResult(
    std::shared_ptr<_PWLegibilityImageSet> indicatorSet, std::shared_ptr<_PWLegibilityImageSet> enabledIndicatorSet)
    : pageIndicatorSet_(std::move(indicatorSet)), enabledPageIndicatorSet_(std::move(enabledIndicatorSet))
{
}
