#include "telephony/HTSMSClass0AlertView.h"

#include "compositing/LYLayer.h"
#include "foundation/FNBundle.h"
#include "foundation/FNFormat.h"
#include "telephony/FNDictionary+TYHelpers.h"
#include "telephony/HTSMSClass0Alert.h"
#include "toolkit/PWBarButtonItem.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWNavigationBar.h"
#include "toolkit/PWStatusBar.h"
#include "toolkit/PWTextView.h"
#include "toolkit/PWVisualEffectView.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kClass0CardWidth = 270;
constexpr double kClass0TextWidth = 230;
constexpr double kClass0ButtonHeight = 44;

std::shared_ptr<PWButton> htClass0SystemButton(const std::string& title, std::shared_ptr<PWFont> font)
{
    auto button = std::make_shared<PWButton>(FNRect{});
    button->setTitleForState(title, PWControlStateNormal);
    button->setTitleColorForState(PWColor::colorWithWhiteAlpha(1, 1), PWControlStateNormal);
    button->titleLabel()->setFont(std::move(font));
    return button;
}

// The UTF-16 length of the text's first bytes, as styled-text ranges count.
std::size_t htClass0UTF16Length(const std::string& text, std::size_t bytes)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < bytes && i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) != 0x80)
            units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

} // namespace

HTSMSClass0AlertView::HTSMSClass0AlertView(const FNRect& frame) : HTAlertView(frame) {}

void HTSMSClass0AlertView::setMessageString(const std::string& text)
{
    messageString_ = text;
    messageTextLabel()->setText(text);
    setNeedsLayout();
}

const std::shared_ptr<PWVisualEffectView>& HTSMSClass0AlertView::darkBlurView()
{
    if (!darkBlurView_) {
        darkBlurView_ = PWVisualEffectView::make(PWBlurEffect::effectWithStyle(2));
        darkBlurView_->setFrame(bounds());
        addSubview(darkBlurView_);
        sendSubviewToBack(darkBlurView_);
    }
    return darkBlurView_;
}

const std::shared_ptr<PWVisualEffectView>& HTSMSClass0AlertView::alertContainerView()
{
    if (!alertContainerView_) {
        alertContainerView_ = PWVisualEffectView::make(PWVibrancyEffect::effectForBlurEffect(PWBlurEffect::effectWithStyle(2)));
        alertContainerView_->setFrame(bounds());
        auto clear = std::make_shared<PWView>(FNRect{{0, 0}, bounds().size});
        clear->setBackgroundColor(PWColor::clearColor());
        alertContainerView_->contentView()->addSubview(clear);
        addSubview(alertContainerView_);
        sendSubviewToBack(alertContainerView_);
    }
    return alertContainerView_;
}

const std::shared_ptr<PWVisualEffectView>& HTSMSClass0AlertView::blurEffectContainerView()
{
    if (!blurEffectContainerView_) {
        blurEffectContainerView_ = PWVisualEffectView::make(PWBlurEffect::effectWithStyle(1));
        blurEffectContainerView_->setAlpha(0.6);
        blurEffectContainerView_->setClipsToBounds(true);
        if (const auto& layer = blurEffectContainerView_->layer())
            layer->setCornerRadius(13);
        addSubview(blurEffectContainerView_);
    }
    return blurEffectContainerView_;
}

const std::shared_ptr<PWView>& HTSMSClass0AlertView::contentContainerView()
{
    if (!contentContainerView_) {
        contentContainerView_ = std::make_shared<PWView>(FNRect{});
        contentContainerView_->setBackgroundColor(PWColor::clearColor());
        addSubview(contentContainerView_);
    }
    return contentContainerView_;
}

const std::shared_ptr<PWLabel>& HTSMSClass0AlertView::messageTitleLabel()
{
    if (!messageTitleLabel_) {
        messageTitleLabel_ = std::make_shared<PWLabel>(FNRect{});
        messageTitleLabel_->setText(TYHelpers::USSDString("CLASS0SMS_ALERT_TITLE"));
        messageTitleLabel_->setFont(PWFont::boldSystemFontOfSize(17));
        messageTitleLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
        const FNSize size = messageTitleLabel_->sizeThatFits({kClass0TextWidth, 100});
        messageTitleLabel_->setFrame(FNRect::make(0, 0, std::ceil(size.width), std::ceil(size.height)));
        contentContainerView()->addSubview(messageTitleLabel_);
    }
    return messageTitleLabel_;
}

