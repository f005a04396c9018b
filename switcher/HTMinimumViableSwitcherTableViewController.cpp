#include "switcher/HTMinimumViableSwitcherTableViewController.h"

#include "applications/HTApplicationController.h"
#include "applications/HTDisplayItem.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "foundation/FNIndexPath.h"
#include "foundation/FNLog.h"
#include "layout/HTAppView.h"
#include "layout/HTSceneLayoutViewController.h"
#include "switcher/HTBestAppSuggestion.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWLabel.h"
#include "toolkit/PWTableViewCell.h"
#include "toolkit/PWViewDefaultTiming.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kHTMinimumViableSwitcherCellIdentifier = "Identifier";
constexpr int kHTMinimumViableSwitcherRowAnimationAutomatic = 100;

// A plain row of text on a clear background.
class HTMinimumViableSwitcherTableCell : public PWTableViewCell {
public:
    HTMinimumViableSwitcherTableCell() : PWTableViewCell(0, std::string(kHTMinimumViableSwitcherCellIdentifier)) {}
    void setText(const std::string& text)
    {
        if (!label_) {
            label_ = std::make_shared<PWLabel>(FNRect());
            label_->setTextColor(PWColor::colorWithWhiteAlpha(1, 1));
            contentView()->addSubview(label_);
        }
        label_->setText(text);
        setNeedsLayout();
    }
    std::string text() const { return label_ && label_->text() ? *label_->text() : std::string(); }
    void layoutSubviews() override
    {
        PWTableViewCell::layoutSubviews();
        if (label_)
            label_->setFrame(FNRect::make(15, 0, std::max(0.0, contentView()->bounds().width() - 30), contentView()->bounds().height()));
    }

private:
    std::shared_ptr<PWLabel> label_;
};

bool HTMinimumViableSwitcherItemsEqual(const HTMainAppSwitcherContentViewControlling::Items& a,
                                       const HTMainAppSwitcherContentViewControlling::Items& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x == y || (x && y && x->isEqual(y.get())); });
}

HTMainAppSwitcherContentViewControlling::Items::iterator HTMinimumViableSwitcherFind(HTMainAppSwitcherContentViewControlling::Items& items,
                                                                                    const std::shared_ptr<HTDisplayItem>& item)
{
    return std::find_if(items.begin(), items.end(),
                        [&](const auto& listed) { return listed == item || (listed && item && listed->isEqual(item.get())); });
}

} // namespace

std::shared_ptr<PWViewController> HTMinimumViableSwitcherTableViewController::contentViewController()
{
    return std::static_pointer_cast<PWViewController>(shared_from_this());
}

void HTMinimumViableSwitcherTableViewController::loadView()
{
    tableView_ = std::make_shared<PWTableView>(FNRect());
    tableView_->setBackgroundColor(PWColor::clearColor());
    tableView_->setDataSource(std::static_pointer_cast<HTMinimumViableSwitcherTableViewController>(shared_from_this()));
    setView(tableView_);
}

void HTMinimumViableSwitcherTableViewController::viewWillAppear(bool animated)
{
    PWViewController::viewWillAppear(animated);
    // The presentation fades it in.
    view()->setAlpha(0);
}

void HTMinimumViableSwitcherTableViewController::viewDidDisappear(bool animated)
{
    PWViewController::viewDidDisappear(animated);
    invalidate();
}

std::vector<std::vector<std::string>> HTMinimumViableSwitcherTableViewController::rowTexts() const
{
    std::vector<std::vector<std::string>> texts;
    if (!tableView_)
        return texts;
    for (std::size_t section = 0; section < tableView_->numberOfSections(); ++section) {
        texts.emplace_back();
        for (std::size_t row = 0; row < tableView_->numberOfRowsInSection(section); ++row) {
            auto cell = std::dynamic_pointer_cast<HTMinimumViableSwitcherTableCell>(
                tableView_->cellForRowAtIndexPath(FNIndexPath({section, row})));
            texts.back().push_back(cell ? cell->text() : std::string());
        }
    }
    return texts;
}

void HTMinimumViableSwitcherTableViewController::setDisplayItems(const Items& items)
{
    if (HTMinimumViableSwitcherItemsEqual(items, displayItems_))
        return;
    displayItems_ = items;
    if (tableView_)
        tableView_->reloadData();
}

void HTMinimumViableSwitcherTableViewController::setBestAppSuggestion(const std::shared_ptr<HTBestAppSuggestion>& suggestion)
{
    bestAppSuggestion_ = suggestion;
    if (tableView_)
        tableView_->reloadData();
}

std::shared_ptr<FNIndexPath> HTMinimumViableSwitcherTableViewController::_indexPathForRow(std::size_t row) const
{
    return FNIndexPath::indexPathWithIndexes({_itemsSection(), row});
}

