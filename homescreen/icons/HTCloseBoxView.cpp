/*
 * Builds the round button from a blurred disc, a white tint and two copies of the X, stacked in
 * that order. The constructor makes and configures these views but does not attach them;
 * addSubviewsIfNeeded does that from the first superview change or layout pass, whichever comes
 * first. One size test picks the artwork, the disc, the corner radius and the fitted size, so
 * these have to change together. Layout then places the disc and the X and hands the stored
 * wallpaper centre to the blurred disc again.
 */
#include "homescreen/icons/HTCloseBoxView.h"

#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "core/HTDeviceClass.h"
#include "foundation/FNBundle.h"
#include "foundation/FNProcessState.h"
#include "homescreen/icons/HTIconBlurryBackgroundView.h"
#include "settings/HTIconColorSettings.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"

#include <cmath>

namespace {

// Added on each side, in points: a box 24 wide takes touches over 24 + 2 * 9 = 42.
constexpr double kCloseBoxHitOutset = 9;

bool closeBoxIsLarge()
{
    // The comparison is strict, so a tablet whose reference height is exactly 1024 uses the small
    // box.
    return HTDeviceIsTablet() && PWScreen::mainScreen()->_referenceBounds().size.height > 1024;
}

FNRect closeBoxDiscFrame()
{
    // The disc leaves a margin of one point on each side of the size sizeThatFits gives: 1 + 22 +
    // 1 = 24, or 1 + 25 + 1 = 27 for the large box.
    return closeBoxIsLarge() ? FNRect::make(1, 1, 25, 25) : FNRect::make(1, 1, 22, 22);
}

struct CloseBoxImages {
    std::shared_ptr<PWImage> x;
    std::shared_ptr<PWImage> colorBurn;
};

CloseBoxImages closeBoxImages()
{
    static FNProcessFact<CloseBoxImages> images([] {
        CloseBoxImages made;
        made.x = PWImage::imageNamedInBundle(closeBoxIsLarge() ? "IconCloseBoxXLarge" : "IconCloseBoxX",
                                             FNBundle::mainBundle());
        // The flat copy is derived from the X, so missing artwork leaves both images null and
        // layout then gives the X views an empty size.
        if (made.x)
            made.colorBurn = made.x->_flatImageWithColor(PWColor::colorWithWhiteAlpha(0.3, 1.0));
        return made;
    });
    return images.get();
}

} // namespace

std::shared_ptr<PWImage> HTCloseBoxView::xImage()
{
    return closeBoxImages().x;
}

std::shared_ptr<PWImage> HTCloseBoxView::colorBurnImage()
{
    return closeBoxImages().colorBurn;
}

HTCloseBoxView::HTCloseBoxView(const FNRect& frame) : PWButton(frame)
{
    setOpaque(false);
    layer()->setAllowsGroupBlending(false);

    backgroundView_ = std::make_shared<HTIconBlurryBackgroundView>(closeBoxDiscFrame());
    backgroundView_->setWantsBlurEvaluator([](const std::shared_ptr<HTIconColorSettings>& settings) {
        return settings && settings->blurryCloseBoxes();
    });

    whiteTintView_ = std::make_shared<PWView>(closeBoxDiscFrame());
    whiteTintView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
    whiteTintView_->setAlpha(0.42);

    xColorBurnView_ = std::make_shared<PWImageView>(colorBurnImage());
    xColorBurnView_->layer()->setCompositingFilter("colorBurnBlendMode");

    xPlusDView_ = std::make_shared<PWImageView>(xImage());
    xPlusDView_->layer()->setCompositingFilter("plusD");
    xPlusDView_->setAlpha(0.3);

    // Touches have to land on the button itself, not on one of the views it is drawn with.
    for (const std::shared_ptr<PWView>& subview : layerViews())
        subview->setUserInteractionEnabled(false);
}

