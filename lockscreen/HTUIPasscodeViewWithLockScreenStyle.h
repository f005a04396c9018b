#pragma once

#include "toolkit/PWView.h"

#include <functional>
#include <memory>

class HTUIPasscodeLockView;
class _PWBackdropView;

// A passcode lock view in the lock screen's look: tinted like the lock screen's passcode page,
// without its emergency call button, over an optional blurred backdrop (blurred only at full
// graphics quality; below that only the backdrop's alpha changes).
class HTUIPasscodeViewWithLockScreenStyle : public PWView {
public:
    using Generator = std::function<std::shared_ptr<HTUIPasscodeLockView>()>;

    // Use withFrame: the subviews go in once the view is shared.
    HTUIPasscodeViewWithLockScreenStyle(const FNRect& frame, bool includeBlur);
    static std::shared_ptr<HTUIPasscodeViewWithLockScreenStyle> withFrameIncludeBlurPasscodeViewGenerator(
        const FNRect& frame, bool includeBlur, const Generator& generator);

    const std::shared_ptr<HTUIPasscodeLockView>& passcodeView() const { return passcodeView_; }
    const std::shared_ptr<_PWBackdropView>& blurView() const { return blurView_; }
    // The blur can be turned on (full graphics quality).
    bool isBlurAvailable() const { return blurEnabled_; }
    void setBlurEnabled(bool enabled);

    void layoutSubviews() override;

private:
    std::shared_ptr<HTUIPasscodeLockView> passcodeView_;
    std::shared_ptr<_PWBackdropView> blurView_;
    float blurRadius_ = 0;
    bool blurEnabled_ = false;
};
