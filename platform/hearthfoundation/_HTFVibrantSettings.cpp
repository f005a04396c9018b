#include "hearthfoundation/_HTFVibrantSettings.h"

#include "toolkit/PWColor.h"
#include "toolkit/PWView.h"

_HTFVibrantSettings::_HTFVibrantSettings(std::shared_ptr<PWColor> tintColor) : tintColor_(std::move(tintColor)) {}

std::shared_ptr<PWView> _HTFVibrantSettings::tintViewWithFrame(const FNRect& frame) const
{
    auto view = std::make_shared<PWView>(frame);
    view->setBackgroundColor(tintColor_);
    return view;
}

bool _HTFVibrantSettings::isEqual(const FNObject* other) const
{
    const auto* settings = dynamic_cast<const _HTFVibrantSettings*>(other);
    if (!settings)
        return false;
    if (settings == this || settings->tintColor_ == tintColor_)
        return true;
    return settings->tintColor_ && tintColor_ && settings->tintColor_->isEqual(tintColor_.get());
}
