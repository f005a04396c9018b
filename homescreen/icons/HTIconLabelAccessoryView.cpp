/*
 * Builds the dot beside an icon label out of two image views laid exactly over each other, one
 * blended lighter and one darker. The constructor picks the tinted images by type and prepares
 * both views, but they become subviews later, at the first layout or move to a superview. The
 * tinted images are made once and shared by all dots; a type without a dot leaves the view empty.
 */
#include "homescreen/icons/HTIconLabelAccessoryView.h"

#include "compositing/LYLayer.h"
#include "foundation/FNBundle.h"
#include "foundation/FNProcessState.h"
#include "homescreen/icons/HTIconLabelAccessoryViewMap.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"

namespace {

// The dot artwork flat in each type's two colours, made once for the process.
struct LabelDotImages {
    std::shared_ptr<PWImage> updatedLighter, updatedDarker, betaLighter, betaDarker;
};

LabelDotImages labelDotImages()
{
    static FNProcessFact<LabelDotImages> images([] {
        LabelDotImages made;
        const auto dot = PWImage::imageNamedInBundle("IconNewDot", FNBundle::mainBundle());
        // Without the artwork all four images stay null, and the image views are then made with no
        // picture.
        if (!dot)
            return made;
        const auto flat = [&](double r, double g, double b, double a) {
            return dot->_flatImageWithColor(PWColor::colorWithRedGreenBlueAlpha(r, g, b, a));
        };
        made.updatedLighter = flat(0.0, 0.393, 1.0, 1.0);
        made.updatedDarker = flat(0.0, 0.393, 1.0, 0.1);
        made.betaLighter = flat(0.992, 0.51, 0.031, 0.62);
        made.betaDarker = flat(0.992, 0.51, 0.031, 0.398);
        return made;
    });
    return images.get();
}

} // namespace

HTIconLabelAccessoryView::HTIconLabelAccessoryView(int type)
    : PWView(FNRect{{0, 0}, HTIconLabelAccessoryViewMap::labelAccessoryViewSizeForType(type)}), type_(type)
{
    // With group blending on, the two filters would blend inside this view's own group instead of
    // with what lies behind it.
    layer()->setAllowsGroupBlending(false);
    if (type != HTIconLabelAccessoryTypeRecentlyUpdated && type != HTIconLabelAccessoryTypeBeta)
        return;
    const LabelDotImages images = labelDotImages();
    const bool beta = type == HTIconLabelAccessoryTypeBeta;
    auto lighter = std::make_shared<PWImageView>(beta ? images.betaLighter : images.updatedLighter);
    lighter->layer()->setCompositingFilter("plusL");
    auto darker = std::make_shared<PWImageView>(beta ? images.betaDarker : images.updatedDarker);
    darker->layer()->setCompositingFilter("plusD");
    for (const auto& view : {lighter, darker})
        view->setFrame(FNRect{{0, 0}, bounds().size});
    dotViews_ = {lighter, darker};
}

void HTIconLabelAccessoryView::addSubviewsIfNeeded()
{
    // The dot's two passes join the tree once the view is shared.
    if (dotViews_.empty() || dotViews_.front()->superview())
        return;
    for (const auto& view : dotViews_)
        addSubview(view);
}
