#include "compositing/LYLayer.h"
#include "core/HTCommon.h"
#include "foundation/FNUserDefaults.h"
#include "hearthui/HTUIBulletinActions.h"
#include "hearthuiservices/HTUICommon.h"
#include "notificationcenter/HTNotificationSeparatorView.h"
#include "notificationcenter/HTTableViewCellActionButton.h"
#include "notificationcenter/HTTableViewCellDismissActionButton.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"

#include <gtest/gtest.h>

namespace {

class HTTableViewCellActionButtonTest : public HTShellTestCase {
protected:
    void SetUp() override { boot(); }
    static std::shared_ptr<HTTableViewCellActionButton> titled(const std::string& title)
    {
        auto button = HTTableViewCellActionButton::actionButtonWithStyle(2);
        button->setTitleForState(title, PWControlStateNormal);
        button->setFrame(FNRect::make(0, 0, HTBulletinCellButtonWidth, 80));
        button->layoutIfNeeded();
        return button;
    }
    static void setQuality(int quality) { HTUIServicesDefaults()->setIntegerForKey(quality, kHTUIGraphicsQualityKey); }
};

} // namespace

// Words are the segments between line-break opportunities; fewer than two words take one line.
TEST_F(HTTableViewCellActionButtonTest, TitleLinesFollowItsWords)
{
    struct Case {
        std::optional<std::string> text;
        int words;
    };
    const Case cases[] = {
        {std::nullopt, 0}, {"", 0}, {"Reply", 1}, {"Mark as Read", 3}, {"Call back", 2}, {"Snooze, later", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("(none)"));
        EXPECT_EQ(HTTableViewCellActionButton::_wordCountForText(c.text), c.words);
        if (c.text && !c.text->empty()) {
            EXPECT_EQ(titled(*c.text)->titleLabel()->numberOfLines(), c.words < 2 ? 1 : 2);
        }
    }
}

// The label is set up as the row wants it, and a long single word shrinks to 0.6875 of 16
// points before it is truncated; a two-line title makes a taller button than a one-line one.
TEST_F(HTTableViewCellActionButtonTest, TitleShrinksAndSetsTheHeight)
{
    auto one = titled("Reply");
    const auto& label = one->titleLabel();
    EXPECT_EQ(one->titleEdgeInsets(), (FNEdgeInsets{0, 5, 0, 5}));
    EXPECT_EQ(label->lineBreakMode(), PWLineBreakByTruncatingTail);
    EXPECT_DOUBLE_EQ(label->font()->pointSize(), 16);
    EXPECT_TRUE(label->adjustsFontSizeToFitWidth());
    EXPECT_DOUBLE_EQ(label->minimumScaleFactor(), 0.6875);
    EXPECT_DOUBLE_EQ(label->fontForDrawing()->pointSize(), 16);
    // Centred in the bounds, as wide as the button less its insets.
    EXPECT_EQ(label->frame().size.width, HTBulletinCellButtonWidth - 10);
    EXPECT_NEAR(label->frame().midY(), 40, 0.5);

    auto longWord = titled("Unsubscribeeverything");
    EXPECT_EQ(longWord->titleLabel()->numberOfLines(), 1);
    EXPECT_DOUBLE_EQ(longWord->titleLabel()->fontForDrawing()->pointSize(), 11);

    auto two = titled("Mark as Read");
    EXPECT_EQ(two->titleLabel()->numberOfDrawnLines(), 2);
    const FNSize oneSize = one->sizeThatFits({0, 0}), twoSize = two->sizeThatFits({0, 0});
    EXPECT_EQ(oneSize.width, HTBulletinCellButtonWidth);
    EXPECT_EQ(twoSize.width, HTBulletinCellButtonWidth);
    EXPECT_GT(twoSize.height, oneSize.height * 1.5);
    EXPECT_DOUBLE_EQ(two->_titleLabelHeightThatFits({0, 10}), 10) << "the height asked for limits it";
}

// A colour with a blend mode goes onto a view beneath the title that takes no touches and
// follows the button's size; a second colour replaces the first view. The row's action area
// turns clear when the button joins it.
TEST_F(HTTableViewCellActionButtonTest, BackgroundColourWithBlendMode)
{
    auto button = titled("Later");
    button->setBackgroundColorWithBlendMode(PWColor::colorWithWhiteAlpha(0.52, 1), 3);
    auto first = button->backgroundView();
    button->setBackgroundColorWithBlendMode(PWColor::colorWithWhiteAlpha(1, 0.15), 0);
    const auto& view = button->backgroundView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(button->subviews().front(), view);
    EXPECT_FALSE(view->isUserInteractionEnabled());
    EXPECT_EQ(view->backdropOverlayBlendMode(), 0);
    EXPECT_TRUE(button->backgroundColor()->isEqual(PWColor::clearColor().get()));
    button->setFrame(FNRect::make(0, 0, HTBulletinCellButtonWidth, 120));
    button->layoutIfNeeded();
    EXPECT_EQ(view->frame(), FNRect::make(0, 0, HTBulletinCellButtonWidth, 120));

    auto area = std::make_shared<PWView>();
    area->setBackgroundColor(PWColor::blackColor());
    area->addSubview(button);
    EXPECT_TRUE(area->backgroundColor()->isEqual(PWColor::clearColor().get()));
}

// The dismiss button: the circled cross centred on the pixel grid, colour-dodged at full quality
// only; separators come and go with their flags and keep their hairline at the edges.
TEST_F(HTTableViewCellActionButtonTest, DismissButtonCrossAndSeparators)
{
    for (int quality : {100, 10}) {
        SCOPED_TRACE(quality);
        setQuality(quality);
        auto button = HTTableViewCellDismissActionButton::actionButtonWithStyle(0);
        button->setSeparatorClass(HTNotificationSeparatorClass::of<>());
        EXPECT_FALSE(button->dismissImageView()->isUserInteractionEnabled());
        EXPECT_NE(button->dismissImageView()->image(), nullptr);
        EXPECT_EQ(button->dismissImageView()->layer()->compositingFilter(), quality == 100 ? kLYFilterColorDodgeBlendMode : "");
        EXPECT_EQ(button->layer()->allowsGroupBlending(), quality != 100);
        EXPECT_EQ(button->layer()->allowsGroupOpacity(), quality != 100);

        button->setDrawsTopSeparator(true);
        button->setDrawsBottomSeparator(true);
        auto top = button->topSeparatorView();
        button->setDrawsTopSeparator(true);
        EXPECT_EQ(button->topSeparatorView(), top) << "no change, no new separator";
        button->setFrame(FNRect::make(0, 0, 51, 61));
        button->layoutIfNeeded();
        const double hairline = 1 / HTScreenScaleOrOne();
        EXPECT_EQ(top->frame(), FNRect::make(0, 0, 51, hairline));
        EXPECT_EQ(button->bottomSeparatorView()->frame(), FNRect::make(0, 61 - hairline, 51, hairline));
        const FNPoint centre = button->dismissImageView()->center();
        EXPECT_EQ(centre.x, HTFloatRoundForMainScreenScale(25.5));
        EXPECT_EQ(centre.y, HTFloatRoundForMainScreenScale(30.5));

        button->setDrawsTopSeparator(false);
        EXPECT_EQ(top->superview(), nullptr);
        EXPECT_EQ(button->topSeparatorView(), nullptr);
        button->setShouldUseNarrowWidth(true);
        EXPECT_EQ(button->sizeThatFits({0, 61}), (FNSize{51, 61}));
    }
}
