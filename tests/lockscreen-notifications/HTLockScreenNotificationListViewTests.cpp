#include "device/HTBacklightController.h"
#include "foundation/FNLog.h"
#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "lockscreen/HTLockScreenView.h"
#include "support/HTTestImages.h"
#include "tests/lockscreen-notifications/HTLockScreenListTestCase.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"

#include <cmath>

namespace {

class HTLockScreenNotificationListViewTest : public HTLockScreenListTestCase {
protected:
    static std::shared_ptr<HTLockScreenNotificationCell> cellAt(std::size_t row)
    {
        return std::dynamic_pointer_cast<HTLockScreenNotificationCell>(
            listView()->tableView()->cellForRowAtIndexPath(*PWIndexPathForRowInSection(row, 0)));
    }
    static std::shared_ptr<HTAwayListItem> itemAt(std::size_t row) { return list()->listItems().at(row); }
};

// A model that grows by two when asked for one more.
class HTMiscountingModel : public HTLockScreenNotificationModel, public HTLockScreenNotificationViewDelegate {
public:
    std::size_t count() const override { return items.size(); }
    std::shared_ptr<HTAwayListItem> listItemAtIndexPath(const FNIndexPath& path) const override
    {
        const std::size_t row = path.indexAtPosition(1);
        return row < items.size() && row != missingRow ? items[row] : nullptr;
    }
    void noteListViewReadyForModelUpdate() override
    {
        items.push_back(std::make_shared<HTAwayListItem>());
        items.push_back(std::make_shared<HTAwayListItem>());
    }
    void handleLockScreenActionWithContext(const std::shared_ptr<HTLockScreenActionContext>&) override {}
    void noteUnlockActionChanged(const std::shared_ptr<HTLockScreenActionContext>&) override {}
    std::shared_ptr<PWScrollView> lockScreenScrollView() override { return nullptr; }
    void listViewDidBeginScrolling(HTLockScreenNotificationListView&) override {}
    void listViewDidEndScrolling(HTLockScreenNotificationListView&) override {}
    void listViewCellDidBeginScrolling(HTLockScreenNotificationListView&, const std::shared_ptr<HTLockScreenNotificationCell>&) override {}
    void listViewCellDidEndScrolling(HTLockScreenNotificationListView&, const std::shared_ptr<HTLockScreenNotificationCell>&) override {}
    std::vector<std::shared_ptr<HTAwayListItem>> items;
    std::size_t missingRow = 99;
};

} // namespace

// A thousand senders' rows are kept as items; the table holds cells only for the rows on screen,
// and scrolling far down shows the rows there in the cells it hands on.
TEST_F(HTLockScreenNotificationListViewTest, AThousandRowsHoldCellsOnlyForTheScreen)
{
    lock();
    for (int sender = 0; sender < 1000; ++sender)
        POServer::sharedInstance()->publishBulletinForFeedsPlayLightsAndSirens(
            bulletin(std::to_string(sender), "sender" + std::to_string(sender) + "@example.com"), 0x8, false);
    runUntilIdle();
    layOut();
    ASSERT_EQ(list()->count(), 1000u);
    const auto table = listView()->tableView();
    const std::size_t onScreen = listView()->visibleNotificationCells().size();
    EXPECT_GT(onScreen, 0u);
    EXPECT_LT(onScreen, 12u);
    const FNRect farRow = table->rectForRowAtIndexPath(*PWIndexPathForRowInSection(700, 0));
    table->setContentOffset({0, farRow.origin.y});
    layOut();
    EXPECT_LT(listView()->visibleNotificationCells().size(), 12u);
    ASSERT_NE(cellAt(700), nullptr);
    const auto far700 = std::dynamic_pointer_cast<HTAwayBulletinListItem>(itemAt(700));
    ASSERT_NE(far700, nullptr);
    EXPECT_EQ(cellAt(700)->secondaryText(), far700->message());
    EXPECT_EQ(cellAt(0), nullptr) << "the first row is off screen";
}

