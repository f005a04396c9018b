#include "lockscreen-notifications/HTLockScreenNotificationCell.h"

#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthuiservices/HTUICommon.h"
#include "lockscreen-notifications/HTNotificationTextMeasuring.h"
#include "lockscreen-notifications/HTSnoozedAlarmDateLabel.h"
#include "lockscreen/HTLockScreenActionContext.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewController.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kUnboundedHeight = std::numeric_limits<float>::max();

// Row heights are asked before a cell exists: the metrics of a cell of the kind.
const HTLockScreenBulletinCell& metrics()
{
    static const auto* cell = new HTLockScreenBulletinCell(0, std::nullopt);
    return *cell;
}

int layoutModeForDevice()
{
    auto screen = PWScreen::mainScreen();
    return screen && screen->_userInterfaceIdiom() == 1 ? 2 : 0;
}

double oneLineRowHeight()
{
    return HTScreenScaleOrOne() < 2 ? 45 : 45.5;
}

bool hasText(const std::optional<std::string>& text)
{
    return text && !text->empty();
}

bool isFullQuality()
{
    return HTGraphicsQuality() == 100;
}

// Vibrant text dodges the wallpaper on its own, not inside its parent's group.
void makeVibrant(const std::shared_ptr<PWView>& view)
{
    view->layer()->setCompositingFilter(kLYFilterColorDodgeBlendMode);
    if (auto parent = view->superview())
        parent->layer()->setAllowsGroupBlending(false);
}

void setAlphaOf(const std::shared_ptr<PWView>& view, float alpha)
{
    if (view)
        view->setAlpha(alpha);
}

std::shared_ptr<PWColor> white()
{
    return PWColor::colorWithWhiteAlpha(1, 1);
}

} // namespace

std::shared_ptr<PWColor> HTLockScreenNotificationSeparatorView::colorForMode(int mode) const
{
    switch (mode) {
    case HighContrast:
        return PWColor::colorWithWhiteAlpha(1, 1);
    case Blended:
        return PWColor::colorWithWhiteAlpha(0.55, 1);
    default:
        return PWColor::colorWithWhiteAlpha(1, 0.2);
    }
}

bool HTLockScreenNotificationScrollView::gestureRecognizerShouldBegin(const std::shared_ptr<PWGestureRecognizer>& recognizer)
{
    const auto pan = std::dynamic_pointer_cast<PWPanGestureRecognizer>(recognizer);
    if (!pan || bounces())
        return true;
    constexpr double kAtEdge = 0.5;
    const double moved = pan->translationInView(this).x;
    const double x = contentOffset().x;
    const double most = std::max(0.0, contentSize().width - bounds().size.width);
    if (moved < 0 && x >= most - kAtEdge)
        return false;
    return !(moved > 0 && x <= kAtEdge);
}

HTLockScreenNotificationCell::HTLockScreenNotificationCell(int style, std::optional<std::string> reuseIdentifier)
    : HTNotificationCell(style, std::move(reuseIdentifier)), contentScrollView_(std::make_shared<HTLockScreenNotificationScrollView>())
{
    contentScrollView_->setShowsHorizontalScrollIndicator(false);
    contentScrollView_->setShowsVerticalScrollIndicator(false);
    contentScrollView_->setPagingEnabled(true);
    contentScrollView_->setBounces(false);
    contentScrollView_->setScrollEnabled(false);
    contentScrollView_->panGestureRecognizer()->setDelegate(contentScrollView_);
    // In the content view rather than beside it, so a swipe onto the row's actions moves it too.
    contentView()->addSubview(contentScrollView_);
    contentScrollView_->addSubview(realContentView());
    separatorBlendMode_ = isFullQuality() ? 3 : 0;
    setSeparatorInset({0, HTNotificationListLeadingMargin(layoutMode()), 0, 0});
}

HTLockScreenNotificationCell::~HTLockScreenNotificationCell()
{
    pluginObservation_.reset();
    if (const auto& button = actionButton())
        button->removeTargetForControlEvents(this, ~0u);
    contentScrollView_->setDelegate(nullptr);
    contentScrollView_->setAssociatedCell(nullptr);
    contentScrollView_->removeFromSuperview();
}

std::shared_ptr<PWColor> HTLockScreenNotificationCell::defaultColorForPrimaryText() const
{
    return white();
}

std::shared_ptr<PWColor> HTLockScreenNotificationCell::defaultColorForSubtitleText() const
{
    return white();
}

std::shared_ptr<PWColor> HTLockScreenNotificationCell::defaultColorForSecondaryText() const
{
    return white();
}

