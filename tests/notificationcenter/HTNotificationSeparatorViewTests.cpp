/*
 * Checks how notification hairlines, control colours and the settings bar's background depend on
 * graphics quality, contrast and layout mode. The fixture's setters write the two preferences, and
 * expectWhite compares grey colours by white level and alpha. The separator tests cover both the
 * class-level answers and an existing separator that is updated in place. The colour tests build a
 * fresh set for each check, because the tunables are read at that moment. The last test resizes
 * the bar and lays it out before measuring its parts.
 */
#include "foundation/FNUserDefaults.h"
#include "hearthuiservices/HTUICommon.h"
#include "core/HTCommon.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationCenterNavigationBarBackgroundView.h"
#include "notificationcenter/HTNotificationControlColorSettings.h"
#include "notificationcenter/HTNotificationSeparatorView.h"
#include "settings/HTNotificationCenterSettings.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/_PWBackdropView.h"

#include <gtest/gtest.h>

namespace {

class HTNotificationSeparatorViewTest : public HTShellTestCase {
protected:
    static void setQuality(int quality) { HTUIServicesDefaults()->setIntegerForKey(quality, kHTUIGraphicsQualityKey); }
    // Contrast is stored in the global domain, while quality goes to the services' own defaults,
    // so a case has to set both.
    static void setIncreasedContrast(bool on)
    {
        FNUserDefaults::globalDomain()->setBoolForKey(on, kPWAccessibilityEnhanceBackgroundContrastKey);
    }
    // A fatal assertion here leaves only this helper, so the calling test carries on with its next
    // check. The null check comes first because the colour is dereferenced right after it.
    static void expectWhite(const std::shared_ptr<PWColor>& color, double white, double alpha)
    {
        ASSERT_NE(color, nullptr);
        double w = -1, a = -1;
        ASSERT_TRUE(color->getWhiteAlpha(&w, &a)) << color->description();
        EXPECT_NEAR(w, white, 1e-6);
        EXPECT_NEAR(a, alpha, 1e-6);
    }
};

} // namespace

// A hairline keeps the one pixel it was made with, whatever frame or bounds it is given later.
TEST_F(HTNotificationSeparatorViewTest, KeepsItsPixelHeight)
{
    boot();
    auto separator = HTNotificationSeparatorView::separatorWithScreenScale(2, 0);
    // One pixel at scale 2 is 1 / 2 = 0.5 points.
    EXPECT_EQ(separator->frame(), FNRect::make(0, 0, 1, 0.5));
    separator->setFrame(FNRect::make(10, 20, 300, 44));
    // Origin and width are taken as given; only the height of 44 is replaced by 0.5.
    EXPECT_EQ(separator->frame(), FNRect::make(10, 20, 300, 0.5));
    separator->setBounds(FNRect::make(0, 0, 200, 10));
    EXPECT_EQ(separator->bounds().size, (FNSize{200, 0.5}));
}

// Modes follow quality and contrast (contrast first); the appearance follows the current state
// whatever mode the separator was made in.
TEST_F(HTNotificationSeparatorViewTest, ModesColoursAndBlending)
{
    boot();
    struct Case {
        const char* name;
        int quality;
        bool contrast;
        int mode;
        double white, alpha;
        int blendMode;
    };
    const Case cases[] = {
        {"full quality", 100, false, 1, 0.52, 1.0, 3},
        {"low quality", 10, false, 0, 1.0, 0.15, 0},
        {"increased contrast at full quality", 100, true, 2, 1.0, 1.0, 0},
        {"increased contrast at low quality", 10, true, 2, 1.0, 1.0, 0},
    };
    setQuality(100);
    // Made once at full quality and reused for every case, so the later cases prove that an update
    // can move a separator out of the look it was created with.
    auto madeBlended = HTNotificationSeparatorView::separatorForCurrentState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setQuality(c.quality);
        setIncreasedContrast(c.contrast);
        // The static answers follow the preferences just written with no further call, whereas the
        // existing separator is refreshed explicitly below.
        EXPECT_EQ(HTNotificationSeparatorView::separatorViewModeForCurrentState(), c.mode);
        EXPECT_EQ(HTNotificationSeparatorView::blendMode(), c.blendMode);
        madeBlended->updateForCurrentState();
        expectWhite(madeBlended->backgroundColor(), c.white, c.alpha);
        EXPECT_EQ(madeBlended->backdropOverlayBlendMode(), c.blendMode);
    }
}

