#include "shortcuts/HTApplicationShortcutMenuContentView.h"

#include "compositing/GXImage.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "hearthservices/HTSApplicationService.h"
#include "shortcuts/HTApplicationShortcutMenuItemView.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWLabel.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<HTSApplicationShortcutItem> menuContentTestItem(const std::string& title, const std::string& subtitle = {},
                                                                std::shared_ptr<HTSApplicationShortcutIcon> icon = nullptr)
{
    auto item = std::make_shared<HTSApplicationShortcutItem>("type." + title, title);
    if (!subtitle.empty())
        item->setLocalizedSubtitle(subtitle);
    item->setIcon(std::move(icon));
    return item;
}

HTApplicationShortcutItems menuContentTestItems(std::size_t count)
{
    HTApplicationShortcutItems items;
    for (std::size_t index = 0; index < count; ++index)
        items.push_back(menuContentTestItem("Item " + std::to_string(index)));
    return items;
}

class HTApplicationShortcutMenuContentTest : public testing::Test {
protected:
    void setSizeCategory(const std::string& category)
    {
        FNUserDefaults::globalDomain()->setObjectForKey(FNValue(category), kPWPreferredContentSizeCategoryKey);
    }
    FNTemporaryDevice device_;
    const FNRect phone_ = FNRect::make(0, 0, 320, 568);
    const FNRect landscapePhone_ = FNRect::make(0, 0, 568, 320);
};

// Positions are tried 9, 3, 12, 6 in portrait and 12, 6, 9, 3 in landscape, for a four-row menu:
// a top-row icon opens below, a bottom-row one above, the right column aligns with its right edge.
TEST_F(HTApplicationShortcutMenuContentTest, PositionsFollowThePreferredOrder)
{
    struct Case {
        FNRect icon;
        long orientation;
        long position;
    };
    const Case cases[] = {
        {FNRect::make(16, 400, 60, 60), 1, 9},   // room above: left aligned above
        {FNRect::make(244, 400, 60, 60), 1, 3},  // right column above
        {FNRect::make(16, 30, 60, 60), 1, 12},   // top row opens below
        {FNRect::make(244, 30, 60, 60), 1, 6},   // top right: below, right aligned
        {FNRect::make(20, 20, 60, 60), 3, 12},   // landscape: to the right, top aligned
        {FNRect::make(480, 20, 60, 60), 3, 6},   // landscape right edge: to the left
        {FNRect::make(20, 240, 60, 60), 3, 9},   // landscape bottom: to the right, bottom aligned
        {FNRect::make(480, 240, 60, 60), 3, 3},
    };
    for (const Case& c : cases) {
        const FNRect container = c.orientation == 1 ? phone_ : landscapePhone_;
        EXPECT_EQ(HTApplicationShortcutMenuContentView::_preferredMenuPosition(c.icon, container, 4, c.orientation), c.position)
            << c.icon.minX() << ", " << c.icon.minY();
    }
}

// Where a four-row menu fits nowhere whole, the largest visible area wins and the final frame is
// moved inside the 13-point margin; one item still chooses for four rows but is one row high.
TEST_F(HTApplicationShortcutMenuContentTest, FinalFrameStaysInsideTheMargin)
{
    const FNRect small = FNRect::make(0, 0, 320, 300);
    const FNRect icon = FNRect::make(130, 110, 60, 60);
    const long position = HTApplicationShortcutMenuContentView::_preferredMenuPosition(icon, small, 4, 1);
    EXPECT_EQ(position, 12) << "below has the most room";
    const FNRect frame = HTApplicationShortcutMenuContentView::_maxMenuFrameInsideContainerBounds(small, icon, position, 4, 1);
    EXPECT_DOUBLE_EQ(frame.maxY(), 300 - 13);
    EXPECT_DOUBLE_EQ(frame.size.width, 248);
    EXPECT_DOUBLE_EQ(frame.size.height, 4 * 62);
    EXPECT_GE(frame.minX(), 13);

    auto one = HTApplicationShortcutMenuContentView::make(FNRect::make(16, 30, 60, 60), phone_, 1, menuContentTestItems(1), nullptr);
    EXPECT_EQ(one->menuPosition(), 12);
    EXPECT_DOUBLE_EQ(one->maxMenuFrame().size.height, 62);
    EXPECT_EQ(HTApplicationShortcutMenuContentView::_maxMenuFrameForIconFrame(FNRect::make(0, 0, 60, 60), 12, 0, 1), FNRect());
}

