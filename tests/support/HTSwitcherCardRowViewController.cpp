/*
 * Shows a list of display items as a row of cards and finishes every transition at once, noting
 * what it is asked as strings. The item list is the source: with the view loaded, a change to it
 * goes through _reloadPages, which discards the cards and builds new ones, and _layoutPages then
 * places them, as it does again whenever the row's view is laid out. A tap on a card travels
 * through selectDisplayItem to the delegate. Completions run before the call that brought them
 * returns, so a caller must be ready for that.
 */
#include "support/HTSwitcherCardRowViewController.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "applications/HTDisplayItem.h"
#include "compositing/LYLayer.h"
#include "switcher/HTAppSwitcherPageContentView.h"
#include "switcher/HTAppSwitcherPageView.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWFont.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTapGestureRecognizer.h"

#include <algorithm>

namespace {

// An upper bound: _layoutPages goes below it when the cards would not fit side by side.
constexpr double kCardScale = 0.5;
constexpr double kCardSpacing = 16;
constexpr double kCardCornerRadius = 12;

// A card's face: the item's name on a light ground.
class HTSwitcherCardRowPageContent : public PWView, public HTMainAppSwitcherPageContentView {
public:
    // The label is not attached here but in contentWithTitle, once a shared_ptr owns the view.
    // Content made through the constructor alone has no label in it.
    explicit HTSwitcherCardRowPageContent(const std::string& title) : label_(std::make_shared<PWLabel>())
    {
        setBackgroundColor(PWColor::colorWithWhiteAlpha(0.96, 1));
        setClipsToBounds(true);
        label_->setText(title);
        label_->setFont(PWFont::boldSystemFontOfSize(17));
        label_->setTextColor(PWColor::colorWithWhiteAlpha(0.15, 1));
        label_->setTextAlignment(PWLabel::Alignment::Center);
    }
    static std::shared_ptr<HTSwitcherCardRowPageContent> contentWithTitle(const std::string& title)
    {
        auto content = std::make_shared<HTSwitcherCardRowPageContent>(title);
        content->addSubview(content->label_);
        return content;
    }
    // The label is 24 high, centred, with 8 left free at each side: a card of 160 by 284 gives it
    // the frame (8, 130, 144, 24).
    void layoutSubviews() override { label_->setFrame(FNRect::make(8, bounds().height() / 2 - 12, bounds().width() - 16, 24)); }
    void invalidate() override {}
    void setCornerRadius(double radius) override { layer()->setCornerRadius(radius); }
    double cornerRadius() const override { return layer()->cornerRadius(); }
    void setOrientation(int orientation) override { orientation_ = orientation; }
    int orientation() const override { return orientation_; }

private:
    std::shared_ptr<PWLabel> label_;
    int orientation_ = 1;
};

// The row's own view: it lays the cards out whenever it is laid out.
class HTSwitcherCardRowView : public PWView {
public:
    std::function<void()> onLayout;
    void layoutSubviews() override
    {
        if (onLayout)
            onLayout();
    }
};

// An application the controller does not know falls through to the last line, so its card shows
// the display identifier instead of a name.
std::string titleForItem(const HTDisplayItem& item)
{
    if (item.isHomeScreenDisplayItem())
        return "Home";
    if (item.type() == HTDisplayItemTypeApp)
        if (auto application = HTApplicationController::sharedInstance()->applicationWithBundleIdentifier(item.displayIdentifier()))
            return application->displayName();
    return item.displayIdentifier();
}

// Null equals nothing here, not even another null, so an item that was never set matches no card.
bool sameCardItem(const std::shared_ptr<HTDisplayItem>& a, const std::shared_ptr<HTDisplayItem>& b)
{
    return a && b && a->isEqual(b.get());
}

} // namespace

std::shared_ptr<PWViewController> HTSwitcherCardRowViewController::contentViewController()
{
    return std::static_pointer_cast<PWViewController>(shared_from_this());
}

void HTSwitcherCardRowViewController::loadView()
{
    auto view = std::make_shared<HTSwitcherCardRowView>();
    view->setBackgroundColor(PWColor::colorWithWhiteAlpha(0.1, 1));
    // The closure is stored in the view, so it holds the controller weakly; a strong pointer would
    // let the view keep its own controller alive.
    std::weak_ptr<HTSwitcherCardRowViewController> weakSelf =
        std::static_pointer_cast<HTSwitcherCardRowViewController>(shared_from_this());
    view->onLayout = [weakSelf] {
        if (auto strong = weakSelf.lock())
            strong->_layoutPages();
    };
    setView(view);
}

// Not noted in calls(), as it is no request from the switcher. With the delegate unset or gone,
// the selection is dropped.
void HTSwitcherCardRowViewController::selectDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    if (auto owner = delegate())
        owner->switcherContentControllerSelectedItem(*this, item);
}