// Control colours per quality: no vibrant layer below full quality; above it the tints come from
// the centre's tunables, read each time a set is built.
TEST_F(HTNotificationSeparatorViewTest, ControlColourSetsPerQuality)
{
    boot();
    using Settings = HTNotificationControlColorSettings;
    // The braced list deduces a single element type, so the three factories must keep the same
    // signature.
    for (auto make : {&Settings::settingsWithGraphicsQuality, &Settings::editButtonSettingsWithGraphicsQuality,
                      &Settings::actionButtonSettingsWithGraphicsQuality}) {
        auto low = make(10);
        EXPECT_EQ(low->vibrantSettings(), nullptr);
        ASSERT_NE(low->overlaySettings(), nullptr);
        EXPECT_NE(make(100)->vibrantSettings(), nullptr);
    }

    auto mode = Settings::settingsWithGraphicsQuality(10)->overlaySettings();
    expectWhite(mode->tintColor(), 1.0, 0.65);
    // At low quality the mode control has no selected tint at all, unlike the edit button checked
    // next, which has a faint one of alpha 0.04.
    EXPECT_EQ(mode->selectedTintColor(), nullptr);
    expectWhite(mode->textColor(), 1.0, 1.0);
    expectWhite(mode->selectedTextColor(), 0.0, 1.0);
    auto edit = Settings::editButtonSettingsWithGraphicsQuality(10)->overlaySettings();
    expectWhite(edit->tintColor(), 1.0, 0.35);
    expectWhite(edit->selectedTintColor(), 1.0, 0.04);
    expectWhite(edit->selectedTextColor(), 1.0, 1.0);

    auto full = Settings::settingsWithGraphicsQuality(100);
    expectWhite(full->vibrantSettings()->tintColor(), 0.55, 1.0);
    // The text colour must exist and be fully transparent; a null colour would fail in
    // expectWhite.
    expectWhite(full->vibrantSettings()->textColor(), 0, 0);
    expectWhite(full->overlaySettings()->tintColor(), 1.0, 0.2);
    // These are the shared controller's live settings. The sets built after the two changes must
    // show them; 0.25 and 0.5 convert exactly from float to double, so the narrow tolerance still
    // holds.
    auto tunables = HTNotificationCenterController::sharedInstance()->settings();
    tunables->setActionButtonOverlayTintLevel(0.25f);
    tunables->setActionButtonOverlayTintAlpha(0.5f);
    // The edit button takes its overlay tint from the same two tunables as the action button. The
    // two differ in text colour: black here, white for the action button.
    auto editFull = Settings::editButtonSettingsWithGraphicsQuality(100);
    expectWhite(editFull->overlaySettings()->tintColor(), 0.25, 0.5);
    expectWhite(editFull->overlaySettings()->textColor(), 0.0, 1.0);
    expectWhite(editFull->vibrantSettings()->selectedTintColor(), 0.55, 0.55);
    auto action = Settings::actionButtonSettingsWithGraphicsQuality(100);
    expectWhite(action->overlaySettings()->tintColor(), 0.25, 0.5);
    expectWhite(action->overlaySettings()->textColor(), 1.0, 1.0);
    expectWhite(action->overlaySettings()->selectedTextColor(), 1.0, 1.0);
}

// The Today settings bar's background: the centre's backdrop in every mode; on a tablet a
// background view one point short of the bottom that answers and takes colours, on a phone a
// hairline along the bottom and no colour at all. Its parts follow the bar's size.
TEST_F(HTNotificationSeparatorViewTest, NavigationBarBackgroundByLayoutMode)
{
    boot();
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        // Modes 0 and 1 are the phone layouts, 2 and 3 the tablet ones.
        const bool pad = mode >= 2;
        auto bar = HTNotificationCenterNavigationBarBackgroundView::withFrameForLayoutMode(FNRect::make(0, 0, 320, 64), mode);
        ASSERT_NE(bar->backdropView(), nullptr);
        EXPECT_EQ(bar->backdropView()->inputSettings()->style(), 11050);
        EXPECT_EQ(bar->backdropView()->groupName(), "HTNotificationCenterBackdropGroupName");
        EXPECT_EQ(bar->separatorView() != nullptr, !pad);
        bar->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.9, 1));
        EXPECT_EQ(bar->backgroundColor() != nullptr, pad);
        // The qualified call reads the base class's own colour, which must stay null even when the
        // bar's accessor returns the colour just set.
        EXPECT_EQ(bar->PWView::backgroundColor(), nullptr) << "the bar itself stays clear";
        // The new size differs from the initial 320 by 64 in both directions, so the frames below
        // can be right only if layout has run again.
        bar->setFrame(FNRect::make(0, 0, 768, 44));
        bar->layoutIfNeeded();
        EXPECT_EQ(bar->backdropView()->frame(), FNRect::make(0, 0, 768, 44));
        if (pad) {
            // The background view is found by its position just after index 0, so inserting or
            // reordering subviews breaks this check. Its height is 44 - 1 = 43.
            EXPECT_EQ(bar->subviews().at(1)->frame(), FNRect::make(0, 0, 768, 43));
        } else {
            // One pixel in points: at scale 2 it is 0.5, which puts the hairline at y = 43.5,
            // ending exactly at the bar's bottom edge of 44.
            const double hairline = 1 / HTScreenScaleOrOne();
            EXPECT_EQ(bar->separatorView()->frame(), FNRect::make(0, 44 - hairline, 768, hairline));
        }
    }
    // Without an explicit mode the factory falls back to phone mode 0.
    EXPECT_EQ(HTNotificationCenterNavigationBarBackgroundView::withFrame(FNRect::make(0, 0, 320, 64))->layoutMode(), 0);
}
