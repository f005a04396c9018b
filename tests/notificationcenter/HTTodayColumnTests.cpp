/*
 * Drives a Today column through its calls and reads the outcome back from its table, footer and
 * edit screen. The delegate class plays the model and answers both the column and the edit screen
 * from plain fields, so a test alters a field and then makes a call that has the column look at
 * it. Snippets enter with a data source, which picks their section, and are read back as
 * identifiers by rows() and sections(). What the column and its edit screen report goes into
 * counters and lists that the tests compare. The last tests cover the footer's growth, edits of
 * the item list and the attribution plug-in.
 */
#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "foundation/FNExtension.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNValue.h"
#include "hearthservices/HTSNotificationCenterSectionIdentifiers.h"
#include "foundation/FNClassRegistry.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthuiservices/_HTUIWidgetViewController.h"
#include "notificationcenter/HTAttributionWrapperViewController.h"
#include "notificationcenter/HTInterfaceItemInfo.h"
#include "notificationcenter/HTNCTableViewController.h"
#include "notificationcenter/HTNotificationCenterController.h"
#include "notificationcenter/HTNotificationVibrantButton.h"
#include "notificationcenter/HTTodayTableFooterView.h"
#include "notificationcenter/HTTodayViewSettingsViewController.h"
#include "notificationcenter/HTSnippetSectionInfo.h"
#include "notificationcenter/HTTodayViewController.h"
#include "notificationui/NZSnippetDatum.h"
#include "notificationui/NZWidgetDatum.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "postwall/POSectionIcon.h"
#include "postwall/POSectionInfo.h"
#include "support/HTTestImages.h"
#include "support/HTShellTestCase.h"
#include "toolkit/PWBarButtonItem.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWNavigationBar.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWWindow.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The Today model as the column sees it: the order of its items, which are enabled, and the two
// snippet sections.
class HTTodayColumnTestDelegate : public HTTodayViewControllerDelegate, public HTTodayViewSettingsViewControllerDelegate {
public:
    std::shared_ptr<PWViewController> presentationContextDefininingViewControllerForTodayViewController(const HTTodayViewController&) override
    {
        // Gives null until a test has set context, and again once that controller is gone.
        return context.lock();
    }
    int layoutModeForTodayViewSettingsViewController(const HTTodayViewSettingsViewController&) override { return 0; }
    std::optional<HTTodayViewSettingsViewControllerDelegate::Items>
    todayViewSettingsViewControllerInterfaceItemsForGroup(const HTTodayViewSettingsViewController&, const std::string&) override
    {
        // The answer is the Today summary alone, whatever the group, which is why the edit screen
        // shows one row and later reports one item.
        return HTTodayViewSettingsViewControllerDelegate::Items{today};
    }
    bool todayViewSettingsViewControllerIsInterfaceItemWithIdentifierEnabled(const HTTodayViewSettingsViewController&,
                                                                             const std::string& identifier) override
    {
        // The edit screen and the column read the same set, so they cannot disagree about what is
        // enabled.
        return enabled.contains(identifier);
    }
    void todayViewSettingsViewControllerDidReorderInterfaceItemsInGroup(const HTTodayViewSettingsViewController&,
                                                                       const HTTodayViewSettingsViewControllerDelegate::Items& items,
                                                                       const std::string& group) override
    {
        // Keeps the group and the number of items, not their order: one item in TodayGroup is
        // stored as "TodayGroup:1".
        reorders.push_back(group + ":" + std::to_string(items.size()));
    }

    // Weak, because a test puts the column itself here and the model should not keep the page
    // alive.
    std::weak_ptr<PWViewController> context;
    std::vector<std::string> reorders;
    std::vector<std::string> orderedInterfaceItemIdentifiersForWidgetHandlingNCColumnViewController(
        const HTWidgetHandlingNCColumnViewController&) override
    {
        // The model's whole order, which may name items the column has nothing to show for.
        return order;
    }
    bool isInterfaceItemWithIdentifierEnabled(const std::string& identifier) override { return enabled.contains(identifier); }
    void widgetHandlingNCColumnViewControllerVisibleContentDidChange(HTWidgetHandlingNCColumnViewController&) override
    {
        ++visibleContentChanges;
    }
    std::shared_ptr<HTSnippetSectionInfo> todaySectionInfoForTodayViewController(const HTTodayViewController&) override { return today; }
    std::shared_ptr<HTSnippetSectionInfo> tomorrowSectionInfoForTodayViewController(const HTTodayViewController&) override
    {
        return tomorrow;
    }