// Widths 248 and 264; rows 62, 68 at extra large and 74 at extra extra large, 60 in landscape.
TEST_F(HTApplicationShortcutMenuContentTest, WidthsAndRowHeights)
{
    EXPECT_DOUBLE_EQ(HTApplicationShortcutMenuContentView::_menuWidth(1), 248);
    EXPECT_DOUBLE_EQ(HTApplicationShortcutMenuContentView::_menuWidth(3), 264);
    const std::pair<const char*, double> heights[] = {{PWContentSizeCategoryLarge, 62},
                                                      {PWContentSizeCategoryExtraLarge, 68},
                                                      {PWContentSizeCategoryExtraExtraLarge, 74},
                                                      {PWContentSizeCategoryExtraExtraExtraLarge, 62}};
    for (const auto& [category, height] : heights) {
        setSizeCategory(category);
        EXPECT_DOUBLE_EQ(HTApplicationShortcutMenuContentView::_rowHeight(1), height) << category;
        EXPECT_DOUBLE_EQ(HTApplicationShortcutMenuContentView::_rowHeight(4), 60);
    }
}

// Above the icon the first item is the bottom row; dividers show only once the presentation
// passes 0.98, and the panel ends on the final frame.
TEST_F(HTApplicationShortcutMenuContentTest, RowsDividersAndTransitions)
{
    const FNRect icon = FNRect::make(16, 400, 60, 60);
    auto contentView = HTApplicationShortcutMenuContentView::make(icon, phone_, 1, menuContentTestItems(3), nullptr);
    auto& content = *contentView;
    ASSERT_EQ(content.menuPosition(), 9);
    EXPECT_TRUE(content.isHidden());
    ASSERT_EQ(content.itemViews().size(), 3u);
    EXPECT_EQ(content.itemViews().back()->shortcutItem()->localizedTitle(), "Item 0");
    ASSERT_EQ(content.dividers().size(), 2u);

    content.updateFractionForTransitionType(1, HTApplicationShortcutMenuContentView::Peek);
    EXPECT_FALSE(content.isHidden());
    EXPECT_EQ(content.frame(), (FNRect::make(0, 384, 92, 92)));
    EXPECT_NEAR(content.peekScaleAmount(), 92.0 / 60, 1e-9);
    content.updateFractionForTransitionType(0.98, HTApplicationShortcutMenuContentView::Present);
    EXPECT_DOUBLE_EQ(content.dividers()[0]->alpha(), 0);
    content.updateFractionForTransitionType(0.99, HTApplicationShortcutMenuContentView::Present);
    EXPECT_DOUBLE_EQ(content.dividers()[0]->alpha(), 1);
    content.updateFractionForTransitionType(1, HTApplicationShortcutMenuContentView::Present);
    EXPECT_EQ(content.frame(), content.maxMenuFrame());
    EXPECT_EQ(content.maxMenuFrame(), (FNRect::make(16, 400 - 12 - 3 * 62, 248, 3 * 62)));

    content.prepareForTransitionType(HTApplicationShortcutMenuContentView::Dismiss);
    content.updateFractionForTransitionType(0, HTApplicationShortcutMenuContentView::Dismiss);
    EXPECT_EQ(content.frame(), icon);
}

