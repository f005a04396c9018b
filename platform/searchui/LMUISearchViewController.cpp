/*
 * Runs the search screen: text from the field becomes a query, installed applications whose names
 * contain it go into the shared model, and the model's notification reloads the table, where a
 * selected row launches its application. A weakly held host supplies the display names and is told
 * when search appears, goes away or is about to launch something. The views are built on demand in
 * loadView(), which takes over whatever query and visibility were set before. A small navigation
 * controller wraps one root controller and keeps it at its own size.
 */
#include "searchui/LMUISearchViewController.h"

#include "foundation/FNCancellable.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNStringCompare.h"
#include "foundation/FNValue.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHSSystemService.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWColor.h"
#include "searchui/LMUISearchHeader.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTableViewCell.h"
#include "toolkit/PWView.h"

#include <algorithm>

namespace {

constexpr double kLMUISearchFieldInset = 8;
constexpr double kLMUISearchFieldHeight = 36;
constexpr double kLMUISearchCancelWidth = 64;
constexpr double kLMUISearchRowHeight = 44;
// Results shown at most; a query matching more keeps the first ones in name order.
constexpr std::size_t kLMUISearchMaximumResults = 24;
// A query longer than any name matches nothing; it is kept only this long.
constexpr std::size_t kLMUISearchMaximumQueryLength = 256;

constexpr const char* kLMUISearchResultCellIdentifier = "LMUISearchResultCell";

// A result: the application's name across the row.
class LMUISearchResultCell : public PWTableViewCell {
public:
    LMUISearchResultCell() : PWTableViewCell(0, std::string(kLMUISearchResultCellIdentifier))
    {
        label_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
        contentView()->addSubview(label_);
    }
    const std::shared_ptr<PWLabel>& label() const { return label_; }
    void layoutSubviews() override
    {
        PWTableViewCell::layoutSubviews();
        const FNRect bounds = contentView()->bounds();
        // The text starts 16 in and gives up 32 of the width, so a row 320 wide leaves 288.
        label_->setFrame(FNRect::make(2 * kLMUISearchFieldInset, 0, std::max(0.0, bounds.width() - 4 * kLMUISearchFieldInset),
                                      bounds.height()));
    }

private:
    std::shared_ptr<PWLabel> label_ = std::make_shared<PWLabel>(FNRect{});
};

} // namespace

std::shared_ptr<LMUISearchViewController> LMUISearchViewController::sharedInstance()
{
    static FNProcessWide<LMUISearchViewController> shared;
    return shared.get();
}

void LMUISearchViewController::dismissAnimatedCompletionBlock(bool animated, std::function<void()> completion)
{
    // Read before the flag is cleared: only a search that was showing reports to the host.
    // Dismissing one already gone just puts the keyboard away and runs the completion.
    const bool wasShowing = visible_;
    _setShowingKeyboard(false);
    visible_ = false;
    fadingOut_ = false;
    presentationProgress_ = 0;
    if (wasShowing) {
        _setPresented(false);
        // The host's pull-down stays open otherwise, and its next reveal finds nothing to do.
        if (auto host = host_.lock())
            host->requestGestureResetAnimated(animated);
    }
    if (completion)
        completion();
}

// Unlike the public dismissal, this leaves the visibility, fade and progress state alone and only
// asks the host to reset its gesture. The completion runs once the request is made, without
// waiting for an animation.
void LMUISearchViewController::_dismissAnimatedCompletionBlock(bool animated, std::function<void()> completion)
{
    _setShowingKeyboard(false);
    if (auto host = host_.lock())
        host->requestGestureResetAnimated(animated);
    if (completion)
        completion();
}

void LMUISearchViewController::willBeginPresentingAnimatedFromSource(bool, long)
{
    visible_ = true;
    fadingOut_ = false;
}

void LMUISearchViewController::updatePresentationProgress(float progress)
{
    // Stored as given, while the alpha is held between 0 and 1: a progress of 1.2 is kept but
    // shows as fully opaque.
    presentationProgress_ = progress;
    if (isViewLoaded())
        view()->setAlpha(std::clamp(double(progress), 0.0, 1.0));
}

