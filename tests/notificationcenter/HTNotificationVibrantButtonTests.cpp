/*
 * Checks a button that shows its title through two stacked inner buttons, one vibrant and one
 * overlay. The fixture boots the shell and opens a window; its button helper makes, sizes and lays
 * out a button there. The tests then compare the two copies' geometry and stacking, look at the
 * shared background images, and press the button with an injected finger. The run loop is drained
 * after each touch change, before highlights and taps are read.
 */
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"

#include "compositing/GXImage.h"

#include "core/HTCommon.h"
#include "notificationcenter/HTNotificationControlColorSettings.h"
#include "notificationcenter/HTNotificationVibrantButton.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class HTNotificationVibrantButtonTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        window_->setFrame(FNRect::make(0, 0, 320, 568));
        window_->setWindowLevel(100000);
        window_->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.2, 0.25, 0.35, 1));
        window_->setHidden(false);
    }
    // The title is set before sizeToFit because the width is measured from it. Short titles are
    // widened to 120 points, so the button covers at least x 40 to 160 and y 100 to 140, which the
    // pixel check relies on.
    std::shared_ptr<HTNotificationVibrantButton> button(const std::string& title)
    {
        auto made = HTNotificationVibrantButton::withColorSettings(
            HTNotificationControlColorSettings::actionButtonSettingsWithGraphicsQuality(HTGraphicsQuality()));
        made->setTitleForState(title, PWControlStateNormal);
        made->sizeToFit();
        made->setFrame(FNRect::make(40, 100, std::max(120.0, made->bounds().size.width), 40));
        window_->addSubview(made);
        made->layoutIfNeeded();
        return made;
    }

    std::shared_ptr<PWWindow> window_ = std::make_shared<PWWindow>();
    PWTouchInjector panel_;
};

// Two copies of the same title: the lower blended into the backdrop, the upper on top taking the
// touches; both fill the button, whose size and label are the upper copy's.
TEST_F(HTNotificationVibrantButtonTest, TwoCopiesOfOneTitle)
{
    auto reply = button("Reply");
    // Both copies are dereferenced below. The vibrant one needs colour settings with a vibrant
    // part, which exist at quality 100 but not at 10.
    ASSERT_TRUE(reply->vibrantButton() && reply->overlayButton());
    EXPECT_EQ(reply->vibrantButton()->backdropOverlayBlendMode(), 3);
    EXPECT_EQ(reply->overlayButton()->backdropOverlayBlendMode(), 0);
    const auto& subviews = reply->subviews();
    // Gives a copy's index among the subviews; a lower index is drawn further back.
    const auto at = [&](const std::shared_ptr<PWButton>& copy) { return std::find(subviews.begin(), subviews.end(), copy) - subviews.begin(); };
    EXPECT_LT(at(reply->vibrantButton()), at(reply->overlayButton()));
    for (const auto& copy : {reply->vibrantButton(), reply->overlayButton()}) {
        EXPECT_EQ(copy->titleForState(PWControlStateNormal), "Reply");
        EXPECT_EQ(copy->frame(), reply->bounds());
        EXPECT_EQ(copy->titleEdgeInsets().left, 5);
    }
    // Compares pointers: the label must be the overlay copy's own object, not an equal one.
    EXPECT_EQ(reply->titleLabel(), reply->overlayButton()->titleLabel());
    EXPECT_EQ(reply->sizeThatFits({}), reply->overlayButton()->sizeThatFits({}));
    // At scale 1 pixels and points coincide, so (50, 110) lies 10 points inside the button's top
    // left corner and (10, 300) is bare window.
    auto picture = HTRenderScreenToTestImage("vibrant-button", 1);
    ASSERT_TRUE(picture);
    // The plate shows lighter than the window behind it.
    EXPECT_GT(picture->pixelAt(50, 110).red, picture->pixelAt(10, 300).red + 0.05);
}

// The rounded images are made once per colour and selection.
TEST_F(HTNotificationVibrantButtonTest, ImagesAreSharedPerColourAndSelection)
{
    auto white = PWColor::colorWithWhiteAlpha(1, 0.3);
    auto image = HTNotificationVibrantButton::_buttonImageForColor(white, false);
    ASSERT_TRUE(image);
    // A separate colour object with equal components must return the very same image, so sharing
    // goes by the colour's value and not its address.
    EXPECT_EQ(image, HTNotificationVibrantButton::_buttonImageForColor(PWColor::colorWithWhiteAlpha(1, 0.3), false));
    EXPECT_NE(image, HTNotificationVibrantButton::_buttonImageForColor(white, true));
    // Caps of 8 on both sides leave 17 - 8 - 8 = 1 point in the middle to stretch.
    EXPECT_EQ(image->size(), (FNSize{17, 17}));
    EXPECT_EQ(image->capInsets().left, 8);
}

// A finger on the button: both copies light up while it is down, and the button's own targets hear
// one tap when it lifts.
TEST_F(HTNotificationVibrantButtonTest, AFingerHighlightsBothCopiesAndTaps)
{
    auto reply = button("Reply");
    int taps = 0;
    auto target = std::make_shared<FNObject>();
    reply->addTargetActionForControlEvents(target, [&taps](const auto&) { ++taps; }, PWControlEventTouchUpInside);
    // The button sits directly in a window at the origin, so its frame already gives window
    // coordinates. With a width of 120 the finger lands at (100, 120).
    const FNRect frame = reply->frame();
    // The returned identifier is kept so that the same finger can be lifted later.
    const int finger = panel_.touchDownAtPoint({frame.minX() + frame.size.width / 2, frame.minY() + frame.size.height / 2});
    runUntilIdle();
    EXPECT_TRUE(reply->overlayButton()->isHighlighted());
    EXPECT_TRUE(reply->vibrantButton()->isHighlighted());
    panel_.liftTouch(finger);
    runUntilIdle();
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(reply->vibrantButton()->isHighlighted());
}

} // namespace
