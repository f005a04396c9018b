#pragma once

#include "layout/HTAppView.h"
#include "switcher/HTMainAppSwitcherContentViewControlling.h"
#include "toolkit/PWTableView.h"
#include "toolkit/PWViewController.h"

#include <memory>
#include <string>

class HTAppView;

// The plainest switcher: a table with a row per item ("type - identifier") and, when a suggestion
// is offered, a first section with a row for it. A tap activates the row, a swipe offers "Kill"
// where the item may be deleted; it fades in and out. While it shows, it takes the live views of
// the applications it would return to, hidden, so they show nowhere else. Main thread.
class HTMinimumViableSwitcherTableViewController : public PWViewController,
                                                   public HTMainAppSwitcherContentViewControlling,
                                                   public PWTableViewDataSource,
                                                   public HTAppViewHostRequester {
public:
    static float snapshotScale() { return 0.5f; }
    const std::shared_ptr<PWTableView>& tableView() const { return tableView_; }
    // The text of each row of the table, by section.
    std::vector<std::vector<std::string>> rowTexts() const;
    const std::shared_ptr<HTAppView>& temporaryAppView() const { return temporaryAppView_; }

    // HTMainAppSwitcherContentViewControlling
    std::shared_ptr<PWViewController> contentViewController() override;
    void invalidate() override;
    void startInteractiveTransitionPresentingWithRequest(bool, bool, const std::shared_ptr<HTWorkspaceTransitionRequest>&) override {}
    void endInteractionWithCommitment(bool) override {}
    void setTransitionParameters(HTSwitcherTransitionParameters parameters) override;
    std::shared_ptr<HTDisplayItem> nextDisplayItem() override;
    void endTransitionWithSuccessCompletion(bool success, FinishedCompletion completion) override;
    void animatePresentationForTransitionRequestWithCompletion(const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                                               Completion completion) override;
    void animateDismissalToDisplayItemForTransitionRequestWithCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                         const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                                                         Completion completion) override;
    void insertDisplayItemAtIndexUpdateScrollPositionCompletion(const std::shared_ptr<HTDisplayItem>& item, std::size_t index,
                                                                bool updateScrollPosition, FinishedCompletion completion) override;
    void removeDisplayItemUpdateScrollPositionForReasonCompletion(const std::shared_ptr<HTDisplayItem>& item, bool updateScrollPosition,
                                                                  int reason, FinishedCompletion completion) override;
    void replaceDisplayItemWithDisplayItemCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                     const std::shared_ptr<HTDisplayItem>& replacement,
                                                     ReplaceCompletion completion) override;
    std::shared_ptr<HTDisplayItem> _returnToDisplayItem() const override { return returnToDisplayItem_; }
    void _setReturnToDisplayItem(const std::shared_ptr<HTDisplayItem>& item) override { returnToDisplayItem_ = item; }
    std::shared_ptr<HTDisplayItem> _returnToSideDisplayItem() const override { return returnToSideDisplayItem_; }
    void _setReturnToSideDisplayItem(const std::shared_ptr<HTDisplayItem>& item) override { returnToSideDisplayItem_ = item; }
    std::shared_ptr<HTDisplayItem> _initialDisplayItem() const override { return initialDisplayItem_; }
    void _setInitialDisplayItem(const std::shared_ptr<HTDisplayItem>& item) override { initialDisplayItem_ = item; }
    std::shared_ptr<HTLayoutState> _initialLayoutState() const override { return initialLayoutState_; }
    void _setInitialLayoutState(const std::shared_ptr<HTLayoutState>& state) override { initialLayoutState_ = state; }
    const Items& displayItems() const override { return displayItems_; }
    void setDisplayItems(const Items& items) override;
    std::shared_ptr<HTMainAppSwitcherContentViewControllerDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTMainAppSwitcherContentViewControllerDelegate>& delegate) override { delegate_ = delegate; }
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings() const override { return legibilitySettings_; }
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings) override { legibilitySettings_ = settings; }
    std::shared_ptr<HTBestAppSuggestion> bestAppSuggestion() const override { return bestAppSuggestion_; }
    void setBestAppSuggestion(const std::shared_ptr<HTBestAppSuggestion>& suggestion) override;

    // PWTableViewDataSource
    std::size_t numberOfSectionsInTableView(PWTableView&) override { return bestAppSuggestion_ ? 2 : 1; }
    std::size_t tableViewNumberOfRowsInSection(PWTableView&, std::size_t section) override;
    std::shared_ptr<PWTableViewCell> tableViewCellForRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath) override;
    bool tableViewCanEditRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath) override;
    std::string tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(PWTableView&, const FNIndexPath&) override { return "Kill"; }
    void tableViewCommitEditingStyleForRowAtIndexPath(PWTableView&, int style, const FNIndexPath& indexPath) override;

    // HTAppViewHostRequester: the return-to applications' hidden views are hosted for the table,
    // so they show nowhere else while it is up.
    std::string appViewRequesterIdentifier(const HTAppView&) const override { return "MinimumViableSwitcherRequester"; }
    std::int64_t appViewRequesterPriority(const HTAppView&) const override { return 1; }

    // PWViewController
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    bool _isSuggestionRow(const FNIndexPath& indexPath) const;
    std::size_t _itemsSection() const { return bestAppSuggestion_ ? 1 : 0; }
    std::shared_ptr<HTDisplayItem> _itemAtIndexPath(const FNIndexPath& indexPath) const;
    std::shared_ptr<FNIndexPath> _indexPathForRow(std::size_t row) const;
    void _hostSideAppToHideThem();
    void _unhostSideAppToStopHidingThem();

    std::shared_ptr<PWTableView> tableView_;
    Items displayItems_;
    std::weak_ptr<HTMainAppSwitcherContentViewControllerDelegate> delegate_;
    std::shared_ptr<HTAppView> temporaryAppView_;
    std::shared_ptr<HTAppView> temporarySideAppView_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    std::shared_ptr<HTDisplayItem> returnToDisplayItem_;
    std::shared_ptr<HTDisplayItem> initialDisplayItem_;
    std::shared_ptr<HTDisplayItem> returnToSideDisplayItem_;
    std::shared_ptr<HTLayoutState> initialLayoutState_;
    std::shared_ptr<HTBestAppSuggestion> bestAppSuggestion_;
    bool invalidated_ = false;
};
