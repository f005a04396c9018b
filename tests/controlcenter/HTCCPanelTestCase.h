/*
 * Drives a booted, unlocked device's control centre through its real window and injected touches.
 * A test calls openPanel first, then finds a section's buttons by identifier or its modules by
 * class, taps, and reads the outcome from the module, the grabber's text or the recorded usage
 * events. The fixture keeps no panel objects of its own: each lookup starts from the shared
 * controller or from the row passed in.
 */
#pragma once

#include "controlcenter/HTCCButtonLayoutView.h"
#include "controlcenter/HTCCButtonSectionController.h"
#include "controlcenter/HTControlCenterButton.h"
#include "controlcenter/HTControlCenterContentView.h"
#include "controlcenter/HTControlCenterController.h"
#include "controlcenter/HTControlCenterGrabberView.h"
#include "controlcenter/HTControlCenterViewController.h"
#include "core/HTSecureWindow.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthui/HTUIControlCenterControls.h"
#include "support/HTHomeButtonPresses.h"
#include "support/HTWaitUntilTouchable.h"
#include "toolkit/PWTouchInjector.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The usage events the panel's controls post, as "name on" or "name off".
class HTCCUsageEvents {
public:
    // Events posted before construction are missed, so create it just before the taps to be
    // counted. The callbacks hold this object's address, so it must not be copied or moved.
    HTCCUsageEvents()
    {
        auto center = FNNotificationCenter::defaultCenter();
        for (const auto& [name, word] : {std::pair{HTControlCenterControlDidActivateNotification, " on"},
                                         std::pair{HTControlCenterControlDidDeactivateNotification, " off"}}) {
            // The callback outlives the loop's temporary list and so captures its own string: the
            // name "wifi" with " on" is recorded as "wifi on".
            const std::string suffix = word;
            observations_.push_back(center->addObserverForName(name, nullptr, nullptr, [this, suffix](const auto& note) {
                events.push_back(note->userInfo()[HTControlCenterControlName].stringValue() + suffix);
            }));
        }
    }
    std::vector<std::string> events;

private:
    // Declared after events, so these handles are destroyed before the vector their callbacks
    // write to.
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};

// An unlocked demo device whose control centre a finger opens and whose buttons it taps.
class HTCCPanelTestCase : public HTUnlockedShellTestCase {
protected:
    explicit HTCCPanelTestCase(const std::string& device = "demo-phone") : HTUnlockedShellTestCase(device) {}

    static std::shared_ptr<HTControlCenterController> controls() { return HTControlCenterController::sharedInstance(); }
    static std::shared_ptr<HTControlCenterContentView> contentView() { return controls()->viewController()->contentView(); }
    void openPanel()
    {
        controls()->presentAnimated(true);
        advance(0.4);
        runUntilIdle();
        // Finishes pending layout so that tapView converts up-to-date button frames.
        controls()->_controlCenterWindow()->layoutBelowIfNeeded();
    }
    // The identifiers of a row's shown buttons, in order.
    static std::vector<std::string> shownIdentifiers(const std::shared_ptr<HTCCButtonSectionController>& row)
    {
        std::vector<std::string> shown;
        for (const auto& view : row->layoutView()->buttons())
            shown.push_back(std::dynamic_pointer_cast<HTControlCenterButton>(view)->identifier().value_or("?"));
        return shown;
    }
    // Gives null when no shown button matches; tapView turns that into a test failure.
    static std::shared_ptr<HTControlCenterButton> buttonIn(const std::shared_ptr<HTCCButtonSectionController>& row,
                                                           const std::string& identifier)
    {
        for (const auto& view : row->layoutView()->buttons())
            if (auto shown = std::dynamic_pointer_cast<HTControlCenterButton>(view); shown->identifier() == identifier)
                return shown;
        return nullptr;
    }
    // Matches by dynamic cast, so a subclass of Module counts too, and the first match wins.
    template <typename Module> static std::shared_ptr<Module> moduleIn(const std::shared_ptr<HTCCButtonSectionController>& row)
    {
        for (const auto& candidate : row->_allButtonModules())
            if (auto found = std::dynamic_pointer_cast<Module>(candidate))
                return found;
        return nullptr;
    }
    // A finger's tap on the middle of the view, on the screen.
    void tapView(const std::shared_ptr<PWView>& view)
    {
        // A failed assertion leaves only this function; the calling test runs on without the tap.
        ASSERT_TRUE(view);
        const FNRect frame = controls()->_controlCenterWindow()->convertRectFromView(view->bounds(), view.get());
        // A button whose state just changed is still changing its look for a moment.
        HTWaitUntilTouchable(view);
        // A frame at (100, 500) sized 60 by 60 is tapped at (130, 530).
        HTTapAndWaitAtPoint({frame.midX(), frame.midY()});
    }
    // A label without text reads as an empty string. The text follows a tap with a delay, so tests
    // advance the clock before reading it.
    static std::string grabberText()
    {
        return contentView()->grabberView()->statusLabel()->text().value_or("");
    }
};
