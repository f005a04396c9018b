#pragma once

#include "toolkit/PWView.h"

#include <cstdint>
#include <memory>
#include <vector>

class PWEvent;
class PWScreen;
class PWViewController;

// Window levels: a window with a higher level is in front of every window with a lower one.
using PWWindowLevel = double;
inline constexpr PWWindowLevel PWWindowLevelNormal = 0;
inline constexpr PWWindowLevel PWWindowLevelStatusBar = 1000;
// Between the status bar and alerts, so alerts come up over the lock screen.
inline constexpr PWWindowLevel PWHearthLockScreenWindowLevel = 1050;
inline constexpr PWWindowLevel PWWindowLevelAlert = 2000;
// Above alerts: heads-up displays, and the fades the shell puts over everything.
inline constexpr PWWindowLevel PWHUDWindowLevel = 2200;

// Posted by the window (object) when it shows or hides.
inline constexpr const char* PWWindowDidBecomeVisibleNotification = "PWWindowDidBecomeVisibleNotification";
inline constexpr const char* PWWindowDidBecomeHiddenNotification = "PWWindowDidBecomeHiddenNotification";
// Posted by the window when its screen changes; the user info holds the new screen under the key
// (absent when the window left every screen).
inline constexpr const char* PWWindowDidMoveToScreenNotification = "PWWindowDidMoveToScreenNotification";
inline constexpr const char* PWWindowNewScreenUserInfoKey = "PWWindowNewScreenUserInfoKey";
// Posted by the window when a rotation of its interface has ended.
inline constexpr const char* PWWindowDidRotateNotification = "PWWindowDidRotateNotification";

// A point or rectangle in the interface space of one orientation (1 portrait, 2 upside down,
// 3 landscape right, 4 landscape left; landscape spaces have the reference size's sides
// exchanged) moved to the space of another, the reference size being the portrait one. The
// turns are those of content shown in that orientation: 3 by a quarter turn one way, 4 the other.
FNPoint PWWindowConvertPointFromOrientationToOrientation(FNPoint point, int fromOrientation, int toOrientation,
                                                         FNSize referenceSize);
// The turn of content shown in an interface orientation, about its centre.
FNAffineTransform PWWindowTransformForInterfaceOrientation(int orientation);
// Lays a view out for content of an interface orientation: its bounds of the size (the turned
// interface's), its centre at the point of its superview, turned with the interface.
void PWWindowLayOutViewForInterfaceOrientation(PWView& view, FNSize size, FNPoint center, int orientation);
// A size of the portrait reference space as the interface of the orientation sees it.
FNSize PWWindowSizeForInterfaceOrientation(FNSize referenceSize, int orientation);
FNRect PWWindowConvertRectFromOrientationToOrientation(const FNRect& rect, int fromOrientation, int toOrientation,
                                                       FNSize referenceSize);
inline FNRect _PWWindowConvertRectFromOrientationToOrientation(const FNRect& rect, int fromOrientation,
                                                               int toOrientation, FNSize referenceSize)
{
    return PWWindowConvertRectFromOrientationToOrientation(rect, fromOrientation, toOrientation, referenceSize);
}

// A window on a screen: the root of a tree of views, with its level, visibility and key state, and
// the controller whose view fills it. Nothing is drawn here; the process keeps a weak list of
// every window, back to front, for whoever must know which windows exist (hiding, screenshots,
// diagnostics). Main thread only.
class PWWindow : public PWView {
public:
    // On the screen (the main screen when none is given), with the screen's bounds as its frame,
    // hidden, opaque (alpha 1) and at the normal level.
    explicit PWWindow(std::shared_ptr<PWScreen> screen = nullptr);
    ~PWWindow() override;

    // Every living window, back to front: by level, and within a level the window shown last in
    // front (windows never shown in the order they were made).
    static std::vector<std::shared_ptr<PWWindow>> allWindows();
    // The same, without the toolkit's internal windows unless asked, and only the visible ones
    // when asked.
    static std::vector<std::shared_ptr<PWWindow>>
    allWindowsIncludingInternalWindowsOnlyVisibleWindows(bool includeInternalWindows, bool onlyVisibleWindows);
    // The window that takes key events, or nullptr.
    static std::shared_ptr<PWWindow> keyWindow();

    PWWindowLevel windowLevel() const { return windowLevel_; }
    void setWindowLevel(PWWindowLevel level) { windowLevel_ = level; }

    std::shared_ptr<PWScreen> screen() const { return screen_; }
    // Posts the move notification when the screen changes; the frame stays as it is.
    void setScreen(const std::shared_ptr<PWScreen>& screen);

