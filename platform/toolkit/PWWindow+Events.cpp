#include "toolkit/PWWindow.h"

#include "toolkit/PWEvent.h"
#include "toolkit/PWGestureRecognizer.h"

#include <algorithm>

namespace {

// The recognizers a finger going down on the view reaches: the view's, then its superviews'.
std::vector<std::shared_ptr<PWGestureRecognizer>> recognizersForTouch(const std::shared_ptr<PWTouch>& touch)
{
    std::vector<std::shared_ptr<PWGestureRecognizer>> found;
    for (auto view = touch->view(); view; view = view->superview())
        for (const auto& recognizer : view->gestureRecognizers()) {
            if (!recognizer->isEnabled())
                continue;
            auto delegate = recognizer->delegate();
            if (delegate && !delegate->gestureRecognizerShouldReceiveTouch(recognizer, touch))
                continue;
            found.push_back(recognizer);
        }
    return found;
}

template <typename Deliver>
void forEachViewAndPhase(const PWTouchSet& touches, Deliver deliver)
{
    // One delivery per view and phase, in the order the fingers went down.
    std::vector<std::pair<std::shared_ptr<PWView>, PWTouchPhase>> groups;
    for (const auto& touch : touches) {
        auto view = touch->view();
        if (!view)
            continue;
        const std::pair key{view, touch->phase()};
        if (std::find(groups.begin(), groups.end(), key) == groups.end())
            groups.push_back(key);
    }
    for (const auto& [view, phase] : groups) {
        PWTouchSet group;
        for (const auto& touch : touches)
            if (touch->view() == view && touch->phase() == phase)
                group.push_back(touch);
        deliver(view, phase, group);
    }
}

} // namespace

void PWWindow::sendEvent(const std::shared_ptr<PWEvent>& event)
{
    if (!event || event->type() != PWEventType::Touches)
        return;
    const PWTouchSet touches = event->touchesForWindow(this);
    for (const auto& touch : touches)
        if (touch->phase() == PWTouchPhase::Began) {
            auto recognizers = recognizersForTouch(touch);
            for (const auto& recognizer : recognizers)
                recognizer->_prepareForNewTouch();
            touch->_setGestureRecognizers(recognizers);
        }

    std::vector<std::shared_ptr<PWGestureRecognizer>> recognizers;
    for (const auto& touch : touches)
        for (const auto& recognizer : touch->gestureRecognizers())
            if (std::find(recognizers.begin(), recognizers.end(), recognizer) == recognizers.end())
                recognizers.push_back(recognizer);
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

    PWTouchSet forViews;
    for (const auto& touch : touches)
        if (!touch->_isCancelledForView() && touch->phase() != PWTouchPhase::Stationary)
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
}
