#include "toolkit/PWTouchInjector.h"

#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWEvent.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"

#include <algorithm>
#include <cmath>

namespace {

// A finger that goes down this soon after and this near the last lift counts one tap more.
constexpr double kMultiTapInterval = 0.35;
constexpr double kMultiTapDistance = 45;

bool ignoringInteraction()
{
    auto application = PWApplication::sharedApplication();
    return application && application->isIgnoringInteractionEvents();
}

// A panel that reports a place that is no finite number has told nothing of the finger: the
// report goes no further, so no view or recognizer ever computes with it.
bool isUsableLocation(FNPoint point, FNPoint inWindow)
{
    if (std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(inWindow.x) && std::isfinite(inWindow.y))
        return true;
    FNLogError("Dropping a touch at (%g, %g): not a finite place on the panel", point.x, point.y);
    return false;
}

} // namespace

PWTouchInjector::PWTouchInjector(std::shared_ptr<PWScreen> screen)
    : screen_(std::move(screen))
{
}

std::shared_ptr<PWTouch> PWTouchInjector::touchForFinger(int finger) const
{
    for (const auto& [number, touch] : fingers_)
        if (number == finger)
            return touch;
    return nullptr;
}

bool PWTouchInjector::admitsTouchOnView(const std::shared_ptr<PWView>& view) const
{
    for (const auto& [number, touch] : fingers_) {
        auto other = touch ? touch->view() : nullptr;
        if (other && other != view && (other->isExclusiveTouch() || view->isExclusiveTouch()))
            return false;
    }
    return true;
}

int PWTouchInjector::touchDownAtPoint(FNPoint point, long type)
{
    const int finger = nextFinger_++;
    // A finger landing on the panel is a user event for the event-routing server the shell runs
    // with, as a press is: it restarts the idle clock and wakes a dimmed screen. The server refuses
    // it while the panel is off (the screen dark and locked, or held to an ear), and then it reaches
    // no view either. A panel with no server running starts none. Without a screen of its own the
    // panel is the main screen's as the device has it now.
    const auto screen = screen_ ? screen_ : PWScreen::mainScreen();
    auto server = KLSServerSimulation::runningInstance();
    const bool sensed = !server || server->input()->injectTouch(screen ? screen->identifier() : "main");
    std::shared_ptr<PWTouch> touch;
    if (sensed && !ignoringInteraction() && isUsableLocation(point, point)) {
        const double now = FNClock::current().uptime();
        auto windows = PWWindow::allWindowsIncludingInternalWindowsOnlyVisibleWindows(true, true);
        for (auto window = windows.rbegin(); window != windows.rend() && !touch; ++window) {
            if ((*window)->screen() != screen)
                continue;
            const FNPoint inWindow = (*window)->convertPointFromView(point, nullptr);
            if (!isUsableLocation(point, inWindow))
                break;
            touch = std::make_shared<PWTouch>(*window, inWindow, now, type);
            auto hit = (*window)->hitTestWithEvent(touch->locationInView(nullptr), nullptr);
            if (!hit) {
                touch = nullptr;
                continue;
            }
            if (!admitsTouchOnView(hit)) {
                touch = nullptr;
                break;
            }
            touch->_setView(hit);
            const bool again = lastLiftTime_ >= 0 && now - lastLiftTime_ <= kMultiTapInterval &&
                               std::hypot(point.x - lastLiftPoint_.x, point.y - lastLiftPoint_.y) <= kMultiTapDistance;
            touch->_setTapCount(again ? lastTapCount_ + 1 : 1);
        }
    }
    fingers_.emplace_back(finger, touch);
    if (touch)
        send(touch);
    return finger;
}

void PWTouchInjector::moveTouchToPoint(int finger, FNPoint point)
{
    moveTouchesToPoints({{finger, point}});
}

void PWTouchInjector::moveTouchesToPoints(const std::vector<std::pair<int, FNPoint>>& moves)
{
    PWTouchSet moved;
    for (const auto& [finger, point] : moves) {
        auto touch = touchForFinger(finger);
        if (!touch)
            continue;
        auto window = touch->window();
        const FNPoint inWindow = window ? window->convertPointFromView(point, nullptr) : point;
        if (!isUsableLocation(point, inWindow))
            continue;
        touch->_setPhaseLocationTimestamp(PWTouchPhase::Moved, inWindow, FNClock::current().uptime());
        moved.push_back(touch);
    }
    send(moved);
}

