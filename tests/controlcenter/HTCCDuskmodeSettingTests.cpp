#include "HTCCPanelTestCase.h"

#include "accessibility/ACSettings.h"
#include "controlcenter/HTCCButtonController.h"
#include "controlcenter/HTCCDuskmodeSetting.h"
#include "controlcenter/HTCCQuickLaunchSectionController.h"
#include "controlcenter/HTControlCenterStatusUpdate.h"
#include "displaycolour/BQBlueLightClient.h"
#include "foundation/FCPreferences.h"
#include "foundation/FNLocale.h"
#include "support/HTTestImages.h"
#include "toolkit/PWAlertController.h"
#include "toolkit/PWAlertView.h"
#include "controlcenter/HTCCShortcutModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A phone whose display can reduce its blue light, booted and unlocked.
class HTCCDuskmodeTest : public HTCCPanelTestCase {
protected:
    void SetUp() override
    {
        std::string plist = device_.read("/device.plist");
        const std::string dict = "<key>Hardware</key>\n\t<dict>\n";
        plist.insert(plist.find(dict) + dict.size(), "\t\t<key>BlueLightReduction</key>\n\t\t<true/>\n");
        device_.write("/device.plist", plist);
        HTCCPanelTestCase::SetUp();
    }
    static std::shared_ptr<HTCCQuickLaunchSectionController> row()
    {
        return std::dynamic_pointer_cast<HTCCQuickLaunchSectionController>(contentView()->quickLaunchSection());
    }
    static std::shared_ptr<HTCCDuskmodeSetting> duskmode() { return moduleIn<HTCCDuskmodeSetting>(row()); }
    void tapDuskmode() { tapView(buttonIn(row(), "duskmode")); }
    static BQBlueLightStatus scheduled(bool enabled, int fromHour, int toHour)
    {
        BQBlueLightStatus status;
        status.enabled = enabled;
        status.mode = 2;
        status.schedule.fromTime = {fromHour, 0};
        status.schedule.toTime = {toHour, 0};
        return status;
    }
    static void setScreenFilterApplied(bool applied)
    {
        FCPreferencesSetValue("ScreenFilterApplied", FNValue(applied), kACSPreferencesDomain, kFCPreferencesCurrentUser,
                              kFCPreferencesAnyHost);
        FCPreferencesSynchronize(kACSPreferencesDomain, kFCPreferencesCurrentUser, kFCPreferencesAnyHost);
    }
};

} // namespace

// With night colour supported the row has five smaller buttons; a tap turns night colour on with
// the user's option and says until when the custom schedule keeps it on; a second tap turns it
// off until the schedule's start.
TEST_F(HTCCDuskmodeTest, TapSaysUntilWhenTheScheduleKeepsIt)
{
    BQBlueLightSimulation::setStatus(scheduled(false, 22, 7));
    openPanel();
    EXPECT_EQ(shownIdentifiers(row()), (std::vector<std::string>{"flashlight", "com.varnel.clockapp", "duskmode",
                                                                  "com.varnel.calculator", "com.varnel.camera"}));
    HTCCUsageEvents usage;
    tapDuskmode();
    EXPECT_TRUE(BQBlueLightSimulation::status().enabled);
    EXPECT_EQ(BQBlueLightSimulation::lastOption(), 3);
    EXPECT_TRUE(duskmode()->isEnabled());
    advance(1.0);
    runUntilIdle();
    EXPECT_EQ(grabberText(), "Dusk Mode: On until 7:00\u202fAM");
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-duskmode-on", 2));
    advance(3.0);
    tapDuskmode();
    advance(1.0);
    runUntilIdle();
    EXPECT_EQ(grabberText(), "Dusk Mode: Off until 10:00\u202fPM");
    EXPECT_EQ(usage.events, (std::vector<std::string>{"duskmode on", "duskmode off"}));
}