    std::vector<std::string> childSectionIdentifiersForTodayViewController(const HTTodayViewController&) override
    {
        // The identifiers come out in the map's sorted key order, whatever order a test added the
        // children in, and without regard to the enabled set.
        std::vector<std::string> identifiers;
        for (const auto& child : children)
            identifiers.push_back(child.first);
        return identifiers;
    }
    std::shared_ptr<HTSnippetSectionInfo> todayViewControllerChildSectionInfoForIdentifier(const HTTodayViewController&,
                                                                                         const std::string& identifier) override
    {
        const auto found = children.find(identifier);
        // An unknown identifier gives null and adds nothing to the map, so asking never changes
        // the list of child sections.
        return found == children.end() ? nullptr : found->second;
    }
    std::vector<std::shared_ptr<NZSnippetDatum>> todayViewControllerSnippetsForChildSectionWithIdentifier(const HTTodayViewController&,
                                                                                                         const std::string& identifier) override
    {
        // Asking for a child without snippets leaves an empty entry in childSnippets; the child
        // list is drawn from children and stays as it was.
        return childSnippets[identifier];
    }

    std::vector<std::string> order;
    // Changing this set tells the column nothing by itself; the tests follow a change with a
    // delivery or an edit.
    std::set<std::string> enabled;
    int visibleContentChanges = 0;
    std::shared_ptr<HTSnippetSectionInfo> today, tomorrow;
    std::map<std::string, std::shared_ptr<HTSnippetSectionInfo>> children;
    // Kept apart from children, so a child section can exist without having any snippets.
    std::map<std::string, std::vector<std::shared_ptr<NZSnippetDatum>>> childSnippets;
};

// The attribution plug-in's widget: a strip 36 points high that keeps the identifiers it is told.
class HTTestAttributionWidget : public _HTUIWidgetViewController {
public:
    // The size is set at construction, ahead of any view; the 36 points are what the footer is
    // later expected to grow by.
    HTTestAttributionWidget() { setPreferredViewSize({320, 36}); }
    void loadView() override
    {
        auto strip = std::make_shared<PWView>();
        strip->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.2, 0.4, 0.8, 1));
        setView(strip);
    }
    // Each call replaces the list, so a test sees the latest identifiers and not a history.
    void setVisibleWidgetsIDs(const std::vector<std::string>& identifiers) override { visible = identifiers; }
    void hostDidPresent() override { ++presented; }
    std::vector<std::string> visible;
    int presented = 0;
};

