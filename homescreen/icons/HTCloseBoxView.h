#pragma once

#include "toolkit/PWButton.h"

#include <memory>
#include <vector>

class HTIconBlurryBackgroundView;
class PWImage;
class PWImageView;

// The round X an icon shows at its image's corner while editing. Its look follows the wallpaper
// behind it: a blurred disc of the wallpaper, a white tint, and the X drawn twice, once flat for a
// colour-burn pass and once for a plus-darker pass. A finger up to 9 points off its edge hits it.
class HTCloseBoxView : public PWButton {
public:
    HTCloseBoxView() : HTCloseBoxView(FNRect{}) {}
    explicit HTCloseBoxView(const FNRect& frame);

    // The X artwork and its flat white 0.3 copy, made once for the process.
    static std::shared_ptr<PWImage> xImage();
    static std::shared_ptr<PWImage> colorBurnImage();

    void setLegibilityStyle(long style);
    FNPoint wallpaperRelativeCenter() const { return wallpaperRelativeCenter_; }
    void setWallpaperRelativeCenter(FNPoint center);
    void setSuppressesBlurryBackgroundChanges(bool flag);

    const std::shared_ptr<HTIconBlurryBackgroundView>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<PWView>& whiteTintView() const { return whiteTintView_; }
    const std::shared_ptr<PWImageView>& xColorBurnView() const { return xColorBurnView_; }
    const std::shared_ptr<PWImageView>& xPlusDView() const { return xPlusDView_; }

    // PWView
    FNSize sizeThatFits(FNSize size) const override;
    bool pointInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>& event) const override;
    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    std::vector<std::shared_ptr<PWView>> layerViews() const;
    void addSubviewsIfNeeded();

    std::shared_ptr<HTIconBlurryBackgroundView> backgroundView_;
    std::shared_ptr<PWView> whiteTintView_;
    std::shared_ptr<PWImageView> xColorBurnView_;
    std::shared_ptr<PWImageView> xPlusDView_;
    FNPoint wallpaperRelativeCenter_;
};