void HTMinimumViableSwitcherTableViewController::insertDisplayItemAtIndexUpdateScrollPositionCompletion(
    const std::shared_ptr<HTDisplayItem>& item, std::size_t index, bool, FinishedCompletion completion)
{
    index = std::min(index, displayItems_.size());
    displayItems_.insert(displayItems_.begin() + static_cast<std::ptrdiff_t>(index), item);
    if (tableView_) {
        tableView_->beginUpdates();
        tableView_->insertRowsAtIndexPathsWithRowAnimation({_indexPathForRow(index)}, kHTMinimumViableSwitcherRowAnimationAutomatic);
        tableView_->endUpdates();
    }
    if (completion)
        completion(true);
}

void HTMinimumViableSwitcherTableViewController::removeDisplayItemUpdateScrollPositionForReasonCompletion(
    const std::shared_ptr<HTDisplayItem>& item, bool, int, FinishedCompletion completion)
{
    auto found = HTMinimumViableSwitcherFind(displayItems_, item);
    // An item that is not listed leaves the table as it is.
    if (found != displayItems_.end()) {
        const auto row = static_cast<std::size_t>(found - displayItems_.begin());
        displayItems_.erase(found);
        if (tableView_) {
            tableView_->beginUpdates();
            tableView_->deleteRowsAtIndexPathsWithRowAnimation({_indexPathForRow(row)}, kHTMinimumViableSwitcherRowAnimationAutomatic);
            tableView_->endUpdates();
        }
    }
    if (completion)
        completion(true);
}

void HTMinimumViableSwitcherTableViewController::replaceDisplayItemWithDisplayItemCompletion(const std::shared_ptr<HTDisplayItem>& item,
                                                                                            const std::shared_ptr<HTDisplayItem>& replacement,
                                                                                            ReplaceCompletion completion)
{
    auto found = HTMinimumViableSwitcherFind(displayItems_, item);
    if (found != displayItems_.end()) {
        const auto row = static_cast<std::size_t>(found - displayItems_.begin());
        *found = replacement;
        if (tableView_) {
            tableView_->beginUpdates();
            tableView_->deleteRowsAtIndexPathsWithRowAnimation({_indexPathForRow(row)}, kHTMinimumViableSwitcherRowAnimationAutomatic);
            tableView_->insertRowsAtIndexPathsWithRowAnimation({_indexPathForRow(row)}, kHTMinimumViableSwitcherRowAnimationAutomatic);
            tableView_->endUpdates();
        }
    }
    if (completion)
        completion(true, replacement, item);
}

void HTMinimumViableSwitcherTableViewController::setTransitionParameters(HTSwitcherTransitionParameters parameters)
{
    constexpr float epsilon = 1.1920929e-7f;
    FN_PARAMETER_ASSERT_TEXT(std::fabs(parameters.progress - 1) < epsilon || std::fabs(parameters.progress) < epsilon,
                             "PWFloatIsOne(parameters.progress) || PWFloatIsZero(parameters.progress)");
    view()->setAlpha(parameters.progress);
}

std::shared_ptr<HTDisplayItem> HTMinimumViableSwitcherTableViewController::nextDisplayItem()
{
    if (!returnToDisplayItem_)
        return nullptr;
    auto found = HTMinimumViableSwitcherFind(displayItems_, returnToDisplayItem_);
    if (found == displayItems_.end() || found + 1 == displayItems_.end())
        return nullptr;
    return *(found + 1);
}

void HTMinimumViableSwitcherTableViewController::endTransitionWithSuccessCompletion(bool success, FinishedCompletion completion)
{
    _hostSideAppToHideThem();
    if (completion)
        completion(success);
}

void HTMinimumViableSwitcherTableViewController::animatePresentationForTransitionRequestWithCompletion(
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request, Completion completion)
{
    startInteractiveTransitionPresentingWithRequest(false, true, request);
    std::weak_ptr<HTMinimumViableSwitcherTableViewController> weak =
        std::static_pointer_cast<HTMinimumViableSwitcherTableViewController>(shared_from_this());
    PWViewAnimateUsingDefaultTimingWithOptionsAnimationsCompletion(
        0,
        [weak] {
            if (auto self = weak.lock())
                self->setTransitionParameters({1, 0, 0, 0});
        },
        [weak, completion](bool finished) {
            auto self = weak.lock();
            if (!self) {
                if (completion)
                    completion();
                return;
            }
            self->endTransitionWithSuccessCompletion(finished, [completion](bool) {
                if (completion)
                    completion();
            });
        });
}

void HTMinimumViableSwitcherTableViewController::animateDismissalToDisplayItemForTransitionRequestWithCompletion(
    const std::shared_ptr<HTDisplayItem>&, const std::shared_ptr<HTWorkspaceTransitionRequest>&, Completion completion)
{
    auto shown = view();
    PWViewAnimateUsingDefaultTimingWithOptionsAnimationsCompletion(
        0, [shown] { shown->setAlpha(0); },
        [completion](bool) {
            if (completion)
                completion();
        });
}

