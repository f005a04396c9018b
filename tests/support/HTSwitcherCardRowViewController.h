/*
 * Lets a test put a plain row of cards where the main switcher expects its content, then read back
 * what was asked of it. One object plays three parts: view controller, switcher content and
 * delegate of its own cards. Most of the state handed in is just kept and given back, while the
 * cards follow from the item list. The object must be owned by a shared_ptr, since it hands itself
 * out through shared_from_this.
 */
#pragma once

#include "switcher/HTAppSwitcherPageView.h"
#include "switcher/HTMainAppSwitcherContentViewControlling.h"
#include "toolkit/PWViewController.h"

#include <memory>
#include <string>
#include <vector>


// A test's switcher content, the plainest there is: the cards side by side in list order, a tap
// on one selects it. Presentation, dismissal and card changes take no time; what the main
// switcher asked is kept in order, so a test can follow the road through the switcher.
class HTSwitcherCardRowViewController : public PWViewController,
                                       public HTMainAppSwitcherContentViewControlling,
                                       public HTAppSwitcherPageViewDelegate {
public:
    HTSwitcherCardRowViewController() = default;

    static float snapshotScale() { return 0.5f; }
    // Each protocol call by name, in the order the main switcher made them.
    const std::vector<std::string>& calls() const { return calls_; }
    // The reference follows the row: after a reload it shows the new pages. A test that copies a
    // page pointer has to fetch it again after the list changes.
    const std::vector<std::shared_ptr<HTAppSwitcherPageView>>& pageViews() const { return pages_; }
    // As a tap on the card does.
    void selectDisplayItem(const std::shared_ptr<HTDisplayItem>& item);

    // HTMainAppSwitcherContentViewControlling
    std::shared_ptr<PWViewController> contentViewController() override;
    void invalidate() override;
    void startInteractiveTransitionPresentingWithRequest(bool interactive, bool presenting,
                                                         const std::shared_ptr<HTWorkspaceTransitionRequest>& request) override;
    void endInteractionWithCommitment(bool commit) override;
    void setTransitionParameters(HTSwitcherTransitionParameters parameters) override;
    std::shared_ptr<HTDisplayItem> nextDisplayItem() override;
    // This and the three methods with a Completion or FinishedCompletion around it accept an empty
    // one and then just skip the call.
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
    // The two return-to items are only stored for the caller; the row's own code does not act on
    // them.
    std::shared_ptr<HTDisplayItem> _returnToDisplayItem() const override { return returnToDisplayItem_; }
    void _setReturnToDisplayItem(const std::shared_ptr<HTDisplayItem>& item) override;
    std::shared_ptr<HTDisplayItem> _returnToSideDisplayItem() const override { return returnToSideDisplayItem_; }
    void _setReturnToSideDisplayItem(const std::shared_ptr<HTDisplayItem>& item) override;
    // Decides the answer of nextDisplayItem, so it has to be set before that is asked.
    std::shared_ptr<HTDisplayItem> _initialDisplayItem() const override { return initialDisplayItem_; }
    void _setInitialDisplayItem(const std::shared_ptr<HTDisplayItem>& item) override;
    std::shared_ptr<HTLayoutState> _initialLayoutState() const override { return initialLayoutState_; }
    void _setInitialLayoutState(const std::shared_ptr<HTLayoutState>& state) override;
    const Items& displayItems() const override { return displayItems_; }
    void setDisplayItems(const Items& items) override;
    // Gives null once the delegate has been destroyed, so callers have to check the result.
    std::shared_ptr<HTMainAppSwitcherContentViewControllerDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTMainAppSwitcherContentViewControllerDelegate>& delegate) override;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings() const override { return legibilitySettings_; }
    void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings) override;
    std::shared_ptr<HTBestAppSuggestion> bestAppSuggestion() const override { return bestAppSuggestion_; }
    void setBestAppSuggestion(const std::shared_ptr<HTBestAppSuggestion>& suggestion) override;
    // Tells the caller that the lookup below is implemented and may be asked.
    bool respondsToPageForDisplayItem() const override { return true; }
    std::shared_ptr<HTAppSwitcherPageView> pageForDisplayItem(const std::shared_ptr<HTDisplayItem>& item) override;

    // HTAppSwitcherPageViewDelegate
    int resizingPolicyForPageView(HTAppSwitcherPageView&) override { return HTAppSwitcherPageResizeToBounds; }
    // The identity leaves a card's content as it is; the size comes from the page's frame alone.
    FNAffineTransform contentViewTransformForPageView(HTAppSwitcherPageView&) override { return FNAffineTransform::identity(); }

    // PWViewController
    void loadView() override;

private:
    // Makes the cards anew from displayItems_ and ends with _layoutPages.
    void _reloadPages();
    // Changes frames and shadows only, so it can run on every layout of the view; without a loaded
    // view it does nothing.
    void _layoutPages();

    // Never cleared, so a test interested in one step has to remember the size before it. Plain
    // setters such as setDelegate, and lookups such as nextDisplayItem, add no entry.
    std::vector<std::string> calls_;
    // The order is the order of the cards from left to right.
    Items displayItems_;
    // After a reload it holds one page for each item, in the same order; it stays empty until the
    // first reload.
    std::vector<std::shared_ptr<HTAppSwitcherPageView>> pages_;
    std::shared_ptr<HTDisplayItem> returnToDisplayItem_;
    std::shared_ptr<HTDisplayItem> returnToSideDisplayItem_;
    std::shared_ptr<HTDisplayItem> initialDisplayItem_;
    std::shared_ptr<HTLayoutState> initialLayoutState_;
    std::shared_ptr<_PWLegibilitySettings> legibilitySettings_;
    std::shared_ptr<HTBestAppSuggestion> bestAppSuggestion_;
    // Weak, so the row does not keep its delegate alive, and no ownership cycle forms if the
    // delegate holds the row.
    std::weak_ptr<HTMainAppSwitcherContentViewControllerDelegate> delegate_;
};
