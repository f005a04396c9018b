#pragma once

#include "homescreen/icons/_HTIconWallpaperBackgroundClient.h"
#include "toolkit/PWView.h"

#include <functional>
#include <memory>

class HTIconBlurryBackgroundView;
class _HTIconWallpaperBackgroundProvider;

// Told when a background starts or stops showing the blurred wallpaper.
class HTIconBlurryBackgroundViewObserver {
public:
    virtual ~HTIconBlurryBackgroundViewObserver() = default;
    virtual void blurryBackgroundViewDidChangeWhetherBlurring(HTIconBlurryBackgroundView& view) = 0;
};

// A small background taken from the home-screen wallpaper: its layer shows the rect of the
// blurred wallpaper that lies behind it, or the wallpaper-derived solid colour. It has no
// subviews; the background provider updates it until it suppresses updates. Main thread only.
class HTIconBlurryBackgroundView : public PWView, public _HTIconWallpaperBackgroundClient {
public:
    using WantsBlurEvaluator = std::function<bool(const std::shared_ptr<HTIconColorSettings>& settings)>;

    HTIconBlurryBackgroundView() : HTIconBlurryBackgroundView(FNRect{}) {}
    explicit HTIconBlurryBackgroundView(const FNRect& frame);
    ~HTIconBlurryBackgroundView() override;

    FNPoint wallpaperRelativeCenter() const { return wallpaperRelativeCenter_; }
    // The view's place over the wallpaper; a move tells the provider.
    void setWallpaperRelativeCenter(FNPoint center);
    bool isSuppressingExternalUpdates() const { return suppressesExternalUpdates_; }
    // YES leaves the provider and keeps the last picture; NO joins it again and updates at once.
    void setSuppressesExternalUpdates(bool flag);
    std::shared_ptr<HTIconBlurryBackgroundViewObserver> observer() const { return observer_.lock(); }
    void setObserver(const std::shared_ptr<HTIconBlurryBackgroundViewObserver>& observer) { observer_ = observer; }
    // Given the icon colour settings, whether this view may blur; none means always.
    const WantsBlurEvaluator& wantsBlurEvaluator() const { return wantsBlurEvaluator_; }
    void setWantsBlurEvaluator(WantsBlurEvaluator evaluator) { wantsBlurEvaluator_ = std::move(evaluator); }

    // _HTIconWallpaperBackgroundClient
    FNRect wallpaperRelativeBounds() const override { return wallpaperRelativeBounds_; }
    bool wantsBlur(const std::shared_ptr<HTIconColorSettings>& settings) const override;
    void setWallpaperBackgroundRectForContentsWithFallbackColor(const std::optional<FNRect>& rect,
                                                                const std::shared_ptr<GXImage>& contents,
                                                                const std::shared_ptr<PWColor>& color) override;
    void setBlurring(bool blurring) override;
    bool isBlurring() const override { return isBlurring_; }

    // PWView: a programming error.
    void didAddSubview(const std::shared_ptr<PWView>& subview) override;

private:
    FNRect wallpaperRelativeBounds_;
    bool isBlurring_ = false;
    bool suppressesExternalUpdates_ = false;
    WantsBlurEvaluator wantsBlurEvaluator_;
    FNPoint wallpaperRelativeCenter_;
    std::weak_ptr<HTIconBlurryBackgroundViewObserver> observer_;
    // The provider joined at creation; the view leaves that one, whatever is shared later.
    std::weak_ptr<_HTIconWallpaperBackgroundProvider> provider_;
};
