#pragma once

#include "stagehand/SHWindow.h"

#include <memory>
#include <string>

class HTRecycledViewsContainer;
class HTWindowLayoutStrategy;
class PWViewController;
class SHScene;

// What a window class says of all its windows (its class operations): whether they follow the
// interface's rotations, and whether they ignore status-bar height changes.
struct HTWindowClass {
    bool autorotates = false;
    bool disableStatusBarHeightChanges = true;

    template <typename T> static HTWindowClass of()
    {
        return {T::ht_autorotates(), T::ht_disableStatusBarHeightChanges()};
    }
};

// Base of every window of the shell: made on a screen (the main one when none is given) with a
// name diagnostics show it by, placed by a layout strategy, turned to the application's active
// interface orientation when its class autorotates on a rotatable screen, and keeping a hidden
// container for recycled views. Windows with a root view controller are made through make(),
// which installs the controller once the window is owned.
class HTWindow : public SHWindow {
public:
    HTWindow(std::shared_ptr<PWScreen> screen, std::string debugName);
    HTWindow(std::shared_ptr<PWScreen> screen, std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy,
             std::string debugName, std::shared_ptr<SHScene> scene = nullptr);
    HTWindow(std::shared_ptr<PWScreen> screen, std::string debugName,
             std::shared_ptr<PWViewController> rootViewController);
    ~HTWindow() override;

    // Makes the window and installs its pending root view controller.
    template <typename W, typename... Args> static std::shared_ptr<W> make(Args&&... args)
    {
        auto window = std::make_shared<W>(std::forward<Args>(args)...);
        window->_installPendingRootViewController();
        return window;
    }
    // Shell windows are never made from a bare frame: a programming error.
    [[noreturn]] static std::shared_ptr<HTWindow> withFrame(const FNRect& frame);

    static bool ht_autorotates() { return false; }
    static bool ht_disableStatusBarHeightChanges() { return true; }
    static std::shared_ptr<HTWindowLayoutStrategy> defaultLayoutStrategy();

    const std::shared_ptr<HTWindowLayoutStrategy>& layoutStrategy() const { return layoutStrategy_; }
    const std::string& debugName() const { return _debugName(); }
    // Whether the class keeps its content from being captured.
    virtual bool _isSecure() const { return false; }
    const HTWindowClass& windowClass() const { return class_; }

    // The container, made hidden, transparent and without interaction on first use.
    std::shared_ptr<HTRecycledViewsContainer> recycledViewsContainer();
    // Only the window-hiding manager sets a shell window's alpha this way.
    void setAlphaAndObeyBecauseIAmTheWindowManager(double alpha) { PWWindow::setAlpha(alpha); }

    // PWWindow: the requested value is ignored; the window autorotates exactly when its class does
    // and its screen rotates.
    void setAutorotatesForceUpdateInterfaceOrientation(bool autorotates, bool force) override;
    void handleStatusBarChangeFromHeightToHeight(double fromHeight, double toHeight) override;
    std::string description() const override;

    void _installPendingRootViewController();

protected:
    // The designated initialiser: what subclasses with class operations of their own call.
    HTWindow(const HTWindowClass& windowClass, std::shared_ptr<PWScreen> screen,
             std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy, std::string debugName,
             std::shared_ptr<PWViewController> rootViewController, std::shared_ptr<SHScene> scene);

private:
    const HTWindowClass class_;
    std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy_;
    std::shared_ptr<PWViewController> pendingRootViewController_;
    std::shared_ptr<HTRecycledViewsContainer> recycledViewsContainer_;
};
