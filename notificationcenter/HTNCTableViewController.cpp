/*
 * Holds an ordered list of sections and, keyed by section identifier, the rows of each, and keeps
 * a table view in step with that store. Single edits go through performOperation(), which tries
 * the edit dry, then changes the store and the table in one batch, or only marks the table for
 * reload. Bulk changes replace the store and reload the table whole. The data source methods
 * answer from the store alone, so the table must never be told of a change the store lacks.
 * tableViewNeedsReload_ means the table is behind the store; the next layout pass or the next use
 * of a view settles it.
 */
#include "notificationcenter/HTNCTableViewController.h"

#include "notificationcenter/HTNotificationSeparatorView.h"

#include "core/HTPlatformController.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "hearthfoundation/HTFLog.h"
#include "lockscreen-notifications/HTNotificationCell.h"
#include "notificationcenter/HTInfoOperation.h"
#include "notificationcenter/HTInterfaceItemInfo.h"
#include "notificationcenter/HTNotificationRowActionFactory.h"
#include "notificationcenter/HTPOBulletinInfo.h"
#include "hearthui/HTUIBulletinActions.h"
#include "postwall/POBulletin.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWPanGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTableViewCell.h"
#include "toolkit/PWTableViewHeaderFooterView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Stands for "no such place" in an index. _insertRowAtIndexInSection() and _insertSectionAtIndex()
// refuse it, while _moveSectionToIndex() clamps it to the end of the list.
constexpr std::size_t kNCTableNotFound = std::numeric_limits<std::size_t>::max();

template <typename Info> std::optional<std::size_t> ncTableIndexOf(const std::vector<std::shared_ptr<Info>>& infos, const FNObject* info)
{
    if (!info)
        return std::nullopt;
    // Each held element is dereferenced, so the vectors must not contain null. The bulk loaders
    // strip nulls and the single edits refuse them for this reason.
    const auto found = std::find_if(infos.begin(), infos.end(), [&](const auto& held) { return held->isEqual(info); });
    return found == infos.end() ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(found - infos.begin()));
}

// Rows by their identifiers worked out once, compared as strings: a section may hold thousands.
std::optional<std::size_t> ncTableIndexOf(const std::vector<std::shared_ptr<HTRowInfo>>& rows, const FNObject* info)
{
    // Overload resolution prefers this plain function to the template for a vector of rows. A null
    // info, or one that is no HTInterfaceItemInfo, casts to null and counts as not found.
    const auto* row = dynamic_cast<const HTInterfaceItemInfo*>(info);
    if (!row)
        return std::nullopt;
    // The pointer test comes first because it is cheaper than comparing strings. The identifier
    // test lets a freshly made row find the stored one it stands for, so the match may be a
    // different object from the one passed in.
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const auto& held) { return held.get() == row || held->hasSameCachedIdentifierAs(*row); });
    return found == rows.end() ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(found - rows.begin()));
}

std::shared_ptr<HTInfoOperation> ncTableOperation(const char* label, std::shared_ptr<FNObject> operand)
{
    return HTInfoOperation::operationWithOperandLabel(std::move(operand), label);
}

std::shared_ptr<HTCompoundInfoOperand> ncTableCompound(std::shared_ptr<HTInfoOperand> active, std::shared_ptr<HTInfoOperand> reference)
{
    return HTCompoundInfoOperand::compoundOperandWithOperandReferenceOperand(std::move(active), std::move(reference));
}

// Rounded to the main screen's pixels, never negative.
double ncTableRoundedHeight(double height)
{
    // At scale 2 a height of 44.3 becomes 88.6 pixels, rounds to 89 and comes back as 44.5.
    // Without a screen, or with a scale of zero, the height is rounded to whole points. A negative
    // height gives 0.
    auto screen = PWScreen::mainScreen();
    const double scale = screen && screen->scale() > 0 ? screen->scale() : 1;
    return std::max(0.0, std::round(height * scale) / scale);
}

bool ncTableIsInternalInstall()
{
    auto platform = HTPlatformController::sharedInstance();
    return platform && platform->isInternalInstall();
}

} // namespace

// The answer for a delegate that doesn't override this; it matches what layoutMode() falls back to
// when there is no delegate at all.
int HTNCTableViewControllerDelegate::layoutModeForNotificationCenterTableViewController(const HTNCTableViewController&)
{
    auto screen = PWScreen::mainScreen();
    return screen && screen->_userInterfaceIdiom() == 1 ? 2 : 0;
}

HTNCTableViewController::HTNCTableViewController() : cellButtonFactory_(HTNotificationRowActionFactory::notificationCenterRowActionFactory())
{
    auto center = FNNotificationCenter::defaultCenter();
    // The observations end with the controller, on the main thread where they are posted.
    observations_.push_back(center->addObserverForName(PWAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification, nullptr, nullptr,
                                                       [this](const auto&) { setTableViewNeedsReload(); }));
    // A new text size makes the measured heights stale, so the infos' cached layout is dropped
    // here. The contrast change above only marks the table for reload, as the heights cached in
    // the infos still hold.
    for (const char* name : {PWContentSizeCategoryDidChangeNotification, PWAccessibilityLargeTextChangedNotification})
        observations_.push_back(center->addObserverForName(name, nullptr, nullptr, [this](const auto&) { invalidateCachedLayoutData(); }));
}

HTNCTableViewController::~HTNCTableViewController() = default;

void HTNCTableViewController::loadView()
{
    auto table = std::make_shared<PWTableView>();
    table->setAlwaysBounceVertical(true);
    // The table is itself the controller's view, so setNeedsLayout() on it leads to
    // viewWillLayoutSubviews(), where a pending reload is carried out. The controller must already
    // be owned by a shared_ptr, or shared_from_this() fails.
    setView(table);
    auto self = std::static_pointer_cast<HTNCTableViewController>(shared_from_this());
    table->setDataSource(self);
    table->setDelegate(self);
}

void HTNCTableViewController::viewDidLoad()
{
    auto table = tableView();
    table->setBackgroundColor(PWColor::clearColor());
    table->setOpaque(false);
    table->setShowsHorizontalScrollIndicator(false);
    if (PWScreen::mainScreen() && PWScreen::mainScreen()->_userInterfaceIdiom() == 1)
        table->setShowsVerticalScrollIndicator(false);
    if (usesTableViewSeparators_) {
        table->setSeparatorColor(HTNotificationSeparatorView::separatorForCurrentState()->color());
        table->_setSeparatorBackdropOverlayBlendMode(HTNotificationSeparatorView::blendMode());
        table->setTableFooterView(std::make_shared<PWView>(FNRect::make(0, 0, 0, 0)));
    }
    // Kinds met before the table existed were queued by _registerOrQueueReusableViewClassForInfo()
    // and are registered now, before the first reload can ask for a view of them. The exchange
    // leaves the queues empty, and later kinds go straight to the table.
    for (auto& [identifier, cellClass] : std::exchange(pendingCellClasses_, {}))
        table->registerClassForCellReuseIdentifier(std::move(cellClass), identifier);
    for (auto& [identifier, viewClass] : std::exchange(pendingHeaderFooterViewClasses_, {}))
        table->registerClassForHeaderFooterViewReuseIdentifier(std::move(viewClass), identifier);
    // The store may have been filled before the view loaded, so the new table starts out as behind
    // it.
    tableViewNeedsReload_ = true;
}