void PWTouchInjector::pressTouchWithForce(int finger, double force)
{
    auto touch = touchForFinger(finger);
    if (!touch)
        return;
    touch->_setForce(force);
    touch->_setPhaseLocationTimestamp(PWTouchPhase::Moved, touch->locationInView(nullptr), FNClock::current().uptime());
    send(touch);
}

void PWTouchInjector::liftTouch(int finger)
{
    liftTouches({finger});
}

void PWTouchInjector::liftTouches(const std::vector<int>& fingers)
{
    PWTouchSet lifted;
    for (int finger : fingers) {
        auto touch = touchForFinger(finger);
        if (!touch)
            continue;
        const FNPoint last = touch->locationInView(nullptr);
        touch->_setPhaseLocationTimestamp(PWTouchPhase::Ended, last, FNClock::current().uptime());
        auto window = touch->window();
        lastLiftPoint_ = window ? window->convertPointToView(last, nullptr) : last;
        lastLiftTime_ = touch->timestamp();
        lastTapCount_ = touch->tapCount();
        lifted.push_back(touch);
    }
    send(lifted);
    std::erase_if(fingers_, [&fingers](const auto& entry) {
        return std::find(fingers.begin(), fingers.end(), entry.first) != fingers.end();
    });
}

void PWTouchInjector::cancelTouch(int finger)
{
    auto touch = touchForFinger(finger);
    if (touch) {
        touch->_setPhaseLocationTimestamp(PWTouchPhase::Cancelled, touch->locationInView(nullptr),
                                          FNClock::current().uptime());
        send(touch);
    }
    std::erase_if(fingers_, [finger](const auto& entry) { return entry.first == finger; });
}

void PWTouchInjector::tapAtPoint(FNPoint point)
{
    liftTouch(touchDownAtPoint(point));
}

void PWTouchInjector::send(const std::shared_ptr<PWTouch>& changed)
{
    send(PWTouchSet{changed});
}

void PWTouchInjector::send(const PWTouchSet& changed)
{
    // A hand may lie across windows: each window a changed finger is on gets the event.
    std::vector<std::shared_ptr<PWWindow>> windows;
    for (const auto& touch : changed)
        if (auto window = touch->window(); window && std::find(windows.begin(), windows.end(), window) == windows.end())
            windows.push_back(window);
    if (windows.empty())
        return;
    PWTouchSet touches;
    for (const auto& [number, touch] : fingers_) {
        if (!touch)
            continue;
        // Fingers lifted in this same change keep their phase.
        const bool changedNow = std::find(changed.begin(), changed.end(), touch) != changed.end();
        if (!changedNow && touch->phase() != PWTouchPhase::Ended && touch->phase() != PWTouchPhase::Cancelled)
            touch->_setPhase(PWTouchPhase::Stationary);
        touches.push_back(touch);
    }
    auto event = std::make_shared<PWEvent>(PWEventType::Touches, changed.front()->timestamp());
    event->_setTouches(std::move(touches));
    for (const auto& window : windows)
        window->sendEvent(event);
}

void PWTouchInjector::perform(const std::vector<Step>& steps)
{
    const double start = FNClock::current().uptime();
    std::vector<int> numbers;
    for (const Step& step : steps) {
        const double wait = start + step.time - FNClock::current().uptime();
        if (wait > 0)
            FNRunLoopTesting::advanceTimeForTesting(wait);
        if (step.action == Action::Down) {
            numbers.push_back(touchDownAtPoint(step.point));
            continue;
        }
        FN_PARAMETER_ASSERT(step.finger >= 0 && static_cast<std::size_t>(step.finger) < numbers.size());
        const int finger = numbers[static_cast<std::size_t>(step.finger)];
        switch (step.action) {
        case Action::Move:
            moveTouchToPoint(finger, step.point);
            break;
        case Action::Up:
            // Lifting elsewhere than the finger is moves it there first.
            if (auto touch = touchForFinger(finger); touch && touch->window() &&
                touch->window()->convertPointToView(touch->locationInView(nullptr), nullptr) != step.point)
                moveTouchToPoint(finger, step.point);
            liftTouch(finger);
            break;
        case Action::Cancel:
            cancelTouch(finger);
            break;
        case Action::Down:
            break;
        }
    }
}