// A new first row takes the unlock line from the old one, whose cached height is measured again
// without it.
TEST_F(HTLockScreenNotificationListViewTest, NewFirstRowTakesTheUnlockLine)
{
    lock();
    publish(bulletin("1"));
    const auto first = itemAt(0);
    const float alone = *listView()->cachedHeightForItem(first);
    ASSERT_TRUE(cellAt(0)->isTopCell());
    publish(bulletin("2", "bob@example.com"));
    ASSERT_EQ(itemAt(1), first);
    EXPECT_LT(*listView()->cachedHeightForItem(first), alone) << "no unlock line below the first row";
    EXPECT_TRUE(cellAt(0)->isTopCell());
    EXPECT_FALSE(cellAt(1)->isTopCell());
    EXPECT_FLOAT_EQ(listView()->totalContentHeight(),
                    *listView()->cachedHeightForItem(itemAt(0)) + *listView()->cachedHeightForItem(itemAt(1)));
}

// An addition after which the model grew by other than one is logged and reloaded whole; a row
// without an item is an empty, zero-high cell.
TEST_F(HTLockScreenNotificationListViewTest, MiscountReloadsAndMissingItemsAreThrowaways)
{
    lock();
    FNLogCapture log;
    const auto model = std::make_shared<HTMiscountingModel>();
    const auto view = HTLockScreenNotificationListView::withFrame(FNRect::make(0, 0, 320, 400));
    view->setDelegate(model);
    view->setModel(model);
    view->layoutIfNeeded();
    model->missingRow = 1;
    view->updateForAdditionOfItemAtIndexAllowHighlightOnInsert(0, true);
    view->layoutIfNeeded();
    EXPECT_TRUE(log.contains("17292282: Current count (2) not what was expected (0 + 1)!"));
    EXPECT_EQ(view->tableView()->numberOfRowsInSection(0), 2u);
    const auto missing = view->tableViewCellForRowAtIndexPath(*view->tableView(), *PWIndexPathForRowInSection(1, 0));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->reuseIdentifier(), "throwaway cell");
    EXPECT_EQ(view->tableView()->rectForRowAtIndexPath(*PWIndexPathForRowInSection(1, 0)).size.height, 0);
    EXPECT_TRUE(log.contains("Lock screen notification table view is being asked for a cell with no corresponding item."));
}

// After a highlighted arrival the older rows sit at 0.2 for five seconds, then come back by 0.16
// a second; the new row stays at full alpha, and a drag undoes the dimming at once.
TEST_F(HTLockScreenNotificationListViewTest, OlderRowsDimAndFadeBack)
{
    lock();
    publish(bulletin("1"));
    publish(bulletin("2", "bob@example.com"));
    EXPECT_FLOAT_EQ(cellAt(1)->currentContentAlpha(), 0.2f);
    EXPECT_FLOAT_EQ(cellAt(0)->currentContentAlpha(), 1.0f);
    advance(4.9);
    runUntilIdle();
    EXPECT_FLOAT_EQ(cellAt(1)->currentContentAlpha(), 0.2f);
    advance(0.2 + 2.5);
    runUntilIdle();
    const float midway = cellAt(1)->currentContentAlpha();
    EXPECT_NEAR(midway, 0.2f + 0.16f * 2.5f, 0.06f);
    advance(3);
    runUntilIdle();
    EXPECT_FLOAT_EQ(cellAt(1)->currentContentAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(listView()->currentTextAlpha(), 1.0f);

    publish(bulletin("3", "carol@example.com"));
    ASSERT_FLOAT_EQ(cellAt(1)->currentContentAlpha(), 0.2f);
    listView()->scrollViewWillBeginDragging(listView()->tableView());
    EXPECT_FLOAT_EQ(cellAt(1)->currentContentAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(cellAt(2)->currentContentAlpha(), 1.0f);
}
