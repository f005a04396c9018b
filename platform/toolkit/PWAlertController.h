#pragma once

#include "toolkit/PWAlertView.h"

class PWScreen;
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
// handler and puts the alert away. Main thread.
class PWAlertController : public FNObject, public PWAlertViewDelegate {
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
    bool isPresented() const { return alertView_ && alertView_->isVisible(); }
    const std::shared_ptr<PWAlertView>& alertView() const { return alertView_; }

    // PWAlertViewDelegate
    void alertViewClickedButtonAtIndex(const std::shared_ptr<PWAlertView>& view, long index) override;

private:
    std::string title_;
    std::string message_;
    int style_ = kStyleAlert;
    std::vector<PWAlertAction> actions_;
    std::optional<std::size_t> defaultActionIndex_;
    std::shared_ptr<PWAlertView> alertView_;
    std::shared_ptr<PWScreen> screen_;
};