    // Showing orders the window in front of its level. A change posts the visibility
    // notification and makes the root view controller appear or disappear; hiding the key window
    // also ends its key state.
    void setHidden(bool hidden) override;
    // The id of the window's drawing context in the display server: 0 until it is first shown,
    // then its own for life.
    std::uint32_t _contextId() const { return contextId_; }

    const std::shared_ptr<PWViewController>& rootViewController() const { return rootViewController_; }
    // Tells the status-bar window to ask the front window's controllers again.
    static void _statusBarAppearanceMayHaveChanged();
    // The controller's view replaces the old root's as the window's first subview, sized to the
    // window (and kept so when the window lays out).
    virtual void setRootViewController(const std::shared_ptr<PWViewController>& controller);
    void layoutSubviews() override;

    bool isKeyWindow() const;
    void makeKeyWindow();
    void resignKeyWindow();
    // Key, shown, and in front of its level even when it was shown already.
    void makeKeyAndVisible();
    // The stack of windows that took key status from another: pushing makes the window key and
    // remembers it above the others; popping it gives key status back to the living window below.
    static void _pushKeyWindow(const std::shared_ptr<PWWindow>& window);
    static void _popKeyWindow(const std::shared_ptr<PWWindow>& window);
    static void _removeWindowFromStack(const std::shared_ptr<PWWindow>& window);

    // Sends the layer changes made so far to the compositor now, so what windows show is up to
    // date before the caller goes on.
    static void _synchronizeDrawing();
    // Synchronizes and answers a fence that another process's drawing can be given, so that both
    // change in the same frame.
    static std::shared_ptr<FNObject> _synchronizedDrawingFence();
    static unsigned _synchronizeDrawingCountForTesting();

    // Windows the toolkit makes for itself (keyboards and the like) answer yes.
    virtual bool _isInternalWindow() const { return false; }

    // The orientation the window's content is laid out for (1 portrait, 2 upside down, 3
    // landscape right, 4 landscape left); the frame is not changed by it.
    int interfaceOrientation() const { return interfaceOrientation_; }
    // A point of the window in the space of its screen's scene (the screen's, in its reference
    // orientation).
    FNPoint _convertPointToSceneReferenceSpace(FNPoint point) const { return convertPointToView(point, nullptr); }
    void _setWindowInterfaceOrientation(int orientation) { interfaceOrientation_ = orientation; }
    // Whether the window follows the interface's rotations; forcing marks that the window must
    // take the current orientation again even when the value stays.
    bool autorotates() const { return autorotates_; }
    virtual void setAutorotatesForceUpdateInterfaceOrientation(bool autorotates, bool force);
    // Turns the content to the orientation (an unchanged one only when forced): the root view
    // controller is told of the transition to the turned screen size, the alongside animations run
    // and the transition completes, without animation when the duration is 0. While it runs the
    // window answers the orientations it turns from and to.
    void setRotatableViewOrientationUpdateStatusBarDurationForce(int orientation, bool updateStatusBar, double duration,
                                                                 bool force);
    // Takes the device's orientation when the window autorotates and its root view controller
    // lets it turn there.
    void updateInterfaceOrientationFromDeviceOrientation(bool animated);
    int _fromWindowOrientation() const { return fromWindowOrientation_; }
    int _toWindowOrientation() const { return toWindowOrientation_; }
    // Whether the window is turning its interface to another orientation now. The end of a
    // rotation posts the rotate notification.
    bool isRotating() const { return rotating_; }
    void _setRotating(bool rotating);
    // The root view controller's view lies in the window turned to the interface orientation,
    // its bounds the turned screen's.
    void _turnRootView();
    // The status bar changed height; the window lays out again.
    virtual void handleStatusBarChangeFromHeightToHeight(double fromHeight, double toHeight);

    // Delivers the event's fingers of this window: a finger going down is given the
    // recognizers of its view and of the view's superviews (those enabled that the delegate lets
    // take it); then each change goes to those recognizers, and after them to the view, unless a
    // recognizer took the finger. Fingers that stayed put are not delivered.
    virtual void sendEvent(const std::shared_ptr<PWEvent>& event);
    // Cancels every touch in progress on the main screen, or on every screen: their views and
    // recognizers hear them cancelled, and nothing the fingers do after reaches anyone.
    static void _cancelTouchesInProgressOnAllScreens(bool allScreens);

    std::string description() const override;

private:
    PWWindowLevel windowLevel_ = PWWindowLevelNormal;
    std::shared_ptr<PWScreen> screen_;
    std::shared_ptr<PWViewController> rootViewController_;
    std::uint32_t contextId_ = 0;
    int interfaceOrientation_ = 1;
    int fromWindowOrientation_ = 1;
    int toWindowOrientation_ = 1;
    bool autorotates_ = false;
    bool rotating_ = false;
    // Orders windows of one level: the last shown has the highest.
    std::uint64_t orderStamp_ = 0;
};