void HTMinimumViableSwitcherTableViewController::invalidate()
{
    if (invalidated_)
        return;
    invalidated_ = true;
    if (auto shown = viewIfLoaded())
        shown->setAlpha(1);
    _unhostSideAppToStopHidingThem();
}

void HTMinimumViableSwitcherTableViewController::_hostSideAppToHideThem()
{
    auto manager = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto layout = manager ? manager->layoutController() : nullptr;
    auto state = layout ? layout->layoutState() : nullptr;
    auto applications = HTApplicationController::sharedInstance();
    auto host = [&](const std::shared_ptr<HTDisplayItem>& item, std::shared_ptr<HTAppView>& kept) {
        if (!layout || !state || !item || item->displayIdentifier().empty() || item->type() != HTDisplayItemTypeApp)
            return;
        auto application = applications->applicationWithBundleIdentifier(item->displayIdentifier());
        if (!application)
            return;
        kept = layout->appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(
            application, HTLayoutRolePrimary, state, std::static_pointer_cast<HTMinimumViableSwitcherTableViewController>(shared_from_this()));
        if (kept) {
            view()->addSubview(kept);
            kept->setHidden(true);
        }
    };
    host(returnToDisplayItem_, temporaryAppView_);
    host(returnToSideDisplayItem_, temporarySideAppView_);
}

void HTMinimumViableSwitcherTableViewController::_unhostSideAppToStopHidingThem()
{
    for (auto* kept : {&temporaryAppView_, &temporarySideAppView_}) {
        if (auto appView = std::exchange(*kept, nullptr)) {
            appView->removeFromSuperview();
            appView->invalidate();
        }
    }
}

bool HTMinimumViableSwitcherTableViewController::_isSuggestionRow(const FNIndexPath& indexPath) const
{
    return bestAppSuggestion_ && indexPath.indexAtPosition(0) == 0;
}

std::shared_ptr<HTDisplayItem> HTMinimumViableSwitcherTableViewController::_itemAtIndexPath(const FNIndexPath& indexPath) const
{
    const std::size_t row = indexPath.indexAtPosition(1);
    if (_isSuggestionRow(indexPath) || row >= displayItems_.size())
        return nullptr;
    return displayItems_[row];
}

std::size_t HTMinimumViableSwitcherTableViewController::tableViewNumberOfRowsInSection(PWTableView&, std::size_t section)
{
    if (bestAppSuggestion_ && section == 0)
        return 1;
    return displayItems_.size();
}

std::shared_ptr<PWTableViewCell> HTMinimumViableSwitcherTableViewController::tableViewCellForRowAtIndexPath(PWTableView& table,
                                                                                                          const FNIndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<HTMinimumViableSwitcherTableCell>(table.dequeueReusableCellWithIdentifier(kHTMinimumViableSwitcherCellIdentifier));
    if (!cell)
        cell = std::make_shared<HTMinimumViableSwitcherTableCell>();
    cell->setBackgroundColor(PWColor::clearColor());
    if (_isSuggestionRow(indexPath)) {
        cell->setText(FNFormat("%@ - %@", bestAppSuggestion_->className(), bestAppSuggestion_->bundleIdentifier().value_or("")));
    } else if (auto item = _itemAtIndexPath(indexPath)) {
        cell->setText(FNFormat("%@ - %@", item->type(), item->displayIdentifier()));
    }
    return cell;
}

void HTMinimumViableSwitcherTableViewController::tableViewDidSelectRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath)
{
    auto target = delegate();
    if (_isSuggestionRow(indexPath)) {
        if (target)
            target->switcherContentControllerActivatedBestAppSuggestion(*this, bestAppSuggestion_);
        return;
    }
    auto item = _itemAtIndexPath(indexPath);
    if (!item)
        return;
    FNLog("Tapped: %@", item);
    if (target)
        target->switcherContentControllerSelectedItem(*this, item);
}

bool HTMinimumViableSwitcherTableViewController::tableViewCanEditRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath)
{
    auto item = _itemAtIndexPath(indexPath);
    auto target = delegate();
    return item && target && target->switcherContentControllerCanDeleteItem(*this, item);
}

void HTMinimumViableSwitcherTableViewController::tableViewCommitEditingStyleForRowAtIndexPath(PWTableView&, int style,
                                                                                              const FNIndexPath& indexPath)
{
    auto item = _itemAtIndexPath(indexPath);
    auto target = delegate();
    if (style != 1 || !item || !target)
        return;
    target->switcherContentControllerDeletedItem(*this, item);
    // The main switcher quits what the row stands for but leaves the list to its content: the
    // row goes as the deck's card does.
    removeDisplayItemUpdateScrollPositionForReasonCompletion(item, false, 1, nullptr);
}
