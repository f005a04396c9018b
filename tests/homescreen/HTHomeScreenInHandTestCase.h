#pragma once

#include "workspace/HTUnlockedShellTestCase.h"

#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTIcon.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"
#include "toolkit/PWWindow.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// The demo phone at rest on its home screen, driven as its user would: a finger on the screen
// and the home button.
class HTHomeScreenInHandTest : public HTUnlockedShellTestCase {
protected:
    explicit HTHomeScreenInHandTest(const std::string& device = "demo-phone") : HTUnlockedShellTestCase(device) {}
    void SetUp() override
    {
        HTUnlockedShellTestCase::SetUp();
        icons = HTIconController::sharedInstance();
        ASSERT_TRUE(icons);
        ASSERT_TRUE(icons->_rootFolderController());
        HTUIController::sharedInstance()->window()->layoutIfNeeded();
    }
    std::shared_ptr<HTFolderController> root() const { return icons->_rootFolderController(); }
    std::shared_ptr<HTIconListView> dock() const { return root()->dockListView(); }
    // The application icons of a list with their views, as the user sees them.
    static std::vector<std::shared_ptr<HTIconView>> applicationViews(const std::shared_ptr<HTIconListView>& list)
    {
        std::vector<std::shared_ptr<HTIconView>> views;
        for (const auto& icon : list ? list->icons() : std::vector<std::shared_ptr<HTIcon>>{})
            if (icon->isApplicationIcon())
                if (auto view = list->viewMap()->mappedIconViewForIcon(icon))
                    views.push_back(view);
        return views;
    }
    // The centre of the icon's image on the screen.
    static FNPoint screenPointOf(const std::shared_ptr<HTIconView>& view)
    {
        const FNPoint inWindow = view->convertPointToView(view->iconImageCenter(), nullptr);
        const FNRect window = view->window()->frame();
        return {window.minX() + inWindow.x, window.minY() + inWindow.y};
    }
    // The home button, as the shell core hands it on.
    void pressHome()
    {
        HTUIController::sharedInstance()->clickedMenuButton();
        runUntilIdle();
    }
    // Lets every animation run to its end.
    void settle()
    {
        runUntilIdle();
        for (int step = 0; step < 40; ++step) {
            advance(0.25);
            runUntilIdle();
        }
    }
    std::size_t pendingLaunches() const
    {
        std::size_t count = 0;
        for (const auto& event : SHWorkspaceEventQueue::sharedInstance()->pendingEvents())
            count += event->name() == "launchIcon";
        return count;
    }
    // The icon views the dock shows in its window.
    std::size_t dockIconsOnScreen() const
    {
        std::size_t shown = 0;
        for (const auto& view : applicationViews(dock()))
            shown += view->window() && view->superview() == dock() && !view->isHidden();
        return shown;
    }

    std::shared_ptr<HTIconController> icons;
};
