#include "switcher/HTSwitcherShellTestCase.h"
#include "workspace/HTUnlockedShellTestCase.h"

#include "support/HTTestImages.h"

#include "alerts/HTAlertManager.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "alerts/HTMainAlertManager.h"
#include "alerts/HTRemoteAlertAdapter.h"
#include "applications/HTDisplayItem.h"
#include "hearthservices/HTSUIRemoteAlertOptions.h"
#include "hearthservices/HTSUIRemoteViewService.h"
#include "incallservice/TWInCallService.h"
#include "switcher/HTDeckSwitcherItemContainer.h"
#include "switcher/HTDeckSwitcherViewController.h"
#include "telephony/HTInCallAlertManager.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "workspace/HTWorkspaceRemoteAlerts.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "switcher/HTAppSwitcherRemoteAlertCellView.h"
#include "switcher/HTAppSwitcherRemoteAlertManager.h"
#include "switcher/HTDeckSwitcherPageView.h"
#include "switcher/HTDeckSwitcherPageViewProvider.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewController.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperEffectView.h"
#include "workspace/HTWorkspaceAlerts.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr const char* kRemoteCellService = "com.example.remote-card";

// The deck as the provider sees it, with a container the adopted alerts go into.
class HTRemoteCellTestDelegate : public HTDeckSwitcherPageViewProviderDelegate {
public:
    std::shared_ptr<PWViewController> container = std::make_shared<PWViewController>();

    int orientationForPageViewFromProvider(HTDeckSwitcherPageViewProvider&) override { return 1; }
    std::shared_ptr<HTDisplayItem> initialDisplayItemForPageViewFromProvider(HTDeckSwitcherPageViewProvider&) override { return nullptr; }
    std::shared_ptr<HTDisplayItem> nextDisplayItemForInteractiveTransitionForPageViewFromProvider(HTDeckSwitcherPageViewProvider&) override
    {
        return nullptr;
    }
    std::shared_ptr<HTLayoutState> initialLayoutStateForPageViewFromProvider(HTDeckSwitcherPageViewProvider&) override { return nullptr; }
    FNSize sizeForDisplayItemFromProvider(const std::shared_ptr<HTDisplayItem>&, HTDeckSwitcherPageViewProvider&) override
    {
        return {375, 667};
    }
    FNSize contentSizeForDisplayItemFromProvider(const std::shared_ptr<HTDisplayItem>&, HTDeckSwitcherPageViewProvider&) override
    {
        return {375, 667};
    }
    std::shared_ptr<PWViewController> containerViewControllerForPageViewFromProvider(HTDeckSwitcherPageViewProvider&) override
    {
        return container;
    }
};

std::shared_ptr<HTDisplayItem> remoteCellItem(const std::string& service = kRemoteCellService)
{
    return HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeRemoteAlert, service);
}

} // namespace

// Remote-alert cards of the deck on the unlocked demo phone: the alert comes from the simulated
// view service and is listed with the switcher's remote alerts.
class HTAppSwitcherRemoteAlertCellTest : public HTUnlockedShellTestCase {
protected:
    void TearDown() override
    {
        if (alert)
            HTAppSwitcherRemoteAlertManager::sharedInstance()->removeRemoteAlert(alert);
        HTUnlockedShellTestCase::TearDown();
    }
    std::shared_ptr<HTAppSwitcherRemoteAlertCellView> cellFor(const std::shared_ptr<HTDisplayItem>& item)
    {
        auto page = provider->pageViewForDisplayItemSynchronously(item, false);
        return std::dynamic_pointer_cast<HTAppSwitcherRemoteAlertCellView>(page->view());
    }
    void listAlert()
    {
        alert = std::make_shared<HTRemoteAlertAdapter>(std::make_shared<HTSUIRemoteViewController>(kRemoteCellService, "Alert"));
        HTAppSwitcherRemoteAlertManager::sharedInstance()->addRemoteAlert(alert);
    }
    std::shared_ptr<PWWindow> window()
    {
        auto window = std::make_shared<PWWindow>();
        window->setFrame(FNRect::make(0, 0, 375, 667));
        window->setHidden(false);
        return window;
    }

    std::shared_ptr<HTRemoteCellTestDelegate> delegate = std::make_shared<HTRemoteCellTestDelegate>();
    std::shared_ptr<HTDeckSwitcherPageViewProvider> provider = std::make_shared<HTDeckSwitcherPageViewProvider>(delegate);
    std::shared_ptr<HTRemoteAlertAdapter> alert;
};

