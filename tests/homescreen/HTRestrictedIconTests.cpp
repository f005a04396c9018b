#include "homescreen/HTHomeScreenAtRestTestCase.h"

#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTIcon.h"
#include "iconmodel/HTIconListModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTRootFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kPhone = "com.varnel.phone";
constexpr const char* kRestrictedPuzzler = "com.example.puzzler";

// Restrictions hiding and showing applications on the demo phone's home screen at rest.
class HTRestrictedIconTest : public HTHomeScreenAtRestTestCase {
protected:
    void restrict(const std::set<std::string>& hidden)
    {
        icons->applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags({}, hidden);
        settle();
        HTUIController::sharedInstance()->window()->layoutIfNeeded();
    }
    // The dock's applications in order; each must have a view in the home-screen window.
    std::vector<std::string> dockShown() const
    {
        std::vector<std::string> shown;
        for (const auto& icon : icons->rootFolder()->dock()->icons()) {
            auto view = root()->viewMap()->mappedIconViewForIcon(icon);
            EXPECT_TRUE(view && view->window()) << icon->description() << " has no view on the screen";
            shown.push_back(icon->leafIdentifier().value_or("(no application)"));
        }
        return shown;
    }
    // The icons of the page on the screen that have no view in the home-screen window.
    std::vector<std::string> currentPageWithoutViews() const
    {
        std::vector<std::string> missing;
        auto current = icons->_currentFolderController();
        auto list = current->folder()->listAtIndex(std::size_t(current->currentPageIndex()));
        auto listView = current->currentIconListView();
        for (const auto& icon : list->icons()) {
            auto view = listView->viewMap()->mappedIconViewForIcon(icon);
            if (!view || !view->window())
                missing.push_back(icon->isFolderIcon() ? "folder" : icon->leafIdentifier().value_or("(icon)"));
        }
        return missing;
    }
};

// An application of the dock hidden in place leaves the dock closed up behind it, every icon
// left with its view; shown again, it comes back with a view.
TEST_F(HTRestrictedIconTest, HidingADockApplicationClosesTheDockUp)
{
    ASSERT_EQ(dockShown(), (std::vector<std::string>{kPhone, "com.varnel.Mailer", "com.varnel.Waymark", "com.varnel.Music"}));
    const auto before = root();
    restrict({kPhone});
    EXPECT_EQ(root(), before) << "one icon hides in place";
    EXPECT_EQ(dockShown(), (std::vector<std::string>{"com.varnel.Mailer", "com.varnel.Waymark", "com.varnel.Music"}));

    restrict({});
    EXPECT_EQ(dockShown().size(), 3u);
    auto phone = icons->model()->leafIconForIdentifier(kPhone);
    ASSERT_TRUE(phone && icons->rootFolder()->indexPathForIcon(phone));
    auto view = icons->homescreenIconViewMap()->mappedIconViewForIcon(phone);
    EXPECT_TRUE(view && view->window()) << "shown again, it has a view where it went";
}

// The only application of a folder hidden, the pages laid out again without the folder, then
// shown again: the folder comes back on the page being looked at, with its view there at once.
TEST_F(HTRestrictedIconTest, FolderOfAHiddenApplicationComesBackWithItsView)
{
    restrict({kRestrictedPuzzler});
    icons->relayout();
    settle();
    const auto puzzler = icons->model()->leafIconForIdentifier(kRestrictedPuzzler);
    ASSERT_TRUE(puzzler);
    restrict({});
    const auto path = icons->rootFolder()->indexPathForIcon(puzzler);
    ASSERT_TRUE(path);
    ASSERT_GT(path->length(), 2u) << "it goes back into a folder";
    icons->scrollToIconListAtIndexAnimate(long(path->indexAtPosition(0)), false);
    settle();
    EXPECT_EQ(currentPageWithoutViews(), std::vector<std::string>{});
}

} // namespace
