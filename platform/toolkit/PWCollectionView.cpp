/*
 * Shows a data source's items as cells, placed by a layout object, along with the layout's
 * decoration views. A layout pass counts the items, lets the layout prepare, places what it lists
 * for the bounds and removes the rest; removed cells with an identifier wait in a pool to be
 * dequeued again. Inserts and deletes are gathered in pendingUpdates_ and carried out as one
 * animated batch, which renumbers the cells on show instead of remaking them. Both paths share
 * cells_ and decorations_, keyed by index path, which must agree with the data source's numbering
 * whenever a layout pass runs. Taps are worked out from where each touch began and ended.
 */
#include "toolkit/PWCollectionView.h"

#include "foundation/FNFormat.h"
#include "toolkit/PWTouch.h"

#include <algorithm>
#include <cmath>
#include <utility>

std::shared_ptr<PWCollectionViewLayoutAttributes>
PWCollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(PWCollectionIndexPath indexPath)
{
    auto attributes = std::make_shared<PWCollectionViewLayoutAttributes>();
    attributes->indexPath_ = indexPath;
    return attributes;
}

std::shared_ptr<PWCollectionViewLayoutAttributes>
PWCollectionViewLayoutAttributes::layoutAttributesForDecorationViewOfKindWithIndexPath(std::string kind, PWCollectionIndexPath indexPath)
{
    auto attributes = std::make_shared<PWCollectionViewLayoutAttributes>();
    attributes->category_ = Category::DecorationView;
    attributes->kind_ = std::move(kind);
    attributes->indexPath_ = indexPath;
    return attributes;
}

std::shared_ptr<PWCollectionViewLayoutAttributes> PWCollectionViewLayoutAttributes::copy() const
{
    // Copied field by field, so a field added to the class must be added here or copies lose it.
    auto copied = std::make_shared<PWCollectionViewLayoutAttributes>();
    copied->category_ = category_;
    copied->kind_ = kind_;
    copied->indexPath_ = indexPath_;
    copied->frame_ = frame_;
    copied->alpha_ = alpha_;
    copied->zIndex_ = zIndex_;
    return copied;
}

std::string PWCollectionViewLayoutAttributes::description() const
{
    return FNFormat("<PWCollectionViewLayoutAttributes: %p; index path: (%ld-%ld); frame = (%g %g; %g %g); alpha = %g>",
                    static_cast<const void*>(this), indexPath_.section, indexPath_.item, frame_.origin.x, frame_.origin.y,
                    frame_.size.width, frame_.size.height, alpha_);
}

PWCollectionViewCell::PWCollectionViewCell() : contentView_(std::make_shared<PWView>()) {}

const std::shared_ptr<PWView>& PWCollectionViewCell::contentView()
{
    // The content view is made with the cell but attached at the first call, at the bottom, so
    // that it lies beneath subviews already added to the cell itself.
    if (!contentView_->superview())
        insertSubviewAtIndex(contentView_, 0);
    return contentView_;
}

void PWCollectionViewCell::applyLayoutAttributes(const PWCollectionViewLayoutAttributes& attributes)
{
    setFrame(attributes.frame());
    setAlpha(attributes.alpha());
}

// Goes through contentView() and not the member, so that layout also attaches a content view
// nobody has asked for yet.
void PWCollectionViewCell::layoutSubviews() { contentView()->setFrame(bounds()); }

// A decoration view takes its attributes as a cell does.
static void PWCollectionViewApplyAttributes(PWView& view, const PWCollectionViewLayoutAttributes& attributes)
{
    // A batch keeps leaving cells and decorations in one list of plain views, so the kind is found
    // out here.
    if (auto* cell = dynamic_cast<PWCollectionViewCell*>(&view)) {
        cell->applyLayoutAttributes(attributes);
        return;
    }
    view.setFrame(attributes.frame());
    view.setAlpha(attributes.alpha());
}

