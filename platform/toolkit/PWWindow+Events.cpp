/*
 * Routes an event that reaches a window to the objects that act on it. Wheel turns and released
 * presses are offered along a chain until something takes them, while touches go first to gesture
 * recognizers and then to views, grouped by view and phase. A touch is given its recognizers when
 * it goes down, and later events use the set it carries. Fingers in progress are kept in one
 * process-wide list, which sendEvent() fills and prunes and which the cancelling method reads to
 * end them through the same sendEvent() path.
 */
#include "toolkit/PWWindow.h"

#include "foundation/FNClock.h"
#include "foundation/FNProcessState.h"
#include "toolkit/PWDelayedTouches.h"
#include "toolkit/PWEvent.h"
#include "toolkit/PWFocusSystem.h"
#include "toolkit/PWGestureRecognizer.h"
#include "toolkit/PWGestureRecognizerDeliveryScope.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWStatusBarWindow.h"
#include "toolkit/PWViewController.h"

#include <algorithm>

namespace {

// Fingers down on some window, in the order they went down.
std::vector<std::weak_ptr<PWTouch>>& touchesInProgress()
{
    // Weak entries keep no touch alive; one that is gone is skipped when the list is read and
    // erased at the end of a later touch event.
    static std::vector<std::weak_ptr<PWTouch>> touches;
    return touches;
}
const FNProcessStateReset kResetTouchesInProgress([] { touchesInProgress().clear(); });

bool receivesTouch(const std::shared_ptr<PWGestureRecognizer>& recognizer, const std::shared_ptr<PWTouch>& touch)
{
    if (!recognizer->isEnabled() || !recognizer->_acceptsTouchType(touch->type()))
        return false;
    // The delegate is asked last, so it hears nothing of a touch that the recognizer's enabled
    // state or touch type already rules out.
    auto delegate = recognizer->delegate();
    return !delegate || delegate->gestureRecognizerShouldReceiveTouch(recognizer, touch);
}

// The recognizers a finger going down on the view reaches: the display's system gestures first,
// then the status bar's tap when the finger is in its band over the window, then the view's,
// then its superviews'.
std::vector<std::shared_ptr<PWGestureRecognizer>> recognizersForTouch(const std::shared_ptr<PWTouch>& touch)
{
    // The order found here is kept when sendEvent() delivers, so it decides which recognizer hears
    // the touch first.
    std::vector<std::shared_ptr<PWGestureRecognizer>> found;
    auto window = touch->window();
    if (auto screen = window ? window->screen() : nullptr)
        for (const auto& recognizer : screen->_systemGestureRecognizers())
            if (receivesTouch(recognizer, touch))
                found.push_back(recognizer);
    if (auto tap = PWStatusBarWindow::_tapGestureRecognizerForTouchInBand(*touch); tap && receivesTouch(tap, touch))
        found.push_back(tap);
    for (auto view = touch->view(); view; view = view->superview())
        for (const auto& recognizer : view->gestureRecognizers())
            if (receivesTouch(recognizer, touch))
                found.push_back(recognizer);
    return found;
}

template <typename Deliver>
void forEachViewAndPhase(const PWTouchSet& touches, Deliver deliver)
{
    // One delivery per view and phase, in the order the fingers went down.
    std::vector<std::pair<std::shared_ptr<PWView>, PWTouchPhase>> groups;
    // With A and C moving on one view and B moving on another, in the order A, B, C, the calls are
    // {A, C} and then {B}.
    for (const auto& touch : touches) {
        auto view = touch->view();
        if (!view)
            continue;
        const std::pair key{view, touch->phase()};
        if (std::find(groups.begin(), groups.end(), key) == groups.end())
            groups.push_back(key);
    }
    // The groups own their views, so a view dropped by an earlier handler still lives for its own
    // call.
    for (const auto& [view, phase] : groups) {
        PWTouchSet group;
        for (const auto& touch : touches)
            if (touch->view() == view && touch->phase() == phase)
                group.push_back(touch);
        deliver(view, phase, group);
    }
}

} // namespace

