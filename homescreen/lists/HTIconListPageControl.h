#pragma once

#include "toolkit/PWPageControl.h"

#include <memory>

class HTIconListPageControl;
class HTIconPageIndicatorImageSetCache;
class HTIconPageIndicatorImageSetResult;

// Hears the taps on a home-screen page control.
class HTIconListPageControlDelegate {
public:
    virtual ~HTIconListPageControlDelegate() = default;
    // Direction 0 toward the previous page, 1 toward the next.
    virtual void pageControlDidRecieveTouchInDirection(const std::shared_ptr<HTIconListPageControl>& pageControl,
                                                       int direction) = 0;
};

// The page dots under the home-screen pages and an open folder's: taps are reported to the
// delegate as a direction (the control never turns its own page); dot 0 may be the search
// indicator; and once legibility settings arrive, the dots are drawn with legibility shadows
// from images shared through the image-set cache, so the first control to draw a dot for a
// settings object renders it and every other reuses it.
class HTIconListPageControl : public PWPageControl {
public:
    // Strength of the dots' legibility shadows.
    static constexpr double kIndicatorLegibilityStrength = 0.2;

    explicit HTIconListPageControl(const FNRect& frame = {});

    std::shared_ptr<HTIconListPageControlDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTIconListPageControlDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<HTIconPageIndicatorImageSetCache>& imageSetCache() const { return imageSetCache_; }
    void setImageSetCache(std::shared_ptr<HTIconPageIndicatorImageSetCache> cache) { imageSetCache_ = std::move(cache); }
    bool shouldShowSearchIndicator() const { return shouldShowSearchIndicator_; }
    void setShouldShowSearchIndicator(bool flag) { shouldShowSearchIndicator_ = flag; }
    bool legibilityEnabled() const { return legibilityEnabled_; }
    void setLegibilityEnabled(bool flag) { legibilityEnabled_ = flag; }
    bool hasSetLegibility() const { return hasSetLegibility_; }

    // The height the control fits into, measured once until the dots are invalidated.
    double defaultHeight();
    // Only while legibility is enabled.
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings);

    // PWPageControl
    std::shared_ptr<PWView> _indicatorViewEnabledIndex(bool enabled, long index) override;
    void _setIndicatorImageToEnabledIndex(const std::shared_ptr<PWView>& indicator, bool enabled, long index) override;
    void _transitionIndicatorToEnabledIndex(const std::shared_ptr<PWView>& indicator, bool enabled, long index) override;
    void _invalidateIndicators() override;

    // PWView
    void setFrame(const FNRect& frame) override;
    void touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesMoved(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;

private:
    bool hasSetLegibility_ = false;
    bool shouldShowSearchIndicator_ = false;
    float cachedDefaultHeight_ = 0;
    bool legibilityEnabled_ = true;
    std::shared_ptr<HTIconPageIndicatorImageSetResult> pageIndicatorImageSets_;
    std::shared_ptr<HTIconPageIndicatorImageSetResult> searchIndicatorImageSets_;
    std::shared_ptr<HTIconPageIndicatorImageSetCache> imageSetCache_;
    std::weak_ptr<HTIconListPageControlDelegate> delegate_;
};