std::shared_ptr<PWCollectionView> PWCollectionView::collectionViewWithFrameLayout(FNRect frame, std::shared_ptr<PWCollectionViewLayout> layout)
{
    auto view = std::make_shared<PWCollectionView>(frame, std::move(layout));
    // The layout is linked back here because the constructor has no shared pointer to the view to
    // give it. layout_ is not null even for a null argument, as the constructor puts a default
    // layout in its place.
    view->layout_->_setCollectionView(view);
    return view;
}

PWCollectionView::PWCollectionView(FNRect frame, std::shared_ptr<PWCollectionViewLayout> layout)
    : PWView(frame), layout_(layout ? std::move(layout) : std::make_shared<PWCollectionViewLayout>())
{
}

void PWCollectionView::registerClassForCellWithReuseIdentifier(CellFactory factory, const std::string& identifier)
{
    cellFactories_[identifier] = std::move(factory);
}

std::shared_ptr<PWCollectionViewCell> PWCollectionView::dequeueReusableCellWithReuseIdentifierForIndexPath(const std::string& identifier,
                                                                                                           PWCollectionIndexPath)
{
    // The cell returned last is handed out first, whatever index path is asked for; a new one is
    // made only when the identifier's pool is empty.
    auto& reusable = reusableCells_[identifier];
    if (!reusable.empty()) {
        auto cell = reusable.back();
        reusable.pop_back();
        return cell;
    }
    const auto factory = cellFactories_.find(identifier);
    if (factory == cellFactories_.end() || !factory->second)
        return nullptr;
    auto cell = factory->second();
    // The identifier tells _removeCell which pool the cell goes back to; a cell without one is not
    // kept.
    if (cell)
        cell->_setReuseIdentifier(identifier);
    return cell;
}

long PWCollectionView::numberOfSections() const { return static_cast<long>(itemCounts_.size()); }

long PWCollectionView::numberOfItemsInSection(long section) const
{
    // Answers from the last count, not from the data source, and gives 0 for a section out of
    // range.
    return section >= 0 && section < numberOfSections() ? itemCounts_[static_cast<std::size_t>(section)] : 0;
}

void PWCollectionView::_recountItems()
{
    // Cleared first, so that without a data source the view has no sections; a negative item count
    // is taken as 0.
    itemCounts_.clear();
    auto source = dataSource();
    if (!source)
        return;
    const long sections = source->numberOfSectionsInCollectionView(*this);
    for (long section = 0; section < sections; ++section)
        itemCounts_.push_back(std::max(0L, source->collectionViewNumberOfItemsInSection(*this, section)));
}

