/*
 * Computes where the car banner, its sub-actions and the dimming background go, and how they move
 * when they come and go. Each prepareLayout() pass moves the attributes of the last pass into the
 * previous* members and builds new ones from the collection view's bounds and item counts. The
 * queries then only read those members. Appearing elements start from a shifted or faded copy of
 * the current attributes, disappearing ones end at a copy of the previous ones, so a layout pass
 * has to come between a data change and its transition queries.
 */
#include "car/HTAurigaNotificationLayout.h"

#include "foundation/FNAssert.h"
#include "toolkit/PWColor.h"

#include <cmath>
#include <utility>

// Plain black; the see-through look comes from the alpha that prepareLayout() puts on the
// background's attributes.
HTAurigaNotificationBackgroundView::HTAurigaNotificationBackgroundView() { setBackgroundColor(PWColor::blackColor()); }

HTAurigaNotificationLayout::HTAurigaNotificationLayout()
{
    registerClassForDecorationViewOfKind([] { return std::make_shared<HTAurigaNotificationBackgroundView>(); }, kBackgroundKind);
}

// Without a collection view the bounds and counts are taken as zero, so the pass leaves no current
// attributes at all. The previous* members reach back one pass only: a second pass overwrites them
// with the result of the first.
void HTAurigaNotificationLayout::prepareLayout()
{
    auto view = collectionView();
    const FNRect bounds = view ? view->bounds() : FNRect{};
    const long sections = view ? view->numberOfSections() : 0;
    const long banners = sections > 0 ? view->numberOfItemsInSection(0) : 0;
    FN_ASSERT(banners <= 1, "only a maximum of 1 item is supported");

    previousNotificationAttributes_ = std::exchange(notificationAttributes_, nullptr);
    if (banners == 1) {
        notificationAttributes_ = PWCollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath({0, 0});
        notificationAttributes_->setFrame(FNRect::make(0, 0, bounds.size.width, notificationHeight_));
    }

    previousSubActionAttributes_ = std::exchange(subActionAttributes_, {});
    const long subActions = sections > 1 ? view->numberOfItemsInSection(1) : 0;
    if (subActions > 0) {
        const FNEdgeInsets insets = subActionsInsets_;
        // The padding counts only between neighbours, and rounding down keeps the row from
        // overrunning the right inset. With a width of 400, side insets of 20, a padding of 10 and
        // three sub-actions, (400 - 40 - 20) / 3 gives 113, so they start at x 20, 143 and 266 and
        // end at 379. The check for subActions > 0 also keeps this from dividing by zero.
        const double width = std::floor((bounds.size.width - (insets.left + insets.right) - (subActions - 1) * subActionPadding_) / subActions);
        // Centres the row in the height left between the insets: with a height of 240, insets of
        // 10 above and below and a row of 40, y is 10 + 90 = 100.
        const double y = bounds.origin.y + insets.top + std::floor((bounds.size.height - (insets.bottom + insets.top) - subActionHeight_) / 2);
        double x = bounds.origin.x + insets.left;
        for (long item = 0; item < subActions; ++item) {
            auto attributes = PWCollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath({1, item});
            attributes->setFrame(FNRect::make(x, y, width, subActionHeight_));
            subActionAttributes_.push_back(attributes);
            x += width + subActionPadding_;
        }
    }

    previousBackgroundAttributes_ = std::exchange(backgroundAttributes_, nullptr);
    // The second section alone brings the background, even while it has no items.
    if (sections >= 2) {
        backgroundAttributes_ = PWCollectionViewLayoutAttributes::layoutAttributesForDecorationViewOfKindWithIndexPath(kBackgroundKind, {0, 0});
        backgroundAttributes_->setFrame(bounds);
        backgroundAttributes_->setAlpha(0.8);
        // Below the default index of 0, so the background stays behind the banner and the
        // sub-actions.
        backgroundAttributes_->setZIndex(-1);
    }
}

// Ignores the rect and hands out everything there is, since the content is just as large as the
// bounds.
std::vector<std::shared_ptr<PWCollectionViewLayoutAttributes>> HTAurigaNotificationLayout::layoutAttributesForElementsInRect(FNRect)
{
    std::vector<std::shared_ptr<PWCollectionViewLayoutAttributes>> all;
    if (notificationAttributes_)
        all.push_back(notificationAttributes_);
    all.insert(all.end(), subActionAttributes_.begin(), subActionAttributes_.end());
    if (backgroundAttributes_)
        all.push_back(backgroundAttributes_);
    return all;
}

// Looks up either the current or the previous list. An index outside the list gives null, which
// the transition method passes on as no attributes.
std::shared_ptr<PWCollectionViewLayoutAttributes> HTAurigaNotificationLayout::_subActionAttributes(
    const std::vector<std::shared_ptr<PWCollectionViewLayoutAttributes>>& attributes, long item) const
{
    return item >= 0 && item < static_cast<long>(attributes.size()) ? attributes[static_cast<std::size_t>(item)] : nullptr;
}

// Gives null for section 0 while there is no banner, and for a sub-action beyond the current list.
std::shared_ptr<PWCollectionViewLayoutAttributes> HTAurigaNotificationLayout::layoutAttributesForItemAtIndexPath(PWCollectionIndexPath indexPath)
{
    if (indexPath.section == 0) {
        FN_ASSERT(indexPath.item == 0, "only a maximum of 1 item is supported");
        return notificationAttributes_;
    }
    if (indexPath.section == 1)
        return _subActionAttributes(subActionAttributes_, indexPath.item);
    FN_ASSERT(false, "we only support two sections (asked for %li)", indexPath.section);
    return nullptr;
}

