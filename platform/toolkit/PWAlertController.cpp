/*
 * Turns a list of actions into an alert view or a popover and carries the user's choice back to
 * the chosen action's handler. For an alert view, an action's place in actions_ doubles as its
 * button index. Popover rows carry that index themselves, because cancel actions get no row. The
 * alert view is built on the first presentation and kept, while a popover is built anew from the
 * current actions. The controller must be owned by a shared_ptr before it is presented, since it
 * hands itself out as delegate through shared_from_this.
 */
#include "toolkit/PWAlertController.h"

#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWControl.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWWindow.h"

#include <cmath>

namespace {

constexpr double kPopoverWidth = 270;
constexpr double kPopoverMargin = 12;
constexpr double kPopoverRowHeight = 44;

// The popover's content: the title and message over a row per choice.
class PWAlertControllerPopoverContent : public PWViewController {
public:
    struct Row {
        std::string title;
        int style;
        std::function<void()> chosen;
    };
    PWAlertControllerPopoverContent(std::string title, std::string message, std::vector<Row> rows)
        : title_(std::move(title)), message_(std::move(message)), rows_(std::move(rows))
    {
        // A null view makes _layout measure without building, so the popover's size is known
        // before the view is loaded.
        setPreferredContentSize({kPopoverWidth, _layout(nullptr)});
    }

    void loadView() override
    {
        auto view = std::make_shared<PWView>(FNRect::make(0, 0, kPopoverWidth, preferredContentSize().height));
        _layout(view.get());
        setView(view);
    }

private:
    // Lays the rows into the view when given; answers the height they take.
    double _layout(PWView* view)
    {
        // With no title or message and two rows the height is 12 + 8 + 2 * 44 = 108; a text adds
        // its own height plus 4.
        double y = kPopoverMargin;
        const double width = kPopoverWidth - 2 * kPopoverMargin;
        for (const auto& [text, font] : {std::pair{title_, PWFont::boldSystemFontOfSize(13)}, std::pair{message_, PWFont::systemFontOfSize(13)}}) {
            if (text.empty())
                continue;
            auto label = std::make_shared<PWLabel>();
            label->setText(text);
            label->setFont(font);
            label->setTextColor(PWColor::colorWithRedGreenBlueAlpha(0.45, 0.45, 0.47, 1));
            label->setTextAlignment(PWLabel::Alignment::Center);
            label->setNumberOfLines(0);
            const double height = std::ceil(label->sizeThatFits({width, 0}).height);
            label->setFrame(FNRect::make(kPopoverMargin, y, width, height));
            if (view)
                view->addSubview(label);
            y += height + 4;
        }
        // After a text, its trailing 4 and this 8 make a full margin of 12 above the first row.
        y += kPopoverMargin - 4;
        for (const Row& row : rows_) {
            if (view) {
                auto button = std::make_shared<PWButton>();
                button->setFrame(FNRect::make(0, y, kPopoverWidth, kPopoverRowHeight));
                button->setTitleForState(row.title, 0);
                button->setTitleColorForState(row.style == PWAlertAction::Destructive
                                                  ? PWColor::colorWithRedGreenBlueAlpha(1, 0.23, 0.19, 1)
                                                  : PWColor::colorWithRedGreenBlueAlpha(0, 0.48, 1, 1),
                                              0);
                auto separator = std::make_shared<PWView>(FNRect::make(0, y, kPopoverWidth, 0.5));
                separator->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.78, 0.78, 0.8, 1));
                button->addTargetActionForControlEvents(button, [chosen = row.chosen](const std::shared_ptr<PWControl>&) { chosen(); },
                                                        PWControlEventTouchUpInside);
                view->addSubview(button);
                // Added after the button so that the line lies over the button's top edge.
                view->addSubview(separator);
            }
            // Advances in the measuring pass too, so that both passes arrive at the same height.
            y += kPopoverRowHeight;
        }
        return y;
    }

    std::string title_;
    std::string message_;
    std::vector<Row> rows_;
};

} // namespace

std::shared_ptr<PWAlertController>
PWAlertController::alertControllerWithTitleMessagePreferredStyle(const std::string& title, const std::string& message, int style)
{
    auto controller = std::make_shared<PWAlertController>();
    controller->title_ = title;
    controller->message_ = message;
    controller->style_ = style;
    return controller;
}

void PWAlertController::addAction(PWAlertAction action)
{
    actions_.push_back(std::move(action));
}