void HTNCTableViewController::_registerOrQueueReusableViewClassForInfo(const std::shared_ptr<HTInterfaceItemInfo>& info)
{
    // An info without a factory or an identifier has no view to register and is passed over.
    // dequeueViewForInfo() makes the same test, so it doesn't ask the table for such a kind.
    auto factory = info ? info->reusableViewClass() : nullptr;
    const std::string identifier = info ? info->reusableViewIdentifier() : std::string();
    if (!factory || identifier.empty())
        return;
    // Sections become header views and all other infos become cells. The factory is copied into
    // the closure, which therefore doesn't depend on the info staying alive, and a view of the
    // wrong type turns into null through the cast.
    if (std::dynamic_pointer_cast<HTSectionInfo>(info)) {
        PWTableView::HeaderFooterViewClass viewClass = [factory](const std::string& reuse) {
            return std::dynamic_pointer_cast<PWTableViewHeaderFooterView>(factory(reuse));
        };
        // Asking for tableView() would load the view too early, so the kind waits in a map until
        // then. Queuing the same identifier again replaces the earlier entry.
        if (isViewLoaded())
            tableView()->registerClassForHeaderFooterViewReuseIdentifier(std::move(viewClass), identifier);
        else
            pendingHeaderFooterViewClasses_[identifier] = std::move(viewClass);
        return;
    }
    PWTableView::CellClass cellClass = [factory](const std::string& reuse) { return std::dynamic_pointer_cast<PWTableViewCell>(factory(reuse)); };
    if (isViewLoaded())
        tableView()->registerClassForCellReuseIdentifier(std::move(cellClass), identifier);
    else
        pendingCellClasses_[identifier] = std::move(cellClass);
}

// Marks set by setTableViewNeedsReload() are settled here, so many changes made before one layout
// pass cost a single reload.
void HTNCTableViewController::viewWillLayoutSubviews() { reloadTableViewDataIfNecessary(); }

void HTNCTableViewController::viewDidAppear(bool animated)
{
    PWViewController::viewDidAppear(animated);
    _updateMotionGestureObservation();
}

void HTNCTableViewController::viewDidDisappear(bool animated)
{
    PWViewController::viewDidDisappear(animated);
    // viewIfLoaded() is used so that a table that was never loaded isn't created merely to end its
    // editing.
    if (auto table = std::dynamic_pointer_cast<PWTableView>(viewIfLoaded()))
        table->setEditing(false);
    HTMotionGestureController::sharedInstance()->removeGestureObserver(
        std::static_pointer_cast<HTNCTableViewController>(shared_from_this()));
}

// The raise

bool HTNCTableViewController::_hasFirstBulletinInSectionWithRaiseAction() const
{
    // Only the front row of each section counts. A section whose second bulletin supports the
    // raise, but whose first does not, gives no reason to listen.
    for (const auto& section : sections_) {
        const auto rows = rows_.find(section->identifier());
        const auto first = rows == rows_.end() || rows->second.empty() ? nullptr
                                                                       : std::dynamic_pointer_cast<HTPOBulletinInfo>(rows->second.front());
        const auto bulletin = first ? first->representedBulletin() : nullptr;
        if (bulletin && bulletin->ht_supportsRaiseAction())
            return true;
    }
    return false;
}

void HTNCTableViewController::_updateMotionGestureObservation()
{
    // Works out the answer afresh from the appearance state and the store, so a caller needs only
    // to call it after a change and not to know whether the table was listening before.
    auto self = std::static_pointer_cast<HTNCTableViewController>(shared_from_this());
    // A table out of sight leaves the raise to what shows (a banner, the lock screen): otherwise
    // one raise would run a bulletin's raise action twice.
    const bool shown = _appearanceState() == PWAppearanceState::Appeared || _appearanceState() == PWAppearanceState::Appearing;
    if (shown && _hasFirstBulletinInSectionWithRaiseAction())
        HTMotionGestureController::sharedInstance()->addGestureObserver(self);
    else
        HTMotionGestureController::sharedInstance()->removeGestureObserver(self);
}

void HTNCTableViewController::didReceiveRaiseGesture()
{
    auto owner = delegate();
    if (!owner)
        return;
    // Every section whose first bulletin answers the raise acts on it, not only the first.
    const auto sections = sections_;
    // The loop runs over a copy because the delegate may edit the store while handling an action.
    // The rows are looked up again for each section, so one whose rows have gone by then is
    // skipped.
    for (const auto& section : sections) {
        const auto* rows = rowsOf(section);
        const auto first = rows && !rows->empty() ? rows->front() : nullptr;
        const auto info = std::dynamic_pointer_cast<HTPOBulletinInfo>(first);
        const auto bulletin = info ? info->representedBulletin() : nullptr;
        if (bulletin && bulletin->ht_supportsRaiseAction())
            owner->notificationCenterTableViewControllerDidSelectActionForRowInSection(*this, bulletin->raiseAction(), first, section);
    }
}

// Goes through view(), unlike the viewIfLoaded() used elsewhere here. Code that must not bring the
// table into being checks isViewLoaded() first.
std::shared_ptr<PWTableView> HTNCTableViewController::tableView() { return std::static_pointer_cast<PWTableView>(view()); }

bool HTNCTableViewController::isShowing() const
{
    auto view = viewIfLoaded();
    return view && view->window();
}

// Store and queries

std::vector<std::shared_ptr<HTRowInfo>>* HTNCTableViewController::rowsOf(const std::shared_ptr<HTSectionInfo>& section)
{
    if (!section)
        return nullptr;
    // The pointer leads into the store itself, so it must not be kept across an edit that erases
    // the section's entry. Null means the section has no entry, which differs from an entry with
    // zero rows.
    const auto found = rows_.find(section->identifier());
    return found == rows_.end() ? nullptr : &found->second;
}

std::optional<std::vector<std::shared_ptr<HTRowInfo>>> HTNCTableViewController::rowsInSectionWithIdentifier(const std::string& identifier) const
{
    // Gives a copy, which later edits don't alter. An unknown or empty identifier gives nullopt,
    // while a known section without rows gives an empty vector.
    const auto found = identifier.empty() ? rows_.end() : rows_.find(identifier);
    if (found == rows_.end())
        return std::nullopt;
    return found->second;
}

