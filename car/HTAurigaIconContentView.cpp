/*
 * Frames the car's folder views, either as the base class does or by the insets of an override
 * strategy, and decides when a strategy applies. Storing a strategy re-frames the stack; clearing
 * it with null brings the base frames back.
 */
#include "car/HTAurigaIconContentView.h"

#include "applications/HTApplication.h"
#include "car/HTAurigaFolderController.h"
#include "car/HTAurigaScreenController.h"
#include "car/HTAurigaSessionConfiguration.h"
#include "car/HTAurigaIconViews.h"

namespace {

// Insets of left 10 and top 40 turn a rect of 800 by 480 at the origin into 790 by 440 at (10,
// 40); negative insets make it larger.
FNRect HTAurigaIconContentViewInsetRect(const FNRect& rect, const FNEdgeInsets& insets)
{
    return FNRect::make(rect.minX() + insets.left, rect.minY() + insets.top, rect.width() - insets.left - insets.right,
                        rect.height() - insets.top - insets.bottom);
}

} // namespace

void HTAurigaIconContentView::pushFolderContentView(const std::shared_ptr<HTAurigaFolderController>& controller)
{
    if (controller && controller->contentView())
        HTIconContentView::pushFolderContentView(controller->contentView());
}

void HTAurigaIconContentView::setIconLayoutOverrideStrategy(std::shared_ptr<HTAurigaIconLayoutOverrideStrategy> strategy)
{
    if (strategy == overrideStrategy_)
        return;
    // Stored before the loop, because _frameForFolderView reads the member to choose the frame.
    overrideStrategy_ = std::move(strategy);
    for (const auto& view : _folderViews()) {
        view->setFrame(_frameForFolderView(view));
        if (auto folderView = std::dynamic_pointer_cast<HTAurigaFolderView>(view))
            folderView->setIconLayoutOverrideStrategy(overrideStrategy_);
    }
}

FNRect HTAurigaIconContentView::_frameForFolderView(const std::shared_ptr<PWView>& view) const
{
    if (!overrideStrategy_ || !std::dynamic_pointer_cast<HTAurigaFolderView>(view))
        return HTIconContentView::_frameForFolderView(view);
    return HTAurigaIconContentViewInsetRect(bounds(), overrideStrategy_->layoutInsets());
}

// Null, meaning the ordinary layout, unless the application disables the jail for this screen and
// a configuration exists.
std::shared_ptr<HTAurigaIconLayoutOverrideStrategy> HTAurigaIconLayoutOverrideStrategyFactory::overrideStrategyForApplicationAnimation(
    const std::shared_ptr<HTApplication>& application, const HTAurigaScreenController& screenController)
{
    const auto& configuration = screenController.sessionConfiguration();
    if (!application || !configuration || !application->disablesJailForScreen(screenController.screen()))
        return nullptr;
    return std::make_shared<HTAurigaIconLayoutOverrideStrategy>(*configuration);
}
