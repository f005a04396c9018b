#pragma once

#include "layout/HTSceneResizeSnakebiteGestureRecognizer.h"
#include "toolkit/PWWindow.h"

#include <memory>

// Draws the divider recognizer's touch regions over everything while the divider tunables ask for
// it: the divider band, the waiting finger and where a second finger may land.
class HTSnakebiteDebugWindow : public PWWindow, public HTSceneResizeSnakebiteGestureDebugDelegate {
public:
    static std::shared_ptr<HTSnakebiteDebugWindow> withFrameGesture(
        const FNRect& frame, const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& gesture);
    ~HTSnakebiteDebugWindow() override;

    // The process keeps one: made and shown on first use, hidden and released when asked.
    static void showForRecognizer(const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& gesture);
    static void hideShared();
    static std::shared_ptr<HTSnakebiteDebugWindow> sharedIfExists();

    const std::shared_ptr<PWView>& dividerView() const { return dividerView_; }
    const std::shared_ptr<PWView>& waitingTouchView() const { return waitingTouchView_; }
    const std::shared_ptr<PWView>& otherFingerTouchableAreaView() const { return otherFingerTouchableAreaView_; }

    // HTSceneResizeSnakebiteGestureDebugDelegate
    void debugDrawingUpdatedForSceneResizeGestureRecognizer(
        const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& recognizer) override;

private:
    std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer> snakebite_;
    std::shared_ptr<PWView> dividerView_;
    std::shared_ptr<PWView> waitingTouchView_;
    std::shared_ptr<PWView> otherFingerTouchableAreaView_;
};
