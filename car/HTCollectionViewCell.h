#pragma once

#include "toolkit/PWCollectionView.h"

#include <memory>

class FNTimer;

// Told by a shell collection cell; declares nothing yet.
class HTCollectionViewCellDelegate {
public:
    virtual ~HTCollectionViewCellDelegate() = default;
};

// A collection cell whose highlight may change after a delay, and whose delayed un-highlight an
// immediate one does not cut short while protected.
class HTCollectionViewCell : public PWCollectionViewCell {
public:
    ~HTCollectionViewCell() override;

    bool protectDelayedUnhighlights() const { return protectDelayedUnhighlights_; }
    void setProtectDelayedUnhighlights(bool protect) { protectDelayedUnhighlights_ = protect; }
    std::shared_ptr<HTCollectionViewCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTCollectionViewCellDelegate>& delegate) { delegate_ = delegate; }

    void setHighlightedAfterDelay(bool highlighted, double delay);
    void _performSetHighlighted();
    bool _hasScheduledHighlight() const { return scheduled_ != nullptr; }

    // PWCollectionViewCell
    void setHighlighted(bool highlighted) override { setHighlightedAfterDelay(highlighted, 0); }
    void prepareForReuse() override;

protected:
    virtual void _didSetHighlighted(bool) {}

private:
    void _cancelScheduled();

    bool protectDelayedUnhighlights_ = false;
    bool pendingHighlighted_ = false;
    std::shared_ptr<FNTimer> scheduled_;
    std::weak_ptr<HTCollectionViewCellDelegate> delegate_;
};
