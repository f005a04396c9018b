#include "stagehand/SHDisplayLayoutElement.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"

#include <gtest/gtest.h>

// Only active elements are published, per display type and in activation order; activating twice,
// deactivating an inactive element and dying while active are each handled once.
TEST(SHDisplayLayoutElementTest, ActiveElementsArePublishedPerType)
{
    auto manager = std::make_shared<SHDisplayManager>();
    auto home = std::make_shared<SHDisplayLayoutElement>(SHSDisplayTypeMain, "home", "HTSDisplayLayoutElement", manager);
    auto app = std::make_shared<SHDisplayLayoutElement>(SHSDisplayTypeMain, "com.a", "HTSDisplayLayoutElement", manager);
    auto car = std::make_shared<SHDisplayLayoutElement>(SHSDisplayTypeCar, "car", "HTSDisplayLayoutElement", manager);
    home->deactivate();
    app->activateWithBuilder([](SHDisplayLayoutElement& element) {
        element.setLayoutRole(1);
        element.setLevel(1);
        element.setReferenceFrame(FNRect::make(0, 0, 10, 20));
    });
    home->activate();
    home->activate();
    car->activate();
    using List = std::vector<std::shared_ptr<SHDisplayLayoutElement>>;
    EXPECT_EQ(manager->activeLayoutElementsForDisplayType(SHSDisplayTypeMain), (List{app, home}));
    EXPECT_EQ(manager->activeLayoutElementsForDisplayType(SHSDisplayTypeCar), (List{car}));
    EXPECT_EQ(app->layoutRole(), 1);
    EXPECT_EQ(app->referenceFrame(), FNRect::make(0, 0, 10, 20));
    app->deactivate();
    EXPECT_FALSE(app->isActive());
    car.reset();
    EXPECT_EQ(manager->activeLayoutElementsForDisplayType(SHSDisplayTypeMain), (List{home}));
    EXPECT_TRUE(manager->activeLayoutElementsForDisplayType(SHSDisplayTypeCar).empty());
}
