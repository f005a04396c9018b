#include "homescreen/root/HTSearchBlurEffectView.h"

#include "compositing/LYLayer.h"
#include "toolkit/PWColor.h"
#include "wallpaper/HTWallpaperEffectView.h"

namespace {

constexpr int kSearchBlurHomeScreenVariant = 1;
constexpr int kSearchBlurStyle = 12;
constexpr const char* kSearchBlurTintFilter = "plusD";

} // namespace

HTSearchBlurEffectView::HTSearchBlurEffectView() : PWView(FNRect{}) {}

std::shared_ptr<HTSearchBlurEffectView> HTSearchBlurEffectView::make()
{
    auto view = std::make_shared<HTSearchBlurEffectView>();
    view->effectView_ = HTWallpaperEffectView::withWallpaperVariant(kSearchBlurHomeScreenVariant);
    view->effectView_->setStyle(kSearchBlurStyle);
    view->addSubview(view->effectView_);
    view->tintView_ = std::make_shared<PWView>(FNRect{});
    view->tintView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0.35));
    if (const auto& layer = view->tintView_->layer())
        layer->setCompositingFilter(kSearchBlurTintFilter);
    view->addSubview(view->tintView_);
    return view;
}

void HTSearchBlurEffectView::layoutSubviews()
{
    PWView::layoutSubviews();
    effectView_->setFrame(bounds());
    tintView_->setFrame(bounds());
}
