#include "support/HTDemoDevice.h"
#include "support/HTTestImages.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "contacts/CTContactStore.h"
#include "expertcenter/TECConsumer.h"
#include "foundation/FNTimeZone.h"
#include "lockscreen/HTSlideUpAppGrabberView.h"
#include "homescreen/icons/HTSaturatedIconView.h"
#include "switcher/HTBestAppSuggestion.h"
#include "switcher/HTSwitcherAppSuggestionBottomBannerView.h"
#include "telephony/TWCallQuillet.h"
#include "foundation/FNUserDefaults.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "useractivity/UYBestAppSuggestionManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

std::shared_ptr<HTBestAppSuggestion> HTBannerTestCarryover(const std::string& bundleIdentifier, long long type,
                                                           std::optional<std::string> device)
{
    UYBestAppSuggestion::Fields fields;
    fields.uniqueIdentifier = "handoff";
    fields.bundleIdentifier = bundleIdentifier;
    fields.originatingDeviceName = std::move(device);
    fields.type = type;
    return std::make_shared<_HTUABestAppSuggestion>(std::make_shared<UYBestAppSuggestion>(fields));
}

std::shared_ptr<HTBestAppSuggestion> HTBannerTestPrediction(const std::string& bundleIdentifier, std::uint64_t reason,
                                                            std::optional<std::string> device = std::nullopt)
{
    _TECResult::Fields fields;
    fields.uuid = "prediction";
    fields.reason = reason;
    if (device)
        fields.reasonMetadata[TECPredictionReasonDeviceName] = FNValue(*device);
    auto item = std::make_shared<_TECAppItem>(bundleIdentifier);
    fields.itemsByCategory[2] = {item};
    return std::make_shared<_HTExpertAppSuggestion>(item, std::make_shared<_TECResult>(fields));
}

// Seconds since 1970 of the hour on the clock's first day, in the device's time zone.
FNDate HTBannerTestLocalTime(int hour, int minute = 0)
{
    const FNDate start = FNDate::withTimeIntervalSince1970(1798761600.0);
    const double offset = FNTimeZone::systemTimeZone()->secondsFromGMTForDate(start);
    return FNDate::withTimeIntervalSince1970(1798761600.0 - offset + hour * 3600 + minute * 60);
}

} // namespace

// The booted phone, where the banner reads the installed applications and the string table.
class HTSwitcherAppSuggestionBannerTest : public HTUnlockedShellTestCase {};