bool HTNCTableViewController::hasContent() const
{
    // Sections alone don't count as content: a store with three sections and no rows answers
    // false, and the column then shows its unavailable view.
    return std::any_of(sections_.begin(), sections_.end(), [this](const auto& section) {
        const auto found = rows_.find(section->identifier());
        return found != rows_.end() && !found->second.empty();
    });
}

std::optional<std::size_t> HTNCTableViewController::indexOfSection(const std::shared_ptr<HTSectionInfo>& section) const
{
    return ncTableIndexOf(sections_, section.get());
}

std::optional<std::size_t> HTNCTableViewController::indexOfRowInSection(const std::shared_ptr<HTRowInfo>& row,
                                                                        const std::shared_ptr<HTSectionInfo>& section) const
{
    if (!section)
        return std::nullopt;
    // Rows are found through the section's identifier, so this alone doesn't prove that the
    // section is listed in sections_. indexPathForRowInSection() asks for both.
    const auto found = rows_.find(section->identifier());
    return found == rows_.end() ? std::nullopt : ncTableIndexOf(found->second, row.get());
}

std::shared_ptr<FNIndexPath> HTNCTableViewController::indexPathForRowInSection(const std::shared_ptr<HTRowInfo>& row,
                                                                               const std::shared_ptr<HTSectionInfo>& section) const
{
    const auto sectionIndex = indexOfSection(section);
    const auto rowIndex = sectionIndex ? indexOfRowInSection(row, section) : std::nullopt;
    return rowIndex ? PWIndexPathForRowInSection(*rowIndex, *sectionIndex) : nullptr;
}

// The frame every request goes through

void HTNCTableViewController::performOperation(OperationKind kind, const std::shared_ptr<HTInfoOperation>& operation, bool present,
                                               const StoreStep& store, const std::function<int()>& animation, const TableStep& table)
{
    // "present" means that the request fits the store, not that the item is in it: for an
    // insertion callers pass true when the item is absent. A request that doesn't fit is logged
    // and changes nothing.
    if (!present) {
        switch (kind) {
        case OperationKind::Insertion:
            HTFLog("Attempt to insert item already present in store: %@", operation->description());
            break;
        case OperationKind::Removal:
            HTFLog("Attempt to remove item not present in store: %@", operation->description());
            break;
        case OperationKind::Move:
            HTFLog("Attempt to move item not present in store: %@", operation->description());
            break;
        case OperationKind::Replacement:
            HTFLog("Attempt to replace item not present in store: %@", operation->description());
            break;
        }
        return;
    }
    const auto realRun = [&] {
        const bool changed = store(false);
        if (!changed)
            HTFLog("%@: Failed to update model: %@", description(), operation->description());
        return changed;
    };
    // The dry run changes nothing. An edit that the store would refuse ends here, before a reload
    // or a batch has been started for it.
    if (!store(true))
        return;
    if (!animationsEnabled_ || !isShowing()) {
        // Off screen, a loaded table that matches the store takes the change as a batch without
        // animation, so adding to a long section costs the same as to a short one; otherwise the
        // whole table is reloaded before it is next used.
        if (!animationsEnabled_ || tableViewNeedsReload_ || !isViewLoaded()) {
            // The table is already behind the store, or is about to be, so there is nothing to
            // gain from telling it of one step. Only the store changes, and the mark makes the
            // next reload pick up this edit along with any others.
            realRun();
            setTableViewNeedsReload();
            return;
        }
        auto tableView = this->tableView();
        tableView->beginUpdates();
        // The table hears of the step only if the store really changed, since it checks its own
        // count against the data source. With 3 rows shown and one inserted, the store must answer
        // 4. endUpdates() runs either way to close the batch.
        if (realRun())
            table(*tableView, PWTableViewRowAnimationNone);
        tableView->endUpdates();
        return;
    }
    // The table must match the store as it was before the edit. If a pending reload came after the
    // edit, the table would already count the new item and the step would add it a second time.
    _reloadTableForOperationIfNecessary(operation);
    // Asked before the store changes, so the delegate decides on the old contents. An operation
    // that passes no animation function gets the fade.
    const int rowAnimation = animation ? animation() : PWTableViewRowAnimationFade;
    auto tableView = this->tableView();
    tableView->beginUpdates();
    if (realRun())
        table(*tableView, rowAnimation);
    tableView->endUpdates();
}

void HTNCTableViewController::insertSectionBeforeSection(const std::shared_ptr<HTSectionInfo>& section,
                                                         const std::shared_ptr<HTSectionInfo>& before)
{
    auto operation = ncTableOperation("Insert Section", ncTableCompound(HTInfoOperand::operandWithSectionRow(section, nullptr),
                                                                         before ? HTInfoOperand::operandWithSectionRow(before, nullptr) : nullptr));
    // True when the section isn't stored yet, which is what performOperation() expects of an
    // insertion.
    const bool present = !indexOfSection(section);
    performOperation(
        OperationKind::Insertion, operation, present,
        [this, section, before](bool dryRun) {
            // Worked out anew on the dry and the real run. With sections A and C, inserting B
            // before C gives index 1; a null or unknown "before" gives 2, the end. The table step
            // then looks B up after the edit and is sure to find it.
            const auto at = indexOfSection(before);
            return _insertSectionAtIndex(section, at ? *at : sections_.size(), dryRun);
        },
        [this, section, before] {
            auto owner = delegate();
            return owner ? owner->notificationCenterTableViewControllerInsertionAnimationForRowInSection(*this, nullptr, before)
                         : PWTableViewRowAnimationFade;
        },
        [this, section](PWTableView& table, int animation) { table.insertSectionsWithRowAnimation({*indexOfSection(section)}, animation); });
}

void HTNCTableViewController::removeSection(const std::shared_ptr<HTSectionInfo>& section)
{
    auto operation = ncTableOperation("Remove Section", HTInfoOperand::operandWithSectionRow(section, nullptr));
    // Taken before the edit, because afterwards the section is no longer found. The table wants
    // the old position for a deletion: removing B from A, B, C is reported as 1.
    const auto before = indexOfSection(section);
    performOperation(
        OperationKind::Removal, operation, before.has_value(), [this, section](bool dryRun) { return _removeSection(section, dryRun); },
        [this, section] {
            auto owner = delegate();
            return owner ? owner->notificationCenterTableViewControllerRemovalAnimationForRowInSection(*this, nullptr, section)
                         : PWTableViewRowAnimationFade;
        },
        [before](PWTableView& table, int animation) { table.deleteSectionsWithRowAnimation({*before}, animation); });
}

