/*
 * Checks how a section of the notification list orders its bulletins, reports its latest date,
 * ranks itself against other sections and answers for its settings. The helpers build bulletins
 * and a section from a POSectionInfo, and the tests drive the section through its public methods
 * and read back identifiers, positions or dates. Order matters in several tests: descriptors set
 * before bulletins are added exercise sorted insertion, while descriptors set afterwards exercise
 * a re-sort. Expected results sit in tables of cases where one rule has many inputs, and in
 * step-by-step sequences where the state left by one call is the input of the next.
 */
#include "foundation/FNDate.h"
#include "notificationcenter/HTBulletinListSection.h"
#include "postwall/POBulletin.h"
#include "postwall/POSectionInfo.h"
#include "support/HTShellTestCase.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The section ID is fixed, whatever section the bulletin is later added to. Leaving out the
// subsections gives a bulletin that belongs to none, which the lock screen test relies on.
std::shared_ptr<POBulletin> listBulletin(const std::string& identifier, std::optional<double> date,
                                         std::vector<std::string> subsections = {})
{
    auto bulletin = std::make_shared<POBulletin>();
    bulletin->setBulletinID(identifier);
    bulletin->setSectionID("com.varnel.Mailer");
    bulletin->setDate(date);
    bulletin->setSubsectionIDs(std::move(subsections));
    return bulletin;
}

// Keeps the section's own order, so comparing the result checks membership and position at once.
std::vector<std::string> listIDs(const HTBulletinListSection& section)
{
    std::vector<std::string> ids;
    for (const auto& bulletin : section.bulletins())
        ids.push_back(bulletin->bulletinID());
    return ids;
}

// The type and the critical switch go into the info before the section is built from it. The
// defaults give an ordinary bulletin section without critical bulletins.
std::shared_ptr<HTBulletinListSection> listSection(const std::string& identifier, int type = POSectionTypeBulletin,
                                                   bool critical = false)
{
    auto info = std::make_shared<POSectionInfo>(identifier, 0);
    info->setSectionType(type);
    info->setDisplaysCriticalBulletins(critical);
    return std::make_shared<HTBulletinListSection>(info);
}

// What lastSortDate() answers for a section holding no bulletins.
const double kDistantPast = FNDate::distantPast().timeIntervalSinceReferenceDate;

class HTBulletinListSectionTest : public HTShellTestCase {
protected:
    // The icon and the name "Mail" expected below are never set by these tests; they come from the
    // installed application.
    void SetUp() override { boot(); }
};

} // namespace

// Without sort descriptors the newest added goes first; by a date descriptor ties go before their equals.
TEST_F(HTBulletinListSectionTest, SortsNewBulletinsIn)
{
    struct Case {
        std::vector<std::shared_ptr<POSortDescriptor>> descriptors;
        std::vector<std::pair<std::string, double>> added;
        std::vector<std::string> expected;
    };
    const auto byDateDown = POSortDescriptor::sortDescriptorWithKeyAscending("date", false);
    const auto byDateUp = POSortDescriptor::sortDescriptorWithKeyAscending("date", true);
    // Ascending dates traced: a (2) stands alone, b (3) goes behind it, c (1) goes in front,
    // giving c, a, b. In the case of three equal dates each newcomer goes before its equals, so
    // the result is the reverse of the adding order.
    const std::vector<Case> cases = {
        {{}, {{"a", 3}, {"b", 1}, {"c", 2}}, {"c", "b", "a"}},
        {{byDateDown}, {{"a", 1}, {"b", 3}, {"c", 2}}, {"b", "c", "a"}},
        {{byDateUp}, {{"a", 2}, {"b", 3}, {"c", 1}}, {"c", "a", "b"}},
        {{byDateDown}, {{"a", 2}, {"b", 2}, {"c", 2}}, {"c", "b", "a"}},
        // A key bulletins do not have is dropped, so nothing sorts: the newest first.
        {{POSortDescriptor::sortDescriptorWithKeyAscending("colour", true)}, {{"a", 1}, {"b", 2}}, {"b", "a"}},
    };
    for (const auto& test : cases) {
        auto section = listSection("com.varnel.Mailer");
        // Set while the section is still empty, so the expected order comes from where addBulletin
        // puts each bulletin.
        section->setSortDescriptors(test.descriptors);
        for (const auto& [identifier, date] : test.added)
            section->addBulletin(listBulletin(identifier, date));
        EXPECT_EQ(listIDs(*section), test.expected);
    }
}