// Why a suggestion is offered, the first rule that holds: the location before a device's name,
// a carryover's device, a prediction's accessory; one line wraps it all in the single-line format.
TEST_F(HTSwitcherAppSuggestionBannerTest, DescriptionTexts)
{
    struct Case {
        const char* name;
        std::shared_ptr<HTBestAppSuggestion> suggestion;
        std::string twoLines;
    };
    const Case cases[] = {
        {"carryover from a device", HTBannerTestCarryover(kMaps, 0, "Office"), "From Office"},
        {"location before the device", HTBannerTestCarryover(kMaps, 5, "Office"), "Suggested for where you are"},
        {"open URL is local", HTBannerTestCarryover(kMaps, 10, "Office"), ""},
        {"carryover without a device", HTBannerTestCarryover(kMaps, 0, std::nullopt), ""},
        {"car", HTBannerTestPrediction(kNotes, 4, "Car"), "Connected to your car"},
        {"named accessory", HTBannerTestPrediction(kNotes, 1, "Buds"), "Connected to Buds"},
        {"headphones", HTBannerTestPrediction(kNotes, 1), "Headphones connected"},
        {"bluetooth", HTBannerTestPrediction(kNotes, 2), "Wireless device connected"},
        {"generic", HTBannerTestPrediction(kNotes, 0), "Device connected"},
        {"location prediction", HTBannerTestPrediction(kNotes, 16, "Car"), "Suggested for where you are"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(HTSwitcherAppSuggestionBottomBannerView::_descriptionStringForSuggestion(*test.suggestion, 1), test.twoLines);
        EXPECT_EQ(HTSwitcherAppSuggestionBottomBannerView::_descriptionStringForSuggestion(*test.suggestion, 0),
                  " \u2013 " + test.twoLines);
    }
    _TECResult::Fields home{"H", 0, FNValue::Dictionary{{TECPredictionReasonLocationOfInterestType, FNValue(0)}}, {}};
    _HTExpertAppSuggestion atHome(nullptr, std::make_shared<_TECResult>(home));
    EXPECT_EQ(HTSwitcherAppSuggestionBottomBannerView::_descriptionStringForSuggestion(atHome, 1), "Suggested at home");
}

// The first wake of the day greets by the period of the day, by the owner's short name when the
// contacts have a card of the owner.
TEST_F(HTSwitcherAppSuggestionBannerTest, FirstWakeGreeting)
{
    auto suggestion = HTBannerTestPrediction(kNotes, 32, "Buds");
    struct Case {
        int hour;
        int minute;
        std::string noName;
        std::string named;
    };
    const Case cases[] = {{8, 0, "Good morning", "Good morning, Sam"},
                          {12, 0, "Good afternoon", "Good afternoon, Sam"},
                          {15, 30, "Good afternoon", "Good afternoon, Sam"},
                          {19, 0, "Good evening", "Good evening, Sam"},
                          {23, 0, "Good night", "Good night, Sam"},
                          {0, 0, "Good night", "Good night, Sam"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.hour);
        clock_.clock().setNow(HTBannerTestLocalTime(test.hour, test.minute));
        CTContactStore::sharedInstance()->setMeContactForSimulation(std::nullopt);
        EXPECT_EQ(HTSwitcherAppSuggestionBottomBannerView::_descriptionStringForSuggestion(*suggestion, 1), test.noName);
        CTContactStore::sharedInstance()->setMeContactForSimulation(CTContact{"Samantha", "Reed", "Sam"});
        EXPECT_EQ(HTSwitcherAppSuggestionBottomBannerView::_descriptionStringForSuggestion(*suggestion, 1), test.named);
    }
}

// The banner shows the installed application's name and icon; a suggestion of an application
// that is not installed has an empty name, the voice assistant its own name and image.
TEST_F(HTSwitcherAppSuggestionBannerTest, NameIconAndBlur)
{
    auto banner = HTSwitcherAppSuggestionBottomBannerView::make(FNRect::make(7, 0, 361, 54.5), HTBannerTestCarryover(kMaps, 0, "Office"), 1);
    banner->layoutIfNeeded();
    EXPECT_EQ(banner->appLabel()->text(), "Maps");
    ASSERT_TRUE(banner->iconView());
    EXPECT_EQ(banner->iconView()->frame(), FNRect::make(7, 7, 29, 29));
    // The icon in the application style: an icon view filling the grabber.
    ASSERT_TRUE(banner->iconView()->saturatedIconView());
    EXPECT_TRUE(banner->iconView()->saturatedIconView()->image());
    EXPECT_EQ(banner->iconView()->saturatedIconView()->frame(), banner->iconView()->bounds());
    EXPECT_EQ(banner->contentView()->frame().height(), 43);
    EXPECT_EQ(banner->appLabel()->frame().minX(), 43);
    EXPECT_EQ(banner->descriptionLabel()->frame().minX(), 43);
    EXPECT_GT(banner->descriptionLabel()->frame().minY(), banner->appLabel()->frame().minY());

    EXPECT_EQ(HTSwitcherAppSuggestionBottomBannerView::_appTitleForSuggestion(*HTBannerTestPrediction("com.example.gone", 0)), "");
    auto vesper = HTSwitcherAppSuggestionBottomBannerView::make(FNRect::make(7, 0, 361, 43.5), HTBannerTestPrediction(HTVesperBundleIdentifier, 0), 0);
    EXPECT_EQ(vesper->appLabel()->text(), "Vesper");
    ASSERT_TRUE(vesper->iconView());
    EXPECT_EQ(vesper->iconView()->bounds().size, (FNSize{20, 20}));
    ASSERT_TRUE(vesper->iconView()->saturatedIconView());
    EXPECT_TRUE(vesper->iconView()->saturatedIconView()->image());

    // Touched, it shows a live blur in place of the tinted copy, and the content is no longer
    // darkened; again changes nothing.
    ASSERT_TRUE(banner->fakeWallpaperView());
    banner->setUsesFakeBlur(false);
    const auto blur = banner->blurWallpaperView();
    ASSERT_TRUE(blur);
    EXPECT_FALSE(banner->fakeWallpaperView());
    EXPECT_FALSE(banner->contentView()->backgroundColor());
    banner->setUsesFakeBlur(false);
    EXPECT_EQ(banner->blurWallpaperView(), blur);
}

// The two-line banner sets its texts in the caption style at the user's text size, its baselines
// scaled with it; the single line keeps its 14 points.
TEST_F(HTSwitcherAppSuggestionBannerTest, TwoLinesFollowTheTextSize)
{
    struct Step {
        const char* category;
        double size;
    };
    const Step steps[] = {{PWContentSizeCategoryLarge, 12}, {PWContentSizeCategoryExtraExtraExtraLarge, 18}};
    double lastGap = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.category);
        FNUserDefaults::globalDomain()->setObjectForKey(FNValue(std::string(step.category)), kPWPreferredContentSizeCategoryKey);
        auto banner = HTSwitcherAppSuggestionBottomBannerView::make(FNRect::make(7, 0, 361, 54.5), HTBannerTestCarryover(kMaps, 0, "Office"), 1);
        banner->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(banner->appLabel()->font()->pointSize(), step.size);
        EXPECT_DOUBLE_EQ(banner->descriptionLabel()->font()->pointSize(), step.size);
        const double gap = banner->descriptionLabel()->frame().maxY() - banner->appLabel()->frame().maxY();
        EXPECT_GT(gap, lastGap) << "the second line steps down with the text";
        lastGap = gap;
        auto single = HTSwitcherAppSuggestionBottomBannerView::make(FNRect::make(7, 0, 361, 43.5), HTBannerTestCarryover(kMaps, 0, "Office"), 0);
        EXPECT_DOUBLE_EQ(single->appLabel()->font()->pointSize(), 14);
        if (step.size > 12) {
            HTRenderViewToTestImage(banner, "suggestion-banner-two-lines-large-text", 2);
        }
    }
    FNUserDefaults::globalDomain()->removeObjectForKey(kPWPreferredContentSizeCategoryKey);
}