void HTNCTableViewController::moveSectionBeforeSection(const std::shared_ptr<HTSectionInfo>& section,
                                                       const std::shared_ptr<HTSectionInfo>& before)
{
    auto operation = ncTableOperation("Move Section", ncTableCompound(HTInfoOperand::operandWithSectionRow(section, nullptr),
                                                                       HTInfoOperand::operandWithSectionRow(before, nullptr)));
    // The table needs the old index as the source and the new one as the target, so "from" is read
    // now and the target after the edit. Moving A before D in A, B, C, D gives B, C, A, D,
    // reported as 0 to 2.
    const auto from = indexOfSection(section);
    performOperation(
        OperationKind::Move, operation, from.has_value(),
        [this, section, before](bool dryRun) {
            // An unknown "before" sends the section to the end. Moving a section before itself
            // yields its own index, which _moveSectionToIndex() refuses in the dry run, so nothing
            // happens.
            const auto at = indexOfSection(before);
            return _moveSectionToIndex(section, at ? std::min(sections_.size(), *at) : kNCTableNotFound, dryRun);
        },
        nullptr, [this, section, from](PWTableView& table, int) { table.moveSectionToSection(*from, *indexOfSection(section)); });
}

void HTNCTableViewController::replaceWithSectionSection(const std::shared_ptr<HTSectionInfo>& section,
                                                        const std::shared_ptr<HTSectionInfo>& old)
{
    auto operation = ncTableOperation("Replace Section", ncTableCompound(HTInfoOperand::operandWithSectionRow(section, nullptr),
                                                                          HTInfoOperand::operandWithSectionRow(old, nullptr)));
    // A new section that is another one already stored would be held twice.
    if (section && old && !section->isEqual(old.get()) && indexOfSection(section)) {
        HTFLog("Attempt to insert item already present in store: %@", operation->description());
        return;
    }
    performOperation(
        OperationKind::Replacement, operation, indexOfSection(old).has_value(),
        [this, section, old](bool dryRun) { return _replaceWithSectionSection(section, old, dryRun); },
        [this, section] {
            auto owner = delegate();
            return owner ? owner->notificationCenterTableViewControllerReplacementAnimationForRowInSection(*this, nullptr, section)
                         : PWTableViewRowAnimationFade;
        },
        [this, section](PWTableView& table, int animation) {
            // The rows pass to the new section unchanged, so only the header needs to be drawn
            // again.
            table.reloadSectionHeaderFootersWithRowAnimation({*indexOfSection(section)}, animation);
        });
}

void HTNCTableViewController::insertRowBeforeRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTRowInfo>& before,
                                                          const std::shared_ptr<HTSectionInfo>& section)
{
    auto operation = ncTableOperation("Insert Row", ncTableCompound(HTInfoOperand::operandWithSectionRow(section, row),
                                                                     HTInfoOperand::operandWithSectionRow(section, before)));
    // Also true when the section is unknown, since the row can't be found there. Such a request is
    // turned down by the dry run instead, without a message.
    const bool present = !indexOfRowInSection(row, section);
    performOperation(
        OperationKind::Insertion, operation, present,
        [this, row, before, section](bool dryRun) {
            const auto* rows = rowsOf(section);
            std::size_t at = kNCTableNotFound;
            // With rows r1 and r2, inserting before r2 gives 1, and a null or unknown "before"
            // gives 2, which appends. A section without an entry keeps the not-found value, and
            // the insertion is then refused.
            if (rows) {
                const auto beforeIndex = ncTableIndexOf(*rows, before.get());
                at = std::min(rows->size(), beforeIndex ? *beforeIndex : kNCTableNotFound);
            }
            return _insertRowAtIndexInSection(row, at, section, dryRun);
        },
        [this, row, section] {
            auto owner = delegate();
            return owner ? owner->notificationCenterTableViewControllerInsertionAnimationForRowInSection(*this, row, section)
                         : PWTableViewRowAnimationFade;
        },
        [this, row, section](PWTableView& table, int animation) {
            table.insertRowsAtIndexPathsWithRowAnimation({indexPathForRowInSection(row, section)}, animation);
        });
}

void HTNCTableViewController::removeRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTSectionInfo>& section)
{
    // A null row stands for the section itself, so this call then removes the section and all its
    // rows.
    if (!row)
        return removeSection(section);
    auto operation = ncTableOperation("Remove Row", HTInfoOperand::operandWithSectionRow(section, row));
    // The path is kept from before the edit, as the row can't be looked up once it has gone and
    // the deletion is given by its old place.
    const auto path = indexPathForRowInSection(row, section);
    performOperation(
        OperationKind::Removal, operation, path != nullptr,
        [this, row, section](bool dryRun) { return _removeRowFromSection(row, section, dryRun); },
        [this, row, section] {
            auto owner = delegate();
            return owner ? owner->notificationCenterTableViewControllerRemovalAnimationForRowInSection(*this, row, section)
                         : PWTableViewRowAnimationFade;
        },
        [path](PWTableView& table, int animation) { table.deleteRowsAtIndexPathsWithRowAnimation({path}, animation); });
}

void HTNCTableViewController::moveRowBeforeRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTRowInfo>& before,
                                                        const std::shared_ptr<HTSectionInfo>& section)
{
    auto operation = ncTableOperation("Move Row", ncTableCompound(HTInfoOperand::operandWithSectionRow(section, row),
                                                                   HTInfoOperand::operandWithSectionRow(section, before)));
    // The store step refuses even the dry run, so performOperation() stops there. That is why the
    // animation and table functions may be null: neither is reached. The store and the table stay
    // as they were.
    performOperation(
        OperationKind::Move, operation, indexPathForRowInSection(row, section) != nullptr,
        [](bool) {
            HTFLog("%s: moving rows is not supported", std::string("moveRowBeforeRowInSection"));
            return false;
        },
        nullptr, nullptr);
}

void HTNCTableViewController::replaceWithRowRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTRowInfo>& old,
                                                         const std::shared_ptr<HTSectionInfo>& section)
{
    auto operation = ncTableOperation("Replace Row", ncTableCompound(HTInfoOperand::operandWithSectionRow(nullptr, row),
                                                                      HTInfoOperand::operandWithSectionRow(section, old)));
    // A new row that is another one already in the section would be held twice.
    if (row && old && !row->isEqual(old.get()) && indexOfRowInSection(row, section)) {
        HTFLog("Attempt to insert item already present in store: %@", operation->description());
        return;
    }
    // The old row must be in the section. The new one takes over its index, so after the edit the
    // table step finds the path by looking up the new row, even if its identifier differs.
    performOperation(
        OperationKind::Replacement, operation, indexPathForRowInSection(old, section) != nullptr,
        [this, row, old, section](bool dryRun) { return _replaceWithRowRowInSection(row, old, section, dryRun); },
        [this, row] {
            auto owner = delegate();
            return owner ? owner->notificationCenterTableViewControllerReplacementAnimationForRowInSection(*this, row, nullptr)
                         : PWTableViewRowAnimationFade;
        },
        [this, row, section](PWTableView& table, int animation) {
            table.reloadRowsAtIndexPathsWithRowAnimation({indexPathForRowInSection(row, section)}, animation);
        });
}

