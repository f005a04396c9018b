#pragma once

#include "foundation/FNGeometry.h"

#include <functional>
#include <memory>

class HTFolder;
class HTFolderController;
class HTIconListView;
class HTIconViewMap;

// A folder controller class as the chain makes one for a folder opened inside another: from the
// folder, an orientation and the chain's view map.
struct HTFolderControllerClass {
    using Maker = std::function<std::shared_ptr<HTFolderController>(std::shared_ptr<HTFolder>, long,
                                                                    std::shared_ptr<HTIconViewMap>)>;
    Maker make;

    template <typename T> static HTFolderControllerClass of();
};

// Who a folder controller asks and tells about its folder: the icon controller for the root
// folder controller, the outer folder controller for an inner one (which passes everything on, so
// every call of the chain reaches the icon controller).
class HTFolderControllerDelegate {
public:
    virtual ~HTFolderControllerDelegate() = default;

    virtual HTFolderControllerClass controllerClassForFolder(const std::shared_ptr<HTFolder>& folder) = 0;
    // Yes when icons moved and the lists must be laid out again.
    virtual bool folderControllerDraggedIconDidPauseAtLocationInListView(const std::shared_ptr<HTFolderController>& controller,
                                                                         FNPoint location,
                                                                         const std::shared_ptr<HTIconListView>& listView) = 0;
    virtual bool folderControllerDraggedIconDidMoveFromListViewToListView(const std::shared_ptr<HTFolderController>& controller,
                                                                          const std::shared_ptr<HTIconListView>& from,
                                                                          const std::shared_ptr<HTIconListView>& to) = 0;
    virtual bool folderControllerDraggedIconMightDropFromListView(const std::shared_ptr<HTFolderController>& controller,
                                                                  const std::shared_ptr<HTIconListView>& listView) = 0;
    virtual void folderControllerDraggedIconShouldDropFromListView(const std::shared_ptr<HTFolderController>& controller,
                                                                   const std::shared_ptr<HTIconListView>& listView) = 0;
    virtual void folderControllerShouldClose(const std::shared_ptr<HTFolderController>& controller) = 0;
    virtual void folderControllerShouldBeginEditing(const std::shared_ptr<HTFolderController>& controller) = 0;
    virtual void folderControllerDidEndScrolling(const std::shared_ptr<HTFolderController>& controller) = 0;
    // Optional.
    virtual void folderControllerDidReceiveCancelReachabilityAction(const std::shared_ptr<HTFolderController>&) {}
};
