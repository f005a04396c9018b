#include "toolkit/PWPageControl.h"

#include "PWTouchTestSupport.h"
#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "foundation/FNClock.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "toolkit/_PWLegibilitySettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Writes down the indicator steps as "make i", "look i on/off", "turn i on/off".
class RecordingPageControl : public PWPageControl {
public:
    explicit RecordingPageControl(const FNRect& frame) : PWPageControl(frame) {}
    std::vector<std::string> steps;

    std::shared_ptr<PWView> _indicatorViewEnabledIndex(bool enabled, long index) override
    {
        steps.push_back(FNFormat("make %ld %s", index, enabled ? "on" : "off"));
        return PWPageControl::_indicatorViewEnabledIndex(enabled, index);
    }
    void _setIndicatorImageToEnabledIndex(const std::shared_ptr<PWView>& view, bool enabled, long index) override
    {
        steps.push_back(FNFormat("look %ld %s", index, enabled ? "on" : "off"));
        PWPageControl::_setIndicatorImageToEnabledIndex(view, enabled, index);
    }
    void _transitionIndicatorToEnabledIndex(const std::shared_ptr<PWView>& view, bool enabled, long index) override
    {
        steps.push_back(FNFormat("turn %ld %s", index, enabled ? "on" : "off"));
        PWPageControl::_transitionIndicatorToEnabledIndex(view, enabled, index);
    }
};

bool sameColor(const std::shared_ptr<PWColor>& a, const std::shared_ptr<PWColor>& b)
{
    return a && b && a->isEqual(b.get());
}

// The colour in the middle of a dot as drawn, as a white level and alpha rounded to tenths.
std::pair<double, double> dotColor(const std::shared_ptr<PWView>& dot)
{
    const auto& image = dot->layer()->contents();
    if (!image)
        return {-1, -1};
    const GXColor colour = image->pixelAt(image->pixelWidth() / 2, image->pixelHeight() / 2);
    return {std::round(colour.red * 10) / 10, std::round(colour.alpha * 10) / 10};
}

// A page control of five pages across a shown window.
class PWPageControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        window_->setFrame(FNRect::make(0, 0, 320, 568));
        window_->addSubview(control_);
        window_->setHidden(false);
        control_->setNumberOfPages(5);
        control_->addTargetActionForControlEvents(
            target_, [this](const std::shared_ptr<PWControl>&) { ++changes_; }, PWControlEventValueChanged);
    }

    FNVirtualClockScope clock_;
    std::shared_ptr<FNObject> target_ = std::make_shared<FNObject>();
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<RecordingPageControl> control_ =
        std::make_shared<RecordingPageControl>(FNRect::make(0, 500, 320, 37));
    int changes_ = 0;
    PWTouchInjector panel_;
};

} // namespace

// The dots are made through the steps, one per page, the current one on, centred in a row
// 16 points apart; changing the page turns two dots; an invalidation makes them all again.
TEST_F(PWPageControlTest, DotsAreMadeAndTurnedThroughTheSteps)
{
    control_->setCurrentPage(1);
    control_->layoutIfNeeded();
    EXPECT_EQ(control_->steps, (std::vector<std::string>{"make 0 off", "look 0 off", "make 1 on", "look 1 on", "make 2 off",
                                                         "look 2 off", "make 3 off", "look 3 off", "make 4 off",
                                                         "look 4 off"}));
    ASSERT_EQ(control_->_indicators().size(), 5u);
    EXPECT_EQ(control_->_indicators()[0]->frame(), FNRect::make(124.5, 15, 7, 7));
    EXPECT_EQ(control_->_indicators()[4]->center(), (FNPoint{192, 18.5}));
    EXPECT_EQ(control_->sizeThatFits({}), (FNSize{71, 37}));

    control_->steps.clear();
    control_->setCurrentPage(3);
    EXPECT_EQ(control_->steps, (std::vector<std::string>{"turn 1 off", "look 1 off", "turn 3 on", "look 3 on"}));
    EXPECT_EQ(dotColor(control_->_indicators()[3]), (std::pair{1.0, 1.0}));
    EXPECT_EQ(dotColor(control_->_indicators()[1]), (std::pair{1.0, 0.3}));

    control_->steps.clear();
    control_->setCurrentPage(9);
    EXPECT_EQ(control_->currentPage(), 4);
    control_->_invalidateIndicators();
    control_->layoutIfNeeded();
    EXPECT_EQ(control_->steps.size(), 14u);
    EXPECT_EQ(control_->subviews().size(), 5u);
}

// A tap turns one page towards its side of the current dot and says the value changed; a tap
// on the current dot, or past the first or last page, changes nothing.
TEST_F(PWPageControlTest, TapsTurnOnePageTowardsTheirSide)
{
    struct Case {
        long page;
        double x;
        long after;
    };
    // Dots at x 128, 144, 160, 176, 192.
    const std::vector<Case> cases = {{2, 100, 1}, {2, 300, 3}, {2, 159, 1}, {2, 161, 3},
                                     {2, 160, 2}, {0, 10, 0},  {4, 310, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " tap at " << c.x);
        control_->setCurrentPage(c.page);
        changes_ = 0;
        panel_.tapAtPoint({c.x, 510});
        EXPECT_EQ(control_->currentPage(), c.after);
        EXPECT_EQ(changes_, c.after != c.page ? 1 : 0);
    }
}

// Legibility settings tint the dots with their primary and secondary colours.
TEST_F(PWPageControlTest, LegibilitySettingsTintTheDots)
{
    auto settings = std::make_shared<_PWLegibilitySettings>(1, PWColor::colorWithWhiteAlpha(1, 1));
    control_->_setLegibilitySettings(settings);
    EXPECT_EQ(control_->_legibilityStyle(), 1);
    EXPECT_TRUE(sameColor(settings->primaryColor(), PWColor::colorWithWhiteAlpha(0, 1)));
    EXPECT_TRUE(sameColor(settings->secondaryColor(), PWColor::colorWithWhiteAlpha(0, 0.2)));
    EXPECT_EQ(dotColor(control_->_indicators()[0]), (std::pair{0.0, 1.0}));
    EXPECT_EQ(dotColor(control_->_indicators()[1]), (std::pair{0.0, 0.2}));
}

// The modern dot drawn into an image is a disc of its tint at the screen's scale.
TEST_F(PWPageControlTest, ModernDotImageIsADiscOfItsTint)
{
    auto view = std::make_shared<PWView>();
    control_->_drawModernIndicatorInViewEnabled(view, true);
    auto image = control_->_createModernIndicatorImageFromView(view);
    ASSERT_TRUE(image && image->bitmap());
    EXPECT_EQ(image->size(), (FNSize{7, 7}));
    const int middle = image->bitmap()->pixelWidth() / 2;
    EXPECT_EQ(image->bitmap()->pixelAt(middle, middle).alpha, 1.0);
    EXPECT_LT(image->bitmap()->pixelAt(0, 0).alpha, 0.5);
}
