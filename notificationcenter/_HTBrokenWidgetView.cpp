/*
 * Draws a single localized line and picks its style from the contrast setting and the graphics
 * quality. The constructor styles the label, make() attaches it and subscribes to contrast
 * changes, and each change runs the same styling again. A view built without make() has a label
 * that is not in its hierarchy and does not follow the setting.
 */
#include "notificationcenter/_HTBrokenWidgetView.h"

#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "foundation/FNBundle.h"
#include "foundation/FNNotificationCenter.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWFontTextStyle.h"
#include "toolkit/PWLabel.h"

#include <cmath>

_HTBrokenWidgetView::_HTBrokenWidgetView(const FNRect& frame) : PWView(frame), label_(std::make_shared<PWLabel>())
{
    layer()->setAllowsGroupBlending(false);
    layer()->setAllowsGroupOpacity(false);
    label_->setFont(PWFontPreferredFontForTextStyleAddingSymbolicTraits(PWFontTextStyle::Subheadline, 0));
    label_->setText(FNBundle::mainBundle()->localizedStringForKeyValueTable("NOTIFICATION_CENTER_BROKEN_WIDGET", std::nullopt, "Hearth"));
    _configureLabelForCurrentGraphicsQuality(label_);
}

_HTBrokenWidgetView::~_HTBrokenWidgetView()
{
    FNNotificationCenter::defaultCenter()->removeObserver(this);
}

// The weak pointer needs a shared owner, which doesn't exist during construction, so subscribing
// happens here. The block captures it weakly too, so the subscription doesn't keep the view alive.
std::shared_ptr<_HTBrokenWidgetView> _HTBrokenWidgetView::make(const FNRect& frame)
{
    auto view = std::make_shared<_HTBrokenWidgetView>(frame);
    view->addSubview(view->label_);
    std::weak_ptr<_HTBrokenWidgetView> weak = view;
    FNNotificationCenter::defaultCenter()->addObserverForName(
        weak, PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification, nullptr, nullptr, [weak](const auto&) {
            if (auto strong = weak.lock())
                strong->_backgroundContrastDidChange();
        });
    return view;
}

void _HTBrokenWidgetView::_configureLabelForCurrentGraphicsQuality(const std::shared_ptr<PWLabel>& label)
{
    // Both conditions must hold for the vibrant style; a quality other than 100 or raised contrast
    // gives opaque white text.
    const bool vibrant = !PWAccessibilityIsEnhanceBackgroundContrastEnabled() && HTGraphicsQuality() == 100;
    label->layer()->setCompositingFilter(vibrant ? kLYFilterColorDodgeBlendMode : "");
    label->setOpaque(!vibrant);
    label->setTextColor(vibrant ? PWColor::colorWithWhiteAlpha(163.0 / 255.0, 1) : PWColor::colorWithWhiteAlpha(1, 1));
    label->layer()->setAllowsGroupBlending(false);
    label->layer()->setAllowsGroupOpacity(false);
}

void _HTBrokenWidgetView::_backgroundContrastDidChange()
{
    _configureLabelForCurrentGraphicsQuality(label_);
}

void _HTBrokenWidgetView::layoutSubviews()
{
    PWView::layoutSubviews();
    // Must precede reading the label's bounds, which are used for centring. With bounds from 0 to
    // 320 and a label 101 wide, x is 109.5: kept at scale 2, rounded to 110 at scale 1.
    label_->sizeToFit();
    const FNRect b = bounds();
    const FNSize size = label_->bounds().size;
    const double scale = HTScreenScaleOrOne();
    const auto onPixels = [scale](double value) { return std::round(value * scale) / scale; };
    label_->setFrame(FNRect::make(onPixels(b.midX() - size.width / 2), onPixels(b.midY() - size.height / 2), size.width, size.height));
}