std::shared_ptr<PWCollectionViewLayoutAttributes>
HTAurigaNotificationLayout::layoutAttributesForDecorationViewOfKindAtIndexPath(const std::string&, PWCollectionIndexPath indexPath)
{
    FN_ASSERT(indexPath.section == 0, "only 1 section is currently supported");
    FN_ASSERT(indexPath.item == 0, "only a maximum of 1 item is supported");
    return backgroundAttributes_;
}

FNSize HTAurigaNotificationLayout::collectionViewContentSize()
{
    auto view = collectionView();
    return view ? view->bounds().size : FNSize{0, 0};
}

void HTAurigaNotificationLayout::prepareForCollectionViewUpdates(const std::vector<PWCollectionViewUpdateItem>& items)
{
    for (const auto& item : items) {
        FN_ASSERT(item.updateAction != PWCollectionViewUpdateItem::Action::Move, "moves are not currently supported");
        // An insertion has no path before the update and a deletion none after it, so an absent
        // path passes. Section 1 may hold any number of items.
        for (const auto& place : {item.indexPathBeforeUpdate, item.indexPathAfterUpdate})
            FN_ASSERT(!place || place->section == 1 || place->item == 0, "only a maximum of 1 item is supported in section 0");
    }
}

void HTAurigaNotificationLayout::finalizeCollectionViewUpdates()
{
    previousNotificationAttributes_ = nullptr;
    previousSubActionAttributes_.clear();
}

// Builds the invisible end of a transition: the start for an insertion, the finish for a deletion.
// Null attributes give null, so callers need not check whether the element existed.
std::shared_ptr<PWCollectionViewLayoutAttributes> HTAurigaNotificationLayout::_transitionAttributesForActionWithLayoutAttributes(
    PWCollectionViewUpdateItem::Action action, const std::shared_ptr<PWCollectionViewLayoutAttributes>& attributes) const
{
    if (!attributes)
        return nullptr;
    FN_ASSERT(action == PWCollectionViewUpdateItem::Action::Insert || action == PWCollectionViewUpdateItem::Action::Delete,
              "only insert and delete actions are supported");
    // The attributes passed in are the layout's own resting ones, so the fade and the shift go on
    // a copy.
    auto moved = attributes->copy();
    moved->setAlpha(0);
    // The background's path is {0, 0}, so it shifts like the banner, while sub-actions only fade.
    // With a banner 60 high and a spacing of 10, an insertion starts at y -70 and a deletion ends
    // at y 70. With no current banner the distance is the spacing alone.
    if (attributes->indexPath().section == 0) {
        // A new banner slides down from above the screen; a replaced one slides down out of its place.
        const double distance = (notificationAttributes_ ? notificationAttributes_->frame().maxY() : 0) + transitionSpacing_;
        FNRect frame = moved->frame();
        frame.origin.y += action == PWCollectionViewUpdateItem::Action::Insert ? -distance : distance;
        moved->setFrame(frame);
    }
    return moved;
}

std::shared_ptr<PWCollectionViewLayoutAttributes>
HTAurigaNotificationLayout::initialLayoutAttributesForAppearingItemAtIndexPath(PWCollectionIndexPath indexPath)
{
    auto current = indexPath.section == 0 ? notificationAttributes_ : _subActionAttributes(subActionAttributes_, indexPath.item);
    return _transitionAttributesForActionWithLayoutAttributes(PWCollectionViewUpdateItem::Action::Insert, current);
}

// Reads the previous attributes, because by now prepareLayout() has already built the current ones
// without the item that leaves.
std::shared_ptr<PWCollectionViewLayoutAttributes>
HTAurigaNotificationLayout::finalLayoutAttributesForDisappearingItemAtIndexPath(PWCollectionIndexPath indexPath)
{
    auto previous = indexPath.section == 0 ? previousNotificationAttributes_ : _subActionAttributes(previousSubActionAttributes_, indexPath.item);
    return _transitionAttributesForActionWithLayoutAttributes(PWCollectionViewUpdateItem::Action::Delete, previous);
}

std::shared_ptr<PWCollectionViewLayoutAttributes>
HTAurigaNotificationLayout::initialLayoutAttributesForAppearingDecorationElementOfKindAtIndexPath(const std::string&, PWCollectionIndexPath)
{
    return _transitionAttributesForActionWithLayoutAttributes(PWCollectionViewUpdateItem::Action::Insert, backgroundAttributes_);
}

std::shared_ptr<PWCollectionViewLayoutAttributes>
HTAurigaNotificationLayout::finalLayoutAttributesForDisappearingDecorationElementOfKindAtIndexPath(const std::string&, PWCollectionIndexPath)
{
    return _transitionAttributesForActionWithLayoutAttributes(PWCollectionViewUpdateItem::Action::Delete, previousBackgroundAttributes_);
}

// The background is no data source item, so no update item announces it. Comparing the last two
// passes finds the moment it appears: going from one section to two gives {0, 0}, staying at two
// gives nothing.
std::vector<PWCollectionIndexPath> HTAurigaNotificationLayout::_indexPathsToInsertForDecorationViewOfKind(const std::string&)
{
    if (backgroundAttributes_ && !previousBackgroundAttributes_)
        return {{0, 0}};
    return {};
}

std::vector<PWCollectionIndexPath> HTAurigaNotificationLayout::_indexPathsToDeleteForDecorationViewOfKind(const std::string&)
{
    if (previousBackgroundAttributes_ && !backgroundAttributes_)
        return {{0, 0}};
    return {};
}
