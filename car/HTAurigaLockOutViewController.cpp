#include "car/HTAurigaLockOutViewController.h"

#include "car/HTAurigaLockOutView.h"
#include "car/HTAurigaSessionConfiguration.h"

#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWDevice.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWView.h"

namespace {
std::string HTAurigaLockOutControllerString(const std::string& key)
{
    const std::shared_ptr<FNBundle> bundle = FNBundle::mainBundle();
    return bundle ? bundle->localizedStringForKeyValueTable(key, std::nullopt, "CarDisplay") : key;
}
} // namespace

HTAurigaLockOutViewController::HTAurigaLockOutViewController(std::shared_ptr<HTAurigaSessionConfiguration> configuration)
    : configuration_(std::move(configuration))
{
    FN_ASSERT(configuration_ != nullptr, "Invalid parameter not satisfying: %@", "configuration");
}

void HTAurigaLockOutViewController::loadView()
{
    auto root = std::make_shared<PWView>(FNRect{});
    root->setBackgroundColor(PWColor::blackColor());
    setView(root);
    if (pendingMode_ != mode_)
        _showMode(pendingMode_);
}

void HTAurigaLockOutViewController::viewWillLayoutSubviews()
{
    if (modeView_)
        modeView_->setFrame(view()->bounds());
}

void HTAurigaLockOutViewController::setLockOutMode(HTAurigaLockOutMode mode)
{
    pendingMode_ = mode;
    if (isViewLoaded())
        _showMode(mode);
}

void HTAurigaLockOutViewController::_showMode(HTAurigaLockOutMode mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    if (auto previous = std::exchange(modeView_, nullptr))
        previous->removeFromSuperview();
    modeView_ = _newModeViewForMode(mode);
    if (!modeView_)
        return;
    modeView_->setFrame(view()->bounds());
    view()->addSubview(modeView_);
}

std::shared_ptr<HTAurigaLockOutView> HTAurigaLockOutViewController::_newModeViewForMode(HTAurigaLockOutMode mode) const
{
    switch (mode) {
    case HTAurigaLockOutModeNoVesper:
        return HTAurigaLockOutView::make(FNRect{}, configuration_, HTAurigaLockOutControllerString("LOCKOUT_VESPER_TTL"), nullptr,
                                         HTAurigaLockOutControllerString(PWDevice::modelSpecificLocalizedStringKeyForKey("LOCKOUT_VESPER_MSG")),
                                         {FNValue(31)});
    case HTAurigaLockOutModeThermal:
        return HTAurigaLockOutView::make(FNRect{}, configuration_, HTAurigaLockOutControllerString("LOCKOUT_THERMAL_TTL"),
                                         PWImage::imageNamedInBundle("CarDisplayThermometer", FNBundle::mainBundle()),
                                         HTAurigaLockOutControllerString(PWDevice::modelSpecificLocalizedStringKeyForKey("LOCKOUT_THERMAL_MSG")),
                                         {FNValue(64), FNValue(34)});
    case HTAurigaLockOutModePasscode:
    case HTAurigaLockOutModeBlocked:
    case HTAurigaLockOutModeSteward:
        return HTAurigaLockOutView::make(FNRect{}, configuration_,
                                         HTAurigaLockOutControllerString(PWDevice::modelSpecificLocalizedStringKeyForKey("LOCKOUT_GENERIC_TTL")),
                                         nullptr, std::nullopt, {});
    default:
        return nullptr;
    }
}