// The recognizers of the view and its subviews, front-most first.
static void PWWindowCollectPressRecognizers(const std::shared_ptr<PWView>& view,
                                            std::vector<std::shared_ptr<PWGestureRecognizer>>& recognizers)
{
    // A hidden view leaves out its whole subtree. Recognizers of subviews come before the view's
    // own: a window with one subview behind another yields the front one's, the back one's, then
    // its own.
    if (!view || view->isHidden())
        return;
    const auto& subviews = view->subviews();
    for (auto subview = subviews.rbegin(); subview != subviews.rend(); ++subview)
        PWWindowCollectPressRecognizers(*subview, recognizers);
    for (const auto& recognizer : view->gestureRecognizers())
        recognizers.push_back(recognizer);
}

void PWWindow::sendEvent(const std::shared_ptr<PWEvent>& event)
{
    if (event && event->type() == PWEventType::Wheel) {
        if (rootViewController_ && rootViewController_->_wheelChangedWithEvent(event))
            return;
        // A turn nobody took moves the screen's focus.
        if (auto focus = PWFocusSystem::_focusSystemIfExistsForScreen(screen().get()))
            focus->_handleWheelEvent(*event);
        return;
    }
    if (event && event->type() == PWEventType::Presses) {
        // A released press goes to the front-most recognizer that takes its kind, else to the window.
        auto window = std::static_pointer_cast<PWWindow>(FNObject::shared_from_this());
        for (const auto& press : event->allPresses()) {
            // A press that begins skips recognizers and focus; they take part when it ends. Phases
            // other than these two are dropped.
            if (press->phase() == PWPressPhase::Began) {
                pressesBegan({press}, event);
                continue;
            }
            if (press->phase() != PWPressPhase::Ended)
                continue;
            // Gathered anew for each released press, since handling the one before may have
            // changed the view tree.
            std::vector<std::shared_ptr<PWGestureRecognizer>> recognizers;
            PWWindowCollectPressRecognizers(window, recognizers);
            bool taken = false;
            for (const auto& recognizer : recognizers)
                if (recognizer->_deliverPressEnded(press)) {
                    taken = true;
                    break;
                }
            if (taken)
                continue;
            // Arrows and select act on the screen's focus first.
            if (auto focus = PWFocusSystem::_focusSystemIfExistsForScreen(screen().get()); focus && focus->_handlePressEnded(*press))
                continue;
            pressesEnded({press}, event);
        }
        return;
    }
    if (!event || event->type() != PWEventType::Touches)
        return;
    // This set keeps the touches the system cancelled, so that the last loop can still release
    // their window; the filtered copy is what recognizers and views get.
    const PWTouchSet delivered = event->touchesForWindow(this);
    PWTouchSet touches = delivered;
    std::erase_if(touches, [](const auto& touch) { return touch->_isCancelledBySystem(); });
    for (const auto& touch : touches)
        if (touch->phase() == PWTouchPhase::Began) {
            touchesInProgress().push_back(touch);
            auto recognizers = recognizersForTouch(touch);
            // Each recognizer is prepared before the touch carries it, and so ahead of the first
            // delivery below.
            for (const auto& recognizer : recognizers)
                recognizer->_prepareForNewTouch();
            touch->_setGestureRecognizers(recognizers);
        }

    std::vector<std::shared_ptr<PWGestureRecognizer>> recognizers;
    for (const auto& touch : touches)
        for (const auto& recognizer : touch->gestureRecognizers())
            if (std::find(recognizers.begin(), recognizers.end(), recognizer) == recognizers.end())
                recognizers.push_back(recognizer);
    {
        // A recognizer done with the lift resets only after every other one heard it too.
        PWGestureRecognizerDeliveryScope delivering;
        // Each recognizer gets all four calls in this order, with an empty set for a phase none of
        // its touches is in. With A moved and B lifted, one that holds both gets {}, {A}, {B}, {}.
        // The touch's recognizers are read again for each phase, so a touch that loses this
        // recognizer during an earlier call is not in the later sets.
        for (const auto& recognizer : recognizers)
            for (PWTouchPhase phase : {PWTouchPhase::Began, PWTouchPhase::Moved, PWTouchPhase::Ended,
                                       PWTouchPhase::Cancelled}) {
                PWTouchSet held;
                for (const auto& touch : touches) {
                    const auto mine = touch->gestureRecognizers();
                    if (touch->phase() == phase && std::find(mine.begin(), mine.end(), recognizer) != mine.end())
                        held.push_back(touch);
                }
                recognizer->_deliverTouches(phase, held, event);
            }
    }

    PWTouchSet forViews;
    // Tested after the recognizers ran, so a touch that became cancelled or delayed for its view
    // during their delivery stays out of this event. Stationary touches have nothing new to tell a
    // view.
    for (const auto& touch : touches)
        if (!touch->_isCancelledForView() && !PWTouchIsDelayedForView(touch) && touch->phase() != PWTouchPhase::Stationary)
            forViews.push_back(touch);
    forEachViewAndPhase(forViews, [&event](const std::shared_ptr<PWView>& view, PWTouchPhase phase,
                                           const PWTouchSet& group) {
        switch (phase) {
        case PWTouchPhase::Began:
            view->touchesBegan(group, event);
            break;
        case PWTouchPhase::Moved:
            view->touchesMoved(group, event);
            break;
        case PWTouchPhase::Ended:
            view->touchesEnded(group, event);
            break;
        case PWTouchPhase::Cancelled:
            view->touchesCancelled(group, event);
            break;
        case PWTouchPhase::Stationary:
            break;
        }
    });
    std::erase_if(touchesInProgress(), [](const std::weak_ptr<PWTouch>& weak) {
        auto touch = weak.lock();
        return !touch || touch->phase() == PWTouchPhase::Ended || touch->phase() == PWTouchPhase::Cancelled;
    });
    // Every recognizer heard the lift: a finger up is done with its window.
    for (const auto& touch : delivered)
        if (touch->phase() == PWTouchPhase::Ended || touch->phase() == PWTouchPhase::Cancelled)
            touch->_releaseWindow();
}