// Settles a presentation either way: false makes a loaded view transparent, clears the visible
// state and takes the keyboard down.
void LMUISearchViewController::didFinishPresenting(bool presented)
{
    fadingOut_ = false;
    visible_ = presented;
    if (isViewLoaded())
        view()->setAlpha(presented ? 1 : 0);
    _setPresented(presented);
    // Pulled down, search is there to be typed into; a page beside the home pages waits to be asked.
    if (!presented || presentsFromEdge_ == 1)
        _setShowingKeyboard(presented);
}

// visible_ stays set during the fade; a search that was not showing has nothing to fade.
void LMUISearchViewController::willBeginDismissing(bool) { fadingOut_ = visible_; }

void LMUISearchViewController::_setPresented(bool presented)
{
    // The host hears of changes only, so repeated calls with the same value do not reach it twice.
    if (presented == presented_)
        return;
    // Set before the host is called, so a call back into here with the same value stops at the
    // check above.
    presented_ = presented;
    auto host = host_.lock();
    if (!host)
        return;
    host->setDisplayLayoutElementActive(presented);
    // The pull-down lays the status bar out over search; a page beside the home pages lays it out itself.
    if (presentsFromEdge_ == 1)
        host->setNeedsStatusBarLayoutLayer(presented);
}

// Matches by lowercased substring of the display name, so "no" finds both "Notes" and "Piano". An
// empty query, or no host to give names, leaves the results empty.
void LMUISearchViewController::setQueryText(const std::string& text)
{
    query_ = text.substr(0, kLMUISearchMaximumQueryLength);
    std::vector<std::string> results;
    auto host = host_.lock();
    if (!query_.empty() && host) {
        const std::string wanted = FNLowercasedString(query_);
        std::vector<std::pair<std::string, std::string>> matches;
        for (const auto& application : SHApplicationLibrary::sharedInstance()->allInstalledApplications()) {
            const auto name = host->displayNameForApplicationWithBundleIdentifier(application->bundleIdentifier());
            if (name && FNLowercasedString(*name).find(wanted) != std::string::npos)
                matches.emplace_back(*name, application->bundleIdentifier());
        }
        // The pair holds the name first, so equal names are ordered by identifier. The comparison
        // is case-sensitive, unlike the matching. The limit is applied after sorting: of 30
        // matches, the 24 lowest in this order stay, whatever order the library listed them in.
        std::sort(matches.begin(), matches.end());
        for (const auto& match : matches) {
            if (results.size() == kLMUISearchMaximumResults)
                break;
            results.push_back(match.second);
        }
    }
    // The texts differ when the query was set by code or cut to its limit; after ordinary typing
    // they agree and the field is left alone.
    if (header_ && header_->searchField()->text() != query_)
        header_->searchField()->setText(query_);
    // The rows follow the model's change.
    LMUISearchModel::sharedInstance()->setResultIdentifiers(std::move(results));
    // The model posts nothing when the results come out equal, so this separate notification marks
    // the end of every query.
    _loadResultsOnNextTurn();
}

void LMUISearchViewController::_loadResultsOnNextTurn()
{
    // A newer query replaces the pending post, so several queries made before it runs give one
    // notification.
    if (resultLoad_)
        resultLoad_->cancel();
    std::weak_ptr<LMUISearchViewController> weakSelf = std::static_pointer_cast<LMUISearchViewController>(shared_from_this());
    resultLoad_ = FNQueue::main()->asyncAfter(0, [weakSelf] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        // Cleared before posting: an observer may set another query, and clearing afterwards would
        // lose the handle of the load that query scheduled.
        self->resultLoad_ = nullptr;
        FNNotificationCenter::defaultCenter()->postNotificationName(LMUISearchResultDidLoadNotification, self);
    });
}

const std::shared_ptr<LMUISearchHeader>& LMUISearchViewController::searchHeader()
{
    // Asking for the view first makes loadView() run if it has not yet; header_ is filled there.
    view();
    return header_;
}

const std::shared_ptr<PWTableView>& LMUISearchViewController::searchTableView()
{
    view();
    return results_;
}

void LMUISearchViewController::_searchFieldEditingChanged()
{
    setQueryText(searchHeader()->searchField()->text());
}

void LMUISearchViewController::_searchFieldReturnPressed()
{
    _setShowingKeyboard(false);
    setQueryText(searchHeader()->searchField()->text());
}

