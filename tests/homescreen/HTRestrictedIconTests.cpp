#include "homescreen/HTHomeScreenAtRestTestCase.h"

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

} // namespace
