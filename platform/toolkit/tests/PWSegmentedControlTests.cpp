#include "toolkit/PWSegmentedControl.h"

#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "foundation/FNClock.h"
#include "foundation/FNUserDefaults.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

namespace {

class PWSegmentedControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        window_->setFrame(FNRect::make(0, 0, 320, 568));
        window_->addSubview(control_);
        window_->setHidden(false);
        control_->addTargetActionForControlEvents(
            target_, [this](const std::shared_ptr<PWControl>&) { ++changes_; }, PWControlEventValueChanged);
    }
    void TearDown() override { FNUserDefaults::globalDomain()->removeObjectForKey("ForceRightToLeftLayoutDirection"); }

    // The drawn colour in the middle of a segment's rectangle.
    GXColor colorInSegment(std::size_t index) const
    {
        const auto& image = control_->layer()->contents();
        const FNRect rect = control_->_rectForSegmentAtIndex(index);
        const double scale = image->scale();
        return image->pixelAt(static_cast<int>(rect.midX() * scale), static_cast<int>((rect.minY() + 4) * scale));
    }

    FNVirtualClockScope clock_;
    std::shared_ptr<FNObject> target_ = std::make_shared<FNObject>();
    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    std::shared_ptr<PWSegmentedControl> control_ =
        std::make_shared<PWSegmentedControl>(std::vector<std::string>{"Today", "Notifications"});
    int changes_ = 0;
    PWTouchInjector panel_;
};

} // namespace

// A tap on another segment selects it and says so once; a tap on the selected one, or outside,
// changes nothing. Setting the index from code sends nothing; an index outside selects none.
TEST_F(PWSegmentedControlTest, TapsSelectTheSegmentUnderTheFinger)
{
    control_->setFrame(FNRect::make(10, 100, 300, 29));
    EXPECT_EQ(control_->selectedSegmentIndex(), PWSegmentedControl::kNoSegment);
    panel_.tapAtPoint({250, 110});
    EXPECT_EQ(control_->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes_, 1);
    panel_.tapAtPoint({200, 110});
    EXPECT_EQ(changes_, 1);
    panel_.tapAtPoint({30, 110});
    EXPECT_EQ(control_->selectedSegmentIndex(), 0);
    EXPECT_EQ(changes_, 2);

    control_->setSelectedSegmentIndex(1);
    control_->setSelectedSegmentIndex(7);
    EXPECT_EQ(control_->selectedSegmentIndex(), PWSegmentedControl::kNoSegment);
    EXPECT_EQ(changes_, 2);
    control_->insertSegmentWithTitleAtIndexAnimated("Widgets", 99, false);
    EXPECT_EQ(control_->numberOfSegments(), 3u);
    EXPECT_EQ(control_->titleForSegmentAtIndex(2), "Widgets");
    control_->removeAllSegments();
    EXPECT_EQ(control_->numberOfSegments(), 0u);
}

// Right to left, segment 0 sits at the right edge, unless the control is forced left to right;
// inserting before the selection keeps the same segment selected.
TEST_F(PWSegmentedControlTest, SegmentsFollowTheLayoutDirection)
{
    control_->setFrame(FNRect::make(0, 0, 200, 29));
    FNUserDefaults::globalDomain()->setBoolForKey(true, "ForceRightToLeftLayoutDirection");
    EXPECT_EQ(control_->_segmentIndexAtPoint({150, 10}), 0);
    EXPECT_EQ(control_->_segmentIndexAtPoint({50, 10}), 1);
    control_->setSemanticContentAttribute(PWSemanticContentAttributeForceLeftToRight);
    EXPECT_EQ(control_->_segmentIndexAtPoint({150, 10}), 1);
    EXPECT_EQ(control_->_segmentIndexAtPoint({250, 10}), PWSegmentedControl::kNoSegment);

    control_->setSelectedSegmentIndex(1);
    control_->insertSegmentWithTitleAtIndexAnimated("First", 0, false);
    EXPECT_EQ(control_->selectedSegmentIndex(), 2);
    EXPECT_EQ(control_->titleForSegmentAtIndex(2), "Notifications");
}

// The selected segment is filled with the tint; the others show what is behind them.
TEST_F(PWSegmentedControlTest, SelectedSegmentIsFilledWithTheTint)
{
    control_->setFrame(FNRect::make(0, 0, 200, 29));
    control_->setTintColor(PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
    control_->setSelectedSegmentIndex(0);
    const GXColor selected = colorInSegment(0);
    EXPECT_NEAR(selected.red, 1, 0.01);
    EXPECT_NEAR(selected.alpha, 1, 0.01);
    EXPECT_LT(colorInSegment(1).alpha, 0.05);

    control_->setSelectedSegmentIndex(1);
    EXPECT_LT(colorInSegment(0).alpha, 0.05);
    EXPECT_NEAR(colorInSegment(1).alpha, 1, 0.01);
}

// A finger held on an unselected segment washes it lightly with the tint before the lift;
// sliding onto the selected segment or out of the control takes the wash away, sliding back
// brings it again, and lifting ends it (selecting the segment it is on).
TEST_F(PWSegmentedControlTest, HeldSegmentIsWashedBeforeTheLift)
{
    control_->setFrame(FNRect::make(0, 100, 200, 29));
    control_->setTintColor(PWColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
    control_->setSelectedSegmentIndex(0);
    const int finger = panel_.touchDownAtPoint({150, 110});
    EXPECT_EQ(control_->_highlightedSegmentIndex(), 1);
    EXPECT_NEAR(colorInSegment(1).alpha, PWSegmentedControl::kHighlightAlpha, 0.02);
    EXPECT_EQ(changes_, 0) << "nothing is chosen before the lift";

    panel_.moveTouchToPoint(finger, {50, 110});
    EXPECT_EQ(control_->_highlightedSegmentIndex(), PWSegmentedControl::kNoSegment) << "the selected one shows no wash";
    panel_.moveTouchToPoint(finger, {150, 300});
    EXPECT_EQ(control_->_highlightedSegmentIndex(), PWSegmentedControl::kNoSegment);
    EXPECT_LT(colorInSegment(1).alpha, 0.05);
    panel_.moveTouchToPoint(finger, {160, 110});
    EXPECT_EQ(control_->_highlightedSegmentIndex(), 1);
    panel_.liftTouch(finger);
    EXPECT_EQ(control_->_highlightedSegmentIndex(), PWSegmentedControl::kNoSegment);
    EXPECT_EQ(control_->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes_, 1);

    const int cancelled = panel_.touchDownAtPoint({50, 110});
    EXPECT_EQ(control_->_highlightedSegmentIndex(), 0);
    panel_.cancelTouch(cancelled);
    EXPECT_EQ(control_->_highlightedSegmentIndex(), PWSegmentedControl::kNoSegment);
    EXPECT_EQ(control_->selectedSegmentIndex(), 1);
}
