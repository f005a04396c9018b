/*
 * Declares a collection view layout for at most one banner in section 0 and a row of equally wide
 * sub-actions in section 1. The owner sets the sizes and spacings, and the overrides answer the
 * collection view from attributes cached by prepareLayout(). Two generations of attributes are
 * kept side by side, so that an element that has just gone can still be animated from its old
 * place.
 */
#pragma once

#include "toolkit/PWCollectionView.h"

#include "foundation/FNGeometry.h"

#include <memory>
#include <vector>

// The dimming behind the car banner list's optional row of sub-actions.
class HTAurigaNotificationBackgroundView : public PWView {
public:
    HTAurigaNotificationBackgroundView();
};

// Places the car banner list's one banner across the top of the car screen, an optional row of
// sub-actions (section 1) over a dimming background, and slides banners in from above and out
// below while fading them.
class HTAurigaNotificationLayout : public PWCollectionViewLayout {
public:
    // The registration in the constructor and the attributes made in prepareLayout() have to use
    // the same kind, or the view for the background would not be found.
    static constexpr const char* kBackgroundKind = "background";

    HTAurigaNotificationLayout();

    float notificationHeight() const { return notificationHeight_; }
    // The setters here only store their value and invalidate nothing, so a change shows from the
    // next prepareLayout() on.
    void setNotificationHeight(float height) { notificationHeight_ = height; }
    // Added to the bottom edge of the current banner to get the distance that banners slide.
    float transitionSpacing() const { return transitionSpacing_; }
    void setTransitionSpacing(float spacing) { transitionSpacing_ = spacing; }
    // Left and right narrow the row; top and bottom limit the height in which it is centred.
    FNEdgeInsets subActionsInsets() const { return subActionsInsets_; }
    void setSubActionsInsets(FNEdgeInsets insets) { subActionsInsets_ = insets; }
    // The gap between neighbouring sub-actions; none is added at the two ends of the row.
    float subActionPadding() const { return subActionPadding_; }
    void setSubActionPadding(float padding) { subActionPadding_ = padding; }
    float subActionHeight() const { return subActionHeight_; }
    void setSubActionHeight(float height) { subActionHeight_ = height; }

    // PWCollectionViewLayout
    void prepareLayout() override;
    std::vector<std::shared_ptr<PWCollectionViewLayoutAttributes>> layoutAttributesForElementsInRect(FNRect rect) override;
    std::shared_ptr<PWCollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(PWCollectionIndexPath indexPath) override;
    std::shared_ptr<PWCollectionViewLayoutAttributes> layoutAttributesForDecorationViewOfKindAtIndexPath(const std::string& kind,
                                                                                                       PWCollectionIndexPath indexPath) override;
    // The size of the bounds, or zero without a collection view.
    FNSize collectionViewContentSize() override;
    // The frames derive from the bounds, so any change of them makes the cached attributes stale.
    bool shouldInvalidateLayoutForBoundsChange(FNRect) override { return true; }
    void prepareForCollectionViewUpdates(const std::vector<PWCollectionViewUpdateItem>& items) override;
    void finalizeCollectionViewUpdates() override;
    std::shared_ptr<PWCollectionViewLayoutAttributes> initialLayoutAttributesForAppearingItemAtIndexPath(PWCollectionIndexPath indexPath) override;
    std::shared_ptr<PWCollectionViewLayoutAttributes> finalLayoutAttributesForDisappearingItemAtIndexPath(PWCollectionIndexPath indexPath) override;
    std::shared_ptr<PWCollectionViewLayoutAttributes>
    initialLayoutAttributesForAppearingDecorationElementOfKindAtIndexPath(const std::string& kind, PWCollectionIndexPath indexPath) override;
    std::shared_ptr<PWCollectionViewLayoutAttributes>
    finalLayoutAttributesForDisappearingDecorationElementOfKindAtIndexPath(const std::string& kind, PWCollectionIndexPath indexPath) override;
    std::vector<PWCollectionIndexPath> _indexPathsToInsertForDecorationViewOfKind(const std::string& kind) override;
    std::vector<PWCollectionIndexPath> _indexPathsToDeleteForDecorationViewOfKind(const std::string& kind) override;

    // Insert (appearing) or delete (disappearing) only.
    std::shared_ptr<PWCollectionViewLayoutAttributes>
    _transitionAttributesForActionWithLayoutAttributes(PWCollectionViewUpdateItem::Action action,
                                                       const std::shared_ptr<PWCollectionViewLayoutAttributes>& attributes) const;

private:
    // Takes the list as a parameter so that one range check serves both the current and the
    // previous sub-actions.
    std::shared_ptr<PWCollectionViewLayoutAttributes> _subActionAttributes(
        const std::vector<std::shared_ptr<PWCollectionViewLayoutAttributes>>& attributes, long item) const;

    float notificationHeight_ = 0;
    float transitionSpacing_ = 0;
    FNEdgeInsets subActionsInsets_{};
    float subActionPadding_ = 0;
    float subActionHeight_ = 0;
    // Null while section 0 is empty.
    std::shared_ptr<PWCollectionViewLayoutAttributes> notificationAttributes_;
    // The banner of the pass before, from which a disappearing banner's final attributes are made;
    // finalizeCollectionViewUpdates() drops it.
    std::shared_ptr<PWCollectionViewLayoutAttributes> previousNotificationAttributes_;
    // Indexed by the item number in section 1.
    std::vector<std::shared_ptr<PWCollectionViewLayoutAttributes>> subActionAttributes_;
    std::vector<std::shared_ptr<PWCollectionViewLayoutAttributes>> previousSubActionAttributes_;
    // Set while there are at least two sections; whether this and its predecessor are null decides
    // if the background is inserted or deleted.
    std::shared_ptr<PWCollectionViewLayoutAttributes> backgroundAttributes_;
    std::shared_ptr<PWCollectionViewLayoutAttributes> previousBackgroundAttributes_;
};