// A card hosting an alert that is up shows the alert manager's scene while it is in a window;
// the alert's own background and wallpaper tunnel are suspended meanwhile and given back when the
// card leaves, but only while the alert is still up.
TEST_F(HTAppSwitcherRemoteAlertCellTest, HostedCardSuspendsAndRestoresTheAlertWhileItIsUp)
{
    listAlert();
    ASSERT_TRUE(HTWorkspaceActivateAlert(alert));
    runTransitions();
    ASSERT_TRUE(alert->alertManager());
    alert->setBackgroundStyleWithAnimationFactory(9, nullptr);
    alert->setWallpaperTunnelActive(true);
    auto hosts = alert->alertManager()->contextHostManager();
    ASSERT_TRUE(hosts);

    // The remote content draws into the alert's scene; the card hosts that scene.
    auto cell = HTAppSwitcherRemoteAlertCellView::withFrameRemoteAlertDisplayItem(PWScreen::mainScreen()->bounds(), alert,
                                                                                 remoteCellItem());
    cell->hostAlertWithManager(hosts);
    EXPECT_FALSE(cell->contentView()) << "no host before the card is on screen";
    auto window = this->window();
    window->addSubview(cell);
    ASSERT_TRUE(cell->contentView());
    EXPECT_TRUE(hosts->isHostingForRequester(HTAppSwitcherRemoteAlertCellView::kHostRequester));
    EXPECT_FALSE(alert->wantsCustomBackgroundStyle());
    EXPECT_FALSE(alert->isWallpaperTunnelActive());
    EXPECT_TRUE(cell->remoteAlertHasCustomWallpaperStyle());
    EXPECT_EQ(cell->remoteAlertWallpaperStyle(), 9);

    cell->removeFromSuperview();
    EXPECT_FALSE(cell->contentView());
    EXPECT_FALSE(hosts->isHostingForRequester(HTAppSwitcherRemoteAlertCellView::kHostRequester));
    EXPECT_TRUE(alert->wantsCustomBackgroundStyle());
    EXPECT_EQ(alert->customBackgroundStyle(), 9);
    EXPECT_TRUE(alert->isWallpaperTunnelActive());

    window->addSubview(cell);
    ASSERT_TRUE(cell->contentView()) << "coming back into a window hosts again";
    ASSERT_TRUE(HTWorkspaceDeactivateAlert(alert));
    runTransitions();
    ASSERT_FALSE(alert->alertManager());
    alert->setWallpaperTunnelActive(false);
    cell->removeFromSuperview();
    EXPECT_FALSE(alert->isWallpaperTunnelActive()) << "an alert that is down gets nothing back";
    EXPECT_FALSE(alert->wantsCustomBackgroundStyle());
}

// An alert whose view is in no window is adopted by the deck's container; a dismissal to the
// alert's own card keeps it, one to another item gives it back.
TEST_F(HTAppSwitcherRemoteAlertCellTest, AdoptedAlertIsGivenBackOnlyForAnotherItem)
{
    listAlert();
    auto cell = cellFor(remoteCellItem());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->frame().size, (FNSize{375, 667})) << "a remote-alert card has the main screen's size";
    EXPECT_EQ(alert->parentViewController(), delegate->container);
    ASSERT_TRUE(cell->contentView());
    EXPECT_EQ(cell->contentView(), alert->view());
    EXPECT_TRUE(alert->view()->isDescendantOfView(cell->rotatingContentWrapper().get()));

    cell->viewDismissingWithInteractionAndInitialProgressForTransitionRequest(remoteCellItem(), false, 1, nullptr);
    EXPECT_EQ(alert->parentViewController(), delegate->container) << "dismissed to its own card it stays";
    cell->viewDismissingWithInteractionAndInitialProgressForTransitionRequest(HTDisplayItem::homeScreenDisplayItem(), false, 1, nullptr);
    EXPECT_FALSE(alert->parentViewController());
    EXPECT_FALSE(cell->contentView());
    EXPECT_FALSE(alert->view()->superview());
}

// The card's wallpaper follows the style the alert's remote content asks for; without an alert
// (a placeholder) it is style 14, and a placeholder adopts nothing.
TEST_F(HTAppSwitcherRemoteAlertCellTest, WallpaperFollowsTheRequestedStyle)
{
    HTAppSwitcherRemoteAlertManager::sharedInstance()->addPlaceholderForIdentifier("com.example.waiting");
    auto placeholder = cellFor(remoteCellItem("com.example.waiting"));
    ASSERT_TRUE(placeholder);
    EXPECT_FALSE(placeholder->remoteAlert());
    EXPECT_EQ(placeholder->wallpaperStyle(), 14);
    EXPECT_FALSE(placeholder->contentView());
    HTAppSwitcherRemoteAlertManager::sharedInstance()->removePlaceholderForIdentifier("com.example.waiting");

    listAlert();
    alert->remoteViewController()->setRequestedBackgroundStyle(2);
    auto cell = cellFor(remoteCellItem());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->wallpaperStyle(), 9);
    alert->remoteViewController()->setRequestedBackgroundStyle(5);
    EXPECT_EQ(cell->wallpaperStyle(), 19);
    ASSERT_TRUE(cell->wallpaperEffectView());
    EXPECT_EQ(cell->wallpaperEffectView()->wallpaperStyle(), 19);
    cell->prepareToBecomeVisibleIfNecessary();
    ASSERT_TRUE(cell->fakeStatusBar());
    cell->layoutIfNeeded();
    EXPECT_TRUE(HTRenderViewToTestImage(cell, "deck-remote-alert-card-phone", 1));
}

