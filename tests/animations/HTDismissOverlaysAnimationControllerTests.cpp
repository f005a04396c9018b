/*
 * Runs the overlay-dismissing controller against a table of overlays on screen and dismiss
 * options. Each row shows its overlays, begins a controller for an activating app, and compares
 * the commit, the moment of completion and what is still visible a second later. show() and
 * visible() translate between the shared overlay controllers and one bit mask, so the expected
 * remainder is plain bit arithmetic.
 */
#include "animations/HTAnimationTestCase.h"
#include "foundation/FNTemporaryDevice.h"
#include "support/HTTestPlugins.h"

#include "animations/HTDismissOverlaysAnimationController.h"
#include "animations/HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider.h"
#include "applications/HTActivationSettings.h"
#include "applications/HTApplication.h"
#include "assistant/HTAssistantController.h"
#include "bulletins/HTBannerController.h"
#include "controlcenter/HTControlCenterController.h"
#include "groundwork/GWAnimationSettings.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "support/HTTestBannerSource.h"
#include "switcher/HTCommandTabController.h"
#include "workspace/HTWorkspaceApplication.h"
#include "support/HTApplicationScope.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

// Bits for what is on screen, kept apart from the dismiss options: a banner has its own bit here,
// yet the rows dismiss it with option 1 or 8.
enum Overlay : unsigned { NC = 1, CC = 2, Assistant = 4, CommandTab = 8, Banner = 16 };

// One row of the table. willDismiss is the answer given from the options before the controller
// exists, and it can be true while dismissed is 0, as for an assistant that the app was not
// launched from.
struct Case {
    const char* name;
    std::uint32_t options;
    unsigned shown;
    int fromSetting; // activation setting of the activating app, 0 for none
    bool willDismiss;
    unsigned dismissed; // overlays gone after the controller ends
    // A commit without settings is recorded as nullopt too, so a number here requires both.
    std::optional<double> commitDuration; // nullopt: committed NO with no settings
    // 1 stands for an explicit dismissal; another value expects the banner to hear 2. It is read
    // only in rows that show a banner.
    int bannerReason;
    bool finishesAtOnce;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the
// struct's bytes.
void PrintTo(const Case& test, std::ostream* stream)
{
    *stream << test.name;
}

class HTDismissOverlaysAnimationControllerTest : public HTAnimationTestCase, public testing::WithParamInterface<Case> {
protected:
    void show(unsigned overlays)
    {
        if (overlays & NC)
            HTNotificationCenterController::sharedInstance()->presentAnimated(true);
        if (overlays & CC)
            HTControlCenterController::sharedInstance()->presentAnimated(true);
        if (overlays & Assistant) {
            // The plug-in has to be installed before the assistant is asked to show its view.
            HTInstallAssistantPlugin();
            HTAssistantController::sharedInstance()->showAssistantView(1);
        }
        // The keyboard switcher shows only from a booted shell's key commands (its own shell
        // tests); here its option meets a bar that is not up.
        if (overlays & Banner)
            bannerSource_ = HTTestShowBanner();
    }
    // Collects the overlays now up in the same bits show() takes. A controller that does not exist
    // yet counts as hidden.
    unsigned visible() const
    {
        unsigned overlays = 0;
        if (auto nc = HTNotificationCenterController::sharedInstanceIfExists(); nc && nc->isVisible())
            overlays |= NC;
        if (auto cc = HTControlCenterController::sharedInstanceIfExists(); cc && cc->isVisible())
            overlays |= CC;
        if (HTAssistantController::isAssistantVisible())
            overlays |= Assistant;
        if (HTCommandTabController::sharedInstance()->isVisible())
            overlays |= CommandTab;
        if (auto banners = HTBannerController::sharedInstanceIfExists(); banners && banners->isShowingBanner())
            overlays |= Banner;
        return overlays;
    }