void HTNCTableViewController::performOperationsWithoutAnimation(const std::function<void()>& operations)
{
    if (!operations)
        return;
    // The former value is put back rather than true, so a nested call doesn't switch animation on
    // again for the outer one. Meanwhile performOperation() edits the store and marks the table,
    // and a long run of edits ends in one reload.
    const bool was = animationsEnabled_;
    animationsEnabled_ = false;
    operations();
    animationsEnabled_ = was;
}

// Primitive store edits

bool HTNCTableViewController::_insertSectionAtIndex(const std::shared_ptr<HTSectionInfo>& section, std::optional<std::size_t> index, bool dryRun)
{
    // An index equal to the number of sections appends; anything larger is refused. All checks
    // stand before the dry-run return, so a dry run and a real run agree as long as the store
    // doesn't change in between.
    if (!section || !index || *index == kNCTableNotFound || *index > sections_.size())
        return false;
    if (dryRun)
        return true;
    sections_.insert(sections_.begin() + static_cast<std::ptrdiff_t>(*index), section);
    // Rows left under this identifier are reported and then dropped, because a new section starts
    // with an empty entry. The entry is needed: _insertRowAtIndexInSection() refuses a section
    // that has none.
    if (rows_.count(section->identifier()) != 0)
        HTFLog("There are already bulletins associated with this section: %@", section->description());
    rows_[section->identifier()] = {};
    _registerOrQueueReusableViewClassForInfo(section);
    _updateMotionGestureObservation();
    return true;
}

bool HTNCTableViewController::_removeSection(const std::shared_ptr<HTSectionInfo>& section, bool dryRun)
{
    if (!section)
        return false;
    // Whether the section is stored isn't checked here. removeSection() has done so through
    // performOperation(), and a direct call for an unknown section would still answer true.
    if (dryRun)
        return true;
    if (const auto* rows = rowsOf(section); rows && !rows->empty())
        HTFLog("There are remaining bulletins for the section being removed: %@", section->description());
    // Rows still held go with the section; the message above only reports them.
    rows_.erase(section->identifier());
    if (const auto at = indexOfSection(section))
        sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(*at));
    _updateMotionGestureObservation();
    return true;
}

bool HTNCTableViewController::_moveSectionToIndex(const std::shared_ptr<HTSectionInfo>& section, std::optional<std::size_t> index, bool dryRun)
{
    const auto from = indexOfSection(section);
    if (!from || !index || *index == *from)
        return false;
    if (dryRun)
        return true;
    // Lands just before the section that was at the target index, or last.
    const std::size_t to = std::min(*index, sections_.size());
    // Moving A before C in A, B, C, D: a null goes in at 2, A is erased at 0, and the null in B,
    // null, C, D takes A. Moving D before B puts the null at 1, which shifts D from 3 to 4, hence
    // the "+ 1". While the null is in the list no lookup may run, as lookups dereference each
    // section.
    auto held = sections_[*from];
    sections_.insert(sections_.begin() + static_cast<std::ptrdiff_t>(to), nullptr);
    sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(to < *from ? *from + 1 : *from));
    *std::find(sections_.begin(), sections_.end(), nullptr) = std::move(held);
    _registerOrQueueReusableViewClassForInfo(section);
    return true;
}

bool HTNCTableViewController::_replaceWithSectionSection(const std::shared_ptr<HTSectionInfo>& section,
                                                         const std::shared_ptr<HTSectionInfo>& old, bool dryRun)
{
    const auto at = section ? indexOfSection(old) : std::nullopt;
    if (!at)
        return false;
    if (dryRun)
        return true;
    sections_[*at] = section;
    // The rows are taken out before the old entry is erased, or they would be lost with it. When
    // both sections share an identifier the erase is skipped and the rows return under the same
    // key.
    auto rows = std::move(rows_[old->identifier()]);
    if (old->identifier() != section->identifier())
        rows_.erase(old->identifier());
    rows_[section->identifier()] = std::move(rows);
    _registerOrQueueReusableViewClassForInfo(section);
    _updateMotionGestureObservation();
    return true;
}

bool HTNCTableViewController::_insertRowAtIndexInSection(const std::shared_ptr<HTRowInfo>& row, std::optional<std::size_t> index,
                                                         const std::shared_ptr<HTSectionInfo>& section, bool dryRun)
{
    // The section must be listed and also have an entry for its rows; either one missing refuses
    // the row.
    auto* rows = indexOfSection(section) ? rowsOf(section) : nullptr;
    if (!row || !rows || !index || *index == kNCTableNotFound || *index > rows->size())
        return false;
    // A row is held at most once in a section. The dry run refuses a duplicate silently, so the
    // message appears only if a real run meets one.
    if (ncTableIndexOf(*rows, row.get())) {
        if (!dryRun)
            HTFLog("Attempt to insert existing row: %@", row->description());
        return false;
    }
    if (dryRun)
        return true;
    rows->insert(rows->begin() + static_cast<std::ptrdiff_t>(*index), row);
    _registerOrQueueReusableViewClassForInfo(row);
    addChildRowIfPossible(row);
    return true;
}

bool HTNCTableViewController::_removeRowFromSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTSectionInfo>& section,
                                                    bool dryRun)
{
    auto* rows = indexOfSection(section) ? rowsOf(section) : nullptr;
    const auto at = rows ? ncTableIndexOf(*rows, row.get()) : std::nullopt;
    if (!at)
        return false;
    if (dryRun)
        return true;
    // Passes the stored row rather than the caller's, which may be another object with the same
    // identifier, and does so before the erase makes the index invalid.
    removeChildRowIfPossible((*rows)[*at]);
    rows->erase(rows->begin() + static_cast<std::ptrdiff_t>(*at));
    return true;
}

bool HTNCTableViewController::_replaceWithRowRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTRowInfo>& old,
                                                          const std::shared_ptr<HTSectionInfo>& section, bool dryRun)
{
    auto* rows = row && indexOfSection(section) ? rowsOf(section) : nullptr;
    const auto at = rows ? ncTableIndexOf(*rows, old.get()) : std::nullopt;
    if (!at)
        return false;
    if (dryRun)
        return true;
    addChildRowIfPossible(row);
    // Here too the stored row is the one let go, so it must be read before the new row overwrites
    // its place.
    removeChildRowIfPossible((*rows)[*at]);
    (*rows)[*at] = row;
    _registerOrQueueReusableViewClassForInfo(row);
    return true;
}

