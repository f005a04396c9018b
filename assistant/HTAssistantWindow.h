#pragma once

#include "core/HTWindow.h"
#include "toolkit/PWViewController.h"

#include <memory>

class HTUIPluginViewController;
class SHScene;

// Holds the assistant's view in three layers: root ⊃ clipping view ⊃ content view ⊃ the plug-in's
// view, so a presentation can move the clip while the content stays still on screen.
class HTAssistantRootViewController : public PWViewController {
public:
    explicit HTAssistantRootViewController(std::shared_ptr<PWScreen> screen = nullptr) : screen_(std::move(screen)) {}

    // The main screen when none was set.
    std::shared_ptr<PWScreen> screen() const;
    void setScreen(std::shared_ptr<PWScreen> screen) { screen_ = std::move(screen); }
    const std::shared_ptr<HTUIPluginViewController>& assistantController() const { return assistantController_; }
    void setAssistantController(std::shared_ptr<HTUIPluginViewController> controller)
    {
        assistantController_ = std::move(controller);
    }
    // Both load the views first.
    const std::shared_ptr<PWView>& clippingView();
    const std::shared_ptr<PWView>& contentView();
    // The orientation the views were laid out for (the window's, portrait before there is one).
    int interfaceOrientation() const;

    // PWViewController
    void loadView() override;
    bool shouldAutorotate() const override;
    PWInterfaceOrientationMask supportedInterfaceOrientations() const override;
    void viewWillTransitionToSizeWithTransitionCoordinator(
        FNSize size, const std::shared_ptr<PWViewControllerTransitionCoordinator>& coordinator) override;

private:
    std::shared_ptr<PWScreen> screen_;
    std::shared_ptr<HTUIPluginViewController> assistantController_;
    std::shared_ptr<PWView> clippingView_;
    std::shared_ptr<PWView> contentView_;
};

// The assistant's own window, above the lock screen (its level plus 6); it follows the
// interface's rotations and keeps its content from being captured.
class HTAssistantWindow : public HTWindow {
public:
    // Drawing into the scene given, when one is, so that other windows can host it.
    HTAssistantWindow(std::shared_ptr<PWScreen> screen, std::string debugName, std::shared_ptr<SHScene> scene = nullptr);
    // On a screen whose windows are placed by a strategy of their own (the car's).
    HTAssistantWindow(std::shared_ptr<PWScreen> screen, std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy,
                      std::string debugName, std::shared_ptr<SHScene> scene = nullptr);

    static bool ht_autorotates() { return true; }
    bool _isSecure() const override { return true; }
    std::shared_ptr<HTAssistantRootViewController> assistantRootViewController() const;
};