std::shared_ptr<PWColor> HTLockScreenNotificationCell::defaultColorForEventDate() const
{
    return white();
}

std::shared_ptr<PWColor> HTLockScreenNotificationCell::_vibrantTextColor() const
{
    if (PWAccessibilityIsEnhanceBackgroundContrastEnabled())
        return white();
    return PWColor::colorWithWhiteAlpha(150.0 / 255, 1);
}

void HTLockScreenNotificationCell::setLockScreenActionContext(const std::shared_ptr<HTLockScreenActionContext>& context)
{
    lockScreenActionContext_ = context;
    if (context) {
        contentScrollView_->setScrollEnabled(true);
        contentScrollView_->setDelegate(delegate());
        contentScrollView_->setAssociatedCell(std::static_pointer_cast<HTLockScreenNotificationCell>(shared_from_this()));
    } else {
        contentScrollView_->setAssociatedCell(nullptr);
        contentScrollView_->setDelegate(nullptr);
        contentScrollView_->setScrollEnabled(false);
    }
    updateUnlockTextForState();
}

void HTLockScreenNotificationCell::setDelegate(const std::shared_ptr<PWScrollViewDelegate>& delegate)
{
    delegate_ = delegate;
    if (lockScreenActionContext_)
        contentScrollView_->setDelegate(delegate);
}

void HTLockScreenNotificationCell::setIsTopCell(bool top)
{
    if (top == isTopCell_)
        return;
    isTopCell_ = top;
    updateUnlockTextForState();
    setNeedsLayout();
}

void HTLockScreenNotificationCell::updateUnlockTextForState()
{
    if (isTopCell_ && lockScreenActionContext_ && wantsUnlockActionText())
        _updateUnlockText(lockScreenActionContext_->lockLabel());
    else
        _updateUnlockText(std::nullopt);
}

void HTLockScreenNotificationCell::_updateUnlockText(const std::optional<std::string>& text)
{
    if (!hasText(text)) {
        if (unlockTextLabel_) {
            unlockTextLabel_->removeFromSuperview();
            unlockTextLabel_.reset();
            setNeedsLayout();
        }
        return;
    }
    if (!unlockTextLabel_) {
        unlockTextLabel_ = std::make_shared<PWLabel>();
        unlockTextLabel_->setFont(defaultFontForRelevanceDate());
        unlockTextLabel_->setTextColor(defaultColorForRelevanceDate());
        unlockTextLabel_->setBackgroundColor(PWColor::clearColor());
        unlockTextLabel_->setNumberOfLines(1);
        unlockTextLabel_->setAlpha(currentContentAlpha_);
        realContentView()->addSubview(unlockTextLabel_);
        if (isFullQuality()) {
            makeVibrant(unlockTextLabel_);
            unlockTextLabel_->setTextColor(_vibrantTextColor());
        }
    }
    unlockTextLabel_->setText(text);
    setNeedsLayout();
}

void HTLockScreenNotificationCell::setContentAlpha(float alpha)
{
    currentContentAlpha_ = alpha;
    for (const std::shared_ptr<PWView>& view :
         {std::static_pointer_cast<PWView>(iconView()), std::static_pointer_cast<PWView>(attachmentView()),
          std::static_pointer_cast<PWView>(primaryLabel()), std::static_pointer_cast<PWView>(subtitleLabel()),
          std::static_pointer_cast<PWView>(secondaryLabel()), std::static_pointer_cast<PWView>(eventDateLabel()),
          std::static_pointer_cast<PWView>(relevanceDateLabel()), std::static_pointer_cast<PWView>(actionButton()),
          std::static_pointer_cast<PWView>(unlockTextLabel_)})
        setAlphaOf(view, alpha);
    if (const auto& controller = secondaryContentViewController())
        setAlphaOf(controller->viewIfLoaded(), alpha);
}

void HTLockScreenNotificationCell::setContentScrollViewWidth(float width)
{
    if (width == contentScrollViewWidth_)
        return;
    contentScrollViewWidth_ = width;
    setNeedsLayout();
}

FNPoint HTLockScreenNotificationCell::restingOffset(double width) const
{
    return _shouldReverseLayoutDirection() ? FNPoint{0, 0} : FNPoint{width, 0};
}

void HTLockScreenNotificationCell::resetScrollView()
{
    const double w = pageWidth();
    PWView::performWithoutAnimation([&] {
        contentScrollView_->setFrame(FNRect::make(0, 0, w, 0));
        contentScrollView_->setContentSize({2 * w, 0});
        contentScrollView_->setContentOffset(restingOffset(w));
    });
}

