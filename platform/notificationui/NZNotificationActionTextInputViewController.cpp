/*
 * Builds the quick reply's row, a text field with a send button beside it, and passes typed text
 * to the text-input delegate. The field and the button exist only after loadView, so their
 * accessors ask for the view first, while a title set earlier is kept until the button is made. A
 * touch on the button runs _send, which reads the field and calls the delegate if there is one.
 */
#include "notificationui/NZNotificationActionTextInputViewController.h"

#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWControl.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWView.h"

#include <algorithm>

namespace {

// Keeps the field and the send button across the width: the button at the right, sized to its title.
class NZTextInputRowView : public PWView {
public:
    NZTextInputRowView() : PWView(FNRect{{0, 0}, {320, NZNotificationActionTextInputViewController::kHeight}}) {}
    std::shared_ptr<PWTextField> field;
    std::shared_ptr<PWButton> button;
    FNSize sizeThatFits(FNSize size) const override { return {size.width, NZNotificationActionTextInputViewController::kHeight}; }
    void layoutSubviews() override
    {
        // The button has a fixed width of 72, with margins of 8 around and between the two. In a
        // row of 320 by 52 both are 36 high, the button starts at 240 and the field runs from 8 to
        // 232. Below a width of 96 the field would come out negative, so it is held at 0.
        const FNRect bounds = this->bounds();
        constexpr double margin = 8;
        const double buttonWidth = 72;
        const double height = bounds.size.height - 2 * margin;
        if (button)
            button->setFrame({{bounds.size.width - margin - buttonWidth, margin}, {buttonWidth, height}});
        if (field)
            field->setFrame({{margin, margin}, {std::max(0.0, bounds.size.width - 3 * margin - buttonWidth), height}});
    }
};

} // namespace

void NZNotificationActionTextInputViewController::loadView()
{
    auto row = std::make_shared<NZTextInputRowView>();
    row->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.95, 1));
    textField_ = std::make_shared<PWTextField>();
    textField_->setBackgroundColor(PWColor::colorWithWhiteAlpha(1, 1));
    textField_->setPlaceholder("Message");
    sendButton_ = std::make_shared<PWButton>();
    sendButton_->setTitleForState(buttonTitle_.value_or("Send"), PWControlStateNormal);
    sendButton_->setBackgroundColor(PWColor::systemBlueColor());
    // The controller owns the button and the button keeps this handler, so a strong capture would
    // form a cycle and neither would be freed.
    std::weak_ptr<NZNotificationActionTextInputViewController> weakSelf =
        std::static_pointer_cast<NZNotificationActionTextInputViewController>(shared_from_this());
    sendButton_->addTargetActionForControlEvents(
        shared_from_this(),
        [weakSelf](const std::shared_ptr<PWControl>&) {
            if (auto strong = weakSelf.lock())
                strong->_send();
        },
        PWControlEventTouchUpInside);
    row->field = textField_;
    row->button = sendButton_;
    row->addSubview(textField_);
    row->addSubview(sendButton_);
    setPreferredContentSize({0, kHeight});
    setView(row);
}

void NZNotificationActionTextInputViewController::setButtonTitle(std::optional<std::string> title)
{
    // Kept even when there is no button yet, because loadView reads it. Passing nullopt brings
    // back the default title.
    buttonTitle_ = std::move(title);
    if (sendButton_)
        sendButton_->setTitleForState(buttonTitle_.value_or("Send"), PWControlStateNormal);
}

const std::shared_ptr<PWTextField>& NZNotificationActionTextInputViewController::textField()
{
    // textField_ is null until loadView has run; asking for the view first gets it built.
    view();
    return textField_;
}

const std::shared_ptr<PWButton>& NZNotificationActionTextInputViewController::sendButton()
{
    view();
    return sendButton_;
}

void NZNotificationActionTextInputViewController::_send()
{
    // The text is passed on as typed, without trimming, so a line of spaces counts as text. The
    // field is not cleared here.
    const std::string text = textField_ ? textField_->text() : std::string();
    auto delegate = textInputDelegate_.lock();
    if (text.empty() || !delegate)
        return;
    delegate->textInputViewControllerDidSendTypedText(*this, text);
}
