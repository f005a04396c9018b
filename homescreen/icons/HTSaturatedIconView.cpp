/*
 * Shows an icon image as a monochrome shape blended over what lies behind it; the constructor sets
 * up the layer once, and the factory finds the image by bundle identifier.
 */
#include "homescreen/icons/HTSaturatedIconView.h"

#include "compositing/LYFilter.h"
#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "homescreen/HTIconController.h"
#include "iconmodel/HTApplicationIcon.h"
#include "toolkit/PWImage.h"

HTSaturatedIconView::HTSaturatedIconView(std::shared_ptr<PWImage> image) : PWImageView(std::move(image))
{
    auto monochrome = LYFilter::filterWithType(kLYFilterColorMonochrome);
    monochrome->setInputBias(0.0);
    monochrome->setInputAmount(1.0);
    setAlpha(0.9);
    const auto& layer = this->layer();
    layer->setFilters({monochrome});
    layer->setCompositingFilter(kLYFilterOverlayBlendMode);
    layer->setShouldRasterize(true);
    // The raster is made at the screen's scale; at scale 1 it would look soft on a denser screen.
    layer->setRasterizationScale(HTScreenScaleOrOne());
    layer->setAllowsGroupOpacity(false);
    layer->setAllowsGroupBlending(false);
}

std::shared_ptr<HTSaturatedIconView> HTSaturatedIconView::withApplicationIconFormat(const std::string& bundleIdentifier, int format)
{
    std::shared_ptr<PWImage> image;
    // Without a controller or a matching icon the image stays null, and the caller still gets a
    // view.
    if (auto controller = HTIconController::sharedInstance())
        if (auto icon = controller->model()->applicationIconForBundleIdentifier(bundleIdentifier))
            image = icon->generateIconImage(format);
    return std::make_shared<HTSaturatedIconView>(std::move(image));
}

FNSize HTSaturatedIconView::sizeThatFits(FNSize) const
{
    return image() ? image()->size() : FNSize{0, 0};
}