// A booted phone's Today column, 320 points wide, whose model names Today, one widget and
// Tomorrow in that order and enables all three.
class HTTodayColumnTest : public HTShellTestCase {
protected:
    // The model is filled before the column gets it, and the column has its delegate before its
    // view is asked for, so any question put while the view loads finds its answer.
    void SetUp() override
    {
        boot();
        todaySource_ = std::make_shared<NZSnippetDataSource>(HTSNotificationCenterTodaySectionIdentifier, 1);
        tomorrowSource_ = std::make_shared<NZSnippetDataSource>(HTSNotificationCenterTomorrowSectionIdentifier, 2);
        // The source has an identifier of its own but names Today as its parent, so its snippets
        // are rows among Today's and make no section of their own.
        trafficSource_ = std::make_shared<NZSnippetDataSource>("com.varnel.Waymark", 1, HTSNotificationCenterTodaySectionIdentifier);
        delegate_->today = HTSnippetSectionInfo::sectionInfoWithDataSource(todaySource_);
        delegate_->tomorrow = HTSnippetSectionInfo::sectionInfoWithDataSource(tomorrowSource_);
        delegate_->order = {HTSNotificationCenterTodaySectionIdentifier, "com.example.widget", HTSNotificationCenterTomorrowSectionIdentifier};
        delegate_->enabled = {HTSNotificationCenterTodaySectionIdentifier, "com.example.widget", HTSNotificationCenterTomorrowSectionIdentifier};
        column_ = HTNCColumnViewController::make<HTTodayViewController>();
        column_->setDelegate(delegate_);
        column_->view()->setFrame(FNRect::make(0, 0, 320, 480));
        column_->view()->layoutIfNeeded();
    }
    // The section and the publisher's identifier settle the place in the guide, while the first
    // argument is what rows() reports. Two calls with the same identifier make two separate
    // datums, which lets the tests show that rows are matched by identifier.
    static std::shared_ptr<NZSnippetDatum> snippet(const std::string& identifier, const std::string& section,
                                                   const std::string& publisherID = "")
    {
        auto bulletin = std::make_shared<POBulletin>();
        bulletin->setSectionID(section);
        bulletin->setPublisherBulletinID(publisherID);
        bulletin->setMessage("Snippet " + identifier);
        return std::make_shared<NZSnippetDatum>(identifier, bulletin);
    }
    // Reads the sections in the table's order; a section the column has not put in does not
    // appear.
    std::vector<std::string> sections() const
    {
        std::vector<std::string> identifiers;
        for (const auto& section : column_->ncTableViewController()->orderedSections())
            identifiers.push_back(section->identifier());
        return identifiers;
    }
    // A section that is not in the table reads as an empty list, just like one without rows, so a
    // test that must tell them apart asks sections(). value_or hands back a vector by value, which
    // the loop keeps alive while it runs.
    std::vector<std::string> rows(const std::string& section) const
    {
        std::vector<std::string> identifiers;
        for (const auto& row : column_->ncTableViewController()->rowsInSectionWithIdentifier(section).value_or(std::vector<std::shared_ptr<HTRowInfo>>{}))
            identifiers.push_back(row->identifier());
        return identifiers;
    }
    std::shared_ptr<HTTodayColumnTestDelegate> delegate_ = std::make_shared<HTTodayColumnTestDelegate>();
    std::shared_ptr<HTTodayViewController> column_;
    std::shared_ptr<NZSnippetDataSource> todaySource_, tomorrowSource_, trafficSource_;
};

} // namespace

// The column's items stand Today, widgets, Tomorrow; Today's snippets (traffic conditions' among
// them) follow the guide of the program's resource, a publisher's bulletin by its section and
// identifier, and snippets the guide does not list come after, in the order they came.
TEST_F(HTTodayColumnTest, SnippetsFollowTheGuideUnlistedAfter)
{
    EXPECT_EQ(column_->todaySnippetIdentifierOrder().front(), "com.varnel.weather") << "read from the program's resources";
    // Tomorrow's snippet is delivered before the widget and before Today's, so the section order
    // checked below can come from the model's order and not from arrival.
    column_->snippetDataSourceReplaceWithDatum(tomorrowSource_, snippet("t1", "com.varnel.reminders"));
    column_->widgetDataSourceReplaceWithDatum(
        std::make_shared<NZWidgetDatum>("com.example.widget", std::make_shared<FNExtension>("com.example.widget")));
    // Arrival is deliberately unlike the guide: an unlisted snippet comes first and weather last,
    // yet weather must end on top.
    column_->snippetDataSourceReplaceWithDatum(todaySource_, snippet("unlisted1", "com.example.first"));
    column_->snippetDataSourceReplaceWithDatum(todaySource_, snippet("reminders", "com.varnel.reminders"));
    // Found in the guide by section and publisher identifier together, unlike its neighbours,
    // which carry an empty publisher identifier.
    column_->snippetDataSourceReplaceWithDatum(todaySource_, snippet("birthdays", "com.varnel.mobilecal", "birthdays"));
    column_->snippetDataSourceReplaceWithDatum(todaySource_, snippet("unlisted2", "com.example.second"));
    column_->snippetDataSourceReplaceWithDatum(trafficSource_, snippet("traffic", "com.varnel.Waymark"));
    column_->snippetDataSourceReplaceWithDatum(todaySource_, snippet("weather", "com.varnel.weather"));
    // Three sections, not four: the traffic snippet came from another source but went into Today.
    EXPECT_EQ(sections(), (std::vector<std::string>{HTSNotificationCenterTodaySectionIdentifier, "com.example.widget",
                                                    HTSNotificationCenterTomorrowSectionIdentifier}));
    EXPECT_EQ(rows(HTSNotificationCenterTodaySectionIdentifier),
              (std::vector<std::string>{"weather", "traffic", "birthdays", "reminders", "unlisted1", "unlisted2"}));
    EXPECT_EQ(rows(HTSNotificationCenterTomorrowSectionIdentifier), std::vector<std::string>{"t1"});

    // A new datum replaces its row in place; a removal takes it out.
    column_->snippetDataSourceReplaceWithDatum(todaySource_, snippet("reminders", "com.varnel.reminders"));
    // The datum is a new object with a known identifier, so the count stays at 6 and does not
    // become 7.
    EXPECT_EQ(rows(HTSNotificationCenterTodaySectionIdentifier).size(), 6u);
    // The removal also goes by identifier, as this datum was never delivered itself.
    column_->snippetDataSourceRemoveDatum(todaySource_, snippet("birthdays", "com.varnel.mobilecal", "birthdays"));
    EXPECT_EQ(rows(HTSNotificationCenterTodaySectionIdentifier),
              (std::vector<std::string>{"weather", "traffic", "reminders", "unlisted1", "unlisted2"}));
}

