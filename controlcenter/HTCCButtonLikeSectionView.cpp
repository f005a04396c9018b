/*
 * Lays out a glyph and a label, centred as a pair, over one of two backgrounds: a vibrant effect
 * layer or a plain tinted one. make builds the view and then runs _prepare, which creates the
 * subviews and observers that the other methods take for granted. Highlight, selection and menu
 * changes go through _updateBackgroundForStateChange, which picks the effect or colour and passes
 * the state on to glyph and label. Size, corner and tunable changes go through _updateEffects,
 * which picks the visible background and rebuilds its shape. Both ask
 * _HTUIControlCenterVibrantControls which background is in use.
 */
#include "controlcenter/HTCCButtonLikeSectionView.h"

#include "compositing/GXContext.h"
#include "compositing/GXPath.h"
#include "controlcenter/HTControlCenterMetrics.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthui/HTUIControlCenterControls.h"
#include "hearthuiservices/HTUIGeometry.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWVisualEffectView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Space between glyph and text; layoutSubviews uses it both for measuring and for placing, so the
// two agree.
constexpr double kGap = 6;

// The rectangle with the masked corners rounded at the radius.
GXPath roundedPath(const FNRect& rect, std::uint32_t corners, double radius)
{
    // The radius is capped at half the shorter side so that the arcs of neighbouring corners
    // cannot overlap: a 100 by 20 rectangle gets 10 where 14 was asked.
    radius = std::min({radius, rect.width() / 2, rect.height() / 2});
    const auto r = [&](std::uint32_t corner) { return (corners & corner) ? radius : 0.0; };
    const double pi = std::numbers::pi;
    GXPath path;
    const double tl = r(HTCCButtonLikeSectionView::kCornerTopLeft), tr = r(HTCCButtonLikeSectionView::kCornerTopRight);
    const double bl = r(HTCCButtonLikeSectionView::kCornerBottomLeft), br = r(HTCCButtonLikeSectionView::kCornerBottomRight);
    // The outline runs from the end of the top-left arc along the top, right, bottom and left
    // sides. A corner outside the mask has radius 0, so its two lines meet at the corner point and
    // its arc is skipped.
    path.moveTo({rect.minX() + tl, rect.minY()});
    path.lineTo({rect.maxX() - tr, rect.minY()});
    if (tr > 0)
        path.addArc({rect.maxX() - tr, rect.minY() + tr}, tr, -pi / 2, 0, true);
    path.lineTo({rect.maxX(), rect.maxY() - br});
    if (br > 0)
        path.addArc({rect.maxX() - br, rect.maxY() - br}, br, 0, pi / 2, true);
    path.lineTo({rect.minX() + bl, rect.maxY()});
    if (bl > 0)
        path.addArc({rect.minX() + bl, rect.maxY() - bl}, bl, pi / 2, pi, true);
    path.lineTo({rect.minX(), rect.minY() + tl});
    if (tl > 0)
        path.addArc({rect.minX() + tl, rect.minY() + tl}, tl, pi, 3 * pi / 2, true);
    path.close();
    return path;
}

double mainScale()
{
    return HTControlCenterMainScreenScale();
}

} // namespace

// Views have to come from here: _prepare calls shared_from_this, which needs a shared_ptr that
// already owns the object, so the constructor cannot do that work.
std::shared_ptr<HTCCButtonLikeSectionView> HTCCButtonLikeSectionView::make(const FNRect& frame)
{
    auto view = std::make_shared<HTCCButtonLikeSectionView>(frame);
    view->_prepare();
    return view;
}

HTCCButtonLikeSectionView::HTCCButtonLikeSectionView(const FNRect& frame) : PWControl(frame) {}

