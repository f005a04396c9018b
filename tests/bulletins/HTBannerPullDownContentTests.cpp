#include "bulletins/HTBannerButtonView.h"
#include "bulletins/HTBannerButtonViewController.h"
#include "bulletins/HTBannerContainerViewController.h"
#include "bulletins/HTBannerContextView.h"
#include "bulletins/HTBannerTapGestureRecognizer.h"
#include "bulletins/HTBulletinBannerItem.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "hearthui/HTUIBannerContext.h"
#include "postwall/POAction.h"
#include "postwall/POBulletin.h"
#include "support/HTTestBannerSource.h"
#include "support/HTTestBannerTarget.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct PullDownTestDelegate : HTBannerContextViewControllerDelegate {
    std::vector<std::string>* log = nullptr;
    void bannerViewControllerWillSelectAction(const std::shared_ptr<PWViewController>&) override
    {
        log->push_back("will select");
    }
    void bannerViewControllerDidSelectAction(const std::shared_ptr<PWViewController>&) override
    {
        log->push_back("did select");
    }
};

struct PullDownContentView : PWView {
    PullDownContentView() : PWView(FNRect{}) {}
    FNSize sizeThatFits(FNSize size) const override { return {size.width, 60}; }
};

// A banner view controller showing the banner of one bulletin with the sub-actions a test names;
// every action writes its name into the log when it runs.
class HTBannerPullDownContentTest : public testing::Test {
protected:
    ~HTBannerPullDownContentTest() override
    {
        FNRunLoopTesting::advanceTimeForTesting(1);
        FNRunLoopTesting::resetForTesting();
    }

    std::shared_ptr<POAction> loggingAction(const std::string& name)
    {
        auto action = POAction::actionWithIdentifierTitle(name, name);
        action->setActivationMode(POActionActivationModeBackground);
        action->setBlock([this, name](const std::shared_ptr<FNObject>&) {
            log_.push_back(name);
            return true;
        });
        return action;
    }
    void show(const std::vector<std::string>& subActions)
    {
        auto bulletin = std::make_shared<POBulletin>();
        bulletin->setBulletinID("b");
        bulletin->setSectionID("com.varnel.Mailer");
        bulletin->setClearable(false);
        bulletin->setDefaultAction(loggingAction("default"));
        std::vector<std::shared_ptr<POAction>> actions;
        for (const auto& name : subActions)
            actions.push_back(loggingAction(name));
        bulletin->setSupplementaryActions(actions);
        source_->makeView_ = [](const auto&) { return std::make_shared<PullDownContentView>(); };
        delegate_->log = &log_;
        controller_->setDelegate(delegate_);
        auto item = HTBulletinBannerItem::itemWithBulletinAndObserver(bulletin, nullptr);
        controller_->setBannerContextWithReplaceReasonCompletion(std::make_shared<HTUIBannerContext>(item, source_, target_),
                                                                 0, nullptr);
        FNRunLoopTesting::runUntilIdleForTesting();
    }
    const std::shared_ptr<HTBannerButtonViewController>& row() const { return controller_->buttonViewController(); }

    FNVirtualClockScope clock_;
    std::vector<std::string> log_;
    std::shared_ptr<HTTestBannerTarget> target_ = std::make_shared<HTTestBannerTarget>();
    std::shared_ptr<HTTestBannerSource> source_ = std::make_shared<HTTestBannerSource>();
    std::shared_ptr<PullDownTestDelegate> delegate_ = std::make_shared<PullDownTestDelegate>();
    std::shared_ptr<HTBannerContainerViewController> controller_ = std::make_shared<HTBannerContainerViewController>();
};

} // namespace

// Five sub-actions give three buttons, in the chrome's pull-down area; the third button runs the
// third sub-action between the delegate's notes.
TEST_F(HTBannerPullDownContentTest, ShowsTheFirstThreeSubActions)
{
    show({"one", "two", "three", "four", "five"});
    ASSERT_TRUE(row());
    ASSERT_EQ(row()->buttons().size(), 3u);
    EXPECT_EQ(row()->buttons()[2]->titleForState(0), "three");
    EXPECT_EQ(controller_->bannerContextView()->pullDownView(), row()->view());
    const double rowHeight = row()->preferredContentSize().height;
    EXPECT_GT(rowHeight, 0);
    EXPECT_DOUBLE_EQ(controller_->preferredMaximumHeight(),
                     controller_->bannerContextView()->sizeThatFits(PWScreen::mainScreen()->bounds().size).height + rowHeight);
    row()->buttons()[2]->sendActionsForControlEvents(PWControlEventTouchUpInside);
    EXPECT_EQ(log_, (std::vector<std::string>{"will select", "three", "did select"}));
}

// Without sub-actions the row is empty and adds nothing to the banner's height.
TEST_F(HTBannerPullDownContentTest, WithoutSubActionsTheRowIsEmpty)
{
    show({});
    ASSERT_TRUE(row());
    EXPECT_TRUE(row()->buttons().empty());
    EXPECT_DOUBLE_EQ(row()->preferredContentSize().height, 0);
    EXPECT_DOUBLE_EQ(controller_->_pullDownViewHeight(), 0);
}

// A tap runs the default action once; the banner takes no tap after it. A new context gets a new
// row and the old one is detached.
TEST_F(HTBannerPullDownContentTest, TapRunsTheDefaultActionOnce)
{
    show({"one"});
    auto tap = controller_->tapGestureRecognizer();
    ASSERT_TRUE(tap);
    EXPECT_TRUE(tap->isEnabled());
    controller_->_handleBannerTapGesture();
    EXPECT_EQ(log_, (std::vector<std::string>{"will select", "default", "did select"}));
    EXPECT_FALSE(tap->isEnabled());
    auto oldRow = row();
    show({"two", "three"});
    EXPECT_NE(row(), oldRow);
    EXPECT_FALSE(oldRow->parentViewController());
    EXPECT_EQ(row()->buttons().size(), 2u);
}