// A disabled Today section takes no snippets; once enabled they come as delivered, and a snippet
// delivered again while the section is disabled loses its row. A removal from a source of no
// section is logged and changes nothing.
TEST_F(HTTodayColumnTest, DisabledTodaySectionShowsNoRows)
{
    delegate_->enabled.erase(HTSNotificationCenterTodaySectionIdentifier);
    column_->snippetDataSourceReplaceWithDatum(todaySource_, snippet("weather", "com.varnel.weather"));
    // The section is not put in at all, rather than put in empty, and the delegate hears of no
    // change.
    EXPECT_TRUE(sections().empty());
    EXPECT_EQ(delegate_->visibleContentChanges, 0);

    delegate_->enabled.insert(HTSNotificationCenterTodaySectionIdentifier);
    // Weather is delivered again, as the model's set has changed without the column being told.
    column_->snippetDataSourceReplaceWithDatum(todaySource_, snippet("weather", "com.varnel.weather"));
    column_->snippetDataSourceReplaceWithDatum(todaySource_, snippet("reminders", "com.varnel.reminders"));
    EXPECT_EQ(rows(HTSNotificationCenterTodaySectionIdentifier), (std::vector<std::string>{"weather", "reminders"}));
    // One report for each of the two deliveries that were taken; the refused one did not count.
    EXPECT_EQ(delegate_->visibleContentChanges, 2);

    delegate_->enabled.erase(HTSNotificationCenterTodaySectionIdentifier);
    column_->snippetDataSourceReplaceWithDatum(todaySource_, snippet("weather", "com.varnel.weather"));
    // The disabled section loses just the snippet that was delivered; reminders stays until
    // something touches it or an edit clears the section.
    EXPECT_EQ(rows(HTSNotificationCenterTodaySectionIdentifier), std::vector<std::string>{"reminders"});
    // Losing a row counts as a change of content too, which makes 2 + 1 = 3.
    EXPECT_EQ(delegate_->visibleContentChanges, 3);

    // This source names no parent and is neither Today nor Tomorrow, so no section answers to it.
    const auto other = std::make_shared<NZSnippetDataSource>("com.example.elsewhere", 7);
    column_->snippetDataSourceReplaceWithDatum(other, snippet("x", "com.varnel.weather"));
    column_->snippetDataSourceRemoveDatum(other, snippet("x", "com.varnel.weather"));
    EXPECT_TRUE(log_.contains("Failed to retrieve a section info for the argument data source (com.example.elsewhere)"));
    EXPECT_EQ(rows(HTSNotificationCenterTodaySectionIdentifier), std::vector<std::string>{"reminders"});
}

