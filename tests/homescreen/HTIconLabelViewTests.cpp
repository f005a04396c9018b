/*
 * Exercises icon labels, label accessory dots and the close box in a booted test shell. The label
 * tests turn a stub icon into image parameters, give those to label views, and read the shared
 * counted maps to learn which images the views hold. The dot and close-box tests first compare
 * geometry, alphas and compositing filters, then look at rendered pixels. The maps and settings
 * are shared, so counts are taken relative to a probe or an earlier total, and a changed setting
 * is put back.
 */
#include "compositing/LYLayer.h"
#include "homescreen/HTIconView.h"
#include "homescreen/icons/HTCloseBoxView.h"
#include "homescreen/icons/HTIconBlurryBackgroundView.h"
#include "homescreen/icons/HTIconLabelAccessoryView.h"
#include "homescreen/icons/HTIconLabelAccessoryViewMap.h"
#include "homescreen/icons/HTIconLabelImage.h"
#include "homescreen/icons/HTIconLabelImageParametersBuilder.h"
#include "homescreen/icons/HTIconLabelLegibilityImage.h"
#include "homescreen/icons/HTIconLabelView.h"
#include "homescreen/icons/HTMutableIconLabelImageParameters.h"
#include "homescreen/lists/HTCountedMap.h"
#include "iconmodel/HTIcon.h"
#include "settings/HTIconColorSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "support/HTShellTestCase.h"
#include "support/HTTestImages.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/_PWLegibilitySettings.h"
#include "wallpaper/HTWallpaperController.h"

#include "homescreen/HTIconImageTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Answers the same name for every location, so a label's text depends only on the string given to
// the constructor.
class HTLabelViewTestIcon : public HTIcon {
public:
    explicit HTLabelViewTestIcon(std::string name) : name_(std::move(name)) {}
    std::optional<std::string> displayNameForLocation(int) const override { return name_; }

private:
    std::string name_;
};

class HTIconLabelViewTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        // The shell has to be up before the wallpaper controller is used. Running until idle lets
        // queued work finish before a test takes its first count.
        boot();
        HTWallpaperController::sharedInstance()->setVariant(1);
        runUntilIdle();
    }

    // Each call makes a new icon and a new parameters object. Two calls with one name therefore
    // give equal content at different addresses, which the first test uses to show that matching
    // does not go by pointer.
    static std::shared_ptr<HTMutableIconLabelImageParameters> parametersFor(const std::string& name, long style = 1)
    {
        HTIconLabelImageParametersBuilder builder;
        builder.setIconForLocation(std::make_shared<HTLabelViewTestIcon>(name), 1);
        builder.setIconViewClass(HTIconViewClassLabelMetrics::of<HTIconView>());
        builder.setSettings(_PWLegibilitySettings::sharedInstanceForStyle(style));
        return builder.buildParameters();
    }
    // Counts the other holders of a label by checking it out once more, reading the count for its
    // key and taking off that one use. With one view holding the label the map reads 2 and the
    // result is 1; with none it reads 1 and the result is 0, so the unsigned subtraction does not
    // wrap. The check-in puts the count back, so asking does not change later answers.
    static std::size_t labelUses(const std::shared_ptr<HTIconLabelImageParameters>& parameters)
    {
        auto probe = HTIconLabelImage::checkoutLabelImageForParameters(parameters);
        const std::size_t count = HTIconLabelImage::labelImageMap()->countForKey(probe->countedMapKey()) - 1;
        HTIconLabelImage::checkinLabelImage(probe);
        return count;
    }
};

// Equal parameters check nothing out; new ones give the old label and shadow back, and a view
// that goes away gives back what it holds.
TEST_F(HTIconLabelViewTest, LabelViewHoldsOneLabelPerParameters)
{
    const auto style = _PWLegibilitySettings::sharedInstanceForStyle(1);
    auto mail = parametersFor("Mail");
    auto view = HTIconLabelView::newIconLabelViewWithSettingsImageParameters(style, mail);
    ASSERT_NE(view->image(), nullptr);
    EXPECT_NE(view->shadowImage(), nullptr);
    EXPECT_FALSE(view->isUserInteractionEnabled());
    EXPECT_TRUE(view->usesColorFilters());
    EXPECT_EQ(labelUses(mail), 1u);
    // These parameters are a second object with the same content. A checkout without a matching
    // check-in would make the next count 2.
    HTIconLabelView::updateIconLabelViewWithSettingsImageParameters(view, style, parametersFor("Mail"));
    EXPECT_EQ(labelUses(mail), 1u);

    // The total is taken before the swap: Mail's shadow must leave as Notes's comes in, so a
    // shadow kept by mistake would make the later total larger.
    const std::size_t shadows = HTIconLabelLegibilityImage::legibilityImageMap()->count();
    auto notes = parametersFor("Notes");
    HTIconLabelView::updateIconLabelViewWithSettingsImageParameters(view, style, notes);
    EXPECT_EQ(labelUses(mail), 0u);
    EXPECT_EQ(labelUses(notes), 1u);
    EXPECT_EQ(HTIconLabelLegibilityImage::legibilityImageMap()->count(), shadows);
    // Dropping the last reference destroys the view here, before the count is read.
    view.reset();
    EXPECT_EQ(labelUses(notes), 0u);
    // A null view must be accepted. Nothing is compared, because reaching the end of the test is
    // the check.
    HTIconLabelView::updateIconLabelViewWithSettingsImageParameters(nullptr, style, notes);
}

