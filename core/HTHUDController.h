#pragma once

#include "foundation/FNObject.h"

#include <memory>

class FNTimer;
class HTHUDView;
class HTHUDWindow;
class PWView;

inline constexpr const char* HTHUDControllerDidDismissHUDWindowNotification =
    "HTHUDControllerDidDismissHUDWindowNotification";

// Shows one HUD view at a time in its own window above everything, fades it out after a delay,
// and keeps it upright as the interface turns. The window exists only while a HUD shows or fades.
class HTHUDController : public FNObject {
public:
    static std::shared_ptr<HTHUDController> sharedHUDController();
    ~HTHUDController() override;

    // A negative delay keeps the view until it is hidden.
    void presentHUDViewAutoDismissWithDelay(const std::shared_ptr<HTHUDView>& view, double delay);
    void presentHUDView(const std::shared_ptr<HTHUDView>& view) { presentHUDViewAutoDismissWithDelay(view, -1); }
    void hideHUDView();
    std::shared_ptr<HTHUDView> visibleHUDView() const;
    std::shared_ptr<HTHUDView> visibleOrFadingHUDView() const;
    // The visible view when it is of the kind, so a kind updates its own HUD in place.
    template <typename V> std::shared_ptr<V> visibleHUDViewOfKind() const
    {
        return std::dynamic_pointer_cast<V>(visibleHUDView());
    }
    void reorientHUDIfNeeded(bool animated);

    const std::shared_ptr<HTHUDWindow>& hudWindow() const { return hudWindow_; }
    const std::shared_ptr<PWView>& hudContentView() const { return hudContentView_; }

private:
    void _orderWindowOut();
    void _cancelOrderOut();
    void _createUI();
    void _tearDown();
    void _recenterHUDView();

    std::shared_ptr<HTHUDWindow> hudWindow_;
    std::shared_ptr<PWView> hudContentView_;
    std::shared_ptr<HTHUDView> hudView_;
    std::shared_ptr<FNTimer> orderOutTimer_;
    int orientation_ = 1;
    bool hudVisibleOrFading_ = false;
};