void HTCCButtonLikeSectionView::_prepare()
{
    label_ = std::make_shared<HTUIControlCenterLabel>(FNRect{});
    button_ = HTUIControlCenterButton::buttonWithType(HTUIControlCenterButton::kTypeGlyph);
    normalStateEffect_ = HTUIControlCenterVisualEffect(0);
    highlightedStateEffect_ = HTUIControlCenterVisualEffect(1);
    vibrantDarkenLayer_ = PWVisualEffectView::make(normalStateEffect_);
    vibrantDarkenLayer_->setUserInteractionEnabled(false);
    // The order of adding is the stacking order: both backgrounds go in before the label and the
    // button, so they lie behind them.
    addSubview(vibrantDarkenLayer_);
    tintingDarkenLayer_ = std::make_shared<PWView>(bounds());
    tintingDarkenLayer_->setUserInteractionEnabled(false);
    addSubview(tintingDarkenLayer_);
    // The glyph button only draws; with its interaction off, touches are left to this control,
    // which passes its own state down to the button.
    button_->setUserInteractionEnabled(false);
    button_->setDelegate(std::static_pointer_cast<HTCCButtonLikeSectionView>(shared_from_this()));
    addSubview(label_);
    addSubview(button_);
    setClipsToBounds(true);
    roundCorners_ = kAllCorners;
    _updateBackgroundForStateChange();
    if (auto settings = _HTControlCenterSettings()) {
        settingsForwarder_ = std::make_shared<_PWSettingsKeyObserverForwarder>(*this);
        settings->addKeyObserver(settingsForwarder_);
    }
    // The view holds the observation, so the block holds the view weakly; a strong reference could
    // keep the view alive through its own member.
    std::weak_ptr<HTCCButtonLikeSectionView> weakSelf = std::static_pointer_cast<HTCCButtonLikeSectionView>(shared_from_this());
    reduceTransparencyObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        PWAccessibilityReduceTransparencyStatusDidChangeNotification, nullptr, nullptr, [weakSelf](const auto&) {
            if (auto self = weakSelf.lock())
                self->_updateForReduceTransparencyChange();
        });
}

HTCCButtonLikeSectionView::~HTCCButtonLikeSectionView()
{
    reduceTransparencyObservation_ = nullptr;
    // The forwarder was built on a reference to this view, so it is detached before the view goes,
    // whether or not the settings object can still be had for the removal.
    if (settingsForwarder_) {
        settingsForwarder_->detach();
        if (auto settings = _HTControlCenterSettings())
            settings->removeKeyObserver(settingsForwarder_);
    }
    if (button_)
        button_->setDelegate(nullptr);
}

void HTCCButtonLikeSectionView::setText(const std::optional<std::string>& text)
{
    label_->setText(text);
    setNeedsLayout();
}

void HTCCButtonLikeSectionView::setNumberOfLines(int lines)
{
    label_->setNumberOfLines(lines);
    setNeedsLayout();
}

std::shared_ptr<PWFont> HTCCButtonLikeSectionView::font() const
{
    return label_->font();
}

void HTCCButtonLikeSectionView::setFont(const std::shared_ptr<PWFont>& font)
{
    label_->setFont(font);
    setNeedsLayout();
}

void HTCCButtonLikeSectionView::setImage(const std::shared_ptr<PWImage>& image, const std::optional<std::string>& fallbackName)
{
    button_->setGlyphImageSelectedGlyphImageName(image, image, image ? std::nullopt : fallbackName);
    setNeedsLayout();
}

void HTCCButtonLikeSectionView::setEnabled(bool enabled)
{
    PWControl::setEnabled(enabled);
    button_->setEnabled(enabled);
}

void HTCCButtonLikeSectionView::setSelected(bool selected)
{
    PWControl::setSelected(selected);
    button_->setSelected(selected);
    // Selection leaves the background colour alone, but the label's highlight depends on it and is
    // set in the same method.
    _updateBackgroundForStateChange();
}

void HTCCButtonLikeSectionView::setHighlighted(bool highlighted)
{
    // isHighlighted also counts an open menu, so the comparison is on the combined value: while
    // the menu is open, a finger going down or up changes nothing and no repaint is started.
    const bool was = isHighlighted();
    PWControl::setHighlighted(highlighted);
    if (was != isHighlighted())
        _updateBackgroundForStateChange();
}

void HTCCButtonLikeSectionView::setShowingMenu(bool showing)
{
    if (showingMenu_ == showing)
        return;
    showingMenu_ = showing;
    _updateBackgroundForStateChange();
}

