#include "HTCCPanelTestCase.h"

#include "controlcenter/HTCCDoNotDisturbSetting.h"
#include "controlcenter/HTCCSettingsSectionController.h"
#include "controlcenter/HTControlCenterStatusUpdate.h"
#include "postwall/POBehaviorOverride.h"
#include "postwall/POServer.h"
#include "postwall/POSettingsGateway.h"
#include "support/HTTestImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// 2027-01-01 00:00 UTC, the virtual clock's start, and the hours after it.
FNDate newYearAt(double hours) { return FNDate::withTimeIntervalSince1970(1798761600.0 + hours * 3600); }

// An unlocked phone whose quiet hours, as the settings would keep them, run from 22:00 to 07:00.
class HTCCDoNotDisturbTest : public HTCCPanelTestCase {
protected:
    void scheduleQuietHours(POBehaviorOverride::Time from, POBehaviorOverride::Time to)
    {
        settings_ = std::make_shared<POSettingsGateway>(nullptr);
        settings_->setBehaviorOverrides({std::make_shared<POBehaviorOverride>(
            POBehaviorOverrideTypeQuietMode, POBehaviorOverrideModeScheduled, from, to)});
        runUntilIdle();
    }
    static std::shared_ptr<HTCCSettingsSectionController> row()
    {
        return std::dynamic_pointer_cast<HTCCSettingsSectionController>(contentView()->settingsSection());
    }
    static std::shared_ptr<HTCCDoNotDisturbSetting> dnd() { return moduleIn<HTCCDoNotDisturbSetting>(row()); }
    void tapDND() { tapView(buttonIn(row(), "doNotDisturb")); }
    // The grabber's text that shows now (its two labels take turns).
    static std::string shownGrabberText()
    {
        auto grabber = contentView()->grabberView();
        for (const auto& label : {grabber->statusLabel(), grabber->statusLabel2()})
            if (label->alpha() > 0)
                return label->text().value_or("");
        return "";
    }
    std::vector<std::string> strings() const
    {
        auto update = dnd()->statusUpdate();
        return update ? update->statusStrings() : std::vector<std::string>{};
    }

    std::shared_ptr<POSettingsGateway> settings_;
};

} // namespace

// At 23:00 inside the quiet hours the button shows quiet mode on; switching it off tells the
// bulletin server and says the generic off text, then that quiet resumes tomorrow at 22:00; at
// 07:00 the user's "off" gives way to the schedule, which turns quiet back on at 22:00.
TEST_F(HTCCDoNotDisturbTest, OffInsideTheScheduleSaysWhenItResumes)
{
    clock_.clock().setNow(newYearAt(23));
    scheduleQuietHours({22, 0}, {7, 0});
    EXPECT_EQ(POServer::sharedInstance()->alertBehaviorOverrides(), 1u) << "the schedule holds quiet now";
    openPanel();
    ASSERT_TRUE(dnd());
    EXPECT_TRUE(dnd()->isEnabled());
    EXPECT_TRUE(buttonIn(row(), "doNotDisturb")->isSelected());

    HTCCUsageEvents usage;
    tapDND();
    EXPECT_FALSE(dnd()->isEnabled());
    EXPECT_EQ(POSettingsGateway::behaviorOverrideStatus(), POBehaviorOverrideStatusOff);
    EXPECT_EQ(POServer::sharedInstance()->alertBehaviorOverrides(), 0u);
    EXPECT_EQ(usage.events, std::vector<std::string>{"donotdisturb off"});
    EXPECT_EQ(strings(), (std::vector<std::string>{"Do Not Disturb: Off", "Resumes tomorrow at 10:00\u202fPM"}));
    advance(1.0);
    runUntilIdle();
    EXPECT_EQ(grabberText(), "Do Not Disturb: Off");
    waitFor([] { return shownGrabberText() == "Resumes tomorrow at 10:00\u202fPM"; });
    advance(0.5);
    runUntilIdle();
    ASSERT_TRUE(HTRenderScreenToTestImage("control-centre-dnd-resumes", 2));

    controls()->dismissAnimated(false);
    runUntilIdle();
    advance(8 * 3600.0);
    runUntilIdle();
    EXPECT_EQ(POSettingsGateway::behaviorOverrideStatus(), POBehaviorOverrideStatusNone) << "07:00 ends the user's off";
    EXPECT_EQ(POServer::sharedInstance()->alertBehaviorOverrides(), 0u);
    advance(15 * 3600.0);
    runUntilIdle();
    EXPECT_EQ(POServer::sharedInstance()->alertBehaviorOverrides(), 1u) << "22:00 brings quiet back";
    openPanel();
    EXPECT_TRUE(dnd()->isEnabled());
}

// Switched off outside the quiet hours the resume is today's start; switched on there is only the
// generic on text; a schedule that never applies gives only the first string.
TEST_F(HTCCDoNotDisturbTest, ResumeTextsByDay)
{
    clock_.clock().setNow(newYearAt(12));
    scheduleQuietHours({22, 0}, {7, 0});
    openPanel();
    ASSERT_FALSE(dnd()->isEnabled());
    tapDND();
    EXPECT_TRUE(dnd()->isEnabled());
    EXPECT_EQ(POServer::sharedInstance()->alertBehaviorOverrides(), 1u);
    EXPECT_EQ(strings(), std::vector<std::string>{"Do Not Disturb: On"});
    tapDND();
    EXPECT_EQ(strings(), (std::vector<std::string>{"Do Not Disturb: Off", "Resumes at 10:00\u202fPM"}));

    scheduleQuietHours({9, 0}, {9, 0});
    EXPECT_EQ(strings(), std::vector<std::string>{"Do Not Disturb: Off"});
}

// A report of the value the module already has changes nothing and tells the server nothing; a
// gateway gone with its module hears nothing more.
TEST_F(HTCCDoNotDisturbTest, EchoesAndTeardown)
{
    openPanel();
    auto module = dnd();
    ASSERT_TRUE(module);
    settings_ = std::make_shared<POSettingsGateway>(nullptr);
    settings_->setBehaviorOverrideStatusSource(POBehaviorOverrideStatusOn, 3);
    runUntilIdle();
    EXPECT_TRUE(module->isEnabled()) << "another client's switch reaches the button";
    EXPECT_EQ(module->activeStatus(), POBehaviorOverrideStatusOn);
    settings_->setBehaviorOverrideStatusSource(POBehaviorOverrideStatusOn, 3);
    runUntilIdle();
    EXPECT_TRUE(module->isEnabled());

    module->deactivate();
    EXPECT_EQ(module->activeStatus(), 0);
    settings_->setBehaviorOverrideStatusSource(POBehaviorOverrideStatusOff, 3);
    runUntilIdle();
    EXPECT_TRUE(module->isEnabled()) << "a torn-down module no longer follows the server";
    settings_->setBehaviorOverrideStatusSource(7, 3);
    EXPECT_EQ(POSettingsGateway::behaviorOverrideStatus(), POBehaviorOverrideStatusOff) << "a bad status is refused";
}
