#pragma once

#include "toolkit/PWAlertView.h"
#include "toolkit/PWPopoverController.h"
#include "toolkit/PWPopoverPresentationController.h"

class PWScreen;
class PWView;
class PWViewController;

#include <functional>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One choice of an alert controller: its title, its style (0 default, 1 cancel, 2 destructive)
// and what it does when chosen.
struct PWAlertAction {
    enum Style : int { Default = 0, Cancel = 1, Destructive = 2 };
    std::string title;
    int style = Default;
    std::function<void(const PWAlertAction&)> handler;
};

// An alert made of actions: shown as an alert view with one button an action (the cancel action
// its cancel button, the first default action its default one); a chosen button runs its action's
// handler and puts the alert away. An action sheet whose popover presentation names a source view
// is presented from a view controller as a popover at that view instead: its title, message and a
// row per action but the cancel one, which a touch outside the popover stands for. Main thread.
class PWAlertController : public FNObject, public PWAlertViewDelegate, public PWPopoverControllerDelegate {
public:
    static constexpr int kStyleActionSheet = 0;
    static constexpr int kStyleAlert = 1;

    static std::shared_ptr<PWAlertController> alertControllerWithTitleMessagePreferredStyle(const std::string& title,
                                                                                        const std::string& message,
                                                                                        int style);
    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    int preferredStyle() const { return style_; }
    void addAction(PWAlertAction action);
    const std::vector<PWAlertAction>& actions() const { return actions_; }
    // The action (by its place among those added) the alert offers as its default button, in
    // place of the first default-style one; it may be the cancel action too.
    void _setDefaultAlertAction(std::size_t index) { defaultActionIndex_ = index; }
    std::optional<std::size_t> defaultAlertAction() const { return defaultActionIndex_; }

    void presentAnimated(bool animated);
    // Presented by a view controller: on the screen of the presenter's window (the main screen
    // while its view is in none).
    void presentFromViewControllerAnimated(const std::shared_ptr<PWViewController>& presenter, bool animated);
    void dismissAnimated(bool animated);
    bool isPresented() const { return (alertView_ && alertView_->isVisible()) || (popover_ && popover_->isPopoverVisible()); }
    const std::shared_ptr<PWAlertView>& alertView() const { return alertView_; }
    // Made on first asking.
    const std::shared_ptr<PWPopoverPresentationController>& popoverPresentationController();
    // The popover it is shown in, while presented as one.
    const std::shared_ptr<PWPopoverController>& popover() const { return popover_; }

    // PWAlertViewDelegate
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& view, long index) override;
    // PWPopoverControllerDelegate: a touch outside is the cancel action.
    void popoverControllerDidDismissPopover(PWPopoverController& popover) override;

private:
    void _presentAsPopoverAnimated(bool animated);
    void _chooseActionAtIndex(std::size_t index);

    std::string title_;
    std::string message_;
    int style_ = kStyleAlert;
    std::vector<PWAlertAction> actions_;
    std::optional<std::size_t> defaultActionIndex_;
    std::shared_ptr<PWAlertView> alertView_;
    std::shared_ptr<PWScreen> screen_;
    std::shared_ptr<PWPopoverPresentationController> popoverPresentation_;
    std::shared_ptr<PWPopoverController> popover_;
};