// Rebuilds every card, even when one item changed, so cards and list cannot drift apart. Page
// pointers taken before the call then belong to discarded cards. The items must not be null, as
// the title is read through them.
void HTSwitcherCardRowViewController::_reloadPages()
{
    for (const auto& page : pages_) {
        // The old pages are invalidated and taken out of the view before the vector lets them go;
        // clearing the vector alone would not remove them from the view.
        page->invalidate();
        page->removeFromSuperview();
    }
    pages_.clear();
    std::weak_ptr<HTSwitcherCardRowViewController> weakSelf =
        std::static_pointer_cast<HTSwitcherCardRowViewController>(shared_from_this());
    for (const auto& item : displayItems_) {
        auto page = HTAppSwitcherPageView::make();
        page->setDisplayItem(item);
        page->setDelegate(std::static_pointer_cast<HTSwitcherCardRowViewController>(shared_from_this()));
        page->setView(HTSwitcherCardRowPageContent::contentWithTitle(titleForItem(*item)));
        page->setCornerRadius(kCardCornerRadius);
        auto tap = std::make_shared<PWTapGestureRecognizer>();
        // The tap holds both controller and item weakly, so a recognizer that outlives either one
        // keeps nothing alive and selects nothing.
        std::weak_ptr<HTDisplayItem> weakItem = item;
        tap->addTargetAction(page, [weakSelf, weakItem](const auto& recognizer) {
            auto strong = weakSelf.lock();
            auto tapped = weakItem.lock();
            // A recognizer can report other states too; acting on Ended alone gives one selection
            // for one tap.
            if (strong && tapped && recognizer->state() == PWGestureRecognizerState::Ended)
                strong->selectDisplayItem(tapped);
        });
        page->addGestureRecognizer(tap);
        pages_.push_back(page);
        view()->addSubview(page);
    }
    // New pages have no place yet, so they are laid out now instead of waiting for the view's next
    // layout.
    _layoutPages();
}

void HTSwitcherCardRowViewController::_layoutPages()
{
    if (!isViewLoaded())
        return;
    const FNRect bounds = viewIfLoaded()->bounds();
    // Every card fits across the screen, at half its size or less.
    const double count = static_cast<double>(std::max<std::size_t>(pages_.size(), 1));
    // The width left after a gap before, between and after the cards is shared out, then expressed
    // as a part of the screen width. With 320 and two cards: (320 - 48) / 2 / 320 = 0.425, so each
    // is 136 wide, at x = 16 and 168, and the row ends at 304. One card would get 0.9 and is held
    // to 0.5. The lower bounds of 1 on count and width keep an empty row or a view without width
    // from dividing by zero.
    const double scale = std::min(kCardScale, (bounds.width() - kCardSpacing * (count + 1)) / count / std::max(bounds.width(), 1.0));
    const double width = bounds.width() * scale;
    const double height = bounds.height() * scale;
    double x = kCardSpacing;
    for (const auto& page : pages_) {
        // Both sides use the same scale, so a card keeps the proportions of the screen; it is
        // centred in height, while the row starts at the left.
        page->setFrame(FNRect::make(x, (bounds.height() - height) / 2, width, height));
        page->setShadowStyle(HTAppSwitcherPageShadowStyleSoftOutline);
        page->setShadowAlpha(1);
        page->layoutIfNeeded();
        x += width + kCardSpacing;
    }
}

// The pages are told but stay in the row and in pages_, so a test can still look at them
// afterwards.
void HTSwitcherCardRowViewController::invalidate()
{
    calls_.push_back("invalidate");
    for (const auto& page : pages_)
        page->invalidate();
}

// Only the direction is noted; nothing moves, and neither the request nor the interactive flag is
// kept.
void HTSwitcherCardRowViewController::startInteractiveTransitionPresentingWithRequest(bool, bool presenting,
                                                                                     const std::shared_ptr<HTWorkspaceTransitionRequest>&)
{
    calls_.push_back(presenting ? "startInteractiveTransitionPresenting" : "startInteractiveTransitionDismissing");
}

void HTSwitcherCardRowViewController::endInteractionWithCommitment(bool commit)
{
    calls_.push_back(commit ? "endInteractionCommitted" : "endInteractionCancelled");
}

void HTSwitcherCardRowViewController::setTransitionParameters(HTSwitcherTransitionParameters)
{
    calls_.push_back("setTransitionParameters");
}

// Finds the item to the right of the initial one: with the list A, B, C and B as initial item the
// answer is C. It is null when the initial item is unset, not in the list, or last.
std::shared_ptr<HTDisplayItem> HTSwitcherCardRowViewController::nextDisplayItem()
{
    auto initial = std::find_if(displayItems_.begin(), displayItems_.end(), [&](const auto& item) { return sameCardItem(item, initialDisplayItem_); });
    // The test for end() has to come first, since stepping past end() is undefined.
    if (initial == displayItems_.end() || initial + 1 == displayItems_.end())
        return nullptr;
    return *(initial + 1);
}

// Success is passed on to the completion as it came, so a failed transition is reported as failed.
void HTSwitcherCardRowViewController::endTransitionWithSuccessCompletion(bool success, FinishedCompletion completion)
{
    calls_.push_back("endTransition");
    if (completion)
        completion(success);
}