// Bulk changes

void HTNCTableViewController::reorderSections(const std::vector<std::shared_ptr<HTSectionInfo>>& sections)
{
    // Lists of different length are never the same, and a null in the new list also counts as a
    // difference. When the order already matches, the reload is spared.
    const bool same = std::equal(sections.begin(), sections.end(), sections_.begin(), sections_.end(),
                                 [](const auto& one, const auto& other) { return one && other && one->isEqual(other.get()); });
    if (same)
        return;
    sections_.clear();
    // Only the list of sections changes. Rows are keyed by identifier, so they follow their
    // sections to the new places without being touched.
    std::copy_if(sections.begin(), sections.end(), std::back_inserter(sections_), [](const auto& section) { return section != nullptr; });
    _reloadOrInvalidateTableViewData();
}

void HTNCTableViewController::reloadSectionsWithRowPopulator(const std::vector<std::shared_ptr<HTSectionInfo>>& sections,
                                                             const RowPopulator& populator)
{
    sections_.clear();
    std::copy_if(sections.begin(), sections.end(), std::back_inserter(sections_), [](const auto& section) { return section != nullptr; });
    // The old rows go before the populator runs, so a populator that looks into the store sees the
    // new sections, but rows only for those already filled.
    rows_.clear();
    for (const auto& section : sections_) {
        _registerOrQueueReusableViewClassForInfo(section);
        if (!populator)
            continue;
        auto rows = populator(section);
        // Lookups dereference each held row, so nulls are taken out before the rows reach the
        // store.
        rows.erase(std::remove(rows.begin(), rows.end(), nullptr), rows.end());
        for (const auto& row : rows)
            _registerOrQueueReusableViewClassForInfo(row);
        rows_[section->identifier()] = std::move(rows);
    }
    _reloadOrInvalidateTableViewData();
}

void HTNCTableViewController::reloadRowsInSection(const std::vector<std::shared_ptr<HTRowInfo>>& rows, const std::shared_ptr<HTSectionInfo>& section)
{
    // For a section that isn't listed the new rows are ignored, but the table is reloaded all the
    // same.
    if (auto* held = indexOfSection(section) ? rowsOf(section) : nullptr) {
        *held = rows;
        held->erase(std::remove(held->begin(), held->end(), nullptr), held->end());
        for (const auto& row : *held)
            _registerOrQueueReusableViewClassForInfo(row);
    }
    _reloadOrInvalidateTableViewData();
}

void HTNCTableViewController::invalidateData()
{
    sections_.clear();
    rows_.clear();
    // The table is only marked here, not reloaded at once as the bulk loaders do, so it catches up
    // at the next layout pass or when a view is next asked for.
    setTableViewNeedsReload();
}

// Views

std::shared_ptr<PWView> HTNCTableViewController::viewForRowInSection(const std::shared_ptr<HTRowInfo>& row,
                                                                     const std::shared_ptr<HTSectionInfo>& section)
{
    // Without a loaded view there can be no row or header view, so null is returned and nothing is
    // loaded. A null row asks for the section's header.
    const auto sectionIndex = section && isViewLoaded() ? indexOfSection(section) : std::nullopt;
    if (!sectionIndex)
        return nullptr;
    if (!row) {
        reloadTableViewDataIfNecessary();
        return tableView()->headerViewForSection(*sectionIndex);
    }
    const auto rowIndex = indexOfRowInSection(row, section);
    if (!rowIndex)
        return nullptr;
    // The indexes come from the store, so a table that is behind it must catch up first or it
    // would hand back the view of another row.
    reloadTableViewDataIfNecessary();
    return tableView()->cellForRowAtIndexPath(*PWIndexPathForRowInSection(*rowIndex, *sectionIndex));
}

FNRect HTNCTableViewController::tableViewFrame() const { return isViewLoaded() ? viewIfLoaded()->frame() : FNRect{}; }

void HTNCTableViewController::setTableViewFrame(const FNRect& frame)
{
    if (tableViewFrame() == frame)
        return;
    reloadTableViewDataIfNecessary();
    // Read before the frame is set, to tell a change of width from one of height alone. From 320
    // by 400 to 320 by 500 the measured rows stay valid and no full reload follows. A view that
    // isn't loaded counts as width 0.
    const double width = tableViewFrame().size.width;
    tableView()->setFrame(frame);
    if (frame.size.width != width) {
        // The rows were measured for another width.
        invalidateCachedLayoutData();
        // invalidateCachedLayoutData() gives a showing table only an empty batch. The mark makes
        // sure that the full reload on the next line takes place in that case too.
        setTableViewNeedsReload();
        reloadTableViewDataIfNecessary();
    }
    _updateReusableViews();
}

void HTNCTableViewController::_updateReusableViews()
{
    if (!isViewLoaded())
        return;
    auto table = tableView();
    const int mode = layoutMode();
    // Refreshes views that already exist instead of making the table fetch new ones through a
    // reload. A row for which the table gives no cell is skipped. The mode is asked for once, so
    // all views in one pass get the same.
    const auto update = [mode](const std::shared_ptr<PWView>& view, HTInterfaceItemInfo& info) {
        if (!view)
            return;
        info.populateReusableView(view);
        if (auto caching = std::dynamic_pointer_cast<HTModalLayoutCaching>(view))
            caching->setLayoutMode(mode);
    };
    for (std::size_t index = 0; index < sections_.size(); ++index) {
        update(table->headerViewForSection(index), *sections_[index]);
        const auto* rows = rowsOf(sections_[index]);
        for (std::size_t row = 0; rows && row < rows->size(); ++row)
            update(table->cellForRowAtIndexPath(*PWIndexPathForRowInSection(row, index)), *(*rows)[row]);
    }
}

int HTNCTableViewController::layoutMode() const
{
    if (auto owner = delegate())
        return owner->layoutModeForNotificationCenterTableViewController(*this);
    auto screen = PWScreen::mainScreen();
    return screen && screen->_userInterfaceIdiom() == 1 ? 2 : 0;
}

int HTNCTableViewController::sectionLocationForIndexPath(std::size_t row, std::size_t section) const
{
    const auto found = section < sections_.size() ? rows_.find(sections_[section]->identifier()) : rows_.end();
    const std::size_t count = found == rows_.end() ? 0 : found->second.size();
    // In a section of three, row 0 is top, row 1 middle and row 2 bottom. A single row carries
    // both the top and the bottom flag, and an unknown or empty section gives none.
    if (count == 0)
        return HTSectionLocationNone;
    if (row == 0)
        return count == 1 ? HTSectionLocationTop | HTSectionLocationBottom : HTSectionLocationTop;
    return row + 1 >= count ? HTSectionLocationBottom : HTSectionLocationMiddle;
}

