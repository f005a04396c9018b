/*
 * Builds the car's lock-out view and lays it out. make constructs the view and then runs build,
 * which adds the given elements, the button and the gesture recogniser, and stores the gaps
 * between baselines. layoutSubviews shrinks the text towards the frame's width, stacks the
 * elements from the top, then shifts the whole stack to the middle. The cached ascenders and
 * descenders link these steps, so they have to change whenever a label's font does. Button and
 * recogniser both end in _backToOEM.
 */
#include "car/HTAurigaLockOutView.h"

#include "car/HTAurigaSessionConfiguring.h"
#include "caraccessory/AQExternalDevice.h"
#include "foundation/FNAssert.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTapGestureRecognizer.h"

#include <cmath>
#include <limits>

namespace {

// A label's size on one unbounded line or more.
FNSize HTAurigaLockOutViewUnconstrainedSize(const PWLabel& label)
{
    const double largest = std::numeric_limits<float>::max();
    return label.sizeThatFits({largest, largest});
}

} // namespace

std::shared_ptr<HTAurigaLockOutView>
HTAurigaLockOutView::make(const FNRect& frame, std::shared_ptr<HTAurigaSessionConfiguring> configuration,
                          const std::optional<std::string>& title, const std::shared_ptr<PWImage>& image,
                          const std::optional<std::string>& message, const FNValue::Array& baselineSeparations)
{
    // build runs after make_shared because it calls shared_from_this, which needs a shared_ptr
    // already owning the view. layoutSubviews uses the button unchecked, so a view must be built
    // before it is laid out.
    auto view = std::make_shared<HTAurigaLockOutView>(frame, std::move(configuration));
    view->build(title, image, message, baselineSeparations);
    return view;
}

HTAurigaLockOutView::HTAurigaLockOutView(const FNRect& frame, std::shared_ptr<HTAurigaSessionConfiguring> configuration)
    : PWView(frame), configuration_(std::move(configuration))
{
    FN_PARAMETER_ASSERT(configuration_);
}

std::shared_ptr<PWFont> HTAurigaLockOutView::_titleFontOfSize(double size)
{
    return PWFont::thinSystemFontOfSize(size);
}

std::shared_ptr<PWFont> HTAurigaLockOutView::_messageFontOfSize(double size)
{
    return PWFont::systemFontOfSize(size);
}