void HTLockScreenNotificationCell::scrollToOriginAnimated(bool animated)
{
    contentScrollView_->setContentOffsetAnimated(restingOffset(contentScrollView_->frame().size.width), animated);
}

void HTLockScreenNotificationCell::setResetsScrollOnPluginWillDisable(bool resets)
{
    if (resets == resetsScrollOnPluginWillDisable())
        return;
    if (!resets) {
        pluginObservation_.reset();
        return;
    }
    std::weak_ptr<HTLockScreenNotificationCell> weakSelf = std::static_pointer_cast<HTLockScreenNotificationCell>(shared_from_this());
    pluginObservation_ = FNNotificationCenter::defaultCenter()->addObserverForName(
        HTAwayViewPluginWantsToDisableNotification, nullptr, nullptr, [weakSelf](const std::shared_ptr<FNNotification>&) {
            if (auto self = weakSelf.lock())
                self->_notePluginWillDisable();
        });
}

void HTLockScreenNotificationCell::_notePluginWillDisable()
{
    scrollToOriginAnimated(true);
    setResetsScrollOnPluginWillDisable(false);
}

void HTLockScreenNotificationCell::setButtonLabelHandler(const std::optional<std::string>& label,
                                                         const std::shared_ptr<HTAwayListCellButtonHandler>& handler)
{
    actionButtonHandler_ = handler;
    if (const auto& old = actionButton())
        old->removeTargetForControlEvents(this, PWControlEventTouchUpInside);
    setActionButton(label ? _buttonWithLabel(*label) : nullptr);
    if (const auto& button = actionButton())
        button->setAlpha(currentContentAlpha_);
}

std::shared_ptr<PWButton> HTLockScreenNotificationCell::_buttonWithLabel(const std::string& label)
{
    auto button = std::make_shared<PWButton>();
    button->setTitleForState(label, PWControlStateNormal);
    button->setBackgroundColor(PWColor::clearColor());
    button->setTitleColorForState(defaultColorForSecondaryText(), PWControlStateNormal);
    button->titleLabel()->setFont(defaultFontForSecondaryText());
    std::weak_ptr<HTLockScreenNotificationCell> weakSelf = std::static_pointer_cast<HTLockScreenNotificationCell>(shared_from_this());
    button->addTargetActionForControlEvents(
        shared_from_this(),
        [weakSelf](const std::shared_ptr<PWControl>&) {
            if (auto self = weakSelf.lock())
                self->_handleActionButtonPress();
        },
        PWControlEventTouchUpInside);
    return button;
}

void HTLockScreenNotificationCell::_handleActionButtonPress()
{
    if (auto handler = actionButtonHandler_.lock())
        handler->buttonPressed();
}

void HTLockScreenNotificationCell::setRelevanceDateLabel(const std::shared_ptr<PWLabel>& label)
{
    HTNotificationCell::setRelevanceDateLabel(label);
    if (label && isFullQuality()) {
        makeVibrant(label);
        label->setTextColor(_vibrantTextColor());
    }
}

bool HTLockScreenNotificationCell::shouldVerticallyCenterContent() const
{
    return HTNotificationCell::shouldVerticallyCenterContent() && !unlockTextLabel_;
}

bool HTLockScreenNotificationCell::shouldAnimateHintForTouchInCell(float x) const
{
    const double half = bounds().size.width / 2;
    return _shouldReverseLayoutDirection() ? x > half : x < half;
}

void HTLockScreenNotificationCell::_setSeparatorBackdropOverlayBlendMode(int mode)
{
    // At full quality the list's hairlines always blend.
    separatorBlendMode_ = isFullQuality() ? 3 : mode;
}

void HTLockScreenNotificationCell::prepareForReuse()
{
    HTNotificationCell::prepareForReuse();
    if (const auto& button = actionButton())
        button->removeTargetForControlEvents(this, PWControlEventTouchUpInside);
    setResetsScrollOnPluginWillDisable(false);
}

double HTLockScreenNotificationCell::_unlockTextOriginY() const
{
    if (const auto& controller = secondaryContentViewController())
        if (auto view = controller->viewIfLoaded())
            return view->frame().maxY();
    const PWLabel* previous = eventDateLabel()       ? eventDateLabel().get()
                              : secondaryLabel()     ? secondaryLabel().get()
                              : subtitleLabel()      ? subtitleLabel().get()
                                                     : primaryLabel().get();
    return ht_yPositionForLayoutAfterLabel(*unlockTextLabel_, previous, unlockLineBaselineOffsetFromPreviousLine());
}