// Layout invalidation and reloads

void HTNCTableViewController::invalidateCachedLayoutData()
{
    for (const auto& section : sections_) {
        section->invalidateCachedLayoutData();
        if (const auto* rows = rowsOf(section))
            for (const auto& row : *rows)
                row->invalidateCachedLayoutData();
    }
    // Comes after the infos have dropped their cached heights; the other way round the table could
    // be given the old heights again.
    invalidateSectionAndRowViewHeights(nullptr);
}

void HTNCTableViewController::invalidateSectionAndRowViewHeights(const std::function<void(bool)>& completion)
{
    // A showing table that matches the store gets an empty batch, so it can take up new heights
    // without a full reload. In all other cases the table is marked, and the completion hears
    // false at once, before any reload has run.
    if (!tableViewNeedsReload_ && isShowing()) {
        tableView()->performBatchUpdatesCompletion(nullptr, completion);
        return;
    }
    setTableViewNeedsReload();
    if (completion)
        completion(false);
}

void HTNCTableViewController::setTableViewNeedsReload()
{
    tableViewNeedsReload_ = true;
    // A table that isn't loaded keeps just the flag, and viewDidLoad() sets it again in any case.
    if (auto view = viewIfLoaded())
        view->setNeedsLayout();
}

void HTNCTableViewController::reloadTableViewDataIfNecessary()
{
    if (tableViewNeedsReload_ && isViewLoaded())
        _reloadTableViewData();
}

void HTNCTableViewController::_reloadTableViewData()
{
    // Cleared before the reload, so that a mark set while the data source is answering survives
    // and leads to another reload.
    tableViewNeedsReload_ = false;
    tableView()->reloadData();
}

void HTNCTableViewController::_reloadOrInvalidateTableViewData()
{
    // A loaded table reloads at once even when it is off screen, so callers can rely on it
    // matching the store when a bulk change returns.
    if (isViewLoaded())
        _reloadTableViewData();
    else
        tableViewNeedsReload_ = true;
}

void HTNCTableViewController::_reloadTableForOperationIfNecessary(const std::shared_ptr<HTInfoOperation>& operation)
{
    // Usually the table is up to date when an animated edit arrives. If it isn't, internal
    // installs log the operation and the store before the reload brings both into line and hides
    // the difference.
    if (!tableViewNeedsReload_)
        return;
    if (ncTableIsInternalInstall()) {
        FNLog("%@: unanticipated reload required for operation: %@", description(), operation->description());
        FNLog("Please file a problem report on the notification centre with this system log attached");
        logStoreDiagnostics();
    }
    reloadTableViewDataIfNecessary();
}

void HTNCTableViewController::logStoreDiagnostics() const
{
    std::vector<FNValue> identifiers;
    for (const auto& section : sections_)
        identifiers.emplace_back(section->identifier());
    FNLog("%@: ordered section IDs: %@", description(), FNValue(identifiers));
    for (const auto& [identifier, rows] : rows_) {
        std::string list;
        for (const auto& row : rows)
            list += (list.empty() ? "" : ", ") + row->description();
        FNLog("%@: rows for sectionID '%@': %@", description(), identifier, "(" + list + ")");
    }
    // The table's own counts are logged beside the store's, so that the section where the two
    // disagree can be found. Without a loaded view only the store is listed.
    if (auto table = std::static_pointer_cast<PWTableView>(viewIfLoaded())) {
        FNLog("%@: table section count: %ld", description(), static_cast<long>(table->numberOfSections()));
        for (std::size_t index = 0; index < table->numberOfSections(); ++index)
            FNLog("%@: table row count for section '%ld': %ld", description(), static_cast<long>(index),
                  static_cast<long>(table->numberOfRowsInSection(index)));
    }
}

bool HTNCTableViewController::selectRowInSection(const std::shared_ptr<HTRowInfo>& row, const std::shared_ptr<HTSectionInfo>& section)
{
    auto owner = delegate();
    // Follows the course of a tap: the delegate may first decline the highlight, and only then is
    // it told of the selection. The result is the delegate's own answer, or false without one; the
    // table's selection is not touched.
    if (!owner || !owner->notificationCenterTableViewControllerShouldHighlightRowInSection(*this, row, section))
        return false;
    return owner->notificationCenterTableViewControllerDidSelectRowInSection(*this, row, section);
}

// Table data source

std::size_t HTNCTableViewController::numberOfSectionsInTableView(PWTableView&) { return sections_.size(); }

std::size_t HTNCTableViewController::tableViewNumberOfRowsInSection(PWTableView&, std::size_t section)
{
    // A section index past the end, or a section without an entry, counts as having no rows.
    const auto* rows = section < sections_.size() ? rowsOf(sections_[section]) : nullptr;
    return rows ? rows->size() : 0;
}

std::shared_ptr<HTRowInfo> HTNCTableViewController::rowAtIndexPath(const FNIndexPath& indexPath) const
{
    // A path is section first, then row. One that no longer fits the store gives null, so a
    // non-null row also proves the section index valid; the highlight and selection methods index
    // sections_ on the strength of that.
    if (indexPath.length() != 2 || indexPath.indexAtPosition(0) >= sections_.size())
        return nullptr;
    const auto found = rows_.find(sections_[indexPath.indexAtPosition(0)]->identifier());
    const std::size_t row = indexPath.indexAtPosition(1);
    return found != rows_.end() && row < found->second.size() ? found->second[row] : nullptr;
}

std::shared_ptr<PWView> HTNCTableViewController::dequeueViewForInfo(PWTableView& table, HTInterfaceItemInfo& info, bool header)
{
    const std::string identifier = info.reusableViewIdentifier();
    if (!info.reusableViewClass() || identifier.empty())
        return nullptr;
    // The store's edits registered the kind; the table makes a new view of it when none is free.
    auto view = header ? std::shared_ptr<PWView>(table.dequeueReusableHeaderFooterViewWithIdentifier(identifier))
                       : std::shared_ptr<PWView>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!view)
        return nullptr;
    // The view may have served another info before, so it is filled afresh each time, and the
    // layout mode is set after its contents.
    info.populateReusableView(view);
    if (auto caching = std::dynamic_pointer_cast<HTModalLayoutCaching>(view))
        caching->setLayoutMode(layoutMode());
    else if (header)
        HTFLog("Bulletin section header <%@> does not conform to HTModalLayoutCaching", view->description());
    return view;
}

