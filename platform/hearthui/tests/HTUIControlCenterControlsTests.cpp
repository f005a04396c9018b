/*
 * Checks the alphas and change notices of the control-centre controls against settings with known
 * numbers. The fixture installs those settings before each test and resets the process state after
 * it, because the functions under test are free functions whose state would outlast the fixture. A
 * recorder registered as an observer collects the state number of each notice, so the tests can
 * compare whole sequences, order included.
 */
#include "hearthui/HTUIControlCenterControls.h"

#include "foundation/FNProcessState.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWView.h"
#include "toolkit/_PWSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class HTUIControlsRecorder : public HTUIControlCenterControl {
public:
    void controlAppearanceDidChangeForState(int state) override { appearance.push_back(state); }
    void controlConfigurationDidChangeForState(int state) override { configuration.push_back(state); }
    std::vector<int> appearance;
    std::vector<int> configuration;
};

class HTUITestControlCenterSettings : public _PWSettings {
public:
    HTUITestControlCenterSettings()
    {
        // These are the same seven keys that SetUp gives values to; a key added there has to be
        // declared here too.
        for (const char* key : {"controlAlpha", "controlAlpha1x", "minControlAlpha", "maxControlAlpha", "highlightAlpha",
                                "disabledAlpha", "disabledAlpha1x"})
            declareKey(key, _PWSettingsKeyType::Float);
    }
    using _PWSettings::setFloatForKey;
};

class HTUIControlCenterControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        settings_->setFloatForKey(0.65f, "controlAlpha");
        settings_->setFloatForKey(0.6f, "controlAlpha1x");
        settings_->setFloatForKey(0.3f, "minControlAlpha");
        settings_->setFloatForKey(0.6f, "maxControlAlpha");
        settings_->setFloatForKey(1.0f, "highlightAlpha");
        settings_->setFloatForKey(0.2f, "disabledAlpha");
        settings_->setFloatForKey(0.3f, "disabledAlpha1x");
        _HTControlCenterSetSettings(settings_);
    }
    void TearDown() override { FNProcessState::resetForTesting(); }

    std::shared_ptr<HTUITestControlCenterSettings> settings_ = _PWSettings::withDefaultValues<HTUITestControlCenterSettings>();
};

} // namespace

// Each state has its alpha; brightness behind the panel moves the resting alpha within the
// tunables' range and tells the observers once per change; a reset brings the tunable back.
TEST_F(HTUIControlCenterControlsTest, AlphasFollowStateAndBrightness)
{
    auto recorder = std::make_shared<HTUIControlsRecorder>();
    HTUIControlCenterControlAddObserver(recorder);
    const double resting = HTUIControlCenterControlAlphaForState(0);
    // The test accepts the value of controlAlpha or of controlAlpha1x. The literals need their f
    // suffix: the settings hold floats, and 0.65f widened to double does not equal 0.65.
    EXPECT_TRUE(resting == 0.65f || resting == 0.6f) << resting;
    EXPECT_DOUBLE_EQ(_HTUIControlCenterControlAlphaForState(1), 1.0);

    struct Case {
        double brightness;
        double alpha;
    };
    // Alpha runs evenly from minControlAlpha to maxControlAlpha: brightness 0.5 gives 0.3 + 0.5 *
    // (0.6 - 0.3) = 0.45, and 7 is held to the top of the range, 0.6. The comma expression makes
    // the update first and then reads the alpha it left.
    for (const Case& c : {Case{0, 0.3}, Case{0.5, 0.45}, Case{1, 0.6}, Case{7, 0.6}})
        EXPECT_NEAR((_HTUIControlCenterControlUpdateControlAlphaForBrightness(c.brightness, false),
                     HTUIControlCenterControlAlphaForState(0)),
                    c.alpha, 1e-6)
            << c.brightness;
    // Four updates give three notices, all for state 0, because brightness 7 lands on the 0.6 that
    // brightness 1 had already set.
    EXPECT_EQ(recorder->configuration, (std::vector<int>{0, 0, 0}));
    // With true as the second argument the tunable returns, not the 0.3 that brightness 0 gave in
    // the loop.
    _HTUIControlCenterControlUpdateControlAlphaForBrightness(0, true);
    EXPECT_DOUBLE_EQ(HTUIControlCenterControlAlphaForState(0), resting);

    auto view = std::make_shared<PWView>();
    HTUIControlCenterControlConfigureForState(*view, 1);
    EXPECT_DOUBLE_EQ(view->alpha(), 1.0);
    HTUIControlCenterControlRemoveObserver(recorder.get());
    _HTUIControlCenterControlUpdateControlAlphaForBrightness(0.2, false);
    // The reset was the fourth notice. The update to 0.2 follows the removal, so it must not add a
    // fifth.
    EXPECT_EQ(recorder->configuration.size(), 4u);
}

// A changed alpha key reconfigures every state; a colour key changes the appearance; others
// are nobody's business.
TEST_F(HTUIControlCenterControlsTest, SettingKeysReachTheControls)
{
    auto recorder = std::make_shared<HTUIControlsRecorder>();
    HTUIControlCenterControlAddObserver(recorder);
    _HTControlCenterControlSettingsDidChangeForKey("disabledAlpha");
    _HTControlCenterControlSettingsDidChangeForKey("highlightColor");
    _HTControlCenterControlSettingsDidChangeForKey("bounceResistance");
    // The lists are totals over the three calls: disabledAlpha accounts for the configuration
    // entries, highlightColor for the appearance entries, which leave out state 2, and
    // bounceResistance adds to neither.
    EXPECT_EQ(recorder->configuration, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(recorder->appearance, (std::vector<int>{0, 1}));
    EXPECT_TRUE(_HTUIControlCenterControlShouldAnimateProperty("opacity"));
    EXPECT_FALSE(_HTUIControlCenterControlShouldAnimateProperty("bounds"));
}