void LMUISearchViewController::_setShowingKeyboard(bool showing)
{
    // Hiding the keyboard must not build the views: without a header there is no field being
    // edited. Showing it does load them.
    if (!header_ && !showing)
        return;
    const auto& field = searchHeader()->searchField();
    if (showing)
        field->becomeFirstResponder();
    else if (field->isEditing())
        field->resignFirstResponder();
}

bool LMUISearchViewController::textFieldShouldReturn(const std::shared_ptr<PWTextField>&)
{
    _searchFieldReturnPressed();
    return false;
}

void LMUISearchViewController::launchResultAtIndex(std::size_t index)
{
    const std::vector<std::string>& results = resultIdentifiers();
    if (index >= results.size())
        return;
    // Copied because the reference points into the shared model, whose list may be replaced during
    // the calls below. The completion block carries its own copy too.
    const std::string identifier = results[index];
    if (auto host = host_.lock())
        host->searchViewControllerWillTriggerLaunch();
    // Made at the first launch, then kept for later ones.
    if (!systemService_)
        systemService_ = std::make_shared<SHSSystemService>();
    systemService_->openApplicationOptionsWithResult(identifier, FNValue::dictionary({}), [identifier](std::optional<FNError> error) {
        if (error)
            FNLog("Search could not open %@: %@", identifier, error->description);
    });
}

void LMUISearchViewController::loadView()
{
    auto root = std::make_shared<PWView>(PWScreen::mainScreen()->bounds());
    // Search may have become visible before its view existed, so the alpha starts from the stored
    // state, as the field's text does below.
    root->setAlpha(visible_ ? 1 : 0);
    header_ = std::make_shared<LMUISearchHeader>(FNRect{});
    const auto& field = header_->searchField();
    field->setText(query_);
    field->setDelegate(std::static_pointer_cast<LMUISearchViewController>(shared_from_this()));
    root->addSubview(header_);
    results_ = std::make_shared<PWTableView>(FNRect{});
    results_->setAlwaysBounceVertical(true);
    results_->setDataSource(std::static_pointer_cast<LMUISearchViewController>(shared_from_this()));
    root->addSubview(results_);
    auto cancel = std::make_shared<PWButton>(FNRect{});
    cancel->setTitleForState(std::string("Cancel"), PWControlStateNormal);
    cancel->setTitleColorForState(PWColor::colorWithWhiteAlpha(1, 1), PWControlStateNormal);
    // The blocks below hold the controller weakly. It owns the views that keep those blocks, so a
    // strong capture would form a cycle and neither would be freed.
    std::weak_ptr<LMUISearchViewController> weakSelf = std::static_pointer_cast<LMUISearchViewController>(shared_from_this());
    cancel->addTargetActionForControlEvents(
        shared_from_this(),
        [weakSelf](const std::shared_ptr<PWControl>&) {
            auto strong = weakSelf.lock();
            // Cancel changes no state itself; it asks the host to reset the gesture.
            if (auto host = strong ? strong->host_.lock() : nullptr)
                host->requestGestureResetAnimated(true);
        },
        PWControlEventTouchUpInside);
    cancelButton_ = cancel;
    root->addSubview(cancelButton_);
    field->addTargetActionForControlEvents(
        shared_from_this(),
        [weakSelf](const std::shared_ptr<PWControl>&) {
            if (auto strong = weakSelf.lock())
                strong->_searchFieldEditingChanged();
        },
        PWControlEventEditingChanged);
    // Has to come before the reload at the end, which calls view() and would otherwise find no
    // view set.
    setView(root);
    // The model is shared, so results set by other callers reload the table as well, not just
    // those of this controller's queries.
    FNNotificationCenter::defaultCenter()->addObserverForName(weakSelf, LMUISearchModelDidChangeNotification, nullptr, nullptr,
                                                              [weakSelf](const auto&) {
                                                                  if (auto strong = weakSelf.lock())
                                                                      strong->_reloadResultViews();
                                                              });
    // Results already in the model bring no notification, so they are loaded once by hand.
    _reloadResultViews();
}

