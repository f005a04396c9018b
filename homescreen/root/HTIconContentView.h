#pragma once

#include "toolkit/PWView.h"

#include <cstdint>
#include <vector>

// The icon controller's view: the stack of folder content views, the root folder's at the bottom
// and each open folder's above the one it opened from, all laid out over its whole bounds with its
// status-bar height. Icon views carried over the content (drags, animations) stay above them.
class HTIconContentView : public PWView {
public:
    // Frame of the main screen's bounds, clipping to them, with an empty stack.
    HTIconContentView(std::int32_t orientation, double statusBarHeight);

    std::int32_t orientation() const { return orientation_; }
    // A turn to the other axis lays out at once.
    void setOrientation(std::int32_t orientation);
    double statusBarHeight() const { return statusBarHeight_; }
    void setStatusBarHeight(double height);

    // Pushing a view twice, or popping one that is not the topmost, is a programming error; a
    // view never pushed is ignored by a pop.
    void pushFolderContentView(const std::shared_ptr<PWView>& view);
    void popFolderContentView(const std::shared_ptr<PWView>& view);
    void clearAllFolderContentViews();
    const std::vector<std::shared_ptr<PWView>>& _folderViews() const { return folderContentViews_; }
    // Subclasses (the car display's) give folder views another frame.
    virtual FNRect _frameForFolderView(const std::shared_ptr<PWView>& view) const;

    void didAddSubview(const std::shared_ptr<PWView>& subview) override;
    void layoutSubviews() override;

private:
    std::string describeStack() const;

    std::int32_t orientation_;
    std::vector<std::shared_ptr<PWView>> folderContentViews_;
    double statusBarHeight_;
};