// The Today page ends in its footer; a finger on its Edit button presents the edit screen over
// the page (registered with the notification centre while it shows), and a finger on Done
// stores the order and takes the screen away again.
TEST_F(HTTodayColumnTest, EditButtonPresentsTheEditScreenOverThePage)
{
    column_->snippetDataSourceReplaceWithDatum(todaySource_, snippet("weather", "com.varnel.weather"));
    // The page presents over itself, so the test can look for the edit screen as the column's own
    // presented controller.
    delegate_->context = column_;
    auto window = std::make_shared<PWWindow>();
    // The level lies above the alert level, so that the taps land in this window and not in one
    // the booted shell has up.
    window->setWindowLevel(PWWindowLevelAlert + 10);
    window->setFrame(PWScreen::mainScreen()->bounds());
    window->setHidden(false);
    column_->view()->setFrame(FNRect::make(0, 0, 320, 568));
    window->addSubview(column_->view());
    window->layoutIfNeeded();
    // Pending work is let through before any frame is read, since the tap point is worked out from
    // the footer's place.
    runUntilIdle();

    const auto& footer = column_->todayTableFooterView();
    ASSERT_TRUE(footer);
    ASSERT_EQ(footer->superview(), column_->ncTableViewController()->tableView()) << "the page installs its footer";
    EXPECT_GT(footer->frame().minY(), 0) << "under the snippets";
    EXPECT_EQ(footer->frame().size.width, 320);
    // Converting to no view gives window coordinates; the window has the screen's bounds, so the
    // middle of this rectangle can serve as the touch point.
    const FNRect edit = footer->button()->convertRectToView(footer->button()->bounds(), nullptr);
    PWTouchInjector().tapAtPoint({edit.midX(), edit.midY()});
    // Half a second of test time lets the presentation happen before the presented controller is
    // read.
    advance(0.5);
    auto screen = std::dynamic_pointer_cast<HTTodayViewSettingsViewController>(column_->presentedViewController());
    ASSERT_TRUE(screen) << "the edit screen is presented over the page";
    EXPECT_EQ(screen->modalPresentationStyle(), PWModalPresentationOverCurrentContext);
    // The one row is the single item the delegate offers for the group.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1u) << "the Today summary";
    // The button must not stay highlighted once the finger is up and the screen has come.
    EXPECT_FALSE(footer->button()->isHighlighted());

    window->layoutIfNeeded();
    const FNRect done = screen->navigationBar()->convertRectToView(screen->navigationBar()->bounds(), nullptr);
    // Done is reached by its place: 20 points in from the bar's right edge at mid height, so x is
    // 300 on a bar that spans 0 to 320.
    PWTouchInjector().tapAtPoint({done.maxX() - 20, done.midY()});
    advance(0.5);
    // One entry means the order was handed over once, with the group's name and its single item.
    EXPECT_EQ(delegate_->reorders, std::vector<std::string>{"TodayGroup:1"});
    EXPECT_FALSE(column_->presentedViewController()) << "Done takes the screen away";
}

namespace {

// Hears the actions the Today page hands over.
class HTTodayColumnTestActionHandler : public HTBulletinActionHandler {
public:
    bool handleActionForBulletinWithCompletion(const std::shared_ptr<POAction>& action, const std::shared_ptr<POBulletin>& bulletin,
                                               const std::function<void()>&) override
    {
        // Stores the action and the bulletin's section in one string, such as "open-weather
        // com.varnel.weather", or "none" in place of a null action. The bulletin itself must not
        // be null.
        handled.push_back((action ? action->identifier() : std::string("none")) + " " + bulletin->sectionID());
        // Reports the action as handled and leaves the completion uncalled.
        return true;
    }
    std::vector<std::string> handled;
};

} // namespace

// A tap on a snippet whose bulletin has a default action hands that action to the page's
// bulletin action handler; a snippet without one does not highlight and is not chosen.
TEST_F(HTTodayColumnTest, TappedSnippetHandsItsDefaultActionToTheHandler)
{
    auto handler = std::make_shared<HTTodayColumnTestActionHandler>();
    column_->setBulletinActionHandler(handler);
    auto weather = snippet("weather", "com.varnel.weather");
    // The action is set on the bulletin before the datum is delivered, so the row has it from the
    // start.
    weather->representedBulletin()->setDefaultAction(POAction::actionWithIdentifierTitle("open-weather", std::nullopt));
    column_->snippetDataSourceReplaceWithDatum(todaySource_, weather);
    column_->snippetDataSourceReplaceWithDatum(todaySource_, snippet("reminders", "com.varnel.reminders"));
    column_->view()->layoutIfNeeded();
    auto table = column_->ncTableViewController()->tableView();
    table->layoutIfNeeded();
    // Both index paths below need their rows, so the test stops here if the table has not taken
    // them up.
    ASSERT_EQ(table->numberOfRowsInSection(0), 2u);

    // The guide puts weather at row 0 and reminders at row 1. The row without an action is tried
    // first, while the list is still empty, so any entry would show that it was wrongly chosen.
    table->selectRowAtIndexPathFromTouch(*PWIndexPathForRowInSection(1, 0));
    EXPECT_TRUE(handler->handled.empty()) << "no default action: no highlight, no choice";
    table->selectRowAtIndexPathFromTouch(*PWIndexPathForRowInSection(0, 0));
    EXPECT_EQ(handler->handled, std::vector<std::string>{"open-weather com.varnel.weather"});
}

