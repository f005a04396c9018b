#pragma once

#include "toolkit/PWView.h"

#include <functional>
#include <memory>

class HTAppResizingBlurContainerView;
class HTAppView;
class HTSceneViewAppIconView;

// What an application shows while it is resized: a frozen, heavily blurred picture of it with its
// icon and name in the middle. The blur is drawn live until it has been flattened into one image.
class HTAppResizingPlaceholderView : public PWView {
public:
    using Completion = std::function<void()>;

    explicit HTAppResizingPlaceholderView(const FNRect& frame);
    // Builds the blur container, which needs the view shared.
    static std::shared_ptr<HTAppResizingPlaceholderView> withAppView(const std::shared_ptr<HTAppView>& appView);
    static std::shared_ptr<HTAppResizingPlaceholderView> withFrame(const FNRect& frame);

    bool isCreatingBlur() const { return creatingBlur_; }
    const std::shared_ptr<HTSceneViewAppIconView>& appIconView() const { return appIconView_; }
    void setAppIconView(const std::shared_ptr<HTSceneViewAppIconView>& view);
    const std::shared_ptr<HTAppResizingBlurContainerView>& blurContainerView() const { return blurContainerView_; }
    const std::shared_ptr<PWView>& blurredAppSnapshotView() const { return blurredAppSnapshotView_; }

    // Flattens the blur once, after the current render commit; a request while one runs (or after
    // it) completes at once.
    void generateBlurredAppSnapshotWithCompletionHandler(Completion completion);

    // PWView
    void layoutSubviews() override;

private:
    void _buildWithAppView(const std::shared_ptr<HTAppView>& appView);

    bool creatingBlur_ = false;
    std::shared_ptr<HTSceneViewAppIconView> appIconView_;
    std::shared_ptr<HTAppResizingBlurContainerView> blurContainerView_;
    std::shared_ptr<PWView> blurredAppSnapshotView_;
};
