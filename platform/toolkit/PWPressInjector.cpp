/*
 * Builds press and knob events and hands them straight to one window's sendEvent. Both entry
 * points choose the window first and stop with nullptr before making an event when the screen has
 * none. The window they return is the one chosen before sending, whatever its handlers did
 * afterwards.
 */
#include "toolkit/PWPressInjector.h"

#include "foundation/FNClock.h"
#include "toolkit/PWEvent.h"
#include "toolkit/PWFocusSystem.h"
#include "toolkit/PWPress.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"

PWPressInjector::PWPressInjector(std::shared_ptr<PWScreen> screen)
    : screen_(screen ? std::move(screen) : PWScreen::mainScreen())
{
}

std::shared_ptr<PWWindow> PWPressInjector::frontmostWindow() const
{
    // A screen's focus window takes its presses, as its key window.
    if (auto focus = PWFocusSystem::_focusSystemIfExistsForScreen(screen_.get()))
        if (auto window = focus->focusWindow(); window && !window->isHidden() && window->screen() == screen_)
            return window;
    // The list is walked from its end because later windows count as nearer the front.
    auto windows = PWWindow::allWindowsIncludingInternalWindowsOnlyVisibleWindows(true, true);
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
        if ((*window)->screen() == screen_)
            return *window;
    return nullptr;
}

std::shared_ptr<PWWindow> PWPressInjector::pressButton(long type)
{
    auto window = frontmostWindow();
    if (!window)
        return nullptr;
    const double now = FNClock::current().uptime();
    auto press = std::make_shared<PWPress>(type, now);
    // Both phases reuse one press object, one time and the window chosen above, so the release
    // reaches the window that saw the press go down even if handling Began brings another forward.
    for (PWPressPhase phase : {PWPressPhase::Began, PWPressPhase::Ended}) {
        press->_setPhaseTimestamp(phase, now);
        auto event = std::make_shared<PWEvent>(PWEventType::Presses, now);
        event->_setPresses({press});
        window->sendEvent(event);
    }
    return window;
}

std::shared_ptr<PWWindow> PWPressInjector::sendKnobEventWithSubtype(long subtype)
{
    auto window = frontmostWindow();
    if (!window)
        return nullptr;
    auto event = std::make_shared<PWEvent>(PWEventType::Wheel, FNClock::current().uptime());
    event->_setSubtype(subtype);
    window->sendEvent(event);
    return window;
}