// A snippet whose bulletin carries its section's own icon shows that icon beside it (in the
// list's icon format); one without keeps none. A child source that names its bulletin section
// shows that section's icon in its settings.
TEST_F(HTTodayColumnTest, SnippetsAndChildSectionsShowTheirSectionIcons)
{
    // A 40 by 40 picture at scale 1, hence 40 pixels a side, which the size expected below is
    // derived from.
    GXContext picture(FNSize{40, 40}, 1, true);
    picture.fill({1, 0, 0, 1});
    const FNData png = picture.takeImage()->pngData();
    auto icon = std::make_shared<POSectionIcon>();
    auto variant = POSectionIconVariant::variantWithFormatImageData(5, std::string(png.begin(), png.end()));
    // Marked as precomposed, the picture is shown as it is; the settings icon further down lacks
    // the mark and is made into an application icon.
    variant->setPrecomposed(true);
    icon->addVariant(variant);
    auto weather = snippet("weather", "com.varnel.weather");
    // The icon has to be on the bulletin before the delivery, for the row to pick it up.
    weather->representedBulletin()->setSectionIcon(icon);
    column_->snippetDataSourceReplaceWithDatum(todaySource_, weather);
    column_->snippetDataSourceReplaceWithDatum(todaySource_, snippet("reminders", "com.example.none"));
    column_->view()->layoutIfNeeded();
    auto table = column_->ncTableViewController()->tableView();
    table->layoutIfNeeded();
    const auto rows = column_->ncTableViewController()->rowsInSectionWithIdentifier(HTSNotificationCenterTodaySectionIdentifier);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    const auto shown = (*rows)[0]->icon();
    ASSERT_TRUE(shown);
    const double scale = PWScreen::mainScreen()->scale();
    // The pixels are shared out by the screen's scale: 40 pixels make 20 points at scale 2.
    EXPECT_EQ(shown->size(), (FNSize{40 / scale, 40 / scale})) << "a precomposed picture as it came, at the screen's scale";
    EXPECT_FALSE((*rows)[1]->icon());
    auto cell = std::dynamic_pointer_cast<HTTodayTableViewCell>(table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(0, 0)));
    ASSERT_TRUE(cell);
    // The cell shows the very image object the row gives out, not an equal copy.
    EXPECT_EQ(cell->iconImageView()->image(), shown);
    HTRenderViewToTestImage(column_->view(), "today-snippet-section-icon", 2);

    auto section = std::make_shared<POSectionInfo>("com.varnel.Waymark", 0);
    auto settingsIcon = std::make_shared<POSectionIcon>();
    settingsIcon->addVariant(POSectionIconVariant::variantWithFormatImageData(0, std::string(png.begin(), png.end())));
    section->setIcon(settingsIcon);
    // The section is attached to the source before the section info is made from it, as that info
    // is what gets asked for the icon.
    trafficSource_->setRepresentedSectionInfo(section);
    auto child = HTSnippetSectionInfo::sectionInfoWithDataSource(trafficSource_);
    ASSERT_TRUE(child->settingsIcon());
    EXPECT_EQ(child->settingsIcon()->size(), (FNSize{29, 29})) << "made an application icon of the settings format";
    // Both calls must give the same pointer, so the image is kept after the first.
    EXPECT_EQ(child->settingsIcon(), child->settingsIcon()) << "fetched once";
    // A child source that has no represented section gives no settings icon.
    EXPECT_FALSE(HTSnippetSectionInfo::sectionInfoWithDataSource(std::make_shared<NZSnippetDataSource>("com.example.child", 7, "today"))
                     ->settingsIcon());
}

