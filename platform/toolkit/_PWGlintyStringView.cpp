#include "toolkit/_PWGlintyStringView.h"

#include "foundation/FNGuardedBlock.h"
#include "toolkit/PWFont.h"

#include <algorithm>
#include <utility>

namespace {

// The chevron sits before the text, a line high and half as wide, with a gap of a quarter line.
constexpr double kChevronWidthPerLine = 0.5;
constexpr double kChevronGapPerLine = 0.25;

} // namespace

_PWGlintyStringView::_PWGlintyStringView(std::string text, std::shared_ptr<PWFont> font)
    : text_(std::move(text)), font_(font ? std::move(font) : PWFont::systemFontOfSize(25))
{
    setOpaque(false);
}

void _PWGlintyStringView::setText(const std::string& text)
{
    text_ = text;
    updateText();
}

void _PWGlintyStringView::updateText()
{
    setNeedsLayout();
}

void _PWGlintyStringView::startAnimating()
{
    if (animating_)
        return;
    animating_ = true;
    if (auto delegate = delegate_.lock())
        delegate->glintyAnimationDidStart();
}

void _PWGlintyStringView::stopAnimating()
{
    if (!animating_)
        return;
    animating_ = false;
    if (auto delegate = delegate_.lock())
        delegate->glintyAnimationDidStop();
}

void _PWGlintyStringView::show()
{
    ++fadeGeneration_;
    performWithoutAnimation([this] { setAlpha(1); });
}

void _PWGlintyStringView::hide()
{
    ++fadeGeneration_;
    performWithoutAnimation([this] { setAlpha(0); });
}

void _PWGlintyStringView::fadeIn()
{
    fade(1, true);
}

void _PWGlintyStringView::fadeOut()
{
    fade(0, false);
}

void _PWGlintyStringView::fade(double to, bool in)
{
    const unsigned generation = ++fadeGeneration_;
    auto weak = FNWeakSelf(this);
    animateWithDurationAnimationsCompletion(
        kFadeDuration, [this, to] { setAlpha(to); },
        [weak, generation, in](bool) {
            auto self = weak.lock();
            // A later fade or show took over: its end is the one to tell.
            if (!self || self->fadeGeneration_ != generation)
                return;
            if (auto delegate = self->delegate_.lock()) {
                if (in)
                    delegate->glintyFadeInAnimationDidStop();
                else
                    delegate->glintyFadeOutAnimationDidStop();
            }
        });
}

void _PWGlintyStringView::setBlurHidden(bool hidden, const std::shared_ptr<FNObject>& requester)
{
    if (requester)
        setBlurHiddenForRequester(hidden, requester->description());
}

void _PWGlintyStringView::setBlurHiddenForRequester(bool hidden, const std::string& requester)
{
    if (hidden)
        blurHiddenRequesters_.insert(requester);
    else
        blurHiddenRequesters_.erase(requester);
}

FNSize _PWGlintyStringView::textSize() const
{
    return font_->sizeOfString(text_);
}

FNSize _PWGlintyStringView::sizeThatFits(FNSize size) const
{
    const FNSize text = textSize();
    const double line = font_->lineHeight();
    const double chevron = chevronStyle_ == 1 ? line * (kChevronWidthPerLine + kChevronGapPerLine) : 0;
    double width = text.width + chevron;
    if (size.width > 0)
        width = std::min(width, size.width);
    return {width, std::max(text.height, line)};
}

FNRect _PWGlintyStringView::chevronFrame() const
{
    if (chevronStyle_ != 1)
        return FNRect::make(0, 0, 0, 0);
    const double line = font_->lineHeight();
    const FNRect b = bounds();
    return FNRect::make(0, (b.size.height - line) / 2, line * kChevronWidthPerLine, line);
}

FNRect _PWGlintyStringView::labelFrame() const
{
    const FNRect chevron = chevronFrame();
    const double start = chevronStyle_ == 1 ? chevron.size.width + font_->lineHeight() * kChevronGapPerLine : 0;
    const FNSize text = textSize();
    const FNRect b = bounds();
    return FNRect::make(start, (b.size.height - text.height) / 2, std::max(0.0, b.size.width - start), text.height);
}

double _PWGlintyStringView::baselineOffsetFromBottomWithSize(FNSize size) const
{
    const FNSize text = textSize();
    const double top = (size.height - text.height) / 2;
    return size.height - (top + font_->gxFont().ascender());
}