    // Where the assistant's plug-in bundle goes.
    FNTemporaryDevice device_;
    // The overlays ask the lock screen, which is made for the application object.
    HTApplicationScope application_;
    // Kept so that the banner's events can be read after it has gone; stays null in rows without a
    // banner.
    std::shared_ptr<HTTestBannerSource> bannerSource_;
};

} // namespace

// Which overlay goes, with what commit, and when the controller ends.
TEST_P(HTDismissOverlaysAnimationControllerTest, DismissesByPrecedence)
{
    const Case& test = GetParam();
    show(test.shown);
    // Asked while the overlays are still up, since the answer depends on them: the same options
    // give true with both centres shown and false with nothing shown.
    EXPECT_EQ(HTDismissOverlaysAnimationController::willDismissOverlaysForDismissOptions(test.options), test.willDismiss);
    auto entity = HTWorkspaceApplication::entityForApplication(std::make_shared<HTApplication>("com.example.notes", ""));
    if (test.fromSetting)
        entity->setFlagForActivationSetting(GWSettingFlagYes, test.fromSetting);
    auto provider = HTUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider::
        transitionContextProviderWithActivatingAppDeactivatingApp(entity, nullptr);
    auto controller = observed<HTDismissOverlaysAnimationController>(provider, test.options);
    std::vector<std::optional<double>> commits;
    // Set before begin(), because the commit is expected during that call and is compared straight
    // after it.
    controller->setCommitBlock([&](bool committed, const auto& settings) {
        commits.push_back(committed && settings ? std::optional<double>(settings->duration()) : std::nullopt);
    });
    controller->begin();
    // Comparing the whole list also demands exactly one commit: {0.4} for the control centre,
    // {nullopt} when nothing is shown.
    EXPECT_EQ(commits, std::vector<std::optional<double>>{test.commitDuration});
    EXPECT_EQ(controller->isComplete(), test.finishesAtOnce);
    // Longer than the longest committed duration in the table, 0.4 s, so animated dismissals are
    // over as well.
    advance(1);
    EXPECT_EQ(controller->_animationState(), HTUIAnimationStateCleanedUp);
    // With both centres shown and only the notification centre dismissed, 3 & ~1 leaves 2, the
    // control centre.
    EXPECT_EQ(visible(), test.shown & ~test.dismissed);
    if (test.shown & Banner) {
        // The banner's view hears 1 for an explicit dismissal, 2 for a time-out or transition.
        const std::string dismissed = "banner dismissed " + std::to_string(test.bannerReason == 1 ? 1 : 2);
        EXPECT_EQ(bannerSource_->events_, (std::vector<std::string>{"banner appeared", dismissed}));
    }
}

// With all options and both centres up, only the notification centre goes. The assistant goes only
// when the activating app carries the from-assistant setting. Rows that commit no duration are the
// ones that finish inside begin().
INSTANTIATE_TEST_SUITE_P(
    Cases, HTDismissOverlaysAnimationControllerTest,
    testing::Values(
        Case{"HiddenCentreWithBanner", 1, Banner, 0, true, Banner, std::nullopt, 3, true},
        Case{"BothCentresOnlyNotificationCentre", HTDismissOverlaysOptionAll, NC | CC, 0, true, NC, 0.35, 0, false},
        Case{"ControlCentre", 2 | 8, CC, 0, true, CC, 0.4, 0, false},
        Case{"AssistantNotFromAssistant", 4, Assistant, 0, true, 0, std::nullopt, 0, true},
        Case{"AssistantFromAssistant", 4, Assistant, HTActivationSettingFromAssistant, true, Assistant, 0.3, 0, false},
        Case{"CommandTabAndBannerFromBanner", 8, Banner, HTActivationSettingFromBanner, true, Banner, std::nullopt, 1,
             true},
        Case{"NothingShown", HTDismissOverlaysOptionAll, 0, 0, false, 0, std::nullopt, 0, true}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
