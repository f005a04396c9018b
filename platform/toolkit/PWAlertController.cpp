#include "toolkit/PWAlertController.h"

#include "toolkit/PWScreen.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWWindow.h"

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
    if (!alertView_) {
        alertView_ = std::make_shared<PWAlertView>();
        alertView_->setTitle(title_);
        alertView_->setMessage(message_);
        for (const auto& action : actions_) {
            const long index = alertView_->addButtonWithTitle(action.title);
            if (action.style == PWAlertAction::Cancel)
                alertView_->setCancelButtonIndex(index);
            else if (action.style == PWAlertAction::Default && alertView_->defaultButtonIndex() < 0 && !defaultActionIndex_)
                alertView_->setDefaultButtonIndex(index);
        }
        if (defaultActionIndex_ && *defaultActionIndex_ < actions_.size())
            alertView_->setDefaultButtonIndex(static_cast<long>(*defaultActionIndex_));
        alertView_->setDelegate(std::static_pointer_cast<PWAlertController>(shared_from_this()));
    }
    alertView_->setScreen(screen_);
    alertView_->popupAlertAnimated(animated);
}

void PWAlertController::presentFromViewControllerAnimated(const std::shared_ptr<PWViewController>& presenter, bool animated)
{
    auto window = presenter && presenter->isViewLoaded() ? presenter->view()->window() : nullptr;
    screen_ = window ? window->screen() : nullptr;
    presentAnimated(animated);
}

void PWAlertController::dismissAnimated(bool animated)
{
    if (alertView_ && alertView_->isVisible())
        alertView_->dismissAnimated(animated);
}

void PWAlertController::alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>&, long index)
{
    if (index < 0 || index >= static_cast<long>(actions_.size()))
        return;
    const PWAlertAction action = actions_[static_cast<std::size_t>(index)];
    if (action.handler)
        action.handler(action);
}
