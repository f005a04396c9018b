#include "homescreen/HTHomeScreenAtRestTestCase.h"

#include "foundation/FNHoldRegistry.h"
#include "homescreen/HTFolderView.h"
#include "toolkit/PWTouchInjector.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr const char* kSamplingSuspended = "wallpaper color sampling suspended";

// The root pages of the demo phone at rest, scrolled by a finger.
class HTRootPagesScrollTest : public HTHomeScreenAtRestTestCase {
protected:
    bool samplingSuspended() const { return FNHoldRegistry::isHeld(kSamplingSuspended, HTFolderScrollingColorSamplingReason); }
    PWTouchInjector panel_;
};

// A finger dragging the pages while the icon model is laid out again (the pages' views made
// anew under it) leaves the wallpaper's colour sampling suspended by nothing once it lifts.
TEST_F(HTRootPagesScrollTest, PagesReplacedMidDragGiveBackColourSampling)
{
    struct Case {
        const char* name;
        std::function<void(HTIconController&)> cut;
    };
    const Case cases[] = {
        {"a relayout", [](HTIconController& icons) { icons.relayout(); }},
        {"an imported layout", [](HTIconController& icons) { icons.importIconState(icons.model()->exportState(true)); }},
        {"two applications hidden",
         [](HTIconController& icons) {
             icons.applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags({}, {"com.varnel.notes", "com.varnel.Maps"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = root();
        const int finger = panel_.touchDownAtPoint({280, 300});
        for (const double x : {200.0, 150.0}) {
            advance(0.03);
            runUntilIdle();
            panel_.moveTouchToPoint(finger, {x, 300});
        }
        ASSERT_TRUE(samplingSuspended());
        c.cut(*icons);
        settle();
        EXPECT_NE(root(), before) << "the pages were made anew";
        panel_.liftTouch(finger);
        settle();
        EXPECT_FALSE(samplingSuspended()) << FNHoldRegistry::description();
    }
}

} // namespace
