/*
 * Stacks a wallpaper effect view under a tint view and stretches both over its own bounds.
 */
#include "homescreen/root/HTSearchBlurEffectView.h"

#include "compositing/LYLayer.h"
#include "homescreen/root/HTSearchBackdropView.h"
#include "toolkit/PWColor.h"
#include "wallpaper/HTWallpaperEffectView.h"

namespace {

constexpr int kSearchBlurHomeScreenVariant = 1;
constexpr int kSearchBlurStyle = 12;

} // namespace

HTSearchBlurEffectView::HTSearchBlurEffectView() : PWView(FNRect{}) {}

// Instances come from here: the constructor alone leaves both children null, and layoutSubviews()
// uses them without a check.
std::shared_ptr<HTSearchBlurEffectView> HTSearchBlurEffectView::make()
{
    auto view = std::make_shared<HTSearchBlurEffectView>();
    view->effectView_ = HTWallpaperEffectView::withWallpaperVariant(kSearchBlurHomeScreenVariant);
    view->effectView_->setStyle(kSearchBlurStyle);
    view->addSubview(view->effectView_);
    view->tintView_ = std::make_shared<PWView>(FNRect{});
    HTSearchStyleTintView(*view->tintView_);
    // Added second so that it lies above the wallpaper it darkens.
    view->addSubview(view->tintView_);
    return view;
}

void HTSearchBlurEffectView::layoutSubviews()
{
    PWView::layoutSubviews();
    effectView_->setFrame(bounds());
    tintView_->setFrame(bounds());
}
