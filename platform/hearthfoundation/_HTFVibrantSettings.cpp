#include "hearthfoundation/_HTFVibrantSettings.h"

#include "compositing/LYLayer.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWView.h"
#include "toolkit/_PWBackdropView.h"

namespace {

// The saturation the blur of what lies behind gains, so its colour carries through the tint.
constexpr double kBlurSaturation = 1.6;

bool sameColor(const std::shared_ptr<PWColor>& one, const std::shared_ptr<PWColor>& other)
{
    return one == other || (one && other && one->isEqual(other.get()));
}

} // namespace

_HTFVibrantSettings::_HTFVibrantSettings(long style, std::shared_ptr<PWColor> tintColor,
                                         std::shared_ptr<PWColor> referenceColor, double referenceContrast)
    : style_(style), tintColor_(std::move(tintColor)), referenceColor_(std::move(referenceColor)),
      referenceContrast_(referenceContrast)
{
}

std::shared_ptr<PWView> _HTFVibrantSettings::tintViewWithFrame(const FNRect& frame) const
{
    auto view = std::make_shared<PWView>(frame);
    view->setOpaque(false);
    const FNRect bounds = view->bounds();
    // What lies behind, blurred: the picture the tint blends with.
    auto settings = std::make_shared<_PWBackdropViewSettings>(0);
    settings->setBlurRadius(kBlurRadius);
    settings->setSaturationDeltaFactor(kBlurSaturation);
    auto blur = std::make_shared<_PWBackdropView>(bounds, settings);
    view->addSubview(blur);
    // The tint blended onto it: dodged lighter for light content, burnt darker for dark.
    auto tint = std::make_shared<PWView>(bounds);
    tint->setBackgroundColor(tintColor_);
    tint->layer()->setCompositingFilter(style_ == 1 ? kLYFilterColorBurnBlendMode : kLYFilterColorDodgeBlendMode);
    view->addSubview(tint);
    return view;
}

bool _HTFVibrantSettings::isEqual(const FNObject* other) const
{
    const auto* settings = dynamic_cast<const _HTFVibrantSettings*>(other);
    if (!settings)
        return false;
    return settings == this ||
           (settings->style_ == style_ && settings->referenceContrast_ == referenceContrast_ &&
            sameColor(settings->tintColor_, tintColor_) && sameColor(settings->referenceColor_, referenceColor_));
}
