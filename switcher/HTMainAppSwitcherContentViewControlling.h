#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class HTAppSwitcherPageView;
class HTBestAppSuggestion;
class HTDisplayItem;
class HTLayoutState;
class HTMainAppSwitcherContentViewControlling;
class HTWorkspaceTransitionRequest;
class _PWLegibilitySettings;
class PWViewController;

// Where an interactive switcher transition is, as the finger drives it.
struct HTSwitcherTransitionParameters {
    float progress = 0;
    float cornerRadiusProgress = 0;
    float initialItemTranslation = 0;
    float dimming = 0;
};

// What a content controller asks of the main switcher that holds it.
class HTMainAppSwitcherContentViewControllerDelegate {
public:
    virtual ~HTMainAppSwitcherContentViewControllerDelegate() = default;
    virtual void switcherContentControllerSelectedItem(HTMainAppSwitcherContentViewControlling& controller,
                                                       const std::shared_ptr<HTDisplayItem>& item) = 0;
    virtual void switcherContentControllerDeletedItem(HTMainAppSwitcherContentViewControlling& controller,
                                                      const std::shared_ptr<HTDisplayItem>& item) = 0;
    virtual bool switcherContentControllerCanDeleteItem(HTMainAppSwitcherContentViewControlling& controller,
                                                        const std::shared_ptr<HTDisplayItem>& item) = 0;
    virtual void switcherContentControllerActivatedBestAppSuggestion(HTMainAppSwitcherContentViewControlling& controller,
                                                                     const std::shared_ptr<HTBestAppSuggestion>& suggestion) = 0;
};

// The cards of one switcher style: the main switcher hands it the list and the items to return to,
// and drives it through presentation, dismissal and single-card changes.
class HTMainAppSwitcherContentViewControlling {
public:
    using Items = std::vector<std::shared_ptr<HTDisplayItem>>;
    using Completion = std::function<void()>;
    using FinishedCompletion = std::function<void(bool finished)>;
    using ReplaceCompletion = std::function<void(bool finished, const std::shared_ptr<HTDisplayItem>& replacement,
                                                 const std::shared_ptr<HTDisplayItem>& replaced)>;

    virtual ~HTMainAppSwitcherContentViewControlling() = default;

    // The controller as the view controller the main switcher adds as its child.
    virtual std::shared_ptr<PWViewController> contentViewController() = 0;

    virtual void invalidate() = 0;
    virtual void startInteractiveTransitionPresentingWithRequest(bool interactive, bool presenting,
                                                                 const std::shared_ptr<HTWorkspaceTransitionRequest>& request) = 0;
    virtual void endInteractionWithCommitment(bool commit) = 0;
    virtual void setTransitionParameters(HTSwitcherTransitionParameters parameters) = 0;
    virtual std::shared_ptr<HTDisplayItem> nextDisplayItem() = 0;
    virtual void endTransitionWithSuccessCompletion(bool success, FinishedCompletion completion) = 0;
    virtual void animatePresentationForTransitionRequestWithCompletion(const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
                                                                       Completion completion) = 0;
    virtual void animateDismissalToDisplayItemForTransitionRequestWithCompletion(
        const std::shared_ptr<HTDisplayItem>& item, const std::shared_ptr<HTWorkspaceTransitionRequest>& request,
        Completion completion) = 0;
    virtual void insertDisplayItemAtIndexUpdateScrollPositionCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                        std::size_t index, bool updateScrollPosition,
                                                                        FinishedCompletion completion) = 0;
    virtual void removeDisplayItemUpdateScrollPositionForReasonCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                          bool updateScrollPosition, int reason,
                                                                          FinishedCompletion completion) = 0;
    virtual void replaceDisplayItemWithDisplayItemCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                             const std::shared_ptr<HTDisplayItem>& replacement,
                                                             ReplaceCompletion completion) = 0;
    virtual std::shared_ptr<HTDisplayItem> _returnToDisplayItem() const = 0;
    virtual void _setReturnToDisplayItem(const std::shared_ptr<HTDisplayItem>& item) = 0;
    virtual std::shared_ptr<HTDisplayItem> _returnToSideDisplayItem() const = 0;
    virtual void _setReturnToSideDisplayItem(const std::shared_ptr<HTDisplayItem>& item) = 0;
    virtual std::shared_ptr<HTDisplayItem> _initialDisplayItem() const = 0;
    virtual void _setInitialDisplayItem(const std::shared_ptr<HTDisplayItem>& item) = 0;
    virtual std::shared_ptr<HTLayoutState> _initialLayoutState() const = 0;
    virtual void _setInitialLayoutState(const std::shared_ptr<HTLayoutState>& state) = 0;
    virtual const Items& displayItems() const = 0;
    virtual void setDisplayItems(const Items& items) = 0;
    virtual std::shared_ptr<HTMainAppSwitcherContentViewControllerDelegate> delegate() const = 0;
    virtual void setDelegate(const std::shared_ptr<HTMainAppSwitcherContentViewControllerDelegate>& delegate) = 0;
    virtual std::shared_ptr<_PWLegibilitySettings> legibilitySettings() const = 0;
    virtual void setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings) = 0;
    virtual std::shared_ptr<HTBestAppSuggestion> bestAppSuggestion() const = 0;
    virtual void setBestAppSuggestion(const std::shared_ptr<HTBestAppSuggestion>& suggestion) = 0;

    // Optional: whether the cards are still in the transition begun for the request. A dismissal
    // may cut a presentation short while the gesture that drove it still springs to its end;
    // a style that keeps no transition of its own says yes.
    virtual bool isTransitioningForRequest(const std::shared_ptr<HTWorkspaceTransitionRequest>&) const { return true; }
    // Optional: the card showing the item, nothing where the style has no cards to offer.
    virtual bool respondsToPageForDisplayItem() const { return false; }
    virtual std::shared_ptr<HTAppSwitcherPageView> pageForDisplayItem(const std::shared_ptr<HTDisplayItem>&) { return nullptr; }
};