const std::shared_ptr<PWLabel>& HTSMSClass0AlertView::messageTextLabel()
{
    if (!messageTextLabel_) {
        messageTextLabel_ = std::make_shared<PWLabel>(FNRect{});
        messageTextLabel_->setTextAlignment(PWLabel::Alignment::Center);
        messageTextLabel_->setFont(PWFont::systemFontOfSize(15));
        messageTextLabel_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
        messageTextLabel_->setLineBreakMode(PWLineBreakByWordWrapping);
        messageTextLabel_->setNumberOfLines(0);
        contentContainerView()->addSubview(messageTextLabel_);
    }
    return messageTextLabel_;
}

const std::shared_ptr<PWButton>& HTSMSClass0AlertView::dismissButton()
{
    if (!dismissButton_) {
        dismissButton_ = htClass0SystemButton(TYHelpers::USSDString("Dismiss"), PWFont::boldSystemFontOfSize(17));
        std::weak_ptr<HTSMSClass0AlertView> weak = std::static_pointer_cast<HTSMSClass0AlertView>(shared_from_this());
        dismissButton_->addTargetActionForControlEvents(
            dismissButton_,
            [weak](const std::shared_ptr<PWControl>&) {
                if (auto view = weak.lock())
                    view->dismissButtonClicked();
            },
            PWControlEventTouchUpInside);
        // The line between the text and the button.
        hairline_ = std::make_shared<PWView>(FNRect{});
        hairline_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, 0.1));
        hairline_->setUserInteractionEnabled(false);
        contentContainerView()->addSubview(dismissButton_);
        contentContainerView()->addSubview(hairline_);
    }
    return dismissButton_;
}

const std::shared_ptr<PWButton>& HTSMSClass0AlertView::learnMoreButton()
{
    if (!learnMoreButton_) {
        learnMoreButton_ = htClass0SystemButton(TYHelpers::USSDString("CLASS0SMS_ALERT_LEARN_MORE_TITLE"), PWFont::systemFontOfSize(15));
        std::weak_ptr<HTSMSClass0AlertView> weak = std::static_pointer_cast<HTSMSClass0AlertView>(shared_from_this());
        learnMoreButton_->addTargetActionForControlEvents(
            learnMoreButton_,
            [weak](const std::shared_ptr<PWControl>&) {
                if (auto view = weak.lock())
                    view->learnMoreButtonClicked();
            },
            PWControlEventTouchUpInside);
        alertContainerView()->contentView()->addSubview(learnMoreButton_);
    }
    return learnMoreButton_;
}

void HTSMSClass0AlertView::alertDisplayWillBecomeVisible()
{
    if (auto owner = alert()) {
        const FNValue text = owner->objectForKey(HTSMSClass0StringKey);
        if (text.isString())
            setMessageString(text.stringValue());
    }
}

void HTSMSClass0AlertView::dismissButtonClicked() { dismiss(); }

void HTSMSClass0AlertView::learnMoreButtonClicked()
{
    if (delegate_)
        delegate_->smsClass0AlertDisplayDidTapLearnMoreButton(*this);
}

void HTSMSClass0AlertView::layoutSubviews()
{
    HTAlertView::layoutSubviews();
    const FNRect bounds = this->bounds();
    const double H = bounds.size.height;
    const double W = bounds.size.width;
    auto title = messageTitleLabel();
    auto text = messageTextLabel();
    auto button = dismissButton();
    auto learnMore = learnMoreButton();
    const FNSize learnMoreSize = learnMore->sizeThatFits({W, H});
    const double titleHeight = title->bounds().size.height;
    const double limit = std::max(0.0, H - 40 - 52 - 24 - (titleHeight + 16) - (learnMoreSize.height + 32) - 44);
    const double fitting = std::ceil(text->sizeThatFits({kClass0TextWidth, limit}).height);
    const double textHeight = std::min(limit, fitting);

    const double cardHeight = textHeight + 52 + 44 + 24;
    const FNRect card = FNRect::make(std::round((W - kClass0CardWidth) / 2), std::round((H - cardHeight) / 2), kClass0CardWidth, cardHeight);
    blurEffectContainerView()->setFrame(card);
    contentContainerView()->setFrame(card);
    bringSubviewToFront(contentContainerView());

    const FNSize titleSize = title->bounds().size;
    title->setFrame(FNRect::make(std::round((kClass0CardWidth - titleSize.width) / 2), 36 - titleSize.height, titleSize.width, titleSize.height));
    const double textTop = 36 + 16;
    text->setFrame(FNRect::make(20, textTop, kClass0TextWidth, textHeight));
    const double buttonTop = textTop + textHeight + 24;
    button->setFrame(FNRect::make(0, buttonTop, kClass0CardWidth, kClass0ButtonHeight));
    hairline_->setFrame(FNRect::make(0, buttonTop - 1, kClass0CardWidth, 1));

    alertContainerView()->setFrame(bounds);
    darkBlurView()->setFrame(bounds);
    const double learnWidth = std::ceil(learnMoreSize.width);
    const double learnHeight = std::ceil(learnMoreSize.height);
    learnMore->setFrame(FNRect::make(std::round((W - learnWidth) / 2), H - 32 - learnHeight, learnWidth, learnHeight));
}

