/*
 * Sets up the folder controllers of the car home screen and passes the vehicle's controls down to
 * the folder view and an inner folder. The session configuration has to be stored as the context
 * before the set-up runs, because the content view is built from it.
 */
#include "car/HTAurigaFolderController.h"

#include "car/HTAurigaIconViews.h"

#include "homescreen/lists/HTIconPageIndicatorImageSetCache.h"

std::shared_ptr<HTAurigaFolderView> HTAurigaFolderController::aurigaContentView() const
{
    return std::dynamic_pointer_cast<HTAurigaFolderView>(contentView());
}

void HTAurigaFolderController::_initWithFolderOrientationViewMap(std::shared_ptr<HTFolder> folder, long orientation,
                                                                 std::shared_ptr<HTIconViewMap> viewMap)
{
    HTFolderController::_initWithFolderOrientationViewMap(std::move(folder), orientation, std::move(viewMap));
    // The car's dots are drawn at the car screen's scale: never the home screen's shared images.
    if (contentView())
        contentView()->setIconPageIndicatorImageSetCache(std::make_shared<HTIconPageIndicatorImageSetCache>());
}

std::shared_ptr<HTFolderView> HTAurigaFolderController::_newContentView(const std::shared_ptr<HTFolder>& folder,
                                                                        const std::shared_ptr<HTIconViewMap>& viewMap)
{
    auto view = std::make_shared<HTAurigaFolderView>(folder, 1, viewMap, context_);
    view->build();
    return view;
}

// Knob is bit 1 and touch is bit 2 or 4: a value of 5 turns on both flags, 4 just touch, 0
// neither.
void HTAurigaFolderController::setInteractionAffordances(std::uint32_t affordances)
{
    if (affordances == interactionAffordances_)
        return;
    interactionAffordances_ = affordances;
    supportsKnobEvents_ = (affordances & 1) != 0;
    supportsTouchEvents_ = (affordances & (2 | 4)) != 0;
    if (auto view = aurigaContentView())
        view->setInteractionAffordances(affordances);
}

// A folder opened after the controls were set starts with none, so it gets them here; null or a
// controller of another class fails the cast and is left alone.
void HTAurigaFolderController::setInnerFolderController(std::shared_ptr<HTFolderController> controller)
{
    HTFolderController::setInnerFolderController(controller);
    if (auto inner = std::dynamic_pointer_cast<HTAurigaFolderController>(controller))
        inner->setInteractionAffordances(interactionAffordances_);
}

HTIconListViewClass HTAurigaRootFolderController::listViewClass() const
{
    return HTIconListViewClass::of<HTAurigaRootIconListView>();
}