void PWAlertController::presentAnimated(bool animated)
{
    // Later presentations reuse this view, so a title, message or action has to be set before the
    // first one to appear in it.
    if (!alertView_) {
        alertView_ = std::make_shared<PWAlertView>();
        alertView_->setTitle(title_);
        alertView_->setMessage(message_);
        // Buttons are added in the order of actions_, which alertViewClickedButtonAtIndex relies
        // on. Cancel, Default, Default gives buttons 0, 1 and 2, with 0 as cancel and 1 as
        // default; the index check keeps button 2 from taking over.
        for (const auto& action : actions_) {
            const long index = alertView_->addButtonWithTitle(action.title);
            if (action.style == PWAlertAction::Cancel)
                alertView_->setCancelButtonIndex(index);
            else if (action.style == PWAlertAction::Default && alertView_->defaultButtonIndex() < 0 && !defaultActionIndex_)
                alertView_->setDefaultButtonIndex(index);
        }
        // An explicit default is applied after the loop, once its button exists. An index past the
        // last action is ignored, and the loop has then picked no default either.
        if (defaultActionIndex_ && *defaultActionIndex_ < actions_.size())
            alertView_->setDefaultButtonIndex(static_cast<long>(*defaultActionIndex_));
        alertView_->setDelegate(std::static_pointer_cast<PWAlertController>(shared_from_this()));
    }
    alertView_->setScreen(screen_);
    alertView_->popupAlertAnimated(animated);
}

const std::shared_ptr<PWPopoverPresentationController>& PWAlertController::popoverPresentationController()
{
    if (!popoverPresentation_)
        popoverPresentation_ = std::make_shared<PWPopoverPresentationController>();
    return popoverPresentation_;
}

void PWAlertController::_presentAsPopoverAnimated(bool animated)
{
    if (popover_ && popover_->isPopoverVisible())
        return;
    // The controller owns the popover, whose rows hold these callbacks; a strong reference here
    // would keep the two alive in a cycle.
    std::weak_ptr<PWAlertController> weakSelf = std::static_pointer_cast<PWAlertController>(shared_from_this());
    std::vector<PWAlertControllerPopoverContent::Row> rows;
    // The index captured is the place in actions_, not the row number: with Cancel first, row 0
    // carries index 1.
    for (std::size_t index = 0; index < actions_.size(); ++index)
        if (actions_[index].style != PWAlertAction::Cancel)
            rows.push_back({actions_[index].title, actions_[index].style, [weakSelf, index] {
                                if (auto self = weakSelf.lock())
                                    self->_chooseActionAtIndex(index);
                            }});
    popover_ = std::make_shared<PWPopoverController>(std::make_shared<PWAlertControllerPopoverContent>(title_, message_, std::move(rows)));
    popover_->setDelegate(std::static_pointer_cast<PWAlertController>(shared_from_this()));
    popover_->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(
        popoverPresentation_->sourceRect(), popoverPresentation_->sourceView(), popoverPresentation_->permittedArrowDirections(),
        animated);
}

void PWAlertController::_chooseActionAtIndex(std::size_t index)
{
    // Dismissing the popover or running the handler may drop the last outside reference to the
    // controller; this one keeps it alive until the method returns.
    auto keep = shared_from_this();
    // popover_ is emptied and the delegate cleared before the dismissal, so it can't come back
    // through popoverControllerDidDismissPopover and run the cancel action on top of the chosen
    // one.
    if (auto popover = std::exchange(popover_, nullptr)) {
        popover->setDelegate(nullptr);
        popover->dismissPopoverAnimated(true);
    }
    if (index >= actions_.size())
        return;
    // A copy, so that a handler which adds actions can't invalidate the one that is running.
    const PWAlertAction action = actions_[index];
    if (action.handler)
        action.handler(action);
}

void PWAlertController::popoverControllerDidDismissPopover(PWPopoverController&)
{
    auto keep = shared_from_this();
    // Emptied first, so that _chooseActionAtIndex finds no popover to dismiss a second time.
    popover_ = nullptr;
    // The first cancel action stands for the touch outside. Without one, the popover just goes and
    // no handler runs.
    for (std::size_t index = 0; index < actions_.size(); ++index)
        if (actions_[index].style == PWAlertAction::Cancel) {
            _chooseActionAtIndex(index);
            return;
        }
}

void PWAlertController::presentFromViewControllerAnimated(const std::shared_ptr<PWViewController>& presenter, bool animated)
{
    // An action sheet without a source view falls through to the alert view.
    if (style_ == kStyleActionSheet && popoverPresentation_ && popoverPresentation_->sourceView()) {
        _presentAsPopoverAnimated(animated);
        return;
    }
    // isViewLoaded is asked first because view() on a controller whose view isn't loaded could
    // load it just to find a screen.
    auto window = presenter && presenter->isViewLoaded() ? presenter->view()->window() : nullptr;
    screen_ = window ? window->screen() : nullptr;
    presentAnimated(animated);
}

void PWAlertController::dismissAnimated(bool animated)
{
    // With its delegate cleared the popover goes without running the cancel action: putting the
    // alert away from code is not a choice.
    if (auto popover = std::exchange(popover_, nullptr)) {
        popover->setDelegate(nullptr);
        popover->dismissPopoverAnimated(animated);
    }
    if (alertView_ && alertView_->isVisible())
        alertView_->dismissAnimated(animated);
}

void PWAlertController::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index)
{
    // The view passes on whatever index it was dismissed with, so a negative one, or one beyond
    // the actions, is dropped here.
    if (index < 0 || index >= static_cast<long>(actions_.size()))
        return;
    const PWAlertAction action = actions_[static_cast<std::size_t>(index)];
    if (action.handler)
        action.handler(action);
}