void HTCCButtonLikeSectionView::setRoundCorners(std::uint32_t corners)
{
    if (roundCorners_ == corners)
        return;
    roundCorners_ = corners;
    // The corners are part of the drawn background image, so a new mask needs new images; it does
    // not need a layout pass.
    _updateEffects();
}

void HTCCButtonLikeSectionView::buttonDidChangeState(HTUIControlCenterButton&, unsigned state)
{
    label_->setHighlighted(state == HTUIControlCenterControlStateHighlighted);
    label_->setEnabled(state != HTUIControlCenterControlStateDisabled);
}

void HTCCButtonLikeSectionView::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&, const std::string&)
{
    _updateEffects();
}

bool HTCCButtonLikeSectionView::_shouldAnimatePropertyWithKey(const std::string& key)
{
    return _HTUIControlCenterControlShouldAnimateProperty(key) || key == "hidden";
}

bool HTCCButtonLikeSectionView::_shouldUseButtonAppearance() const
{
    // A tablet answers before the orientation is asked, so it has the button look in every
    // orientation.
    if (HTControlCenterIsTablet())
        return true;
    const int orientation = HTControlCenterActiveInterfaceOrientation();
    return orientation == 3 || orientation == 4;
}

void HTCCButtonLikeSectionView::prepareBackgroundLayerForAnimation()
{
    if (!_shouldUseButtonAppearance())
        return;
    FNRect frame = vibrantDarkenLayer_->frame();
    // Shifts the vibrant layer right by half its own width, so a 200 wide layer starts at 100. The
    // next layoutSubviews with non-empty bounds puts it back on the bounds, which gives an
    // animation its two end positions.
    frame.origin.x = frame.size.width / 2;
    vibrantDarkenLayer_->setFrame(frame);
}

std::shared_ptr<PWImage> HTCCButtonLikeSectionView::_backgroundImageWithRoundCorners(std::uint32_t corners) const
{
    // The image is as large as the current bounds, so it is out of date after a resize. Empty
    // bounds give no image.
    const FNRect rect{{0, 0}, bounds().size};
    if (rect.isEmpty())
        return nullptr;
    GXContext context(rect.size, mainScale(), false);
    roundedPath(rect, corners, kCornerRadius).fillInContext(context, GXColor{1, 1, 1, 1});
    return PWImage::imageWithBitmap(context.image());
}

// Shows exactly one of the two backgrounds and gives it its shape. In the button look the shape is
// a white image with rounded corners, used as content of the vibrant layer or as mask of the
// tinted one; otherwise it is a plain rectangle.
void HTCCButtonLikeSectionView::_updateEffects()
{
    const FNRect rect{{0, 0}, bounds().size};
    const bool buttonLook = _shouldUseButtonAppearance();
    if (_HTUIControlCenterVibrantControls(this)) {
        vibrantDarkenLayer_->setHidden(false);
        tintingDarkenLayer_->setHidden(true);
        const auto content = vibrantDarkenLayer_->contentView();
        // This is a copy of the list, so removing subviews from the content view does not disturb
        // the loop.
        const auto subviews = content->subviews();
        for (const auto& subview : subviews)
            subview->removeFromSuperview();
        if (buttonLook) {
            auto image = std::make_shared<PWImageView>(_backgroundImageWithRoundCorners(roundCorners_));
            image->setFrame(rect);
            content->addSubview(image);
        } else {
            // The plain white view takes the layer's bounds and not the section's, because
            // layoutSubviews may leave the layer wider than the section.
            auto white = std::make_shared<PWView>(vibrantDarkenLayer_->bounds());
            white->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
            content->addSubview(white);
        }
        return;
    }
    vibrantDarkenLayer_->setHidden(true);
    tintingDarkenLayer_->setHidden(false);
    if (!buttonLook) {
        // A mask left from the button look would go on rounding the corners after a turn to
        // portrait.
        tintingDarkenLayer_->setMaskView(nullptr);
        return;
    }
    auto mask = std::make_shared<PWImageView>(_backgroundImageWithRoundCorners(roundCorners_));
    mask->setFrame(rect);
    tintingDarkenLayer_->setMaskView(mask);
}