void HTLockScreenNotificationCell::layoutSubviews()
{
    HTNotificationCell::layoutSubviews();
    const FNRect C = contentView()->bounds();
    const double w = pageWidth();
    const bool rtl = _shouldReverseLayoutDirection();
    // Laying out a row puts it back on its resting page.
    PWView::performWithoutAnimation([&] {
        contentScrollView_->setFrame(FNRect::make(C.minX(), C.minY(), w, C.size.height));
        contentScrollView_->setContentSize({2 * w, C.size.height});
        contentScrollView_->setContentOffset(restingOffset(w));
    });
    FNRect content = realContentView()->frame();
    content.origin.x = rtl ? 0 : w;
    realContentView()->setFrame(content);

    if (unlockTextLabel_) {
        const FNSize size = unlockTextLabel_->sizeThatFits(C.size);
        const double inset = HTNotificationListTextLeadingInset(layoutMode());
        const double x = rtl ? C.maxX() - inset - size.width : inset;
        unlockTextLabel_->setFrame(FNRect::make(x, _unlockTextOriginY(), size.width, size.height));
        if (const auto& attachment = attachmentView()) {
            FNRect frame = attachment->frame();
            frame.origin.y = std::floor((C.size.height - frame.size.height) / 2);
            attachment->setFrame(frame);
        }
    }
}

std::shared_ptr<PWColor> HTLockScreenNotificationCell::defaultColorForRelevanceDate() const
{
    if (PWAccessibilityIsEnhanceBackgroundContrastEnabled())
        return PWColor::colorWithWhiteAlpha(1, 1);
    if (HTGraphicsQuality() == 100)
        return PWColor::colorWithRedGreenBlueAlpha(192.0 / 255, 192.0 / 255, 192.0 / 255, 0.75);
    return PWColor::colorWithWhiteAlpha(1, 0.5);
}

double HTLockScreenNotificationCell::unlockLineBaselineOffsetFromPreviousLine()
{
    return HTFloatFloorForMainScreenScale(19);
}

double HTLockScreenNotificationCell::lastLineBottomPadding()
{
    return HTFloatFloorForMainScreenScale(15);
}

double HTLockScreenBulletinCell::
    rowHeightForTitleSubtitleBodyMaxLinesAttachmentSizeSecondaryContentSizeDatesVisibleRowWidthIncludeUnlockActionText(
        const std::optional<std::string>& title, const std::optional<std::string>& subtitle, const std::optional<std::string>& body,
        unsigned maxLines, FNSize attachmentSize, FNSize secondaryContentSize, bool datesVisible, double rowWidth,
        bool includeUnlockActionText)
{
    const double unlock = includeUnlockActionText ? unlockLineBaselineOffsetFromPreviousLine() : 0;
    double height = 0;
    if (attachmentSize.width != 0) {
        // The body is cut level with the attachment.
        height = unlock + HTAttachmentHeightWithInsets(attachmentSize);
    } else {
        const auto& cell = metrics();
        const double second = cell.secondLineBaselineOffsetFromFirstLine();
        const double width = contentWidthWithRowWidthAndAttachmentSizeForLayoutMode(rowWidth, attachmentSize, layoutModeForDevice());
        height = unlock + (hasText(title) ? cell.firstLineBaselineOffsetFromTop() : 0) + (hasText(subtitle) ? second + 5 : 0) +
                 (hasText(body) ? HTHeightForStringWithFontAndLineLimit(body, cell.defaultFontForSecondaryText(), {width, kUnboundedHeight}, maxLines)
                                : 0) +
                 secondaryContentSize.height + (datesVisible ? second : 0) + lastLineBottomPadding();
    }
    return HTFloatRoundForMainScreenScale(std::max(66.0, height + 2 / HTScreenScaleOrOne()));
}

double HTLockScreenSnoozedAlarmCell::rowHeight()
{
    return oneLineRowHeight();
}

double HTLockScreenSystemAlertCell::rowHeightForTitleBodyRowWidth(const std::optional<std::string>& title,
                                                                  const std::optional<std::string>& body, double rowWidth)
{
    const auto& cell = metrics();
    const double width = contentWidthWithRowWidthAndAttachmentSizeForLayoutMode(rowWidth, {}, layoutModeForDevice());
    const FNSize area{width, kUnboundedHeight};
    const int titleLines = HTNumberOfLineFragmentsForStringWithFont(title, cell.defaultFontForPrimaryText(), area);
    const int bodyLines = HTNumberOfLineFragmentsForStringWithFont(body, cell.defaultFontForSecondaryText(), area);
    if (titleLines + bodyLines < 2)
        return oneLineRowHeight();
    return HTHeightForStringWithFontAndLineLimit(title, cell.defaultFontForPrimaryText(), area, 4) +
           HTHeightForStringWithFontAndLineLimit(body, cell.defaultFontForSecondaryText(), area, 8) +
           HTFloatRoundForMainScreenScale(24.5) + 2 / HTScreenScaleOrOne();
}