void HTAurigaLockOutView::build(const std::optional<std::string>& title, const std::shared_ptr<PWImage>& image,
                                const std::optional<std::string>& message, const FNValue::Array& baselineSeparations)
{
    unsigned elements = 0;
    // Presence decides, not content: an empty title still gets a label and counts as an element.
    if (title) {
        ++elements;
        auto font = _titleFontOfSize(kTitleFontSize);
        titleAscender_ = font->gxFont().ascender();
        titleDescender_ = font->gxFont().descender();
        titleLabel_ = std::make_shared<PWLabel>();
        titleLabel_->setBackgroundColor(nullptr);
        titleLabel_->setFont(font);
        titleLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
        titleLabel_->setTextAlignment(PWLabel::Alignment::Center);
        titleLabel_->setNumberOfLines(0);
        titleLabel_->setText(*title);
        addSubview(titleLabel_);
    }
    if (image) {
        ++elements;
        // Kept for layoutSubviews, which puts the image view back to this size on each pass.
        imageSize_ = image->size();
        imageView_ = std::make_shared<PWImageView>(image);
        addSubview(imageView_);
    }
    if (message) {
        ++elements;
        auto font = _messageFontOfSize(kMessageFontSize);
        messageAscender_ = font->gxFont().ascender();
        messageDescender_ = font->gxFont().descender();
        messageLabel_ = std::make_shared<PWLabel>();
        messageLabel_->setBackgroundColor(nullptr);
        messageLabel_->setFont(font);
        messageLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 0.7));
        messageLabel_->setTextAlignment(PWLabel::Alignment::Center);
        messageLabel_->setNumberOfLines(0);
        messageLabel_->setText(*message);
        addSubview(messageLabel_);
    }

    backToOEMButton_ = std::make_shared<PWButton>();
    const std::shared_ptr<FNBundle> bundle = FNBundle::mainBundle();
    backToOEMButton_->setTitleForState(
        bundle ? bundle->localizedStringForKeyValueTable("LOCKOUT_BACK_TO_OEM", std::nullopt, "CarDisplay") : "LOCKOUT_BACK_TO_OEM",
        PWControlStateNormal);
    backToOEMButton_->setTitleColorForState(PWColor::colorWithWhiteAlpha(1, 1), PWControlStateNormal);
    backToOEMButton_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.22, 1));
    // The view owns the button and the recogniser, and they hold these actions; a strong capture
    // would form a cycle that keeps the view alive.
    std::weak_ptr<FNObject> weakView = shared_from_this();
    backToOEMButton_->addTargetActionForControlEvents(
        shared_from_this(),
        [weakView](const auto&) {
            if (auto view = std::static_pointer_cast<HTAurigaLockOutView>(weakView.lock()))
                view->_backToOEM();
        },
        PWControlEventTouchUpInside);
    addSubview(backToOEMButton_);
    // The car's back press, never a finger, goes back to the car as the button does.
    backToOEMGestureRecognizer_ = std::make_shared<PWTapGestureRecognizer>();
    backToOEMGestureRecognizer_->setAllowedPressTypes({kBackPressType});
    backToOEMGestureRecognizer_->setAllowedTouchTypes({});
    backToOEMGestureRecognizer_->addTargetAction(shared_from_this(), [weakView](const auto&) {
        if (auto view = std::static_pointer_cast<HTAurigaLockOutView>(weakView.lock()))
            view->_backToOEM();
    });
    addGestureRecognizer(backToOEMGestureRecognizer_);

    // n elements have n - 1 gaps. Zero is handled apart because the count is unsigned, and 0 - 1
    // would wrap to a huge number.
    const unsigned needed = elements > 0 ? elements - 1 : 0;
    // Too few gaps raise; surplus ones are ignored, as the loop below copies just the needed ones.
    // Three elements pass with {64, 34} and raise with {64}.
    if (baselineSeparations.size() < needed)
        FNRaiseInternalInconsistency(FNFormat("not enough baselineSeparations(%u) for numberOfElements(%u)",
                                              static_cast<unsigned>(baselineSeparations.size()), elements));
    for (unsigned index = 0; index < needed; ++index) {
        if (!baselineSeparations[index].isInteger() && !baselineSeparations[index].isReal())
            FNRaiseInternalInconsistency(FNFormat("each element in baselineSeparations must be an FNNumber (float) -> %@",
                                                  FNValue(baselineSeparations).description()));
        baselineSeparations_.push_back(baselineSeparations[index].doubleValue());
    }
}

std::shared_ptr<PWView> HTAurigaLockOutView::preferredFocusedItem()
{
    // The button exists once build has run; before that the view itself takes the focus.
    if (backToOEMButton_)
        return backToOEMButton_;
    return std::static_pointer_cast<PWView>(shared_from_this());
}

void HTAurigaLockOutView::_backToOEM()
{
    FNLog("aurigaScreen: requesting car ui");
    if (auto device = configuration_->device())
        device->requestCarUI();
}

void HTAurigaLockOutView::_sizeTitleToFitInFrame(const FNRect& frame)
{
    if (!titleLabel_)
        return;
    double size = titleLabel_->font()->pointSize();
    FNSize measured = HTAurigaLockOutViewUnconstrainedSize(*titleLabel_);
    // Steps down a point at a time until the text fits or reaches the minimum size, which is kept
    // even if still too wide. Text measuring 320 at size 36, 311 at 35 and 302 at 34 stops at 34
    // for a width of 305. The start is the label's present font, so a pass never enlarges it.
    while (size > kTitleMinimumFontSize && measured.width > frame.size.width) {
        size -= 1;
        auto font = _titleFontOfSize(size);
        titleLabel_->setFont(font);
        measured = HTAurigaLockOutViewUnconstrainedSize(*titleLabel_);
        // layoutSubviews places baselines with these, so they must belong to the font just set.
        titleAscender_ = font->gxFont().ascender();
        titleDescender_ = font->gxFont().descender();
    }
}