// Vibrant controls change their effect over 0.25 seconds, starting from whatever an unfinished
// change has reached; tinted ones take the new colour directly, nearly opaque white when
// highlighted and a faint black otherwise.
void HTCCButtonLikeSectionView::_updateBackgroundForStateChange()
{
    const bool highlighted = isHighlighted();
    if (_HTUIControlCenterVibrantControls(this)) {
        const auto effect = highlighted ? highlightedStateEffect_ : normalStateEffect_;
        std::weak_ptr<PWVisualEffectView> layer = vibrantDarkenLayer_;
        PWView::animateWithDurationDelayOptionsAnimationsCompletion(
            0.25, 0, PWViewAnimationOptionBeginFromCurrentState,
            [layer, effect] {
                if (auto view = layer.lock())
                    effect->_applyContentConfigurationToView(*view->contentView());
            },
            nullptr);
    } else {
        tintingDarkenLayer_->setBackgroundColor(highlighted ? PWColor::colorWithWhiteAlpha(1.0, 0.9)
                                                            : PWColor::colorWithWhiteAlpha(0.0, 0.08));
    }
    button_->setHighlighted(highlighted);
    // A selected label is highlighted only while the area itself is not. The call follows the
    // button's, so this value stands even if the button's change comes back through
    // buttonDidChangeState in between.
    label_->setHighlighted(isSelected() && !highlighted);
}

void HTCCButtonLikeSectionView::layoutSubviews()
{
    PWControl::layoutSubviews();
    const FNRect b = bounds();
    if (b.isEmpty())
        return;
    const double scale = mainScale();
    // The content area leaves 6 free on the left and 3 on the right. In a section 200 wide it runs
    // from 6 to 197.
    const FNRect k = FNRect::make(b.origin.x + 6, b.origin.y, b.size.width - 9, b.size.height);
    const FNSize buttonSize = button_->sizeThatFits(k.size);
    FNSize labelSize = label_->sizeThatFits({std::max(0.0, k.size.width - buttonSize.width - kGap), k.size.height});
    // With a glyph 30 wide and a text 60 wide the pair takes 96, so in a 200 wide section the
    // glyph starts at 52 and the text at 88.
    const double combined = buttonSize.width + kGap + labelSize.width;
    double start = std::round(b.midX() - combined / 2);
    // A text that fills the space pushes the pair to the edge: 30 + 6 + 155 is 191, which would
    // start at about 5 and is moved to 6. The inner max is there because std::clamp needs a lower
    // bound that is not above the upper one, and a very narrow section could break that.
    start = std::clamp(start, k.minX(), std::max(k.minX(), k.maxX()));
    const auto centredY = [&](double height) { return HTFloatRoundForScale(k.midY() - height / 2, scale); };
    double buttonX = start;
    double labelX = start + buttonSize.width + kGap;
    if (PWApplication::userInterfaceLayoutDirectionIsRightToLeft()) {
        labelX = start;
        buttonX = start + labelSize.width + kGap;
    }
    labelSize.width = std::max(0.0, std::min(labelSize.width, k.maxX() - labelX));
    button_->setFrame(FNRect::make(HTFloatRoundForScale(buttonX, scale), centredY(buttonSize.height), buttonSize.width,
                                   buttonSize.height));
    label_->setFrame(FNRect::make(HTFloatRoundForScale(labelX, scale), centredY(labelSize.height), labelSize.width,
                                  labelSize.height));
    tintingDarkenLayer_->setFrame(b);
    if (_shouldUseButtonAppearance()) {
        vibrantDarkenLayer_->setFrame(b);
    } else {
        // In the plain look the layer never shrinks with the section; it keeps its width and lines
        // up with the section's right edge. A 320 wide layer in a section cut to 160 gets x =
        // -160, and clipping to bounds hides the rest.
        FNRect frame = vibrantDarkenLayer_->frame();
        frame.size.height = b.size.height;
        if (b.size.width > frame.size.width)
            frame = b;
        frame.origin.x = this->frame().size.width - frame.size.width;
        vibrantDarkenLayer_->setFrame(frame);
    }
    // Comes last because the images and the plain white view are made to the sizes set above.
    _updateEffects();
}