std::shared_ptr<PWTableViewCell> HTNCTableViewController::tableViewCellForRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath)
{
    auto row = rowAtIndexPath(indexPath);
    // The cast also turns away a dequeued view that isn't a cell. That case, an unknown path and a
    // row without a view class all end in the plain cell below.
    auto cell = row ? std::dynamic_pointer_cast<PWTableViewCell>(dequeueViewForInfo(table, *row, false)) : nullptr;
    if (cell)
        return cell;
    if (ncTableIsInternalInstall()) {
        const bool valid = row != nullptr;
        FNLog("%@: table view requested cell for %@ section (%ld), row (%ld), %@ no cell was returned.", description(),
              valid ? "valid" : "invalid", static_cast<long>(indexPath.indexAtPosition(0)), static_cast<long>(indexPath.indexAtPosition(1)),
              valid ? "but" : "so");
        logStoreDiagnostics();
    }
    // The table is never left without a cell.
    return std::make_shared<PWTableViewCell>(0, std::nullopt);
}

double HTNCTableViewController::tableViewHeightForRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath)
{
    auto row = rowAtIndexPath(indexPath);
    // A row without a view class takes no space; tableViewCellForRowAtIndexPath() would have only
    // an empty cell for it.
    if (!row || !row->reusableViewClass())
        return 0;
    // The path holds the section at 0 and the row at 1, while sectionLocationForIndexPath() takes
    // the row first, hence the crossed order.
    const double height = row->heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(
        this, layoutMode(), sectionLocationForIndexPath(indexPath.indexAtPosition(1), indexPath.indexAtPosition(0)));
    return ncTableRoundedHeight(height);
}

std::shared_ptr<PWTableViewHeaderFooterView> HTNCTableViewController::tableViewViewForHeaderInSection(PWTableView& table, std::size_t section)
{
    if (section >= sections_.size())
        return nullptr;
    return std::dynamic_pointer_cast<PWTableViewHeaderFooterView>(dequeueViewForInfo(table, *sections_[section], true));
}

double HTNCTableViewController::tableViewHeightForHeaderInSection(PWTableView&, std::size_t section)
{
    if (section >= sections_.size() || !sections_[section]->reusableViewClass())
        return 0;
    // A header lies outside the run of rows, so it is measured with no section location.
    const double height = sections_[section]->heightForReusableViewForNotificationCenterTableViewControllerLayoutModeSectionLocation(
        this, layoutMode(), HTSectionLocationNone);
    return ncTableRoundedHeight(height);
}

bool HTNCTableViewController::tableViewShouldHighlightRowAtIndexPath(PWTableView& table, const FNIndexPath& indexPath)
{
    auto owner = delegate();
    auto row = rowAtIndexPath(indexPath);
    // rowAtIndexPath() has vouched for the path, so sections_ can be indexed with it directly. The
    // delegate is asked only about rows that exist.
    if (!owner || !row || !owner->notificationCenterTableViewControllerShouldHighlightRowInSection(*this, row, sections_[indexPath.indexAtPosition(0)]))
        return false;
    // Never under a scrolling finger.
    const auto state = table.panGestureRecognizer()->state();
    return state != PWGestureRecognizerState::Began && state != PWGestureRecognizerState::Changed;
}

// Swiping a row: its bulletin's swipe actions and the dismiss button; a chosen one goes to the
// delegate with the row and section found at the path then.

bool HTNCTableViewController::tableViewCanEditRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath)
{
    // When bulletins can be dismissed, each row may be swiped. Otherwise the row needs a bulletin
    // with at least one minimal supplementary action.
    if (canDismissBulletins_)
        return true;
    const auto info = std::dynamic_pointer_cast<HTPOBulletinInfo>(rowAtIndexPath(indexPath));
    const auto bulletin = info ? info->representedBulletin() : nullptr;
    return bulletin && !ht_minimalSupplementaryActions(*bulletin).empty();
}

std::optional<std::vector<std::shared_ptr<PWTableViewRowAction>>>
HTNCTableViewController::tableViewEditActionsForRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath)
{
    const auto info = std::dynamic_pointer_cast<HTPOBulletinInfo>(rowAtIndexPath(indexPath));
    const auto bulletin = info ? info->representedBulletin() : nullptr;
    if (!bulletin)
        return std::nullopt;
    const std::size_t section = indexPath.indexAtPosition(0), row = indexPath.indexAtPosition(1);
    const auto* rows = section < sections_.size() ? rowsOf(sections_[section]) : nullptr;
    // In a section of three, row 2 is the last because 2 + 1 equals 3. A lone row is passed as
    // both first and last.
    const bool last = rows && row + 1 == rows->size();
    // The handler may run long after this call, so it holds the controller weakly and does nothing
    // once the controller or its delegate has gone.
    std::weak_ptr<HTNCTableViewController> weak = std::static_pointer_cast<HTNCTableViewController>(shared_from_this());
    return cellButtonFactory_->rowActionsForBulletinIsFirstIsLastHandler(
        bulletin, row == 0, last, [weak](const std::shared_ptr<POAction>& action, const std::shared_ptr<FNIndexPath>& path) {
            auto self = weak.lock();
            auto owner = self ? self->delegate() : nullptr;
            // The store may have changed since the actions were made, so the path is checked again
            // here. A path that now points to no row is dropped.
            if (!owner || !action || !path || path->length() != 2 || path->indexAtPosition(0) >= self->sections_.size())
                return;
            const auto chosenRow = self->rowAtIndexPath(*path);
            if (chosenRow)
                owner->notificationCenterTableViewControllerDidSelectActionForRowInSection(*self, action, chosenRow,
                                                                                         self->sections_[path->indexAtPosition(0)]);
        });
}

void HTNCTableViewController::tableViewDidSelectRowAtIndexPath(PWTableView&, const FNIndexPath& indexPath)
{
    auto owner = delegate();
    if (auto row = rowAtIndexPath(indexPath); owner && row)
        owner->notificationCenterTableViewControllerDidSelectRowInSection(*this, row, sections_[indexPath.indexAtPosition(0)]);
}

// Scrolling

void HTNCTableViewController::scrollViewDidScroll(const std::shared_ptr<PWScrollView>& scrollView)
{
    if (auto owner = delegate())
        owner->scrollViewDidScroll(scrollView);
}

void HTNCTableViewController::scrollViewWillBeginDragging(const std::shared_ptr<PWScrollView>&)
{
    // Posted by name alone, without this controller, so a listener can't tell from the
    // notification which table is being scrolled.
    FNNotificationCenter::defaultCenter()->postNotificationName("HTNCTableViewWillScroll");
}

void HTNCTableViewController::scrollViewDidEndDecelerating(const std::shared_ptr<PWScrollView>&)
{
    FNNotificationCenter::defaultCenter()->postNotificationName("HTNCTableViewDidFinishScrolling");
}