std::vector<std::shared_ptr<PWView>> HTCloseBoxView::layerViews() const
{
    // The order is the stacking order, bottom to top, because addSubviewsIfNeeded adds the views
    // as they come.
    return {backgroundView_, whiteTintView_, xColorBurnView_, xPlusDView_};
}

// The views are added together, so the background's superview tells whether all of them are in.
// This makes repeated calls harmless.
void HTCloseBoxView::addSubviewsIfNeeded()
{
    // Views join the tree once the close box is shared.
    if (backgroundView_->superview())
        return;
    for (const std::shared_ptr<PWView>& subview : layerViews())
        addSubview(subview);
}

void HTCloseBoxView::didMoveToSuperview()
{
    addSubviewsIfNeeded();
}

// Style 2 removes the white tint and draws the plus-darker X at 0.3; any other value gives the
// tint 0.42 and the X 0.22.
void HTCloseBoxView::setLegibilityStyle(long style)
{
    whiteTintView_->setAlpha(style == 2 ? 0 : 0.42);
    xPlusDView_->setAlpha(style == 2 ? 0.3 : 0.22);
}

void HTCloseBoxView::setWallpaperRelativeCenter(FNPoint center)
{
    // Kept here as well as passed on, since layoutSubviews sends it to the background again after
    // giving the disc its frame.
    wallpaperRelativeCenter_ = center;
    backgroundView_->setWallpaperRelativeCenter(center);
}

void HTCloseBoxView::setSuppressesBlurryBackgroundChanges(bool flag)
{
    backgroundView_->setSuppressesExternalUpdates(flag);
}

FNSize HTCloseBoxView::sizeThatFits(FNSize) const
{
    return closeBoxIsLarge() ? FNSize{27, 27} : FNSize{24, 24};
}

bool HTCloseBoxView::pointInsideWithEvent(FNPoint point, const std::shared_ptr<FNObject>&) const
{
    // The area is in this view's own coordinates: bounds from 0 to 24 accept points from -9 to 33
    // on both axes.
    const FNRect box = bounds();
    return FNRect::make(box.minX() - kCloseBoxHitOutset, box.minY() - kCloseBoxHitOutset,
                        box.width() + 2 * kCloseBoxHitOutset, box.height() + 2 * kCloseBoxHitOutset)
        .containsPoint(point);
}

void HTCloseBoxView::layoutSubviews()
{
    PWButton::layoutSubviews();
    addSubviewsIfNeeded();
    const FNRect disc = closeBoxDiscFrame();
    // Half the disc's side, 25 / 2 or 22 / 2, which makes the square a circle. It has to follow
    // closeBoxDiscFrame.
    const double radius = closeBoxIsLarge() ? 12.5 : 11;
    for (const std::shared_ptr<PWView>& view : {std::static_pointer_cast<PWView>(backgroundView_), whiteTintView_}) {
        view->setFrame(disc);
        view->layer()->setCornerRadius(radius);
    }
    backgroundView_->layer()->setMasksToBounds(true);
    backgroundView_->setWallpaperRelativeCenter(wallpaperRelativeCenter_);

    const FNSize size = xColorBurnView_->image() ? xColorBurnView_->image()->size() : FNSize{};
    const double scale = HTScreenScaleOrOne();
    const FNRect bounds = this->bounds();
    // The origin is rounded to whole pixels to keep the X sharp. At scale 2, a middle of 12 and a
    // width of 9.5 give 7.25, which is 14.5 pixels, rounded to 15, so x is 7.5.
    const FNRect xRect = FNRect::make(std::round((bounds.midX() - size.width / 2) * scale) / scale,
                                      std::round((bounds.midY() - size.height / 2) * scale) / scale, size.width,
                                      size.height);
    // Both copies share one rectangle, because the two blend passes have to cover the same pixels.
    xColorBurnView_->setFrame(xRect);
    xPlusDView_->setFrame(xRect);
}