void PWWindow::_cancelTouchesInProgressOnAllScreens(bool allScreens)
{
    const auto mainScreen = PWScreen::mainScreen();
    std::vector<std::pair<std::shared_ptr<PWWindow>, PWTouchSet>> byWindow;
    // Collected before anything is sent, since sendEvent() erases from this very list. The
    // collection also holds the windows and touches, because a touch lets go of its window at the
    // end of the delivery.
    for (const auto& weak : touchesInProgress()) {
        auto touch = weak.lock();
        auto window = touch ? touch->window() : nullptr;
        if (!window || touch->_isCancelledBySystem() || (!allScreens && window->screen() != mainScreen))
            continue;
        auto entry = std::find_if(byWindow.begin(), byWindow.end(), [&window](const auto& e) { return e.first == window; });
        if (entry == byWindow.end())
            entry = byWindow.insert(byWindow.end(), {window, {}});
        entry->second.push_back(touch);
    }
    const double now = FNClock::current().uptime();
    for (auto& [window, touches] : byWindow) {
        // The phase is set before the event is sent, because sendEvent() sorts touches by it.
        for (const auto& touch : touches)
            touch->_setPhaseLocationTimestamp(PWTouchPhase::Cancelled, touch->locationInView(nullptr), now);
        auto event = std::make_shared<PWEvent>(PWEventType::Touches, now);
        event->_setTouches(touches);
        window->sendEvent(event);
        // Marked only after delivery: sendEvent() filters out touches with this mark, so marking
        // first would keep the cancellation from recognizers and views. Later events for a finger
        // still down then reach neither.
        for (const auto& touch : touches)
            touch->_setCancelledBySystem();
    }
}
