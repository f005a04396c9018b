#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <string>

class PWPortalView;
class PWView;
class PWWindow;

// A window's own scene shown inside another window through a host view, until stopHosting.
class HTWindowSelfHostWrapper : public FNObject {
public:
    HTWindowSelfHostWrapper(std::shared_ptr<PWWindow> window, std::shared_ptr<PWView> contextHostView,
                            std::string contextHostRequester);

    const std::shared_ptr<PWWindow>& window() const { return window_; }
    const std::shared_ptr<PWView>& contextHostView() const { return contextHostView_; }
    const std::string& contextHostRequester() const { return contextHostRequester_; }

    // Ends the hosting; a window that left its own place shows there again.
    void stopHosting();
    // While hosted, the window draws nothing in its own place on the screen: it shows only through
    // the host view (drawn as it would be there).
    void leaveOwnPlaceWhileHosted();
    bool hasLeftOwnPlace() const { return leftOwnPlace_; }
    // A window the shell draws itself puts no pixels into its scene's layers; for one the host
    // view shows the window's own layers instead, live. A scene with pixels keeps them.
    void showWindowLayersIfSceneCarriesNoPixels();

private:
    void showOwnAlphaInPortal();

    const std::shared_ptr<PWWindow> window_;
    const std::shared_ptr<PWView> contextHostView_;
    const std::string contextHostRequester_;
    std::shared_ptr<PWPortalView> portal_;
    bool leftOwnPlace_ = false;
    double ownAlpha_ = 1;
};

// The toolkit window's self-hosting: a host view of the window's scene, turned to the target
// window's orientation with its frame starting at the origin. The caller places the view.
std::shared_ptr<HTWindowSelfHostWrapper> PWWindow_ht_hostWrapperForUseInWindowHostRequester(
    const std::shared_ptr<PWWindow>& window, const std::shared_ptr<PWWindow>& targetWindow, const std::string& requester);
// The same for a window that may draw into no scene of its own: such a window is shown through a
// view that draws the window's layers live.
std::shared_ptr<HTWindowSelfHostWrapper> HTWindowSelfHostWrapperShowingWindowLayers(const std::shared_ptr<PWWindow>& window,
                                                                                  const std::shared_ptr<PWWindow>& targetWindow,
                                                                                  const std::string& requester);
