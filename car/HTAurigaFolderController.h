#pragma once

#include "homescreen/HTFolderController.h"

#include <cstdint>
#include <memory>

class HTAurigaFolderView;

// A folder controller of the car home screen: its pages are a car folder view for the session's
// configuration (the context), with page dots of its own, turned as the vehicle's controls allow.
class HTAurigaFolderController : public HTFolderController {
public:
    // A controller of the class made and set up with the session configuration as context.
    template <typename T = HTAurigaFolderController>
    static std::shared_ptr<T> makeWithContext(std::shared_ptr<HTFolder> folder, long orientation, std::shared_ptr<HTIconViewMap> viewMap,
                                              std::shared_ptr<FNObject> context)
    {
        auto controller = std::make_shared<T>();
        controller->context_ = std::move(context);
        controller->_initWithFolderOrientationViewMap(std::move(folder), orientation, std::move(viewMap));
        return controller;
    }
    HTAurigaFolderController() = default;

    std::shared_ptr<HTAurigaFolderView> aurigaContentView() const;
    // The vehicle's controls (1 knob, 2 touch buttons, 4 touch gestures), handed to the pages and
    // to the folder opened inside.
    std::uint32_t interactionAffordances() const { return interactionAffordances_; }
    void setInteractionAffordances(std::uint32_t affordances);
    bool supportsKnobEvents() const { return supportsKnobEvents_; }
    bool supportsTouchEvents() const { return supportsTouchEvents_; }

    // HTFolderController
    void setInnerFolderController(std::shared_ptr<HTFolderController> controller) override;

protected:
    void _initWithFolderOrientationViewMap(std::shared_ptr<HTFolder> folder, long orientation,
                                           std::shared_ptr<HTIconViewMap> viewMap) override;
    std::shared_ptr<HTFolderView> _newContentView(const std::shared_ptr<HTFolder>& folder,
                                                  const std::shared_ptr<HTIconViewMap>& viewMap) override;

private:
    std::shared_ptr<FNObject> context_;
    std::uint32_t interactionAffordances_ = 0;
    bool supportsKnobEvents_ = false;
    bool supportsTouchEvents_ = false;
};

// The car home screen's root folder: its pages are car root lists of 2 rows of 4.
class HTAurigaRootFolderController : public HTAurigaFolderController {
public:
    HTAurigaRootFolderController() = default;
    HTIconListViewClass listViewClass() const override;
};
