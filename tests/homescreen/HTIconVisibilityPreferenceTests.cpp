#include "homescreen/HTHomeScreenAtRestTestCase.h"

#include "applications/HTApplicationController.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNUserDefaults.h"
#include "iconmodel/HTIconModel.h"
#include "iconmodel/HTLeafIcon.h"
#include "iconmodel/HTRootFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kTrails = "com.example.trailmap";

// The demo phone where Trails may choose its own icon's visibility (its entitlement) and does:
// hidden unless its preference "HTIconVisibility" says otherwise.
class HTIconVisibilityPreferenceTest : public HTHomeScreenAtRestTestCase {
protected:
    void SetUp() override
    {
        const std::string path = "/Applications/Trails.app/Info.plist";
        auto info = FNPropertyListSerialization::propertyListWithContentsOfFile(path);
        ASSERT_TRUE(info && info->isDictionary());
        info->set("HTIconVisibilitySetByAppPreference", true);
        info->set("HTIconVisibilityDefaultVisible", false);
        writePlist(path, *info);
        writePlist("/Applications/Trails.app/Entitlements.plist",
                   FNValue::dictionary({{"com.varnel.hearth.allowIconVisibilityChanges", true}}));
        HTHomeScreenAtRestTestCase::SetUp();
    }
    bool shown() const
    {
        auto icon = icons->model()->leafIconForIdentifier(kTrails);
        return icon && icons->rootFolder()->indexPathForIcon(icon);
    }
    // The application stores its preference and says so system-wide.
    void prefer(bool visible)
    {
        auto defaults = FNUserDefaults::withDomain(kTrails);
        defaults->setObjectForKey(FNValue(visible), "HTIconVisibility");
        defaults->synchronize();
        FCNotifyCenter::sharedInstance()->post(kHTAppIconVisibilityPreferencesChangedNotification);
        settle();
    }
};

} // namespace

// The icon starts hidden by its default, shows when the application's preference asks and hides
// again when it stops asking.
TEST_F(HTIconVisibilityPreferenceTest, TheApplicationsOwnPreferenceShowsAndHidesItsIcon)
{
    EXPECT_FALSE(shown());
    prefer(true);
    EXPECT_TRUE(shown());
    prefer(false);
    EXPECT_FALSE(shown());
}