// The call screen, whose dismissal style lets the switcher come over it, with content of its own.
class HTDeckOverRemoteAlertTest : public HTSwitcherShellTestCase {
protected:
    void SetUp() override
    {
        HTSwitcherShellTestCase::SetUp();
        HTSUIRemoteViewService::sharedInstance()->offerViewControllerClassServing(
            HTInCallServiceName, TWInCallRemoteAlertViewControllerClassName, [](const std::shared_ptr<HTSUIRemoteViewController>& controller) {
                auto content = std::make_shared<PWView>();
                content->setBackgroundColor(PWColor::colorWithRedGreenBlueAlpha(0.1, 0.55, 0.3, 1));
                auto label = std::make_shared<PWLabel>();
                label->setFrame(FNRect::make(0, 120, 375, 40));
                label->setText("Call 555-0100");
                label->setFont(PWFont::boldSystemFontOfSize(26));
                label->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
                label->setTextAlignment(PWLabel::Alignment::Center);
                content->addSubview(label);
                controller->setContentView(content);
            });
    }
};

// Two presses over the call screen bring the deck with the call screen's card in front: the card
// hosts the call screen's scene, and the call screen itself stays in its own window, where it
// shows again once the deck goes back to it.
TEST_F(HTDeckOverRemoteAlertTest, DeckOverTheAlertHostsItsScene)
{
    launch("com.varnel.notes");
    HTWorkspaceActivateInCallRemoteAlert(FNValue::dictionary({{HTSUIRemoteAlertOptionDismissalAnimationStyle, 2}}));
    runTransitions();
    auto alert = std::dynamic_pointer_cast<HTRemoteAlertAdapter>(HTInCallAlertManager::sharedInstance()->currentActiveInCallAlert());
    ASSERT_TRUE(alert && alert->alertManager());
    ASSERT_EQ(alert->dismissalAnimationStyle(), 2);
    auto alertWindow = alert->view()->window();
    ASSERT_TRUE(alertWindow);

    doublePressHome();
    ASSERT_TRUE(switcher()->isVisible());
    ASSERT_TRUE(deck());
    auto item = HTDisplayItem::displayItemWithTypeDisplayIdentifier(HTDisplayItemTypeRemoteAlert, HTInCallServiceName);
    auto container = deck()->itemContainerForDisplayItem(item);
    ASSERT_TRUE(container && container->pageView() && container->window());
    auto cell = std::dynamic_pointer_cast<HTAppSwitcherRemoteAlertCellView>(container->pageView()->view());
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->contentView());
    EXPECT_NE(cell->contentView(), alert->view()) << "the card hosts the scene, it takes no view";
    EXPECT_NE(alert->parentViewController(), deck()->contentViewController());
    EXPECT_EQ(alert->view()->window(), alertWindow);
    ASSERT_TRUE(alert->alertManager());
    EXPECT_TRUE(alert->alertManager()->contextHostManager()->isHostingForRequester(HTAppSwitcherRemoteAlertCellView::kHostRequester));
    EXPECT_EQ(alertWindow->alpha(), 0) << "shown in its card, the call screen no longer covers the deck";
    auto screen = HTRenderScreenToTestImage("deck-over-call-screen", 1);
    ASSERT_TRUE(screen);
    HTRenderViewToTestImage(container, "deck-call-screen-card", 1);

    HTTapAndWaitAtPoint(screenPointOf(container, 0.5, 0.5));
    runTransitions();
    advance(1);
    runTransitions();
    EXPECT_FALSE(switcher()->isVisible());
    EXPECT_EQ(HTWorkspaceActiveAlert(), alert);
    EXPECT_EQ(alert->view()->window(), alertWindow);
    EXPECT_FALSE(alert->alertManager()->contextHostManager()->isHostingForRequester(HTAppSwitcherRemoteAlertCellView::kHostRequester));
    EXPECT_EQ(alertWindow->alpha(), 1);
    HTRenderScreenToTestImage("call-screen-after-deck", 1);

    // Sent home by the button, the call screen is down but still listed: its card takes the
    // screen's own view, which is in no window now.
    pressHome();
    ASSERT_FALSE(alert->alertManager());
    ASSERT_FALSE(alert->view()->window());
    doublePressHome();
    ASSERT_TRUE(deck());
    container = deck()->itemContainerForDisplayItem(item);
    ASSERT_TRUE(container && container->pageView());
    cell = std::dynamic_pointer_cast<HTAppSwitcherRemoteAlertCellView>(container->pageView()->view());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->contentView(), alert->view());
    EXPECT_EQ(alert->parentViewController(), deck()->contentViewController());
    EXPECT_TRUE(alert->remoteViewController()->contentView()->isDescendantOfView(cell.get()));
    HTRenderViewToTestImage(container, "deck-call-screen-card-down", 1);
    doublePressHome();
}
