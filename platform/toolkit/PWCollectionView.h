#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "toolkit/PWView.h"

#include <compare>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PWCollectionView;
class PWCollectionViewCell;
class PWTouch;

// A place in a collection: the section and the item in it.
struct PWCollectionIndexPath {
    long section = 0;
    long item = 0;
    auto operator<=>(const PWCollectionIndexPath&) const = default;
};

// Where one element of a collection goes: a cell or a decoration of a kind, its frame, alpha and
// depth. Copied, never shared, when a layout answers a variant.
class PWCollectionViewLayoutAttributes : public FNObject {
public:
    enum class Category { Cell, DecorationView };

    static std::shared_ptr<PWCollectionViewLayoutAttributes> layoutAttributesForCellWithIndexPath(PWCollectionIndexPath indexPath);
    static std::shared_ptr<PWCollectionViewLayoutAttributes>
    layoutAttributesForDecorationViewOfKindWithIndexPath(std::string kind, PWCollectionIndexPath indexPath);
    std::shared_ptr<PWCollectionViewLayoutAttributes> copy() const;

    Category representedElementCategory() const { return category_; }
    const std::string& representedElementKind() const { return kind_; }
    PWCollectionIndexPath indexPath() const { return indexPath_; }
    FNRect frame() const { return frame_; }
    void setFrame(FNRect frame) { frame_ = frame; }
    double alpha() const { return alpha_; }
    void setAlpha(double alpha) { alpha_ = alpha; }
    long zIndex() const { return zIndex_; }
    void setZIndex(long zIndex) { zIndex_ = zIndex; }

    std::string description() const override;

private:
    Category category_ = Category::Cell;
    std::string kind_;
    PWCollectionIndexPath indexPath_;
    FNRect frame_{};
    double alpha_ = 1;
    long zIndex_ = 0;
};

// One change of a batch update: an insert has only the place after, a delete only the one before.
struct PWCollectionViewUpdateItem {
    enum class Action { Insert, Delete, Reload, Move, None };
    std::optional<PWCollectionIndexPath> indexPathBeforeUpdate;
    std::optional<PWCollectionIndexPath> indexPathAfterUpdate;
    Action updateAction = Action::None;
};

// Places a collection's cells and decorations and says how they appear and go in a batch update.
// The base places nothing; appearing and disappearing elements take their current and previous
// places unchanged.
class PWCollectionViewLayout : public FNObject {
public:
    using DecorationFactory = std::function<std::shared_ptr<PWView>()>;

    std::shared_ptr<PWCollectionView> collectionView() const { return collectionView_.lock(); }
    void _setCollectionView(const std::shared_ptr<PWCollectionView>& view) { collectionView_ = view; }

    virtual void prepareLayout() {}
    virtual std::vector<std::shared_ptr<PWCollectionViewLayoutAttributes>> layoutAttributesForElementsInRect(FNRect) { return {}; }
    virtual std::shared_ptr<PWCollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(PWCollectionIndexPath) { return nullptr; }
    virtual std::shared_ptr<PWCollectionViewLayoutAttributes> layoutAttributesForDecorationViewOfKindAtIndexPath(const std::string&,
                                                                                                               PWCollectionIndexPath)
    {
        return nullptr;
    }
    virtual FNSize collectionViewContentSize() { return {0, 0}; }
    virtual bool shouldInvalidateLayoutForBoundsChange(FNRect) { return false; }
    virtual void prepareForCollectionViewUpdates(const std::vector<PWCollectionViewUpdateItem>&) {}
    virtual void finalizeCollectionViewUpdates() {}
    virtual std::shared_ptr<PWCollectionViewLayoutAttributes> initialLayoutAttributesForAppearingItemAtIndexPath(PWCollectionIndexPath indexPath)
    {
        return layoutAttributesForItemAtIndexPath(indexPath);
    }
    virtual std::shared_ptr<PWCollectionViewLayoutAttributes> finalLayoutAttributesForDisappearingItemAtIndexPath(PWCollectionIndexPath)
    {
        return nullptr;
    }
    virtual std::shared_ptr<PWCollectionViewLayoutAttributes>
    initialLayoutAttributesForAppearingDecorationElementOfKindAtIndexPath(const std::string& kind, PWCollectionIndexPath indexPath)
    {
        return layoutAttributesForDecorationViewOfKindAtIndexPath(kind, indexPath);
    }
    virtual std::shared_ptr<PWCollectionViewLayoutAttributes>
    finalLayoutAttributesForDisappearingDecorationElementOfKindAtIndexPath(const std::string&, PWCollectionIndexPath)
    {
        return nullptr;
    }
    // The decorations of the kind a batch update adds and removes.
    virtual std::vector<PWCollectionIndexPath> _indexPathsToInsertForDecorationViewOfKind(const std::string&) { return {}; }
    virtual std::vector<PWCollectionIndexPath> _indexPathsToDeleteForDecorationViewOfKind(const std::string&) { return {}; }

    void registerClassForDecorationViewOfKind(DecorationFactory factory, const std::string& kind) { decorations_[kind] = std::move(factory); }
    const std::map<std::string, DecorationFactory>& _decorationFactories() const { return decorations_; }

private:
    std::map<std::string, DecorationFactory> decorations_;
    std::weak_ptr<PWCollectionView> collectionView_;
};

// A cell of a collection: its content view, highlighted and selected states, and reuse.
class PWCollectionViewCell : public PWView {
public:
    PWCollectionViewCell();

    // Put in the cell on first use.
    const std::shared_ptr<PWView>& contentView();
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void _setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
    virtual void prepareForReuse() {}
    virtual void applyLayoutAttributes(const PWCollectionViewLayoutAttributes& attributes);