// The key follows the hour of the time it names: 1:00 is singular, 13:00 plural only where the
// clock counts 24 hours, every other hour plural; the sunset schedule and no schedule have texts
// of their own.
TEST_F(HTCCDuskmodeTest, StatusKeysByCardinalityAndMode)
{
    auto us = FNLocale::localeWithLocaleIdentifier("en_US");
    auto gb = FNLocale::localeWithLocaleIdentifier("en_GB");
    EXPECT_FALSE(HTCCDuskmodeSetting::_uses24HourTimeForLocale(*us));
    EXPECT_TRUE(HTCCDuskmodeSetting::_uses24HourTimeForLocale(*gb));
    struct Case {
        int hour;
        const FNLocale& locale;
        std::string cardinality;
    };
    const Case cases[] = {{7, *us, "PLURAL"}, {1, *us, "SINGULAR"}, {1, *gb, "SINGULAR"},
                          {13, *gb, "PLURAL"}, {13, *us, "SINGULAR"}, {0, *gb, "PLURAL"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << " in " << c.locale.identifier());
        EXPECT_EQ(HTCCDuskmodeSetting::_formatCardinalityForTransitionTimeForLocale({c.hour, 0}, c.locale), c.cardinality);
    }
    EXPECT_EQ(HTCCDuskmodeSetting::_timeStringForBlueLightTransitionTimeForLocale({13, 5}, *gb), "13:05");

    openPanel();
    auto module = duskmode();
    auto text = [&](const BQBlueLightStatus& status) {
        return module->_statusUpdateForBlueLightStatusForLocale(status, *gb)->statusStrings();
    };
    EXPECT_EQ(text(scheduled(true, 22, 7)), std::vector<std::string>{"Dusk Mode: On until 07:00"});
    BQBlueLightStatus sun;
    sun.mode = 1;
    EXPECT_EQ(text(sun), std::vector<std::string>{"Dusk Mode: Off until sunset"});
    sun.enabled = true;
    EXPECT_EQ(text(sun), std::vector<std::string>{"Dusk Mode: On until sunrise"});
    BQBlueLightStatus plain;
    plain.enabled = true;
    EXPECT_EQ(text(plain), std::vector<std::string>{"Dusk Mode: On"});
    EXPECT_EQ(module->_statusUpdateForBlueLightStatusForLocale(plain, *gb)->reason(), "duskmode");
}

// Turning night colour on over a screen filter asks first: cancelling keeps it off and the filter
// on, turning the filters off turns night colour on; turning it off never asks.
TEST_F(HTCCDuskmodeTest, ScreenFilterAsksFirst)
{
    setScreenFilterApplied(true);
    openPanel();
    auto module = duskmode();
    auto choose = [&](const std::string& title) {
        auto alert = module->screenFilterAlert();
        ASSERT_TRUE(alert && alert->isPresented());
        EXPECT_EQ(alert->title(), "Turn Off Screen Filters?");
        const auto& actions = alert->actions();
        for (std::size_t index = 0; index < actions.size(); ++index)
            if (actions[index].title == title)
                alert->alertView()->dismissWithClickedButtonIndexAnimated(static_cast<long>(index), false);
        runUntilIdle();
    };
    tapDuskmode();
    EXPECT_FALSE(BQBlueLightSimulation::status().enabled);
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-duskmode-filter-question", 2));
    choose("Cancel");
    EXPECT_FALSE(BQBlueLightSimulation::status().enabled);
    EXPECT_TRUE(_ACSScreenFilterApplied());

    tapDuskmode();
    choose("Turn Off Filters");
    EXPECT_TRUE(BQBlueLightSimulation::status().enabled);
    EXPECT_FALSE(_ACSScreenFilterApplied());
    EXPECT_TRUE(module->isEnabled());

    setScreenFilterApplied(true);
    auto asked = module->screenFilterAlert();
    tapDuskmode();
    EXPECT_FALSE(BQBlueLightSimulation::status().enabled);
    EXPECT_EQ(module->screenFilterAlert(), asked) << "turning off asks nothing";
    EXPECT_FALSE(asked->isPresented());
}

// A service report with a disable flag makes the button unavailable.
TEST_F(HTCCDuskmodeTest, DisabledByTheServiceIsUnavailable)
{
    openPanel();
    BQBlueLightStatus status;
    status.disableFlags = 1;
    BQBlueLightSimulation::setStatus(status);
    runUntilIdle();
    EXPECT_TRUE(duskmode()->isInoperative());
    EXPECT_FALSE(buttonIn(row(), "duskmode")->isEnabled());
}
