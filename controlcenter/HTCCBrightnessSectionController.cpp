#include "controlcenter/HTCCBrightnessSectionController.h"

#include "controlcenter/HTControlCenterController.h"
#include "controlcenter/HTControlCenterMetrics.h"
#include "controlcenter/HTControlCenterSectionView.h"
#include "foundation/FNBundle.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthui/HTUIControlCenterControls.h"
#include "hearthui/HTUIControlCenterSlider.h"
#include "hearthuiservices/HTUIGeometry.h"
#include "keelson/KLSDisplayBrightness.h"
#include "keelson/KLSDisplayBrightnessTransaction.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWScreenBrightness.h"
#include "toolkit/PWVisualEffectView.h"

#include <cmath>
#include <utility>

namespace {

bool htccIsLandscape(int orientation) { return orientation == 3 || orientation == 4; }

} // namespace

HTCCBrightnessSectionController::~HTCCBrightnessSectionController()
{
    brightnessObservation_ = nullptr;
    if (slider_)
        slider_->removeTargetForControlEvents(this, ~0u);
    _endBrightnessTransaction();
}

FNSize HTCCBrightnessSectionController::contentSizeForOrientation(int orientation) const
{
    if (HTControlCenterIsPortrait(orientation))
        return {HTControlCenterUnbounded, 47};
    const bool tallPhone = !HTControlCenterIsTablet() && HTControlCenterMainScreenHeight() > 667;
    return {HTControlCenterUnbounded, tallPhone ? 76.0 : 61.0};
}

void HTCCBrightnessSectionController::viewDidLoad()
{
    HTControlCenterSectionViewController::viewDidLoad();
    slider_ = HTUIControlCenterSlider::make(FNRect{});
    slider_->setMinimumValueImage(PWImage::imageNamedInBundle("ControlCenterGlyphLessBright", FNBundle::mainBundle()));
    slider_->setMaximumValueImage(PWImage::imageNamedInBundle("ControlCenterGlyphMoreBright", FNBundle::mainBundle()));
    std::weak_ptr<HTCCBrightnessSectionController> weakSelf =
        std::static_pointer_cast<HTCCBrightnessSectionController>(shared_from_this());
    auto target = shared_from_this();
    const auto call = [weakSelf](void (HTCCBrightnessSectionController::*action)()) {
        return [weakSelf, action](const std::shared_ptr<PWControl>&) {
            if (auto self = weakSelf.lock())
                ((*self).*action)();
        };
    };
    slider_->addTargetActionForControlEvents(target, call(&HTCCBrightnessSectionController::_sliderValueDidChange),
                                             PWControlEventValueChanged);
    slider_->addTargetActionForControlEvents(target, call(&HTCCBrightnessSectionController::_sliderDidBeginTracking),
                                             PWControlEventTouchDown);
    slider_->addTargetActionForControlEvents(target, call(&HTCCBrightnessSectionController::_sliderDidEndTracking),
                                             PWControlEventTouchUpInside | PWControlEventTouchUpOutside | PWControlEventTouchCancel);
    view()->addSubview(slider_);
}

void HTCCBrightnessSectionController::viewWillAppear(bool animated)
{
    std::weak_ptr<HTCCBrightnessSectionController> weakSelf =
        std::static_pointer_cast<HTCCBrightnessSectionController>(shared_from_this());
    brightnessObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        PWScreenBrightnessDidChangeNotification, PWScreen::mainScreen(), nullptr, [weakSelf](const auto&) {
            if (auto self = weakSelf.lock())
                self->_noteScreenBrightnessDidChange();
        });
    slider_->setValue(_backlightLevel());
    HTControlCenterSectionViewController::viewWillAppear(animated);
}

void HTCCBrightnessSectionController::viewDidDisappear(bool animated)
{
    brightnessObservation_ = nullptr;
    _endBrightnessTransaction();
    // No finger is on a slider that left the screen: its next touch starts a new count.
    trackingPosted_ = false;
    HTControlCenterSectionViewController::viewDidDisappear(animated);
}

void HTCCBrightnessSectionController::noteSettingsDidUpdate(const std::shared_ptr<HTControlCenterSettings>&)
{
    _updateEffects();
}

float HTCCBrightnessSectionController::_backlightLevel() const
{
    return KLSDisplayBrightnessGetCurrent();
}

void HTCCBrightnessSectionController::_setBacklightLevel(float level)
{
    KLSDisplayBrightnessSet(level, 1);
}

void HTCCBrightnessSectionController::_sliderDidBeginTracking()
{
    trackingPosted_ = true;
    HTControlCenterController::notifyControlCenterControlDidActivate("brightness", true);
}

