/*
 * Sets one home screen icon's badge to each count in turn and compares the text image the badge
 * shows with a reference drawn here. The icon is picked once and its application is allowed badges
 * before the loop; each pass then sets the count, lets the screen settle, reads the badge back and
 * compares the two bitmaps' alpha pixel by pixel.
 */
#include "homescreen/HTHomeScreenAtRestTestCase.h"

#include "support/HTTestImages.h"

#include "core/HTUIController.h"
#include "core/HTWindow.h"
#include "homescreen/HTFolderController.h"
#include "homescreen/HTIconController.h"
#include "homescreen/HTIconListView.h"
#include "homescreen/HTIconView.h"
#include "homescreen/HTIconViewMap.h"
#include "iconmodel/HTIcon.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"
#include "compositing/GXTextLayout.h"
#include "core/HTCommon.h"
#include "hearthfoundation/HTFBitmapContext.h"
#include "homescreen/icons/HTIconAccessoryImage.h"
#include "homescreen/icons/HTIconBadgeView.h"
#include "postwall/POObserver.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWFont.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class HTBadgeCountTest : public HTHomeScreenAtRestTestCase {};

} // namespace

// Badge counts are drawn whole at scale 2: the text image of every count from 1 to 99 carries
// the same pixels as the count drawn without any width limit, never an ellipsis.
TEST_F(HTBadgeCountTest, BadgeCountsAreDrawnWhole)
{
    std::shared_ptr<HTIconView> view;
    // Takes the first application icon in the current list that has a mapped view; with none, view
    // stays null and the assertion below ends the test before it is used.
    for (const auto& icon : root()->currentIconListView()->icons())
        if (!view && icon->isApplicationIcon())
            view = icons->homescreenIconViewMap()->mappedIconViewForIcon(icon);
    ASSERT_TRUE(view);
    const auto application = view->icon()->application();
    ASSERT_TRUE(application);
    POObserver::setSectionInfoForTesting(
        std::make_shared<POSectionInfo>(application->bundleIdentifier(), POSectionPushSettingsBadges | 1));
    runUntilIdle();
    // The bitmaps below are requested and drawn at a fixed scale of 2, so the screen must have
    // that scale too.
    ASSERT_DOUBLE_EQ(HTScreenScale(), 2);
    for (int count = 1; count <= 99; ++count) {
        application->setBadge(FNValue(count));
        settle();
        // Fetched anew for each count, so no pass relies on the accessory view of the one before.
        auto badge = std::dynamic_pointer_cast<HTIconBadgeView>(view->accessoryView());
        ASSERT_TRUE(badge) << count;
        ASSERT_TRUE(badge->textImage()) << count;
        const std::string text = std::to_string(count);
        auto shown = badge->textImage()->bitmap()->sharedImage(2);
        ASSERT_TRUE(shown) << count;
        // The count drawn whole, with the badge's font, into the same bitmap.
        GXTextAttributes attributes;
        // The reference must follow the badge's digit spacing: 7 is set monospaced, 42
        // proportional.
        attributes.font = HTIconBadgeView::_textFont()->gxFont().withNumberSpacing(
            text.size() == 1 ? GXNumberSpacing::Monospaced : GXNumberSpacing::Proportional);
        attributes.color = {1, 1, 1, 1};
        GXTextLayout layout(text, attributes);
        const FNSize whole = layout.sizeForWidth(1000);
        auto drawn = HTFCreateImageFromBitmapContext(badge->textImage()->size(), 2, 0, nullptr, [&](HTFBitmapContext& context) {
            layout.drawInRect(context.graphics(), {{0, 0}, {1000, whole.height}});
        });
        ASSERT_TRUE(drawn) << count;
        auto expected = drawn->bitmap()->sharedImage(2);
        // The loop below reads both images at the same x and y, so their widths must agree first.
        ASSERT_EQ(shown->pixelWidth(), expected->pixelWidth()) << count;
        double difference = 0;
        for (int y = 0; y < shown->pixelHeight(); ++y)
            for (int x = 0; x < shown->pixelWidth(); ++x)
                difference += std::fabs(shown->pixelAt(x, y).alpha - expected->pixelAt(x, y).alpha);
        // The limit is a mean per pixel: in a 40 by 40 pixel image the alpha differences may add
        // up to just under 16.
        EXPECT_LT(difference / (shown->pixelWidth() * shown->pixelHeight()), 0.01) << count;
        if (count == 7 || count == 42 || count == 99) {
            HTWriteTestImage(HTImageOverColor(shown, {0.8, 0.1, 0.1, 1}), "badge-count-" + text);
            HTRenderViewToTestImage(view, "badge-count-icon-" + text, 2);
        }
    }
}
