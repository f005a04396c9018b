#pragma once

#include "homescreen/root/HTIconContentView.h"

#include <memory>

class HTApplication;
class HTAurigaFolderController;
class HTAurigaIconLayoutOverrideStrategy;
class HTAurigaScreenController;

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

// When a car zoom spreads the icon area over the whole screen.
class HTAurigaIconLayoutOverrideStrategyFactory {
public:
    // A full-screen strategy while an application that draws under the car status bar zooms;
    // none otherwise.
    static std::shared_ptr<HTAurigaIconLayoutOverrideStrategy> overrideStrategyForApplicationAnimation(
        const std::shared_ptr<HTApplication>& application, const HTAurigaScreenController& screenController);
};