void LMUISearchViewController::viewDidLayoutSubviews()
{
    const FNRect bounds = view()->bounds();
    // Places the field at the bottom of the header area, with 8 left beneath it.
    const double top = kLMUISearchHeaderHeight - kLMUISearchFieldHeight - kLMUISearchFieldInset;
    // In a view 320 wide the field gets 320 - 16 - 64 = 240 and runs from 8 to 248. The button
    // then takes 72, its own 64 and the right margin, and ends at 320.
    header_->setFrame(FNRect::make(kLMUISearchFieldInset, top,
                                   std::max(0.0, bounds.width() - 2 * kLMUISearchFieldInset - kLMUISearchCancelWidth),
                                   kLMUISearchFieldHeight));
    cancelButton_->setFrame(FNRect::make(header_->frame().maxX(), top, kLMUISearchCancelWidth + kLMUISearchFieldInset,
                                         kLMUISearchFieldHeight));
    const double listTop = kLMUISearchHeaderHeight + kLMUISearchFieldInset;
    results_->setFrame(FNRect::make(0, listTop, bounds.width(), std::max(0.0, bounds.height() - listTop)));
}

void LMUISearchViewController::_reloadResultViews()
{
    // Needs results_, so it is called only from loadView() and from the observer registered there.
    results_->reloadData();
    view()->setNeedsLayout();
}

std::vector<std::shared_ptr<PWView>> LMUISearchViewController::resultRowViews() const
{
    std::vector<std::shared_ptr<PWView>> rows;
    // Lists only the cells now on screen, and gives an empty list before the view is loaded
    // instead of loading it.
    if (results_)
        for (const auto& cell : results_->visibleCells())
            rows.push_back(cell);
    return rows;
}

std::size_t LMUISearchViewController::tableViewNumberOfRowsInSection(PWTableView&, std::size_t section)
{
    return section == 0 ? resultIdentifiers().size() : 0;
}

std::shared_ptr<PWTableViewCell> LMUISearchViewController::tableViewCellForRowAtIndexPath(PWTableView& table,
                                                                                          const FNIndexPath& indexPath)
{
    // The cast gives null both when the table has no spare cell and when the spare is of another
    // class; a new cell is made in either case.
    auto cell = std::dynamic_pointer_cast<LMUISearchResultCell>(table.dequeueReusableCellWithIdentifier(kLMUISearchResultCellIdentifier));
    if (!cell)
        cell = std::make_shared<LMUISearchResultCell>();
    const std::vector<std::string>& results = resultIdentifiers();
    const std::size_t row = indexPath.indexAtPosition(1);
    // Position 1 of the path is the row. One past the end of the current results gets an empty
    // identifier instead of reading outside the list.
    const std::string identifier = row < results.size() ? results[row] : std::string();
    auto host = host_.lock();
    const auto name = host ? host->displayNameForApplicationWithBundleIdentifier(identifier) : std::nullopt;
    // With no host, or no name known to it, the row shows the identifier itself.
    cell->label()->setText(name.value_or(identifier));
    return cell;
}

double LMUISearchViewController::tableViewHeightForRowAtIndexPath(PWTableView&, const FNIndexPath&)
{
    return kLMUISearchRowHeight;
}

void LMUISearchViewController::tableViewDidSelectRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath)
{
    launchResultAtIndex(indexPath.indexAtPosition(1));
}

std::shared_ptr<LMUINavigationController>
LMUINavigationController::initWithRootViewController(const std::shared_ptr<PWViewController>& root)
{
    // Makes and returns a new controller. A null root is accepted and leaves an empty container,
    // which is why the methods below test root_.
    auto controller = std::make_shared<LMUINavigationController>();
    controller->root_ = root;
    if (root)
        controller->addChildViewController(root);
    return controller;
}

void LMUINavigationController::loadView()
{
    auto root = std::make_shared<PWView>(PWScreen::mainScreen()->bounds());
    if (root_) {
        root->addSubview(root_->view());
        // Completes the parenting begun by addChildViewController(), once the root's view is
        // inside the container's.
        root_->didMoveToParentViewController(std::static_pointer_cast<PWViewController>(shared_from_this()));
    }
    setView(root);
}

void LMUINavigationController::viewDidLayoutSubviews()
{
    // Testing isViewLoaded() first keeps a layout pass from loading the root's view by itself.
    if (root_ && root_->isViewLoaded())
        root_->view()->setFrame(view()->bounds());
}

void LMUINavigationController::_updateLayoutForStatusBarAndInterfaceOrientation()
{
    // Calling view() on an unloaded controller would build it just to mark it for layout.
    if (!isViewLoaded())
        return;
    view()->setNeedsLayout();
    if (root_ && root_->isViewLoaded())
        root_->view()->setNeedsLayout();
}
