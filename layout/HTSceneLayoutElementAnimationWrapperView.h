#pragma once

#include "layout/HTLayoutRole.h"
#include "toolkit/PWView.h"

#include <memory>

class HTAppView;
class HTLayoutElement;

// The picture of one layout element that a transition moves: at the element's place in the
// layout, an app view of its own showing the element's application (none for other entities), in
// whichever display mode the transition asks (a still picture, a live snapshot, live content).
// Invalidated when the transition is done with it, which lets its app view's hosting go.
class HTSceneLayoutElementAnimationWrapperView : public PWView {
public:
    // Call through make, which puts the app view in.
    static std::shared_ptr<HTSceneLayoutElementAnimationWrapperView> make(const FNRect& frame, std::shared_ptr<HTLayoutElement> element,
                                                                          std::shared_ptr<HTAppView> appView);
    HTSceneLayoutElementAnimationWrapperView(const FNRect& frame, std::shared_ptr<HTLayoutElement> element,
                                             std::shared_ptr<HTAppView> appView);

    const std::shared_ptr<HTLayoutElement>& element() const { return element_; }
    HTLayoutRole layoutRole() const;
    const std::shared_ptr<HTAppView>& appView() const { return appView_; }
    bool isInvalidated() const { return invalidated_; }
    void invalidate();

    // PWView
    void layoutSubviews() override;

private:
    std::shared_ptr<HTLayoutElement> element_;
    std::shared_ptr<HTAppView> appView_;
    bool invalidated_ = false;
};