HTLockScreenSnoozedAlarmCell::~HTLockScreenSnoozedAlarmCell()
{
    setFireDate(std::nullopt);
}

void HTLockScreenSnoozedAlarmCell::setFireDate(const std::optional<FNDate>& date)
{
    if (countdownLabel_) {
        countdownLabel_->prepareForReuse();
        countdownLabel_->setDelegate(nullptr);
        countdownLabel_->removeFromSuperview();
        countdownLabel_.reset();
    }
    if (date) {
        countdownLabel_ = std::make_shared<HTSnoozedAlarmDateLabel>();
        countdownLabel_->setEndDateWithTimeZone(*date);
        countdownLabel_->setDelegate(std::dynamic_pointer_cast<HTDateLabelDelegate>(shared_from_this()));
        countdownLabel_->setTextColor(defaultColorForSecondaryText());
        countdownLabel_->setBackgroundColor(PWColor::clearColor());
        countdownLabel_->setFont(defaultFontForSecondaryText());
        countdownLabel_->setAlpha(currentContentAlpha());
        countdownLabel_->sizeToFit();
        realContentView()->addSubview(countdownLabel_);
    }
    setNeedsLayout();
}

void HTLockScreenSnoozedAlarmCell::setContentAlpha(float alpha)
{
    HTLockScreenBulletinCell::setContentAlpha(alpha);
    setAlphaOf(countdownLabel_, alpha);
}

void HTLockScreenSnoozedAlarmCell::dateLabelDidChange(const std::shared_ptr<PWLabel>& label)
{
    if (label && label == countdownLabel_) {
        countdownLabel_->sizeToFit();
        setNeedsLayout();
        return;
    }
    HTLockScreenBulletinCell::dateLabelDidChange(label);
}

void HTLockScreenSnoozedAlarmCell::layoutSubviews()
{
    HTLockScreenBulletinCell::layoutSubviews();
    if (!countdownLabel_)
        return;
    countdownLabel_->sizeToFit();
    const double width = countdownLabel_->bounds().size.width;
    const FNRect title = primaryLabel() ? primaryLabel()->frame() : FNRect();
    const double x = _shouldReverseLayoutDirection() ? title.minX() - 6 - width : title.maxX() + 6;
    const double y = ht_yPositionForLabelWithContainerBounds(*countdownLabel_, bounds(), firstLineBaselineOffsetFromTop(),
                                                             countdownLabel_->font());
    countdownLabel_->setFrame(FNRect::make(x, y, width, countdownLabel_->bounds().size.height));
}

void HTLockScreenSystemAlertCell::layoutSubviews()
{
    if (const auto& title = primaryLabel()) {
        title->setNumberOfLines(4);
        title->setLineBreakMode(PWLineBreakByTruncatingTail);
    }
    HTLockScreenBulletinCell::layoutSubviews();
    const auto& body = secondaryLabel();
    if (!body)
        return;
    // The body takes the lines its row height gave it.
    body->setNumberOfLines(0);
    body->setLineBreakMode(PWLineBreakByTruncatingTail);
    const FNRect B = bounds();
    const double W = contentWidthWithRowWidthAndAttachmentSizeForLayoutMode(B.size.width, {}, layoutMode());
    FNSize size;
    double y = 0;
    if (const auto& title = primaryLabel()) {
        size = body->sizeThatFits({W, 0});
        size.width = std::min(size.width, W);
        // A baseline's distance below the title less one body line: the gap between the lines.
        y = title->frame().maxY() + secondLineBaselineOffsetFromFirstLine() - body->font()->lineHeight();
    } else {
        size = {W, HTHeightForStringWithFontAndLineLimit(body->text(), body->font(), {W, kUnboundedHeight}, 8)};
        y = ht_yPositionForLabelWithContainerBounds(*body, B, firstLineBaselineOffsetFromTop(), body->font());
    }
    const double inset = HTNotificationListTextLeadingInset(layoutMode());
    const double x = _shouldReverseLayoutDirection() ? B.maxX() - inset - size.width : inset;
    body->setFrame(FNRect::make(x, y, size.width, size.height));
}