void HTAurigaLockOutView::_sizeMessageToFitInFrame(const FNRect& frame)
{
    if (!messageLabel_)
        return;
    double size = messageLabel_->font()->pointSize();
    FNSize measured = HTAurigaLockOutViewUnconstrainedSize(*messageLabel_);
    // Same descent as the title's, from 16 down to 10 at the least, so six steps at most.
    while (size > kMessageMinimumFontSize && measured.width > frame.size.width) {
        size -= 1;
        auto font = _messageFontOfSize(size);
        messageLabel_->setFont(font);
        measured = HTAurigaLockOutViewUnconstrainedSize(*messageLabel_);
        messageAscender_ = font->gxFont().ascender();
        messageDescender_ = font->gxFont().descender();
    }
}

void HTAurigaLockOutView::layoutSubviews()
{
    PWView::layoutSubviews();
    const FNRect bounds = this->bounds();
    const double width = bounds.size.width;
    const double height = bounds.size.height;
    // The fonts must be settled before sizeToFit, whose resulting frames give the sizes used for
    // stacking.
    _sizeTitleToFitInFrame(frame());
    _sizeMessageToFitInFrame(frame());
    if (titleLabel_)
        titleLabel_->sizeToFit();
    if (messageLabel_)
        messageLabel_->sizeToFit();

    std::size_t nextSeparation = 0;
    const auto separation = [this, &nextSeparation] {
        // Gaps are handed out in order to the title and the image. The last element may ask for
        // one more than is stored; it gets 0, and nothing uses the result.
        const double value = nextSeparation < baselineSeparations_.size() ? baselineSeparations_[nextSeparation] : 0;
        ++nextSeparation;
        return value;
    };
    // The y of the next element's baseline; the first element ignores it and starts at 0.
    double cursor = 0;
    bool above = false;
    std::optional<FNRect> block;
    // Moves a view without resizing it and grows block to the union of the frames placed so far.
    const auto place = [&block](PWView& view, double x, double y) {
        const FNSize size = view.frame().size;
        view.setFrame(FNRect::make(x, y, size.width, size.height));
        const FNRect placed = view.frame();
        if (!block) {
            block = placed;
            return;
        }
        const double minX = std::min(block->minX(), placed.minX());
        const double minY = std::min(block->minY(), placed.minY());
        const double maxX = std::max(block->minX() + block->size.width, placed.minX() + placed.size.width);
        const double maxY = std::max(block->minY() + block->size.height, placed.minY() + placed.size.height);
        block = FNRect::make(minX, minY, maxX - minX, maxY - minY);
    };
    // Say the title is 43 high with descender -8, and the gaps are 64 and 34: its baseline is at
    // 35, so the next is at 99. A 50 high image goes to y 49, its bottom edge serving as baseline.
    // The message's baseline is then at 133, and with ascender 15 its top is at 118.
    if (titleLabel_) {
        const FNSize size = titleLabel_->frame().size;
        place(*titleLabel_, std::floor((width - size.width) / 2), 0);
        // The descender is negative: the title's baseline, then the gap to the next baseline.
        cursor = size.height + titleDescender_ + separation();
        above = true;
    }
    if (imageView_) {
        imageView_->setFrame(FNRect::make(0, 0, imageSize_.width, imageSize_.height));
        place(*imageView_, std::floor((width - imageSize_.width) / 2), above ? cursor - imageSize_.height : 0);
        cursor = (above ? cursor : imageSize_.height) + separation();
        above = true;
    }
    if (messageLabel_) {
        const FNSize size = messageLabel_->frame().size;
        place(*messageLabel_, std::floor((width - size.width) / 2), above ? cursor - messageAscender_ : 0);
    }
    if (block) {
        // The block's own top can be negative: an image 120 high on a baseline at 99 starts at
        // -21. In a view 240 high with a block 160 high, the offset is 40 and everything moves by
        // 61, so the top lands at 40.
        const double offset = std::floor((height - block->size.height) / 2);
        for (const auto& view : {std::static_pointer_cast<PWView>(titleLabel_), std::static_pointer_cast<PWView>(imageView_),
                                 std::static_pointer_cast<PWView>(messageLabel_)}) {
            if (!view)
                continue;
            FNRect frame = view->frame();
            frame.origin.y += offset - block->origin.y;
            view->setFrame(frame);
        }
    }
    // Pinned to the bottom, outside the centred block: a height of 240 puts its top at 240 - 28 -
    // 16 = 196.
    backToOEMButton_->setFrame(FNRect::make(std::floor((width - kButtonWidth) / 2),
                                            height - kButtonHeight - kButtonBottomMargin, kButtonWidth, kButtonHeight));
}