void HTSMSClass0AboutViewController::viewDidLoad()
{
    PWViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
    aboutContentView_ = std::make_shared<PWTextView>(FNRect{});
    aboutContentView_->setFont(PWFont::systemFontOfSize(18));
    aboutContentView_->setScrollEnabled(false);
    aboutContentView_->setEditable(false);
    aboutContentView_->setSelectable(false);
    aboutContentView_->setAttributedText(formattedAboutText());
    root->addSubview(aboutContentView_);
    navigationBar_ = std::make_shared<PWNavigationBar>(FNRect{});
    auto item = std::make_shared<PWNavigationItem>(TYHelpers::USSDString("CLASS0SMS_ABOUT_TITLE"));
    std::weak_ptr<HTSMSClass0AboutViewController> weak = std::static_pointer_cast<HTSMSClass0AboutViewController>(shared_from_this());
    item->setRightBarButtonItem(std::make_shared<PWBarButtonItem>(
        FNBundle::mainBundle()->localizedStringForKeyValueTable("DONE", std::nullopt, "Hearth"), PWBarButtonItemStyle::Done, [weak] {
            if (auto self = weak.lock())
                self->doneButtonTapped();
        }));
    navigationBar_->pushNavigationItem(item);
    navigationBar_->setTranslucent(false);
    root->addSubview(navigationBar_);
    root->bringSubviewToFront(navigationBar_);
    layoutAboutPage();
}

void HTSMSClass0AboutViewController::viewDidLayoutSubviews()
{
    PWViewController::viewDidLayoutSubviews();
    if (navigationBar_)
        layoutAboutPage();
}

void HTSMSClass0AboutViewController::layoutAboutPage()
{
    const FNRect bounds = view()->bounds();
    const double barHeight = PWStatusBar::heightForStyleOrientation(0, 1) + PWNavigationBar::kDefaultHeight;
    navigationBar_->setFrame(FNRect::make(0, 0, bounds.size.width, barHeight));
    aboutContentView_->setFrame(bounds);
    aboutContentView_->setTextContainerInset(FNEdgeInsets{barHeight + 10, 10, 10, 10});
}

void HTSMSClass0AboutViewController::doneButtonTapped()
{
    if (auto handler = std::exchange(doneHandler_, nullptr))
        handler();
    dismissViewControllerAnimatedCompletion(true, nullptr);
}

PWAttributedString HTSMSClass0AboutViewController::formattedAboutText()
{
    const std::string classZero = TYHelpers::USSDString("CLASS0SMS_CLASS_0_SMS");
    const std::string flash = TYHelpers::USSDString("CLASS0SMS_FLASH_SMS");
    const std::string text = FNFormat(TYHelpers::USSDString("CLASS0SMS_ABOUT_BODY"), classZero, flash);
    PWTextAttributes plain;
    plain.font = PWFont::systemFontOfSize(14);
    PWAttributedString styled(text, plain);
    PWTextAttributes bold;
    bold.font = PWFont::boldSystemFontOfSize(14);
    for (const std::string& part : {classZero, flash}) {
        const std::size_t at = part.empty() ? std::string::npos : text.find(part);
        if (at != std::string::npos)
            styled.addAttributes(bold, htClass0UTF16Length(text, at), htClass0UTF16Length(part, part.size()));
    }
    return styled;
}