void HTSwitcherCardRowViewController::animatePresentationForTransitionRequestWithCompletion(const std::shared_ptr<HTWorkspaceTransitionRequest>&,
                                                                                           Completion completion)
{
    calls_.push_back("animatePresentation");
    // The pages hear of the end before the completion runs, so whoever is called back finds them
    // already told.
    for (const auto& page : pages_)
        page->transitionDidEndForPresentation(true, true);
    if (completion)
        completion();
}

void HTSwitcherCardRowViewController::animateDismissalToDisplayItemForTransitionRequestWithCompletion(
    const std::shared_ptr<HTDisplayItem>& item, const std::shared_ptr<HTWorkspaceTransitionRequest>&, Completion completion)
{
    // A dismissal may come without an item and is then noted as "animateDismissal nothing". The
    // insert, remove and replace calls below need an item, since they read its string unchecked.
    calls_.push_back("animateDismissal " + (item ? item->uniqueStringRepresentation() : std::string("nothing")));
    for (const auto& page : pages_)
        page->transitionDidEndForPresentation(true, false);
    if (completion)
        completion();
}

void HTSwitcherCardRowViewController::insertDisplayItemAtIndexUpdateScrollPositionCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                                             std::size_t index, bool,
                                                                                             FinishedCompletion completion)
{
    calls_.push_back("insert " + item->uniqueStringRepresentation());
    // An index past the end appends: 9 in a list of three becomes 3. Without the bound the
    // iterator would leave the vector.
    displayItems_.insert(displayItems_.begin() + static_cast<std::ptrdiff_t>(std::min(index, displayItems_.size())), item);
    _reloadPages();
    if (completion)
        completion(true);
}

void HTSwitcherCardRowViewController::removeDisplayItemUpdateScrollPositionForReasonCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                                               bool, int reason,
                                                                                               FinishedCompletion completion)
{
    // Reason 1 is noted as "deleted", every other value as "removed".
    calls_.push_back("remove " + item->uniqueStringRepresentation() + (reason == 1 ? " deleted" : " removed"));
    // Takes out every equal entry, not just the first. When none matches, the row is still rebuilt
    // and the completion still gets true.
    std::erase_if(displayItems_, [&](const auto& listed) { return sameCardItem(listed, item); });
    _reloadPages();
    if (completion)
        completion(true);
}

void HTSwitcherCardRowViewController::replaceDisplayItemWithDisplayItemCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                                  const std::shared_ptr<HTDisplayItem>& replacement,
                                                                                  ReplaceCompletion completion)
{
    calls_.push_back("replace " + item->uniqueStringRepresentation());
    // Every equal entry becomes the replacement at its own position, so the order of the other
    // cards stays.
    std::replace_if(displayItems_.begin(), displayItems_.end(), [&](const auto& listed) { return sameCardItem(listed, item); }, replacement);
    _reloadPages();
    // The new item goes before the old one here, the reverse of this method's own parameters.
    if (completion)
        completion(true, replacement, item);
}

void HTSwitcherCardRowViewController::_setReturnToDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    returnToDisplayItem_ = item;
}

void HTSwitcherCardRowViewController::_setReturnToSideDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    returnToSideDisplayItem_ = item;
}

void HTSwitcherCardRowViewController::_setInitialDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    initialDisplayItem_ = item;
}

void HTSwitcherCardRowViewController::_setInitialLayoutState(const std::shared_ptr<HTLayoutState>& state)
{
    initialLayoutState_ = state;
}

// An empty list gets its own note, so a test can tell clearing from filling. Before the view is
// loaded only the list is stored, and loadView builds no cards from it.
void HTSwitcherCardRowViewController::setDisplayItems(const Items& items)
{
    calls_.push_back(items.empty() ? "setDisplayItems none" : "setDisplayItems");
    displayItems_ = items;
    if (isViewLoaded())
        _reloadPages();
}

void HTSwitcherCardRowViewController::setDelegate(const std::shared_ptr<HTMainAppSwitcherContentViewControllerDelegate>& delegate)
{
    delegate_ = delegate;
}

void HTSwitcherCardRowViewController::setLegibilitySettings(const std::shared_ptr<_PWLegibilitySettings>& settings)
{
    legibilitySettings_ = settings;
}

void HTSwitcherCardRowViewController::setBestAppSuggestion(const std::shared_ptr<HTBestAppSuggestion>& suggestion)
{
    bestAppSuggestion_ = suggestion;
}

// Compares by isEqual, so an equal item that is another object finds the card too. Of duplicates
// the leftmost wins; null finds nothing.
std::shared_ptr<HTAppSwitcherPageView> HTSwitcherCardRowViewController::pageForDisplayItem(const std::shared_ptr<HTDisplayItem>& item)
{
    for (const auto& page : pages_)
        if (sameCardItem(page->displayItem(), item))
            return page;
    return nullptr;
}