// An emoji label on a dark style keeps its own colours; an unchanged one is not applied again.
TEST_F(HTIconLabelViewTest, EmojiLabelsOnDarkStyleUseNoColorFilters)
{
    const auto dark = _PWLegibilitySettings::sharedInstanceForStyle(2);
    auto emoji = parametersFor("Fun \xF0\x9F\x98\x80", 2);
    // Asserted first, so that the filter checks below cannot be met by a label that was never
    // recognised as emoji.
    ASSERT_TRUE(emoji->containsEmoji());
    auto view = HTIconLabelView::newIconLabelViewWithSettingsImageParameters(dark, emoji);
    EXPECT_FALSE(view->usesColorFilters());
    // Keeping the image pointer lets the repeated update be checked by identity.
    const auto image = view->image();
    HTIconLabelView::updateIconLabelViewWithSettingsImageParameters(view, dark, emoji);
    EXPECT_EQ(view->image(), image);
    // The parameters were built for style 2 but the view is now given style 1, and filters come
    // on. The style passed to the update counts, not only what the parameters contain.
    HTIconLabelView::updateIconLabelViewWithSettingsImageParameters(view, _PWLegibilitySettings::sharedInstanceForStyle(1),
                                                                    emoji);
    EXPECT_TRUE(view->usesColorFilters());
}

// Dots are 8 x 8 of their type's class, drawn plus-lighter then plus-darker; type none takes
// nothing from the map.
TEST_F(HTIconLabelViewTest, LabelAccessoryDots)
{
    auto map = HTIconLabelAccessoryViewMap::homescreenMap();
    EXPECT_EQ(map->viewForLabelAccessoryType(0), nullptr);
    EXPECT_EQ(map->viewForLabelAccessoryType(7), nullptr);
    // The casts check the class made for each type. A wrong class gives null, and the assertion
    // below stops the test before the dots are used.
    auto beta = std::dynamic_pointer_cast<HTIconBetaLabelAccessoryView>(map->viewForLabelAccessoryType(2));
    auto updated =
        std::dynamic_pointer_cast<HTIconRecentlyUpdatedLabelAccessoryView>(map->viewForLabelAccessoryType(1));
    ASSERT_TRUE(beta && updated);
    for (const auto& dot : {std::static_pointer_cast<HTIconLabelAccessoryView>(beta),
                            std::static_pointer_cast<HTIconLabelAccessoryView>(updated)}) {
        EXPECT_EQ(dot->bounds().size, (FNSize{8, 8}));
        auto holder = std::make_shared<PWView>(FNRect::make(0, 0, 8, 8));
        holder->addSubview(dot);
        ASSERT_EQ(dot->subviews().size(), 2u);
        EXPECT_EQ(dot->subviews()[0]->layer()->compositingFilter(), "plusL");
        EXPECT_EQ(dot->subviews()[1]->layer()->compositingFilter(), "plusD");
        EXPECT_FALSE(dot->layer()->allowsGroupBlending());
    }
    auto blue = renderedForInspection(updated, "label-dot-recently-updated", 2);
    expectPixel(*blue, {4, 4}, {0.0, 0.393, 1.0, 1.0}, 0.05);
    // The base class has the size but no subviews; the two dot layers come from the subclasses.
    EXPECT_TRUE(HTIconLabelAccessoryView().subviews().empty());
    EXPECT_EQ(HTIconLabelAccessoryView().bounds().size, (FNSize{8, 8}));
}