// A template icon is 35 high at most, a picture 39; system icons are named by their word and any
// type from 29 on has none; without a subtitle the title takes two lines.
TEST_F(HTApplicationShortcutMenuContentTest, RowsResolveIconsAndTitles)
{
    EXPECT_EQ(HTSApplicationShortcutSystemIconImageName(0), "HTSApplicationShortcutSystemIcon_ComposeNew-KnollHW");
    EXPECT_EQ(HTSApplicationShortcutSystemIconImageName(28), "HTSApplicationShortcutSystemIcon_Update-KnollHW");
    EXPECT_EQ(HTSApplicationShortcutSystemIconImageName(29), "");

    auto picture = HTApplicationShortcutMenuItemView::_imageForShortcutItemApplication(
        menuContentTestItem("Pic", {}, std::make_shared<HTSApplicationShortcutCustomImageIcon>(FNData())), nullptr);
    EXPECT_EQ(picture.image, nullptr);
    EXPECT_DOUBLE_EQ(picture.maxHeight, -1);
    auto bitmap = GXImage::imageWithPixelSize(80, 80, 2);
    auto sent = HTApplicationShortcutMenuItemView::_imageForShortcutItemApplication(
        menuContentTestItem("Pic", {}, std::make_shared<HTSApplicationShortcutCustomImageIcon>(bitmap->pngData())), nullptr);
    ASSERT_NE(sent.image, nullptr);
    EXPECT_DOUBLE_EQ(sent.maxHeight, 39);
    EXPECT_FALSE(sent.tinted);
    // A template name that would lead out of the bundle is never read.
    auto escaping = HTApplicationShortcutMenuItemView::_imageForShortcutItemApplication(
        menuContentTestItem("Tpl", {}, std::make_shared<HTSApplicationShortcutTemplateIcon>("../../Library/secret")), nullptr);
    EXPECT_EQ(escaping.image, nullptr);
    auto none = HTApplicationShortcutMenuItemView::_imageForShortcutItemApplication(
        menuContentTestItem("Sys", {}, std::make_shared<HTSApplicationShortcutSystemIcon>(29)), nullptr);
    EXPECT_EQ(none.image, nullptr);

    auto plainRow = HTApplicationShortcutMenuItemView::make(menuContentTestItem("Only a title"), 9, 1, nullptr, 0);
    auto& plain = *plainRow;
    EXPECT_EQ(plain.titleLabel()->numberOfLines(), 2);
    EXPECT_EQ(plain.subtitleLabel(), nullptr);
    auto bothRow = HTApplicationShortcutMenuItemView::make(menuContentTestItem("Title", "Subtitle"), 3, 1, nullptr,
                                                                       HTApplicationShortcutMenuItemView::kOptionNoItemHasIcon);
    auto& both = *bothRow;
    EXPECT_EQ(both.titleLabel()->numberOfLines(), 1);
    ASSERT_NE(both.subtitleLabel(), nullptr);
    EXPECT_EQ(both.titleLabel()->textAlignment(), PWLabel::Alignment::Right) << "no icons: towards the icon's side";
}

// Title sizes 18 up to large, 22, 23, 24 above, 19 in landscape; the subtitle is 4 points smaller.
TEST_F(HTApplicationShortcutMenuContentTest, TitleFontSizes)
{
    const std::pair<const char*, double> sizes[] = {{PWContentSizeCategorySmall, 18},
                                                    {PWContentSizeCategoryLarge, 18},
                                                    {PWContentSizeCategoryExtraLarge, 22},
                                                    {PWContentSizeCategoryExtraExtraLarge, 23},
                                                    {PWContentSizeCategoryExtraExtraExtraLarge, 24}};
    for (const auto& [category, size] : sizes) {
        setSizeCategory(category);
        auto rowView = HTApplicationShortcutMenuItemView::make(menuContentTestItem("Title", "Subtitle"), 9, 1, nullptr, 0);
        auto& row = *rowView;
        EXPECT_DOUBLE_EQ(row.titleLabel()->font()->pointSize(), size) << category;
        EXPECT_DOUBLE_EQ(row.subtitleLabel()->font()->pointSize(), size - 4) << category;
        auto landscape = HTApplicationShortcutMenuItemView::make(menuContentTestItem("Title"), 9, 3, nullptr, 0);
        EXPECT_DOUBLE_EQ(landscape->titleLabel()->font()->pointSize(), 19);
    }
}

} // namespace