// Setting descriptors re-sorts what the section holds.
TEST_F(HTBulletinListSectionTest, NewDescriptorsResortTheBulletins)
{
    auto section = listSection("com.varnel.Mailer");
    for (const auto& [identifier, date] : std::vector<std::pair<std::string, double>>{{"a", 1}, {"b", 3}, {"c", 2}})
        section->addBulletin(listBulletin(identifier, date));
    // Up to here the order is c, b, a, newest added first. The expected b, c, a differs from it,
    // so the check fails if the descriptors affect later additions alone.
    section->setSortDescriptors({POSortDescriptor::sortDescriptorWithKeyAscending("date", false)});
    EXPECT_EQ(listIDs(*section), (std::vector<std::string>{"b", "c", "a"}));
}

// The last sort date follows additions, replacements and removals both ways; the icon goes with the last bulletin.
TEST_F(HTBulletinListSectionTest, LastSortDateFollowsTheBulletins)
{
    auto section = listSection("com.varnel.Mailer");
    section->setSortDescriptors({POSortDescriptor::sortDescriptorWithKeyAscending("date", false)});
    EXPECT_EQ(section->lastSortDate(), kDistantPast);
    auto a = listBulletin("a", 10);
    auto b = listBulletin("b", 20);
    section->addBulletin(a);
    section->addBulletin(b);
    EXPECT_NE(section->iconImage(), nullptr) << "the section takes its application's icon with the first bulletin";
    EXPECT_EQ(section->lastSortDate(), 20);

    // A new object under the same identifier: the date changes by replacement, not by editing the
    // bulletin the section holds.
    auto laterA = listBulletin("a", 30);
    // The answer is the replacement's new position: at 30, a moves ahead of b at 20, to index 0.
    EXPECT_EQ(section->replaceBulletinWithBulletin(a, laterA), 0u);
    EXPECT_EQ(listIDs(*section), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(section->lastSortDate(), 30);

    auto earlierA = listBulletin("a", 5);
    // Now a falls to 5, behind b, so the position is 1 and the last sort date must drop back to
    // b's 20 instead of staying at 30.
    EXPECT_EQ(section->replaceBulletinWithBulletin(laterA, earlierA), 1u);
    EXPECT_EQ(section->lastSortDate(), 20);

    // Removal answers the index the bulletin had. With b gone, the remaining a gives 5.
    EXPECT_EQ(section->removeBulletin(b), 0u);
    EXPECT_EQ(section->lastSortDate(), 5);
    // A bulletin the section does not hold answers npos; a is still there to be removed next.
    EXPECT_EQ(section->removeBulletin(listBulletin("missing", 1)), HTBulletinListSection::npos);
    EXPECT_EQ(section->removeBulletin(earlierA), 0u);
    EXPECT_EQ(section->lastSortDate(), kDistantPast);
    EXPECT_EQ(section->iconImage(), nullptr);
    EXPECT_FALSE(section->hasBulletinWithID("a"));
}

// A bulletin ordering its section by recency counts with its recency date.
TEST_F(HTBulletinListSectionTest, RecencyDateCanSortTheSection)
{
    auto section = listSection("com.varnel.Mailer");
    auto bulletin = listBulletin("a", 10);
    // Well apart from the date of 10, so the answer shows which of the two was used.
    bulletin->setRecencyDate(50);
    bulletin->setOrderSectionUsingRecencyDate(true);
    section->addBulletin(bulletin);
    EXPECT_EQ(section->lastSortDate(), 50);
}

// Critical sections go first; rule 1 then puts widgets first and later sections first; other rules leave it to the order.
TEST_F(HTBulletinListSectionTest, ComparesSectionsByRule)
{
    // One bulletin per section, so the section's last sort date is the given date.
    auto dated = [](double date, bool critical = false) {
        auto section = listSection("s" + std::to_string(date), POSectionTypeBulletin, critical);
        section->addBulletin(listBulletin("b", date));
        return section;
    };
    struct Case {
        std::shared_ptr<HTBulletinListSection> first, second;
        int rule;
        // -1 puts the first section ahead, 1 the second, and 0 leaves them undecided.
        int expected;
    };
    // The critical section dated 1 beats the one dated 5 under rule 1, and a critical section wins
    // under rule 0 too, so that check comes before the rule. The widget sections are empty, yet go
    // ahead of a section dated 5: under rule 1 the type counts before the date. Two empty widget
    // sections tie.
    const std::vector<Case> cases = {
        {dated(1, true), dated(5), 1, -1},
        {dated(5), dated(1, true), 0, 1},
        {dated(5), dated(1), 1, -1},
        {dated(1), dated(5), 1, 1},
        {dated(3), dated(3), 1, 0},
        {dated(1), dated(5), 0, 0},
        {dated(1), dated(5), 2, 0},
        {listSection("w", POSectionTypeWidget), dated(5), 1, -1},
        {dated(5), listSection("w", POSectionTypeWidget), 1, 1},
        {listSection("v", POSectionTypeWidget), listSection("w", POSectionTypeWidget), 1, 0},
    };
    for (std::size_t index = 0; index < cases.size(); ++index)
        EXPECT_EQ(cases[index].first->compareSectionForOrder(*cases[index].second, cases[index].rule), cases[index].expected)
            << "case " << index;
}

// Subsections decide the lock screen by any yes and the preview only when all say yes.
TEST_F(HTBulletinListSectionTest, SubsectionsDecideLockScreenAndPreview)
{
    auto info = std::make_shared<POSectionInfo>("com.varnel.Mailer", 0);
    info->setShowsInLockScreen(true);
    info->setShowsMessagePreview(true);
    // Each entry holds the identifier, the lock screen switch and the preview switch, in that
    // order.
    info->setSubsections({{"vip", true, false}, {"work", false, true}, {"home", false, true}});
    HTBulletinListSection section(info);
    section.addBulletin(listBulletin("plain", 1));
    section.addBulletin(listBulletin("vip", 2, {"vip"}));
    section.addBulletin(listBulletin("work", 3, {"work"}));
    section.addBulletin(listBulletin("both", 4, {"work", "home"}));
    section.addBulletin(listBulletin("mixed", 5, {"work", "vip"}));
    struct Case {
        std::string bulletinID;
        bool lockScreen, preview;
    };
    // "plain" has no subsections and takes the section's own switches, both on. "mixed" is in work
    // (off, on) and vip (on, off): one yes is enough for the lock screen, one no is enough to hide
    // the preview. An identifier the section does not hold answers false to both.
    for (const auto& test : std::vector<Case>{{"plain", true, true},
                                              {"vip", true, false},
                                              {"work", false, true},
                                              {"both", false, true},
                                              {"mixed", true, false},
                                              {"missing", false, false}}) {
        EXPECT_EQ(section.showsBulletinIDInLockScreen(test.bulletinID), test.lockScreen) << test.bulletinID;
        EXPECT_EQ(section.showsMessagePreviewForBulletinID(test.bulletinID), test.preview) << test.bulletinID;
    }
    EXPECT_EQ(section.subsectionIDs(), (std::set<std::string>{"home", "vip", "work"}));
    // A subsection first asked about starts with the section's switches; an empty identifier is none.
    EXPECT_TRUE(section.showsMessagePreviewForBulletinsInSubsectionID("new"));
    EXPECT_FALSE(section.showsBulletinsInSubsectionIDInLockScreen(""));
    // Setting a switch under the empty identifier must not create a subsection, which the count of
    // 0 confirms.
    section.setShowsMessagePreviewForSubsectionID(false, "");
    EXPECT_EQ(section.subsectionIDs().count(""), 0u);
}

// Only bulletin sections take switches and line counts; a widget section keeps them off.
TEST_F(HTBulletinListSectionTest, WidgetSectionsKeepNoBulletinSettings)
{
    auto bulletins = listSection("com.varnel.Mailer");
    EXPECT_EQ(bulletins->messageNumberOfLines(), kPOSectionParametersDefaultMessageNumLines);
    EXPECT_TRUE(bulletins->isBulletinSection());
    auto widget = listSection("com.varnel.widget", POSectionTypeWidget);
    EXPECT_TRUE(widget->isWidgetSection());
    // A widget section answers 0 lines where a bulletin section starts with the default count.
    EXPECT_EQ(widget->messageNumberOfLines(), 0u);
    EXPECT_EQ(widget->description().find("type = Glancelet") != std::string::npos, true);
    // The closing bracket in the searched text pins the section ID as the last item of the
    // description.
    EXPECT_NE(bulletins->description().find("type = Bulletin; sectionID = com.varnel.Mailer>"), std::string::npos);
}

// The display name is the stored one, else the installed application's, else the identifier.
TEST_F(HTBulletinListSectionTest, DisplayNameFallsBack)
{
    auto info = std::make_shared<POSectionInfo>("com.varnel.Mailer", 0);
    info->setDisplayName("Post");
    // The same identifier gives "Mail" in the next check, so this shows the stored name winning
    // over the application's.
    EXPECT_EQ(HTBulletinListSection(info).displayName(), "Post");
    EXPECT_EQ(listSection("com.varnel.Mailer")->displayName(), "Mail");
    EXPECT_EQ(listSection("com.example.absent")->displayName(), "com.example.absent");
}
