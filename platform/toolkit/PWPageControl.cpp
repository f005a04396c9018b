#include "toolkit/PWPageControl.h"

#include "compositing/GXContext.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWEvent.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <algorithm>

void PWPageControl::setNumberOfPages(long count)
{
    count = std::max(0L, count);
    if (count == numberOfPages_)
        return;
    numberOfPages_ = count;
    currentPage_ = std::clamp(currentPage_, 0L, std::max(0L, count - 1));
    _invalidateIndicators();
    updateVisibility();
}

void PWPageControl::setCurrentPage(long page)
{
    page = std::clamp(page, 0L, std::max(0L, numberOfPages_ - 1));
    if (page == currentPage_)
        return;
    const long old = currentPage_;
    currentPage_ = page;
    if (!indicatorsValid_)
        return;
    for (long index : {old, page})
        if (index >= 0 && static_cast<std::size_t>(index) < indicators_.size())
            _transitionIndicatorToEnabledIndex(indicators_[static_cast<std::size_t>(index)], index == page, index);
    setNeedsLayout();
}

void PWPageControl::setHidesForSinglePage(bool flag)
{
    hidesForSinglePage_ = flag;
    updateVisibility();
}

void PWPageControl::updateVisibility()
{
    setHidden(hidesForSinglePage_ && numberOfPages_ <= 1);
}

void PWPageControl::setPageIndicatorTintColor(std::shared_ptr<PWColor> color)
{
    pageIndicatorTintColor_ = std::move(color);
    _invalidateIndicators();
}

void PWPageControl::setCurrentPageIndicatorTintColor(std::shared_ptr<PWColor> color)
{
    currentPageIndicatorTintColor_ = std::move(color);
    _invalidateIndicators();
}

FNSize PWPageControl::sizeForNumberOfPages(long count) const
{
    return {count > 0 ? static_cast<double>(count - 1) * kIndicatorPitch + kIndicatorDiameter : 0, kHeight};
}

FNSize PWPageControl::sizeThatFits(FNSize) const
{
    return sizeForNumberOfPages(numberOfPages_);
}

const std::vector<std::shared_ptr<PWView>>& PWPageControl::_indicators()
{
    if (!indicatorsValid_)
        rebuildIndicators();
    return indicators_;
}

void PWPageControl::_invalidateIndicators()
{
    indicatorsValid_ = false;
    setNeedsLayout();
}

void PWPageControl::rebuildIndicators()
{
    indicatorsValid_ = true;
    for (const auto& indicator : indicators_)
        indicator->removeFromSuperview();
    indicators_.clear();
    for (long index = 0; index < numberOfPages_; ++index) {
        const bool enabled = index == currentPage_;
        auto indicator = _indicatorViewEnabledIndex(enabled, index);
        if (!indicator)
            indicator = std::make_shared<PWView>();
        _setIndicatorImageToEnabledIndex(indicator, enabled, index);
        addSubview(indicator);
        indicators_.push_back(indicator);
    }
}

std::shared_ptr<PWView> PWPageControl::_indicatorViewEnabledIndex(bool, long)
{
    return std::make_shared<PWView>();
}

void PWPageControl::_setIndicatorImageToEnabledIndex(const std::shared_ptr<PWView>& indicator, bool enabled, long)
{
    _drawModernIndicatorInViewEnabled(indicator, enabled);
}

void PWPageControl::_transitionIndicatorToEnabledIndex(const std::shared_ptr<PWView>& indicator, bool enabled,
                                                       long index)
{
    _setIndicatorImageToEnabledIndex(indicator, enabled, index);
}

void PWPageControl::_drawModernIndicatorInViewEnabled(const std::shared_ptr<PWView>& view, bool enabled) const
{
    if (!view)
        return;
    auto tint = enabled ? currentPageIndicatorTintColor_ : pageIndicatorTintColor_;
    if (!tint)
        tint = PWColor::colorWithWhiteAlpha(1, enabled ? 1 : 0.3);
    view->setBounds({{0, 0}, {kIndicatorDiameter, kIndicatorDiameter}});
    GXContext context({kIndicatorDiameter, kIndicatorDiameter}, PWScreen::mainScreen()->scale());
    context.fillEllipse({{0, 0}, {kIndicatorDiameter, kIndicatorDiameter}}, PWColorToGXColor(tint).value_or(GXColor{}));
    view->layer()->setContents(context.image());
}

std::shared_ptr<PWImage> PWPageControl::_createModernIndicatorImageFromView(const std::shared_ptr<PWView>& view) const
{
    if (!view)
        return nullptr;
    return PWImage::imageWithBitmap(PWViewRenderImage(view, PWScreen::mainScreen()->scale()));
}

void PWPageControl::_setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    legibilitySettings_ = settings;
    if (settings) {
        currentPageIndicatorTintColor_ = settings->primaryColor();
        pageIndicatorTintColor_ = settings->secondaryColor();
    }
    _invalidateIndicators();
}

long PWPageControl::_legibilityStyle() const
{
    return legibilitySettings_ ? legibilitySettings_->style() : 0;
}

double PWPageControl::indicatorCenterX(long index) const
{
    // The row is centred in the bounds.
    const FNRect b = bounds();
    const double firstX = b.origin.x + (b.size.width - static_cast<double>(std::max(0L, numberOfPages_ - 1)) * kIndicatorPitch) / 2;
    return firstX + static_cast<double>(index) * kIndicatorPitch;
}

void PWPageControl::layoutSubviews()
{
    if (!indicatorsValid_)
        rebuildIndicators();
    const FNRect b = bounds();
    for (std::size_t index = 0; index < indicators_.size(); ++index)
        indicators_[index]->setCenter({indicatorCenterX(static_cast<long>(index)), b.origin.y + b.size.height / 2});
}

void PWPageControl::touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    PWControl::touchesEnded(touches, event);
    if (touches.empty() || numberOfPages_ == 0)
        return;
    const FNPoint point = touches.front()->locationInView(this);
    if (!bounds().containsPoint(point))
        return;
    const double currentX = indicatorCenterX(currentPage_);
    const long page = point.x < currentX ? currentPage_ - 1 : point.x > currentX ? currentPage_ + 1 : currentPage_;
    const long before = currentPage_;
    setCurrentPage(page);
    if (currentPage_ != before)
        sendActionsForControlEvents(PWControlEventValueChanged);
}