    // PWView
    void layoutSubviews() override;

private:
    std::shared_ptr<PWView> contentView_;
    bool highlighted_ = false;
    bool selected_ = false;
    std::string reuseIdentifier_;
};

// What a collection shows.
class PWCollectionViewDataSource {
public:
    virtual ~PWCollectionViewDataSource() = default;
    virtual long numberOfSectionsInCollectionView(PWCollectionView&) { return 1; }
    virtual long collectionViewNumberOfItemsInSection(PWCollectionView& view, long section) = 0;
    virtual std::shared_ptr<PWCollectionViewCell> collectionViewCellForItemAtIndexPath(PWCollectionView& view,
                                                                                      PWCollectionIndexPath indexPath) = 0;
};

// Told of a collection's selections and of cells coming and going.
class PWCollectionViewDelegate {
public:
    virtual ~PWCollectionViewDelegate() = default;
    virtual bool collectionViewShouldHighlightItemAtIndexPath(PWCollectionView&, PWCollectionIndexPath) { return true; }
    virtual bool collectionViewShouldSelectItemAtIndexPath(PWCollectionView&, PWCollectionIndexPath) { return true; }
    virtual bool collectionViewShouldDeselectItemAtIndexPath(PWCollectionView&, PWCollectionIndexPath) { return true; }
    virtual void collectionViewDidSelectItemAtIndexPath(PWCollectionView&, PWCollectionIndexPath) {}
    virtual void collectionViewWillDisplayCellForItemAtIndexPath(PWCollectionView&, const std::shared_ptr<PWCollectionViewCell>&,
                                                                 PWCollectionIndexPath)
    {
    }
    virtual void collectionViewDidEndDisplayingCellForItemAtIndexPath(PWCollectionView&, const std::shared_ptr<PWCollectionViewCell>&,
                                                                      PWCollectionIndexPath)
    {
    }
};

// A view of cells and decorations placed by its layout. Batch updates insert and delete items,
// moving appearing and disappearing elements from and to the places the layout gives them, in one
// animation; a tap on a cell selects it. It does not scroll.
class PWCollectionView : public PWView {
public:
    static constexpr double kUpdateAnimationDuration = 0.3;
    using CellFactory = std::function<std::shared_ptr<PWCollectionViewCell>()>;

    static std::shared_ptr<PWCollectionView> collectionViewWithFrameLayout(FNRect frame, std::shared_ptr<PWCollectionViewLayout> layout);
    PWCollectionView(FNRect frame, std::shared_ptr<PWCollectionViewLayout> layout);

    const std::shared_ptr<PWCollectionViewLayout>& collectionViewLayout() const { return layout_; }
    std::shared_ptr<PWCollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<PWCollectionViewDataSource>& source) { dataSource_ = source; }
    std::shared_ptr<PWCollectionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PWCollectionViewDelegate>& delegate) { delegate_ = delegate; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }

    void registerClassForCellWithReuseIdentifier(CellFactory factory, const std::string& identifier);
    std::shared_ptr<PWCollectionViewCell> dequeueReusableCellWithReuseIdentifierForIndexPath(const std::string& identifier,
                                                                                             PWCollectionIndexPath indexPath);

    long numberOfSections() const;
    long numberOfItemsInSection(long section) const;
    // The cell shown for the item, if any.
    std::shared_ptr<PWCollectionViewCell> cellForItemAtIndexPath(PWCollectionIndexPath indexPath) const;
    std::vector<std::shared_ptr<PWCollectionViewCell>> visibleCells() const;
    std::optional<PWCollectionIndexPath> indexPathForCell(const PWCollectionViewCell* cell) const;
    std::shared_ptr<PWView> decorationViewOfKindAtIndexPath(const std::string& kind, PWCollectionIndexPath indexPath) const;

    void reloadData();
    // Inserts and deletes made in the block happen together; the completion runs once the
    // elements have reached their places.
    void performBatchUpdatesCompletion(const std::function<void()>& updates, std::function<void(bool)> completion);
    void insertItemsAtIndexPaths(const std::vector<PWCollectionIndexPath>& indexPaths);
    void deleteItemsAtIndexPaths(const std::vector<PWCollectionIndexPath>& indexPaths);
    void selectItemAtIndexPath(PWCollectionIndexPath indexPath);

    // PWView
    void layoutSubviews() override;
    void touchesBegan(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesEnded(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;
    void touchesCancelled(const Touches& touches, const std::shared_ptr<PWEvent>& event) override;

private:
    void _recountItems();
    void _layoutElementsAnimated(bool animated);
    std::shared_ptr<PWCollectionViewCell> _cellAtIndexPath(PWCollectionIndexPath indexPath);
    void _removeCell(PWCollectionIndexPath indexPath, const std::shared_ptr<PWCollectionViewCell>& cell);

    std::shared_ptr<PWCollectionViewLayout> layout_;
    std::map<std::string, CellFactory> cellFactories_;
    std::map<std::string, std::vector<std::shared_ptr<PWCollectionViewCell>>> reusableCells_;
    std::map<PWCollectionIndexPath, std::shared_ptr<PWCollectionViewCell>> cells_;
    std::map<std::pair<std::string, PWCollectionIndexPath>, std::shared_ptr<PWView>> decorations_;
    std::vector<long> itemCounts_;
    std::optional<std::vector<PWCollectionViewUpdateItem>> pendingUpdates_;
    // Where each finger now down went down: a tap selects, a drag does not.
    std::map<const PWTouch*, FNPoint> touchStarts_;
    bool needsReload_ = true;
    bool scrollEnabled_ = true;
    std::weak_ptr<PWCollectionViewDataSource> dataSource_;
    std::weak_ptr<PWCollectionViewDelegate> delegate_;
};
