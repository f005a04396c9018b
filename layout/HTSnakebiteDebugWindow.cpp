/*
 * Builds a see-through window over the screen that paints three regions for a divider gesture
 * recognizer, which calls back through its debug delegate to have them redrawn. A function-local
 * static holds the shared window, so showing, hiding and looking it up all go through one slot.
 * Each redraw reads the tunables again and works from the recognizer's current state.
 */
#include "layout/HTSnakebiteDebugWindow.h"

#include "compositing/LYLayer.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "settings/HTSnakebiteGestureSettings.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"

namespace {

std::shared_ptr<HTSnakebiteDebugWindow>& sharedWindow()
{
    static std::shared_ptr<HTSnakebiteDebugWindow> window;
    return window;
}

// The colour is opaque and the view's alpha of 0.5 makes the region translucent, so overlapping
// regions and the interface beneath stay visible.
std::shared_ptr<PWView> regionView(const std::shared_ptr<PWColor>& color, bool hidden)
{
    auto view = std::make_shared<PWView>();
    view->setBackgroundColor(color);
    view->setAlpha(0.5);
    view->setHidden(hidden);
    view->setUserInteractionEnabled(false);
    return view;
}

} // namespace

std::shared_ptr<HTSnakebiteDebugWindow> HTSnakebiteDebugWindow::withFrameGesture(
    const FNRect& frame, const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& gesture)
{
    auto window = std::make_shared<HTSnakebiteDebugWindow>();
    window->setFrame(frame);
    window->snakebite_ = gesture;
    gesture->setDebugDelegate(window);
    window->dividerView_ = regionView(PWColor::colorWithRedGreenBlueAlpha(1, 1, 0, 1), false);
    window->waitingTouchView_ = regionView(PWColor::colorWithRedGreenBlueAlpha(1, 0.5, 0, 1), true);
    window->waitingTouchView_->setFrame(FNRect::make(0, 0, 30, 30));
    // Half of the 30-point side, which turns the square into a circle.
    window->waitingTouchView_->layer()->setCornerRadius(15);
    window->otherFingerTouchableAreaView_ = regionView(PWColor::colorWithRedGreenBlueAlpha(0, 1, 0, 1), false);
    window->addSubview(window->dividerView_);
    window->addSubview(window->waitingTouchView_);
    window->addSubview(window->otherFingerTouchableAreaView_);
    // The first drawing dereferences all three region views, so it has to come after they are
    // made.
    window->debugDrawingUpdatedForSceneResizeGestureRecognizer(gesture);
    return window;
}

HTSnakebiteDebugWindow::~HTSnakebiteDebugWindow()
{
    if (snakebite_ && snakebite_->debugDelegate().get() == this)
        snakebite_->setDebugDelegate(nullptr);
}

void HTSnakebiteDebugWindow::showForRecognizer(const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& gesture)
{
    // A second call while a window exists changes nothing, even with another recognizer: the
    // window keeps the one it was made with.
    auto& window = sharedWindow();
    if (window)
        return;
    window = withFrameGesture(PWScreen::mainScreen()->bounds(), gesture);
    window->setWindowLevel(10000);
    window->setUserInteractionEnabled(false);
    window->setHidden(false);
}

void HTSnakebiteDebugWindow::hideShared()
{
    auto& window = sharedWindow();
    if (!window)
        return;
    // The slot is emptied before the window is hidden, and the local reference keeps the window
    // alive until that is done.
    auto leaving = std::move(window);
    window = nullptr;
    leaving->setHidden(true);
}

std::shared_ptr<HTSnakebiteDebugWindow> HTSnakebiteDebugWindow::sharedIfExists()
{
    return sharedWindow();
}

void HTSnakebiteDebugWindow::debugDrawingUpdatedForSceneResizeGestureRecognizer(
    const std::shared_ptr<HTSceneResizeSnakebiteGestureRecognizer>& recognizer)
{
    auto tunables = HTPrototypeController::sharedInstance()->rootSettings()->snakebiteGestureSettings();
    const double maxHorizontal = tunables->maxHorizontalTouchDistance();
    const double minHorizontal = tunables->minHorizontalTouchDistance();
    const auto state = recognizer->state();
    double divider = recognizer->dividerPosition();
    // Outside an active gesture the divider's place comes from the recognizer's delegate, or is 0
    // without one.
    if (state != PWGestureRecognizerState::Began && state != PWGestureRecognizerState::Changed) {
        auto delegate =
            std::dynamic_pointer_cast<HTSceneResizeSnakebiteGestureRecognizerDelegate>(recognizer->delegate());
        divider = delegate ? delegate->locationOfDividerForSceneResizeGestureRecognizer(recognizer) : 0;
    }
    const FNRect bounds = recognizer->_interfaceOrientedBounds();
    // The position is a fraction of the width: 0.5 of 1000 gives 500, and a maximum distance of 60
    // makes a band from 440 to 560.
    const double dividerX = divider * bounds.size.width;
    dividerView_->setFrame(
        FNRect::make(dividerX - maxHorizontal, bounds.origin.y, 2 * maxHorizontal, bounds.size.height));
    auto waiting = recognizer->_waitingTouch();
    if (!waiting) {
        waitingTouchView_->setHidden(true);
        return;
    }
    const FNPoint location = waiting->locationInView(this);
    waitingTouchView_->setHidden(false);
    waitingTouchView_->setCenter(location);
    // The region lies on the divider's side of the waiting finger. With distances 20 to 60 and the
    // divider at 500, a finger at 480 gives 500 to 540, and one at 520 gives 460 to 500.
    const double start = dividerX > location.x ? location.x + minHorizontal : location.x - maxHorizontal;
    otherFingerTouchableAreaView_->setFrame(
        FNRect::make(start, bounds.origin.y, maxHorizontal - minHorizontal, bounds.size.height));
}
