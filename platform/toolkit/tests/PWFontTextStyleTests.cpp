/*
 * Checks the point size of text styles at the content size categories, first by passing the
 * category in, then by storing one in the user defaults and asking for preferred fonts and scaled
 * values. The second test relies on the same sizes as the table in the first.
 */
#include "toolkit/PWFontTextStyle.h"

#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNUserDefaults.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWFont.h"

#include <gtest/gtest.h>

// Each text style has its size at every text size category, the larger accessibility ones
// included; a category nobody knows counts as large.
TEST(PWFontTextStyle, SizesFollowEveryCategory)
{
    // Expected point sizes, one row per style, for five of the twelve categories; the other seven
    // are covered by the ordering check further down.
    const struct {
        PWFontTextStyle style;
        const char* name;
        double extraSmall, large, extraExtraExtraLarge, accessibilityMedium, accessibilityLargest;
    } rows[] = {
        {PWFontTextStyle::Body, "body", 14, 17, 23, 28, 53},
        {PWFontTextStyle::Headline, "headline", 14, 17, 23, 28, 53},
        {PWFontTextStyle::Subheadline, "subheadline", 12, 15, 21, 25, 49},
        {PWFontTextStyle::Title3, "title 3", 17, 20, 26, 31, 55},
        {PWFontTextStyle::Callout, "callout", 13, 16, 22, 26, 51},
        {PWFontTextStyle::Footnote, "footnote", 12, 13, 19, 23, 44},
        {PWFontTextStyle::Caption1, "caption 1", 11, 12, 18, 22, 43},
        {PWFontTextStyle::Caption2, "caption 2", 11, 11, 17, 20, 40},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto size = [&](const char* category) { return PWFontPointSizeForTextStyleContentSizeCategory(row.style, category); };
        EXPECT_EQ(size(PWContentSizeCategoryExtraSmall), row.extraSmall);
        EXPECT_EQ(size(PWContentSizeCategoryLarge), row.large);
        EXPECT_EQ(size(PWContentSizeCategoryExtraExtraExtraLarge), row.extraExtraExtraLarge);
        EXPECT_EQ(size(PWContentSizeCategoryAccessibilityMedium), row.accessibilityMedium);
        EXPECT_EQ(size(PWContentSizeCategoryAccessibilityExtraExtraExtraLarge), row.accessibilityLargest);
        // A made-up name must give the size of the large category, for example 17 for body.
        EXPECT_EQ(size("PWContentSizeCategoryEnormous"), row.large);
        // Every step up is at least as large as the one before.
        double previous = 0;
        // The list must stay in ascending order, as each size is compared with the one before it.
        for (const char* category :
             {PWContentSizeCategoryExtraSmall, PWContentSizeCategorySmall, PWContentSizeCategoryMedium, PWContentSizeCategoryLarge,
              PWContentSizeCategoryExtraLarge, PWContentSizeCategoryExtraExtraLarge, PWContentSizeCategoryExtraExtraExtraLarge,
              PWContentSizeCategoryAccessibilityMedium, PWContentSizeCategoryAccessibilityLarge,
              PWContentSizeCategoryAccessibilityExtraLarge, PWContentSizeCategoryAccessibilityExtraExtraLarge,
              PWContentSizeCategoryAccessibilityExtraExtraExtraLarge}) {
            // Equal neighbours are allowed because small styles stop shrinking: caption 2 is 11
            // both at extra small and at large.
            EXPECT_GE(size(category), previous) << category;
            previous = size(category);
        }
    }
}

// The preferred font follows the user's text size, an accessibility size too, and measures meant
// for the large size scale with it.
TEST(PWFontTextStyle, PreferredFontFollowsTheUsersTextSize)
{
    FNTemporaryDevice device;
    // With no category stored yet the size is that of large, 15 for subheadline.
    EXPECT_EQ(PWFontPreferredFontForTextStyleAddingSymbolicTraits(PWFontTextStyle::Subheadline, 0)->pointSize(), 15);
    // Stored in the global domain; the very next font request must already use it.
    FNUserDefaults::globalDomain()->setObjectForKey(FNValue(std::string(PWContentSizeCategoryAccessibilityLarge)),
                                                    kPWPreferredContentSizeCategoryKey);
    EXPECT_EQ(PWFontPreferredFontForTextStyleAddingSymbolicTraits(PWFontTextStyle::Subheadline, 0)->pointSize(), 30);
    EXPECT_EQ(PWFontPreferredFontForTextStyleAddingSymbolicTraits(PWFontTextStyle::Body, 0)->pointSize(), 33);
    // A value is scaled by the style's current size over its size at large: 17 * 33 / 17 gives 33
    // for body, and 21 * 32 / 16 gives 42 for callout.
    EXPECT_DOUBLE_EQ(PWFontScaledValueForTextStyle(PWFontTextStyle::Body, 17), 33);
    EXPECT_DOUBLE_EQ(PWFontScaledValueForTextStyle(PWFontTextStyle::Callout, 21), 21 * 32.0 / 16);
}