// The close box's alphas follow the legibility style, its touch area reaches 9 points past its
// edge, it is 24 points square on a phone, and its disc blurs only while close-box blurs are on.
TEST_F(HTIconLabelViewTest, CloseBox)
{
    auto box = std::make_shared<HTCloseBoxView>();
    auto holder = std::make_shared<PWView>(FNRect::make(0, 0, 40, 40));
    holder->addSubview(box);
    // The proposed size is ignored: 100 x 3 still gives a 24-point square.
    EXPECT_EQ(box->sizeThatFits({100, 3}), (FNSize{24, 24}));
    box->setFrame(FNRect{{0, 0}, box->sizeThatFits({})});
    box->layoutIfNeeded();
    // The disc is inset by 1 point on each side, 24 - 2 = 22, and the corner radius of 11 is half
    // of that, which makes it a full circle.
    EXPECT_EQ(box->backgroundView()->frame(), FNRect::make(1, 1, 22, 22));
    EXPECT_EQ(box->whiteTintView()->layer()->cornerRadius(), 11);
    ASSERT_NE(HTCloseBoxView::xImage(), nullptr);
    EXPECT_EQ(box->xPlusDView()->frame(), box->xColorBurnView()->frame());
    EXPECT_EQ(box->xColorBurnView()->layer()->compositingFilter(), "colorBurnBlendMode");
    EXPECT_EQ(box->xPlusDView()->layer()->compositingFilter(), "plusD");
    for (const auto& subview : box->subviews())
        EXPECT_FALSE(subview->isUserInteractionEnabled());

    // Over a wallpaper's colour the cross is burnt and darkened into the disc: darker than the
    // disc around it (PNG).
    holder->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.35, 0.55, 0.75, 1));
    // At scale 4, point (12, 12), the middle of the cross, is pixel (48, 48), and point (12, 4) is
    // disc above the cross. The three channels are summed, so the cross must be darker by more
    // than 0.2 out of 3.
    const auto picture = HTRenderViewToTestImage(holder, "close-box", 4);
    ASSERT_TRUE(picture);
    const GXColor middle = picture->pixelAt(12 * 4, 12 * 4), disc = picture->pixelAt(12 * 4, 4 * 4);
    EXPECT_LT(middle.red + middle.green + middle.blue, disc.red + disc.green + disc.blue - 0.2);

    // Style 2 is set before style 1, so the second pair of checks shows the alphas coming back
    // after a change.
    box->setLegibilityStyle(2);
    EXPECT_EQ(box->whiteTintView()->alpha(), 0);
    EXPECT_EQ(box->xPlusDView()->alpha(), 0.3);
    box->setLegibilityStyle(1);
    EXPECT_EQ(box->whiteTintView()->alpha(), 0.42);
    EXPECT_EQ(box->xPlusDView()->alpha(), 0.22);

    // The touch area spans -9 to 33 on both axes: -8 and 31.5 are inside, -10 and 34 outside. The
    // point (31.5, 31.5) is more than 9 points from the corner in a straight line, so the area is
    // a square without rounded corners.
    EXPECT_TRUE(box->pointInsideWithEvent({-8, 12}, nullptr));
    EXPECT_TRUE(box->pointInsideWithEvent({31.5, 31.5}, nullptr));
    EXPECT_FALSE(box->pointInsideWithEvent({-10, 12}, nullptr));
    EXPECT_FALSE(box->pointInsideWithEvent({12, 34}, nullptr));

    box->setWallpaperRelativeCenter({160, 300});
    EXPECT_EQ(box->backgroundView()->wallpaperRelativeCenter(), (FNPoint{160, 300}));
    EXPECT_TRUE(box->backgroundView()->isBlurring());
    // The box follows a change of the shared setting with no further call on it. The setting is
    // turned on again below, so it does not leak into later tests.
    auto settings = HTPrototypeController::sharedInstance()->rootSettings()->iconColorSettings();
    settings->setBlurryCloseBoxes(false);
    EXPECT_FALSE(box->backgroundView()->isBlurring());
    settings->setBlurryCloseBoxes(true);
    EXPECT_TRUE(box->backgroundView()->isBlurring());
    box->setSuppressesBlurryBackgroundChanges(true);
    EXPECT_TRUE(box->backgroundView()->isSuppressingExternalUpdates());

    // At scale 2, pixel (6, 24) is point (3, 12), which lies 2 points inside the disc's left edge
    // at x = 1.
    auto pixels = renderedForInspection(box, "close-box", 2);
    // The tint whitens the disc's edge; the corners outside the disc stay clear.
    EXPECT_GT(pixels->pixelAt(2 * 3, 2 * 12).alpha, 0.9);
    EXPECT_LT(pixels->pixelAt(0, 0).alpha, 0.05);
}

} // namespace
