#pragma once

#include "alerts/HTAlertView.h"
#include "lockscreen/HTUIPasscodeViewWithLockScreenStyle.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class HTAppStatusBarSettingsAssertion;
class HTPasscodeEntryAlertView;
class HTUIPasscodeLockView;

// Asked whether the passcode views show by themselves once the alert is visible (unanswered: yes).
class HTPasscodeEntryAlertViewDelegate {
public:
    virtual ~HTPasscodeEntryAlertViewDelegate() = default;
    virtual std::optional<bool> passcodeAlertViewShouldShowAutomaticallyWhenVisible(const HTPasscodeEntryAlertView&)
    {
        return std::nullopt;
    }
};

// The display of the passcode entry alert: a passcode view in the lock screen's look, blurred,
// that springs in once the alert is visible and out again before the alert goes, keeping the
// shell's status bar up while it shows. Subclasses give their own passcode view generator.
class HTPasscodeEntryAlertView : public HTAlertView {
public:
    using Completion = std::function<void(bool finished)>;

    explicit HTPasscodeEntryAlertView(const FNRect& frame);
    ~HTPasscodeEntryAlertView() override;
    // Made, then set up (the generator is the subclass's); further arguments go to its constructor.
    template <typename View = HTPasscodeEntryAlertView, typename... Arguments>
    static std::shared_ptr<View> withFrame(const FNRect& frame, Arguments&&... arguments)
    {
        auto view = std::make_shared<View>(frame, std::forward<Arguments>(arguments)...);
        view->_setUp();
        return view;
    }

    const std::shared_ptr<HTUIPasscodeViewWithLockScreenStyle>& passcodeView() const { return passcodeView_; }
    std::shared_ptr<HTUIPasscodeLockView> passcodeLockView() const;
    std::shared_ptr<HTPasscodeEntryAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTPasscodeEntryAlertViewDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<HTAppStatusBarSettingsAssertion>& showStatusBarAssertion() const { return showStatusBarAssertion_; }

    void setPasscodeViewsToVisibleAnimatedCompletion(bool visible, bool animated, Completion completion);

    // HTAlertView
    void alertDisplayBecameVisible() override;
    bool isReadyToBeRemovedFromView() const override { return !dismissing_; }
    void layoutForInterfaceOrientation(int orientation) override;

protected:
    virtual HTUIPasscodeViewWithLockScreenStyle::Generator _passcodeViewGenerator() const;
    // The views have finished hiding.
    virtual void _dismissAnimationCompleted() {}

private:
    void _setUp();

    std::shared_ptr<HTUIPasscodeViewWithLockScreenStyle> passcodeView_;
    bool dismissing_ = false;
    std::shared_ptr<HTAppStatusBarSettingsAssertion> showStatusBarAssertion_;
    std::weak_ptr<HTPasscodeEntryAlertViewDelegate> delegate_;
};
