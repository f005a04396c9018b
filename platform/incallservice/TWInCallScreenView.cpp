#include "incallservice/TWInCallScreenView.h"

#include "callcontrol/TWCallCenter.h"
#include "compositing/LYLayer.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace {

constexpr double kCallButtonDiameter = 78;
constexpr double kCallButtonsBottomInset = 110;
constexpr double kNameTop = 120;

std::shared_ptr<PWLabel> makeLabel(double size, double white, bool light)
{
    auto label = std::make_shared<PWLabel>();
    label->setFont(light ? PWFont::lightSystemFontOfSize(size) : PWFont::systemFontOfSize(size));
    label->setTextColor(PWColor::colorWithWhiteAlpha(white, 1));
    label->setTextAlignment(PWLabel::Alignment::Center);
    return label;
}

std::shared_ptr<PWButton> makeButton(const char* title, std::shared_ptr<PWColor> colour)
{
    auto button = std::make_shared<PWButton>(FNRect::make(0, 0, kCallButtonDiameter, kCallButtonDiameter));
    button->setTitleForState(std::string(title), 0);
    button->setTitleColorForState(PWColor::colorWithWhiteAlpha(1, 1), 0);
    button->titleLabel()->setFont(PWFont::systemFontOfSize(15));
    button->setBackgroundColor(colour);
    button->layer()->setCornerRadius(kCallButtonDiameter / 2);
    return button;
}

std::string stateText(const TWCall& call)
{
    switch (call.status()) {
    case TWCallStatusRinging:
        return "incoming call";
    case TWCallStatusSending:
        return "calling…";
    case TWCallStatusHeld:
        return "on hold";
    case TWCallStatusDisconnecting:
        return "call ending…";
    default:
        return TWInCallScreenView::durationText(call.callDuration());
    }
}

// The call a button acts on: the one ringing, else the one shown.
std::shared_ptr<TWCall> ringingCall()
{
    return TWCallCenter::sharedInstance()->callWithStatus(TWCallStatusRinging);
}

} // namespace

std::shared_ptr<TWInCallScreenView> TWInCallScreenView::make(const FNRect& frame)
{
    auto view = std::make_shared<TWInCallScreenView>(frame);
    view->addSubviewsAndActions();
    view->update();
    return view;
}

TWInCallScreenView::TWInCallScreenView(const FNRect& frame)
    : PWView(frame), nameLabel_(makeLabel(34, 1, true)), stateLabel_(makeLabel(18, 0.75, false)),
      acceptButton_(makeButton("Accept", PWColor::colorWithRedGreenBlueAlpha(0.2, 0.78, 0.35, 1))),
      declineButton_(makeButton("Decline", PWColor::colorWithRedGreenBlueAlpha(0.93, 0.23, 0.2, 1))),
      endButton_(makeButton("End", PWColor::colorWithRedGreenBlueAlpha(0.93, 0.23, 0.2, 1)))
{
    setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.09, 0.1, 0.13, 1));
    setOpaque(true);
}

void TWInCallScreenView::addSubviewsAndActions()
{
    for (const auto& view : std::initializer_list<std::shared_ptr<PWView>>{nameLabel_, stateLabel_, acceptButton_, declineButton_, endButton_})
        addSubview(view);
    auto self = std::static_pointer_cast<TWInCallScreenView>(shared_from_this());
    acceptButton_->addTargetActionForControlEvents(
        self, [](const auto&) { TWCallCenter::sharedInstance()->answerCall(ringingCall()); }, PWControlEventTouchUpInside);
    declineButton_->addTargetActionForControlEvents(
        self, [](const auto&) { TWCallCenter::sharedInstance()->disconnectCall(ringingCall()); }, PWControlEventTouchUpInside);
    endButton_->addTargetActionForControlEvents(
        self,
        [](const auto&) {
            auto calls = TWCallCenter::sharedInstance();
            if (calls->callWithStatus(TWCallStatusHeld) && calls->callWithStatus(TWCallStatusActive))
                calls->disconnectCurrentCallAndActivateHeld();
            else
                calls->disconnectCall(calls->displayedCallFromCalls(nullptr));
        },
        PWControlEventTouchUpInside);
}

std::string TWInCallScreenView::durationText(double seconds)
{
    const long total = seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0;
    const long hours = total / 3600;
    const long minutes = total / 60 % 60;
    const long rest = total % 60;
    char text[32];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", hours, minutes, rest);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", minutes, rest);
    return text;
}

void TWInCallScreenView::update()
{
    auto call = TWCallCenter::sharedInstance()->displayedCallFromCalls(nullptr);
    nameLabel_->setText(call ? std::optional<std::string>(call->displayName()) : std::nullopt);
    stateLabel_->setText(call ? std::optional<std::string>(stateText(*call)) : std::nullopt);
    const bool ringing = call && call->status() == TWCallStatusRinging;
    acceptButton_->setHidden(!ringing);
    declineButton_->setHidden(!ringing);
    endButton_->setHidden(!call || ringing);
    setNeedsLayout();
}

void TWInCallScreenView::layoutSubviews()
{
    const FNRect bounds = this->bounds();
    const double width = bounds.size.width;
    nameLabel_->setFrame(FNRect::make(20, kNameTop, width - 40, 44));
    stateLabel_->setFrame(FNRect::make(20, kNameTop + 50, width - 40, 24));
    const double buttonsTop = bounds.size.height - kCallButtonsBottomInset - kCallButtonDiameter;
    const double half = kCallButtonDiameter / 2;
    declineButton_->setFrame(FNRect::make(width * 0.25 - half, buttonsTop, kCallButtonDiameter, kCallButtonDiameter));
    acceptButton_->setFrame(FNRect::make(width * 0.75 - half, buttonsTop, kCallButtonDiameter, kCallButtonDiameter));
    endButton_->setFrame(FNRect::make(width / 2 - half, buttonsTop, kCallButtonDiameter, kCallButtonDiameter));
}
