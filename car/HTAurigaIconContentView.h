#pragma once

#include "homescreen/root/HTIconContentView.h"

#include <memory>

class HTAurigaFolderController;
class HTAurigaIconLayoutOverrideStrategy;

// The car home screen's view: the stack of car folder views, which a car animation's override
// strategy can spread over the whole screen while the icons stay where they are.
class HTAurigaIconContentView : public HTIconContentView {
public:
    using HTIconContentView::HTIconContentView;

    // The controller's content view goes on top of the stack.
    void pushFolderContentView(const std::shared_ptr<HTAurigaFolderController>& controller);
    using HTIconContentView::pushFolderContentView;

    const std::shared_ptr<HTAurigaIconLayoutOverrideStrategy>& iconLayoutOverrideStrategy() const { return overrideStrategy_; }
    // A new strategy re-frames every folder view by its insets (undoing the old one's) and is
    // handed to each car folder view.
    void setIconLayoutOverrideStrategy(std::shared_ptr<HTAurigaIconLayoutOverrideStrategy> strategy);

    // HTIconContentView
    FNRect _frameForFolderView(const std::shared_ptr<PWView>& view) const override;

private:
    std::shared_ptr<HTAurigaIconLayoutOverrideStrategy> overrideStrategy_;
};
