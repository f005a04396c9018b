// The unlocked demo device with the main switcher at hand, brought up and put away as its user
// does, by two presses of the home button.
#pragma once

#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTHomeButtonPresses.h"

#include "switcher/HTDeckSwitcherViewController.h"
#include "switcher/HTMainSwitcherViewController.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <memory>
#include <string>

class HTSwitcherShellTestCase : public HTUnlockedShellTestCase {
protected:
    explicit HTSwitcherShellTestCase(const std::string& device = "demo-phone") : HTUnlockedShellTestCase(device) {}
    // Two presses, and a second for the transition to settle.
    void doublePressHome()
    {
        HTDoublePressHomeButton();
        runTransitions();
        advance(1);
        runTransitions();
    }
    // One press, known for a single one once no second follows, and the transition settled.
    void pressHome()
    {
        HTClickHomeButton();
        advance(0.5);
        runTransitions();
        advance(1);
        runTransitions();
    }
    // A finger from the bottom edge up half the screen, lifted, and the control centre left to
    // settle.
    void swipeUpControlCenter()
    {
        const FNSize size = PWScreen::mainScreen()->bounds().size;
        PWTouchInjector panel;
        const int finger = panel.touchDownAtPoint({size.width / 2, size.height - 2});
        runUntilIdle();
        for (int step = 1; step <= 6; ++step) {
            advance(1.0 / 60);
            panel.moveTouchToPoint(finger, {size.width / 2, size.height - 2 - size.height / 2 * step / 6});
            runUntilIdle();
        }
        panel.liftTouch(finger);
        runUntilIdle();
        advance(1);
        runUntilIdle();
    }
    // A point of the card on the screen, at fractions of its width and height.
    static FNPoint screenPointOf(const std::shared_ptr<PWView>& view, double fractionX, double fractionY)
    {
        const FNRect bounds = view->bounds();
        const FNPoint inWindow = view->convertPointToView(
            {bounds.minX() + bounds.width() * fractionX, bounds.minY() + bounds.height() * fractionY}, nullptr);
        const FNRect window = view->window()->frame();
        return {window.minX() + inWindow.x, window.minY() + inWindow.y};
    }
    // A finger moved from the start by the offset in four steps of a frame each, lifted, and the
    // deck left to settle.
    void drag(FNPoint start, FNPoint offset)
    {
        PWTouchInjector fingers;
        const int finger = fingers.touchDownAtPoint(start);
        runUntilIdle();
        for (int step = 1; step <= 4; ++step) {
            advance(0.016);
            fingers.moveTouchToPoint(finger, {start.x + offset.x * step / 4, start.y + offset.y * step / 4});
            runUntilIdle();
        }
        fingers.liftTouch(finger);
        runUntilIdle();
        for (int frame = 0; frame < 120; ++frame) {
            advance(1.0 / 60);
            runUntilIdle();
        }
        runTransitions();
    }
    void swipeUp(FNPoint start, double distance)
    {
        PWTouchInjector fingers;
        const int finger = fingers.touchDownAtPoint(start);
        runUntilIdle();
        for (int step = 1; step <= 4; ++step) {
            advance(0.016);
            fingers.moveTouchToPoint(finger, {start.x, start.y - distance * step / 4});
            runUntilIdle();
        }
        fingers.liftTouch(finger);
        runUntilIdle();
        for (int frame = 0; frame < 90; ++frame) {
            advance(1.0 / 60);
            runUntilIdle();
        }
        runTransitions();
    }
    static std::shared_ptr<HTMainSwitcherViewController> switcher() { return HTMainSwitcherViewController::sharedInstance(); }
    static std::shared_ptr<HTDeckSwitcherViewController> deck()
    {
        return std::dynamic_pointer_cast<HTDeckSwitcherViewController>(switcher()->_contentViewController());
    }
};
