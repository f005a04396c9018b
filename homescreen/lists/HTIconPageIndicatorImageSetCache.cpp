/*
 * Keeps one pair of dot image results for the current legibility settings and hands them to page
 * controls, which fill them in while drawing. The results are shared by pointer, so an image drawn
 * by one control is there for the others. setLegibilitySettings must come before the lookups for
 * those settings.
 */
#include "homescreen/lists/HTIconPageIndicatorImageSetCache.h"

#include "foundation/FNProcessState.h"
#include "homescreen/lists/HTIconPageIndicatorImageSetResult.h"
#include "toolkit/_PWLegibilityImageSet.h"
#include "toolkit/_PWLegibilitySettings.h"

HTIconPageIndicatorImageSetCache::HTIconPageIndicatorImageSetCache()
    : indicatorImageSetResults_(_emptyPageIndicatorSet()), searchImageSetResults_(_emptyPageIndicatorSet())
{
}

std::shared_ptr<HTIconPageIndicatorImageSetCache> HTIconPageIndicatorImageSetCache::homescreenPageIndicatorImageSetCache()
{
    static FNProcessWide<HTIconPageIndicatorImageSetCache> shared;
    return shared.get();
}

void HTIconPageIndicatorImageSetCache::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    // An equal but distinct object keeps the stored one and its images. Lookups compare pointers,
    // so a caller shares the images by passing the object that legibilitySettings returns.
    const bool same = settings == legibilitySettings_ ||
                      (settings && legibilitySettings_ && settings->isEqual(legibilitySettings_.get()));
    if (same)
        return;
    legibilitySettings_ = settings;
    // New results are put in place instead of clearing the old ones, so controls still holding
    // those keep their images.
    indicatorImageSetResults_ = _emptyPageIndicatorSet();
    searchImageSetResults_ = _emptyPageIndicatorSet();
}

std::shared_ptr<HTIconPageIndicatorImageSetResult> HTIconPageIndicatorImageSetCache::pageIndicatorImageSetForLegibilitySettings(
    const std::shared_ptr<_PWLegibilitySettings>& settings) const
{
    // Before any settings are stored, null matches null and gives the cached result.
    return settings == legibilitySettings_ ? indicatorImageSetResults_ : _emptyPageIndicatorSet();
}

std::shared_ptr<HTIconPageIndicatorImageSetResult>
HTIconPageIndicatorImageSetCache::searchIndicatorImageSetForLegibilitySettings(
    const std::shared_ptr<_PWLegibilitySettings>& settings) const
{
    return settings == legibilitySettings_ ? searchImageSetResults_ : _emptyPageIndicatorSet();
}

std::shared_ptr<HTIconPageIndicatorImageSetResult> HTIconPageIndicatorImageSetCache::_emptyPageIndicatorSet()
{
    // Two separate sets, so images for enabled and other dots can be filled independently.
    return std::make_shared<HTIconPageIndicatorImageSetResult>(std::make_shared<_PWLegibilityImageSet>(),
                                                               std::make_shared<_PWLegibilityImageSet>());
}