void HTCCBrightnessSectionController::_sliderValueDidChange()
{
    if (!brightnessTransaction_)
        brightnessTransaction_ = KLSDisplayBrightnessTransactionCreate();
    _setBacklightLevel(slider_->value());
}

void HTCCBrightnessSectionController::_sliderDidEndTracking()
{
    _endBrightnessTransaction();
    // A touch that moved nothing still ends what its start began (the panel's dimming).
    if (std::exchange(trackingPosted_, false))
        HTControlCenterController::notifyControlCenterControlDidActivate("brightness", false);
}

void HTCCBrightnessSectionController::_endBrightnessTransaction()
{
    brightnessTransaction_ = nullptr;
}

void HTCCBrightnessSectionController::_noteScreenBrightnessDidChange()
{
    if (slider_ && !slider_->isTracking())
        slider_->setValue(_backlightLevel());
}

void HTCCBrightnessSectionController::controlCenterWillBeginTransition()
{
    if (presentedViewController())
        dismissViewControllerAnimatedCompletion(false, nullptr);
}

void HTCCBrightnessSectionController::buttonControllerPublishStatusUpdate(
    HTCCButtonController&, const std::shared_ptr<HTControlCenterStatusUpdate>& update)
{
    if (auto delegate = this->delegate())
        delegate->sectionPublishStatusUpdate(*this, update);
}

bool HTCCBrightnessSectionController::_shouldDarkenBackground() const
{
    return !HTControlCenterIsTablet() && !htccIsLandscape(HTControlCenterActiveInterfaceOrientation());
}

void HTCCBrightnessSectionController::_updateEffects()
{
    if (!isViewLoaded())
        return;
    if (!_shouldDarkenBackground()) {
        for (const auto& layer : {std::static_pointer_cast<PWView>(vibrantDarkenLayer_), tintingDarkenLayer_})
            if (layer)
                layer->setHidden(true);
        return;
    }
    const auto& view = this->view();
    if (_HTUIControlCenterVibrantControls(view.get())) {
        if (!vibrantDarkenLayer_) {
            vibrantDarkenLayer_ = PWVisualEffectView::make(HTUIControlCenterVisualEffect(0));
            vibrantDarkenLayer_->setUserInteractionEnabled(false);
            view->insertSubviewAtIndex(vibrantDarkenLayer_, 0);
            auto white = std::make_shared<PWView>(vibrantDarkenLayer_->bounds());
            white->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
            vibrantDarkenLayer_->contentView()->addSubview(white);
        }
        vibrantDarkenLayer_->setHidden(false);
        if (tintingDarkenLayer_)
            tintingDarkenLayer_->setHidden(true);
    } else {
        if (!tintingDarkenLayer_) {
            tintingDarkenLayer_ = std::make_shared<PWView>(FNRect{});
            tintingDarkenLayer_->setUserInteractionEnabled(false);
            tintingDarkenLayer_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0.07));
            view->insertSubviewAtIndex(tintingDarkenLayer_, 0);
        }
        if (vibrantDarkenLayer_)
            vibrantDarkenLayer_->setHidden(true);
        tintingDarkenLayer_->setHidden(false);
    }
}

double HTCCBrightnessSectionController::_yOffsetFromCenterForSlider() const
{
    if (HTControlCenterIsTablet() || HTControlCenterIsPortrait(HTControlCenterActiveInterfaceOrientation()))
        return 0;
    const double height = HTControlCenterMainScreenHeight();
    return height > 667 ? -5 : height > 568 ? -0.5 : -4.5;
}

void HTCCBrightnessSectionController::viewDidLayoutSubviews()
{
    const auto& view = this->view();
    const FNRect bounds = view->bounds();
    const double padding = sectionView()->edgePadding();
    if (_shouldDarkenBackground()) {
        _updateEffects();
        for (const auto& layer : {std::static_pointer_cast<PWView>(vibrantDarkenLayer_), tintingDarkenLayer_})
            if (layer)
                layer->setFrame(bounds);
        if (vibrantDarkenLayer_)
            for (const auto& white : vibrantDarkenLayer_->contentView()->subviews())
                white->setFrame(bounds);
    } else {
        for (const auto& layer : {std::static_pointer_cast<PWView>(vibrantDarkenLayer_), tintingDarkenLayer_})
            if (layer)
                layer->setHidden(true);
    }
    const double width = bounds.size.width - 2 * padding;
    const FNRect area = FNRect::make(padding, bounds.minY(), width, bounds.size.height);
    FNRect frame = FNRect::make(std::round(area.midX() - width / 2), std::round(area.midY() - bounds.size.height / 2), width,
                                bounds.size.height);
    frame.origin.y += _yOffsetFromCenterForSlider();
    slider_->setFrame(frame);
    HTControlCenterSectionViewController::viewDidLayoutSubviews();
}