// New widgets grow the footer, and the table makes room for it at once; the page says each time
// it will appear.
TEST_F(HTTodayColumnTest, FooterGrowsWithNewWidgetsAndThePageSaysItWillAppear)
{
    column_->snippetDataSourceReplaceWithDatum(todaySource_, snippet("weather", "com.varnel.weather"));
    column_->view()->layoutIfNeeded();
    const auto table = column_->ncTableViewController()->tableView();
    const auto& footer = column_->todayTableFooterView();
    ASSERT_TRUE(footer);
    // Kept as a number, because footer refers to the live view and will show the new height later.
    const double before = footer->frame().size.height;
    // The table's content ends exactly where the footer does; the same must hold after the footer
    // has grown.
    EXPECT_EQ(table->contentSize().height, footer->frame().maxY());

    // Announces three new widgets in the way the page listens for, by notification, with the count
    // under its key in the user info.
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTNotificationCenterAvailableWidgetsUpdatedNotification, nullptr,
        FNValue::dictionary({{HTNotificationCenterNewWidgetsCountKey, FNValue(static_cast<std::int64_t>(3))}}));
    runUntilIdle();
    EXPECT_GT(footer->frame().size.height, before) << "the new-widgets button takes its room";
    // No layout is asked for in between, so the table must have taken in the footer's new height
    // on its own.
    EXPECT_EQ(table->contentSize().height, footer->frame().maxY());

    int appearances = 0;
    // Stands for the observer, so that the observation can be taken back by this object at the
    // end.
    auto listener = std::make_shared<FNObject>();
    FNNotificationCenter::defaultCenter()->addObserverForName(listener, HTTodayViewController::kWillAppearNotification, nullptr, nullptr,
                                                              [&appearances](const auto&) { ++appearances; });
    // Two full rounds of appearing and disappearing. Two posts are expected, so a disappearance
    // must not post and the second appearance must.
    for (int time = 0; time < 2; ++time) {
        column_->beginAppearanceTransition(true, false);
        column_->endAppearanceTransition();
        column_->beginAppearanceTransition(false, false);
        column_->endAppearanceTransition();
    }
    EXPECT_EQ(appearances, 2);
    // The block refers to a local counter, so it has to be removed before the test returns.
    FNNotificationCenter::defaultCenter()->removeObserver(listener.get());
}

// After an edit the traffic conditions' snippets come into the Today section, in the Today guide's
// order, while the edit lists their section, and leave it once it does not; a Today or Tomorrow
// section the edit disabled goes with all its rows.
TEST_F(HTTodayColumnTest, AnEditBringsChildSnippetsBackOrTakesThemAway)
{
    auto traffic = HTSnippetSectionInfo::sectionInfoWithDataSource(trafficSource_);
    // The child is known to the model but none of its snippets is delivered, so its row can come
    // in by way of the edit alone.
    delegate_->children[traffic->identifier()] = traffic;
    delegate_->childSnippets[traffic->identifier()] = {snippet("traffic", "com.varnel.Waymark")};
    delegate_->enabled.insert(traffic->identifier());
    column_->snippetDataSourceReplaceWithDatum(todaySource_, snippet("weather", "com.varnel.weather"));
    column_->snippetDataSourceReplaceWithDatum(todaySource_, snippet("unlisted", "com.example.first"));
    column_->snippetDataSourceReplaceWithDatum(tomorrowSource_, snippet("t1", "com.varnel.reminders"));
    const std::vector<std::shared_ptr<HTInterfaceItemInfo>> withChild{delegate_->today, traffic, delegate_->tomorrow};
    column_->didReorderInterfaceItemsInGroup(withChild, HTTodayViewController::kTodayGroup);
    // Traffic arrives last and still lands between weather and unlisted, since the guide lists it
    // and not the other.
    EXPECT_EQ(rows(HTSNotificationCenterTodaySectionIdentifier), (std::vector<std::string>{"weather", "traffic", "unlisted"}));
    // The same edit again must find the traffic row already there and leave three rows.
    column_->didReorderInterfaceItemsInGroup(withChild, HTTodayViewController::kTodayGroup);
    EXPECT_EQ(rows(HTSNotificationCenterTodaySectionIdentifier).size(), 3u) << "not twice";

    // Traffic is still in the enabled set and the model still offers its snippet; leaving its
    // section out of the edited list is enough to take the row away.
    column_->didReorderInterfaceItemsInGroup({delegate_->today, delegate_->tomorrow}, HTTodayViewController::kTodayGroup);
    EXPECT_EQ(rows(HTSNotificationCenterTodaySectionIdentifier), (std::vector<std::string>{"weather", "unlisted"}));

    delegate_->enabled.erase(HTSNotificationCenterTodaySectionIdentifier);
    delegate_->enabled.erase(HTSNotificationCenterTomorrowSectionIdentifier);
    // The sections still hold weather, unlisted and t1 at this point, so an empty result shows
    // that rows do not keep a disabled section in place.
    column_->didReorderInterfaceItemsInGroup({}, HTTodayViewController::kTodayGroup);
    EXPECT_TRUE(sections().empty());
}