std::shared_ptr<PWCollectionViewCell> PWCollectionView::cellForItemAtIndexPath(PWCollectionIndexPath indexPath) const
{
    const auto found = cells_.find(indexPath);
    return found == cells_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<PWCollectionViewCell>> PWCollectionView::visibleCells() const
{
    std::vector<std::shared_ptr<PWCollectionViewCell>> cells;
    for (const auto& entry : cells_)
        cells.push_back(entry.second);
    return cells;
}

std::optional<PWCollectionIndexPath> PWCollectionView::indexPathForCell(const PWCollectionViewCell* cell) const
{
    for (const auto& entry : cells_)
        if (entry.second.get() == cell)
            return entry.first;
    return std::nullopt;
}

std::shared_ptr<PWView> PWCollectionView::decorationViewOfKindAtIndexPath(const std::string& kind, PWCollectionIndexPath indexPath) const
{
    const auto found = decorations_.find({kind, indexPath});
    return found == decorations_.end() ? nullptr : found->second;
}

std::shared_ptr<PWCollectionViewCell> PWCollectionView::_cellAtIndexPath(PWCollectionIndexPath indexPath)
{
    // A cell already on show is used again without asking the data source, so new content for it
    // needs a reload.
    if (auto shown = cellForItemAtIndexPath(indexPath))
        return shown;
    auto source = dataSource();
    auto cell = source ? source->collectionViewCellForItemAtIndexPath(*this, indexPath) : nullptr;
    if (!cell)
        return nullptr;
    // Recorded before the delegate is told, so that cellForItemAtIndexPath already finds the cell
    // during that call.
    cells_[indexPath] = cell;
    if (auto delegate = this->delegate())
        delegate->collectionViewWillDisplayCellForItemAtIndexPath(*this, cell, indexPath);
    addSubview(cell);
    return cell;
}

// Leaves cells_ alone: the caller must have taken the entry out already. The delegate hears of it
// before prepareForReuse, while the cell has not yet been reset, and the cell enters the pool
// last, when it is ready for another item.
void PWCollectionView::_removeCell(PWCollectionIndexPath indexPath, const std::shared_ptr<PWCollectionViewCell>& cell)
{
    cell->removeFromSuperview();
    cell->setSelected(false);
    cell->setHighlighted(false);
    if (auto delegate = this->delegate())
        delegate->collectionViewDidEndDisplayingCellForItemAtIndexPath(*this, cell, indexPath);
    cell->prepareForReuse();
    if (!cell->reuseIdentifier().empty())
        reusableCells_[cell->reuseIdentifier()].push_back(cell);
}

void PWCollectionView::reloadData()
{
    // Only marks the need; the work is done in the next layout pass, so several calls before it
    // cost one reload.
    needsReload_ = true;
    setNeedsLayout();
}

void PWCollectionView::layoutSubviews()
{
    // pendingUpdates_ is set while the caller's updates block runs. The data may then have changed
    // already while cells_ still has the old numbering, so a layout pass has to wait.
    if (pendingUpdates_)
        return;
    if (needsReload_) {
        needsReload_ = false;
        // The map is emptied before the loop, so delegate calls made from _removeCell see no cells
        // and cannot disturb the iteration.
        auto shown = std::exchange(cells_, {});
        for (const auto& [indexPath, cell] : shown)
            _removeCell(indexPath, cell);
        for (const auto& entry : std::exchange(decorations_, {}))
            entry.second->removeFromSuperview();
    }
    // The count comes before prepareLayout, so that a layout asking the view for its numbers of
    // items gets the new ones.
    _recountItems();
    layout_->prepareLayout();
    _layoutElementsAnimated(false);
}

void PWCollectionView::_layoutElementsAnimated(bool)
{
    // These mark what the layout listed in this pass; whatever is in cells_ or decorations_
    // without a mark is removed below.
    std::map<PWCollectionIndexPath, bool> placed;
    std::map<std::pair<std::string, PWCollectionIndexPath>, bool> decorated;
    for (const auto& attributes : layout_->layoutAttributesForElementsInRect(bounds())) {
        if (!attributes)
            continue;
        if (attributes->representedElementCategory() == PWCollectionViewLayoutAttributes::Category::Cell) {
            if (auto cell = _cellAtIndexPath(attributes->indexPath())) {
                cell->applyLayoutAttributes(*attributes);
                placed[attributes->indexPath()] = true;
            }
            continue;
        }
        const auto key = std::make_pair(attributes->representedElementKind(), attributes->indexPath());
        // The lookup adds an empty entry for a new key, which is filled at once, with a plain view
        // if the layout has no factory for the kind. The sign of zIndex picks front or back only
        // when the view is made.
        auto& view = decorations_[key];
        if (!view) {
            const auto& factories = layout_->_decorationFactories();
            const auto factory = factories.find(key.first);
            view = factory != factories.end() && factory->second ? factory->second() : std::make_shared<PWView>();
            if (attributes->zIndex() < 0)
                insertSubviewAtIndex(view, 0);
            else
                addSubview(view);
        }
        PWCollectionViewApplyAttributes(*view, *attributes);
        decorated[key] = true;
    }
    for (auto entry = cells_.begin(); entry != cells_.end();) {
        if (placed.contains(entry->first)) {
            ++entry;
            continue;
        }
        // The cell and its path are copied out first because erasing destroys the entry that holds
        // them.
        auto cell = entry->second;
        const auto indexPath = entry->first;
        entry = cells_.erase(entry);
        _removeCell(indexPath, cell);
    }
    std::erase_if(decorations_, [&](const auto& entry) {
        if (decorated.contains(entry.first))
            return false;
        entry.second->removeFromSuperview();
        return true;
    });
}

void PWCollectionView::insertItemsAtIndexPaths(const std::vector<PWCollectionIndexPath>& indexPaths)
{
    // Outside a batch the call wraps itself in one: performBatchUpdatesCompletion sets
    // pendingUpdates_ and calls back here, and the second time the items are recorded.
    const bool ownBatch = !pendingUpdates_;
    if (ownBatch) {
        performBatchUpdatesCompletion([&] { insertItemsAtIndexPaths(indexPaths); }, nullptr);
        return;
    }
    for (const auto& indexPath : indexPaths)
        pendingUpdates_->push_back({std::nullopt, indexPath, PWCollectionViewUpdateItem::Action::Insert});
}

void PWCollectionView::deleteItemsAtIndexPaths(const std::vector<PWCollectionIndexPath>& indexPaths)
{
    // Starts a batch of its own in the same way as an insert. A delete carries only the path
    // before the update, an insert only the one after.
    if (!pendingUpdates_) {
        performBatchUpdatesCompletion([&] { deleteItemsAtIndexPaths(indexPaths); }, nullptr);
        return;
    }
    for (const auto& indexPath : indexPaths)
        pendingUpdates_->push_back({indexPath, std::nullopt, PWCollectionViewUpdateItem::Action::Delete});
}

void PWCollectionView::performBatchUpdatesCompletion(const std::function<void()>& updates, std::function<void(bool)> completion)
{
    pendingUpdates_.emplace();
    if (updates)
        updates();
    // The list is taken out and the optional reset before any layout, since layoutSubviews returns
    // at once while it is set.
    const std::vector<PWCollectionViewUpdateItem> items = std::move(*pendingUpdates_);
    pendingUpdates_.reset();
    // Never laid out, or a reload asked for: the data as it is now is shown as a whole.
    if (needsReload_) {
        // The single changes are not needed here: everything is laid out anew without animation,
        // and the completion runs before this call returns.
        layoutSubviews();
        if (completion)
            completion(true);
        return;
    }

    // Read after the updates block has run, so the data source must show the new state by then.
    _recountItems();
    layout_->prepareLayout();
    layout_->prepareForCollectionViewUpdates(items);

    // Deleted cells leave the list; the cells after them in their section move up, then inserted
    // places push the cells at and after them down.
    std::vector<std::pair<PWCollectionIndexPath, std::shared_ptr<PWCollectionViewCell>>> leaving;
    std::vector<PWCollectionIndexPath> deleted, inserted;
    for (const auto& item : items) {
        if (item.updateAction == PWCollectionViewUpdateItem::Action::Delete && item.indexPathBeforeUpdate)
            deleted.push_back(*item.indexPathBeforeUpdate);
        if (item.updateAction == PWCollectionViewUpdateItem::Action::Insert && item.indexPathAfterUpdate)
            inserted.push_back(*item.indexPathAfterUpdate);
    }
    // Deletes use the old numbering and go from the highest down, so that one does not move the
    // places still to be deleted. Deleting items 1 and 3 of five takes 3 first (4 becomes 3), then
    // 1 (2 becomes 1, 3 becomes 2), which leaves the old 0, 2 and 4 as 0, 1 and 2.
    std::sort(deleted.rbegin(), deleted.rend());
    // Inserts use the new numbering and go from the lowest up. With items 0, 1 and 2, inserting at
    // 1 and 3 first moves 1 and 2 to 2 and 3, then 3 to 4; the old items end at 0, 2 and 4, with 1
    // and 3 free for the new ones.
    std::sort(inserted.begin(), inserted.end());
    for (const auto& indexPath : deleted) {
        const auto found = cells_.find(indexPath);
        if (found != cells_.end()) {
            leaving.emplace_back(indexPath, found->second);
            cells_.erase(found);
        }
        // Map keys cannot be changed in place, so the map is rebuilt. This is done even when the
        // deleted item had no cell, because the cells after it still move up.
        std::map<PWCollectionIndexPath, std::shared_ptr<PWCollectionViewCell>> shifted;
        for (auto& [place, cell] : cells_)
            shifted[place.section == indexPath.section && place.item > indexPath.item ? PWCollectionIndexPath{place.section, place.item - 1} : place] = cell;
        cells_ = std::move(shifted);
    }
    for (const auto& indexPath : inserted) {
        std::map<PWCollectionIndexPath, std::shared_ptr<PWCollectionViewCell>> shifted;
        for (auto& [place, cell] : cells_)
            shifted[place.section == indexPath.section && place.item >= indexPath.item ? PWCollectionIndexPath{place.section, place.item + 1} : place] = cell;
        cells_ = std::move(shifted);
    }

    std::vector<std::pair<std::shared_ptr<PWView>, std::shared_ptr<PWCollectionViewLayoutAttributes>>> finals;
    for (const auto& [indexPath, cell] : leaving) {
        // Asked with the path from before the update, the one the leaving cell was shown under.
        auto final = layout_->finalLayoutAttributesForDisappearingItemAtIndexPath(indexPath);
        finals.emplace_back(cell, final);
    }
    for (const auto& indexPath : inserted) {
        // The renumbering has left this place free, so the data source is asked for a new cell.
        // Its initial attributes are applied outside the animation, which then starts from them.
        if (auto cell = _cellAtIndexPath(indexPath))
            if (auto initial = layout_->initialLayoutAttributesForAppearingItemAtIndexPath(indexPath))
                cell->applyLayoutAttributes(*initial);
    }
    std::vector<std::pair<std::string, PWCollectionIndexPath>> leavingDecorations;
    for (const auto& [kind, factory] : layout_->_decorationFactories()) {
        for (const auto& indexPath : layout_->_indexPathsToInsertForDecorationViewOfKind(kind)) {
            auto& view = decorations_[{kind, indexPath}];
            if (!view) {
                view = factory ? factory() : std::make_shared<PWView>();
                // Decorations that come in with a batch go to the back, whatever their zIndex.
                insertSubviewAtIndex(view, 0);
            }
            if (auto initial = layout_->initialLayoutAttributesForAppearingDecorationElementOfKindAtIndexPath(kind, indexPath))
                PWCollectionViewApplyAttributes(*view, *initial);
        }
        for (const auto& indexPath : layout_->_indexPathsToDeleteForDecorationViewOfKind(kind)) {
            const auto found = decorations_.find({kind, indexPath});
            if (found == decorations_.end())
                continue;
            finals.emplace_back(found->second, layout_->finalLayoutAttributesForDisappearingDecorationElementOfKindAtIndexPath(kind, indexPath));
            // Only the key is noted here; the entry itself is taken out after the loops.
            leavingDecorations.push_back(found->first);
        }
    }

    // Held weakly, so that a running animation does not keep the view alive.
    std::weak_ptr<PWCollectionView> weakSelf = std::static_pointer_cast<PWCollectionView>(FNObject::shared_from_this());
    auto departing = std::make_shared<std::vector<std::shared_ptr<PWView>>>();
    for (const auto& key : leavingDecorations) {
        // Leaving decorations come out of decorations_ before the animation, or its loop over that
        // map would also send them to their standing places. This list keeps them until the
        // completion takes them off the screen.
        departing->push_back(decorations_[key]);
        decorations_.erase(key);
    }
    // Moved only now, as finals was built from the list above. The leaving cells are no longer in
    // cells_, so the completion needs them from here.
    auto leavingCells = std::make_shared<decltype(leaving)>(std::move(leaving));
    // The first block captures locals by reference and so must run before this function returns;
    // the completion captures by value because it may run later.
    PWView::animateWithDurationAnimationsCompletion(
        kUpdateAnimationDuration,
        [&] {
            // Both kept and new cells move to their standing attributes under the new numbering;
            // an item the layout has none for stays as it is.
            for (const auto& [indexPath, cell] : cells_)
                if (auto attributes = layout_->layoutAttributesForItemAtIndexPath(indexPath))
                    cell->applyLayoutAttributes(*attributes);
            for (const auto& [key, view] : decorations_)
                if (auto attributes = layout_->layoutAttributesForDecorationViewOfKindAtIndexPath(key.first, key.second))
                    PWCollectionViewApplyAttributes(*view, *attributes);
            for (const auto& [view, final] : finals) {
                // Without final attributes the view fades out where it stands. A cell reused later
                // gets its alpha back from applyLayoutAttributes.
                if (final)
                    PWCollectionViewApplyAttributes(*view, *final);
                else
                    view->setAlpha(0);
            }
        },
        [weakSelf, leavingCells, departing, completion](bool finished) {
            // When the view is gone, the cells are not pooled and the layout is not told, but
            // leaving decorations are still removed and the caller's completion still runs.
            auto strong = weakSelf.lock();
            if (strong) {
                for (const auto& [indexPath, cell] : *leavingCells)
                    strong->_removeCell(indexPath, cell);
                strong->layout_->finalizeCollectionViewUpdates();
            }
            for (const auto& view : *departing)
                view->removeFromSuperview();
            if (completion)
                completion(finished);
        });
}

void PWCollectionView::selectItemAtIndexPath(PWCollectionIndexPath indexPath)
{
    auto cell = cellForItemAtIndexPath(indexPath);
    // Only an item with a cell on show can be selected; for others the delegate is not even asked.
    if (!cell)
        return;
    auto delegate = this->delegate();
    // The delegate can refuse; without one the selection goes ahead.
    if (delegate && !delegate->collectionViewShouldSelectItemAtIndexPath(*this, indexPath))
        return;
    cell->setSelected(true);
    if (delegate)
        delegate->collectionViewDidSelectItemAtIndexPath(*this, indexPath);
}

// How far a finger may stray and still tap.
static constexpr double kPWCollectionViewTapMovement = 10;

void PWCollectionView::touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    // The touch's address serves only as a key to find its start again when it ends or is
    // cancelled.
    for (const auto& touch : touches)
        touchStarts_[touch.get()] = touch->locationInView(this);
    PWView::touchesBegan(touches, event);
}

void PWCollectionView::touchesCancelled(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    for (const auto& touch : touches)
        touchStarts_.erase(touch.get());
    PWView::touchesCancelled(touches, event);
}

void PWCollectionView::touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event)
{
    for (const auto& touch : touches) {
        const FNPoint point = touch->locationInView(this);
        const auto start = touchStarts_.find(touch.get());
        // The straight distance between start and end counts: 6 across and 8 down is exactly 10
        // and still a tap, while 8 and 8 is about 11.3 and is not. A touch whose start was not
        // recorded is no tap.
        const bool tapped = start != touchStarts_.end() &&
                            std::hypot(point.x - start->second.x, point.y - start->second.y) <= kPWCollectionViewTapMovement;
        if (start != touchStarts_.end())
            touchStarts_.erase(start);
        if (!tapped)
            continue;
        for (const auto& [indexPath, cell] : cells_)
            if (cell->frame().containsPoint(point)) {
                selectItemAtIndexPath(indexPath);
                // Returning at once matters, as the delegate may have changed cells_ during the
                // selection and the loop must not go on over it. A tap on a cell thus ends here,
                // and the base class is not called for it.
                return;
            }
    }
    PWView::touchesEnded(touches, event);
}
