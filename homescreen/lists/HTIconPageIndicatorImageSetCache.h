#pragma once

#include "foundation/FNObject.h"

#include <memory>

class HTIconPageIndicatorImageSetResult;
class _PWLegibilitySettings;

// The dot images that every page control of the home screen shares: one result for ordinary
// dots and one for the search dot, belonging to one legibility settings object. Settings that
// differ replace both results with empty ones, which fill again as dots are drawn.
class HTIconPageIndicatorImageSetCache : public FNObject {
public:
    HTIconPageIndicatorImageSetCache();

    // Made on first use, for the whole process.
    static std::shared_ptr<HTIconPageIndicatorImageSetCache> homescreenPageIndicatorImageSetCache();

    const std::shared_ptr<_PWLegibilitySettings>& legibilitySettings() const { return legibilitySettings_; }
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings);

    // The cached result when the settings are the very object stored, else a new empty result
    // that is not kept.
    std::shared_ptr<HTIconPageIndicatorImageSetResult>
    pageIndicatorImageSetForLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings) const;
    std::shared_ptr<HTIconPageIndicatorImageSetResult>
    searchIndicatorImageSetForLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings) const;

    const std::shared_ptr<HTIconPageIndicatorImageSetResult>& indicatorImageSetResults() const
    {
        return indicatorImageSetResults_;
    }
    const std::shared_ptr<HTIconPageIndicatorImageSetResult>& searchImageSetResults() const
    {
        return searchImageSetResults_;
    }

    // Two image sets with no image and no shadow image.
    static std::shared_ptr<HTIconPageIndicatorImageSetResult> _emptyPageIndicatorSet();

private:
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    std::shared_ptr<HTIconPageIndicatorImageSetResult> indicatorImageSetResults_;
    std::shared_ptr<HTIconPageIndicatorImageSetResult> searchImageSetResults_;
};