// The footer ends in the attribution plug-in's widget, 15 points under the edit button, and
// grows by the widget's height; the widget hears the page's enabled items. Without the plug-in
// the area is empty and the footer keeps its height.
TEST_F(HTTodayColumnTest, FooterEndsInThePluginsAttribution)
{
    // The height without the plug-in, copied as the base for the comparison with the second
    // column.
    const double plain = column_->todayTableFooterView()->frame().size.height;
    // The wrapper is there even without a plug-in; it is its inner controller that is null, and
    // its preferred size is zero, so the footer gains nothing.
    EXPECT_FALSE(column_->attributionViewController()->attributionViewController());
    EXPECT_EQ(column_->attributionViewController()->preferredContentSize(), (FNSize{0, 0}));

    // Registered under the name the property list gives below, and before the column that will
    // look it up is made.
    FNClassRegistry::registerClass("HTTestAttributionWidget", [] { return std::make_shared<HTTestAttributionWidget>(); });
    writePlist(std::string(HTAttributionWrapperViewController::kPluginDirectory) + "/" + HTAttributionWrapperViewController::kPluginBundleName +
                   "/Info.plist",
               FNValue::dictionary({{HTUIWidgetViewControllersKey,
                                     FNValue::dictionary({{"Attribution", FNValue(std::string("HTTestAttributionWidget"))}})}}));
    // A second column is needed, as the fixture's was set up before the plug-in's property list
    // was written.
    auto column = HTNCColumnViewController::make<HTTodayViewController>();
    column->setDelegate(delegate_);
    column->view()->setFrame(FNRect::make(0, 0, 320, 480));
    column->view()->layoutIfNeeded();
    column->snippetDataSourceReplaceWithDatum(todaySource_, snippet("weather", "com.varnel.weather"));
    // Asks for another pass even if nothing is marked for layout; the widget must still hear just
    // once that it was presented.
    column->view()->setNeedsLayout();
    column->view()->layoutIfNeeded();
    const auto widget = std::dynamic_pointer_cast<HTTestAttributionWidget>(column->attributionViewController()->attributionViewController());
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->presented, 1);
    const auto& footer = column->todayTableFooterView();
    footer->layoutIfNeeded();
    // The growth is the widget's preferred 36 points, measured from the height without a plug-in.
    EXPECT_EQ(footer->frame().size.height, plain + 36);
    ASSERT_EQ(widget->view()->superview(), column->attributionViewController()->view());
    EXPECT_EQ(column->attributionViewController()->view()->superview(), footer);
    EXPECT_EQ(column->attributionViewController()->view()->frame(), FNRect::make(0, footer->button()->frame().maxY() + 15, 320, 36));
    // The model orders and enables three items, but this column was given no widget datum, so that
    // one is left out; Tomorrow is named although no snippet came for it.
    EXPECT_EQ(widget->visible,
              (std::vector<std::string>{HTSNotificationCenterTodaySectionIdentifier, HTSNotificationCenterTomorrowSectionIdentifier}))
        << "the enabled items the page has";
    HTRenderViewToTestImage(column->view(), "today-footer-attribution", 2);

    // The same property list now names a class that was never registered, to reach the failing
    // lookup.
    writePlist(std::string(HTAttributionWrapperViewController::kPluginDirectory) + "/" + HTAttributionWrapperViewController::kPluginBundleName +
                   "/Info.plist",
               FNValue::dictionary({{HTUIWidgetViewControllersKey, FNValue::dictionary({{"Attribution", FNValue(std::string("NoSuchClass"))}})}}));
    // Logging is switched on around this one call and off again, so the setting does not carry
    // over into other tests.
    HTFSetLogEnabledForTesting(true);
    // The static maker is called directly, with no column needed; an unknown class gives null and
    // a log line naming the expected base class and the bundle.
    EXPECT_FALSE(HTAttributionWrapperViewController::_newAttributionViewController());
    HTFSetLogEnabledForTesting(false);
    EXPECT_TRUE(log_.contains("No class descending from '_HTUIWidgetViewController' found in /System/Library/GlanceletPlugins/AttributionGlancelet.bundle"));
}
