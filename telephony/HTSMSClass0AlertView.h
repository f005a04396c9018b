#pragma once

#include "alerts/HTAlertView.h"
#include "toolkit/PWViewController.h"

#include "toolkit/PWAttributedString.h"

#include <functional>
#include <memory>
#include <string>

class PWButton;
class PWLabel;
class PWNavigationBar;
class PWTextView;
class PWVisualEffectView;
class HTSMSClass0AlertView;

class HTSMSClass0AlertDisplayDelegate {
public:
    virtual ~HTSMSClass0AlertDisplayDelegate() = default;
    virtual void smsClass0AlertDisplayDidTapLearnMoreButton(HTSMSClass0AlertView& view) = 0;
};

// A class-0 text's display: a dark blur over everything, a small rounded card with the title, the
// text and "Dismiss", and a learn-more button at the bottom of the screen.
class HTSMSClass0AlertView : public HTAlertView {
public:
    explicit HTSMSClass0AlertView(const FNRect& frame);

    const std::string& messageString() const { return messageString_; }
    void setMessageString(const std::string& text);
    HTSMSClass0AlertDisplayDelegate* delegate() const { return delegate_; }
    void setDelegate(HTSMSClass0AlertDisplayDelegate* delegate) { delegate_ = delegate; }

    void dismissButtonClicked();
    void learnMoreButtonClicked();

    const std::shared_ptr<PWLabel>& messageTextLabel();
    const std::shared_ptr<PWLabel>& messageTitleLabel();
    const std::shared_ptr<PWButton>& dismissButton();
    const std::shared_ptr<PWButton>& learnMoreButton();
    const std::shared_ptr<PWView>& contentContainerView();

    // HTAlertView
    void alertDisplayWillBecomeVisible() override;
    void layoutSubviews() override;

private:
    const std::shared_ptr<PWVisualEffectView>& darkBlurView();
    const std::shared_ptr<PWVisualEffectView>& alertContainerView();
    const std::shared_ptr<PWVisualEffectView>& blurEffectContainerView();

    std::shared_ptr<PWView> contentContainerView_;
    std::shared_ptr<PWVisualEffectView> alertContainerView_;
    std::shared_ptr<PWVisualEffectView> blurEffectContainerView_;
    std::shared_ptr<PWVisualEffectView> darkBlurView_;
    std::shared_ptr<PWLabel> messageTextLabel_;
    std::shared_ptr<PWLabel> messageTitleLabel_;
    std::shared_ptr<PWButton> dismissButton_;
    std::shared_ptr<PWButton> learnMoreButton_;
    std::shared_ptr<PWView> hairline_;
    std::string messageString_;
    HTSMSClass0AlertDisplayDelegate* delegate_ = nullptr;
};

// The page that says what a flash message is.
class HTSMSClass0AboutViewController : public PWViewController {
public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void doneButtonTapped();
    // Runs as the page starts to leave by its done button.
    void setDoneHandler(std::function<void()> handler) { doneHandler_ = std::move(handler); }
    static PWAttributedString formattedAboutText();

    const std::shared_ptr<PWNavigationBar>& navigationBar() const { return navigationBar_; }
    const std::shared_ptr<PWTextView>& aboutContentView() const { return aboutContentView_; }

private:
    void layoutAboutPage();

    std::shared_ptr<PWNavigationBar> navigationBar_;
    std::shared_ptr<PWTextView> aboutContentView_;
    std::function<void()> doneHandler_;
};
