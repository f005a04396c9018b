#pragma once

#include "foundation/FNObject.h"
#include "toolkit/PWViewController.h"

#include <memory>

class PWScreen;

// What a plug-in's view is shown from or over, as the host tells its animation hooks: a bit set
// of 1 the lock screen, 2 the notification centre, 4 the control centre. The plug-in decides
// during its animations whether the host hides the other windows while it shows.
class HTUIPluginAppearanceContext : public FNObject {
public:
    enum : int { EnvironmentLockScreen = 1, EnvironmentNotificationCenter = 2, EnvironmentControlCenter = 4 };
    int uiEnvironment() const { return uiEnvironment_; }
    void setUiEnvironment(int environment) { uiEnvironment_ = environment; }
    bool hideOtherWindowsDuringAppearance() const { return hideOtherWindows_; }
    void setHideOtherWindowsDuringAppearance(bool hide) { hideOtherWindows_ = hide; }

private:
    int uiEnvironment_ = 0;
    bool hideOtherWindows_ = false;
};

// What a plug-in is activated with: the event and the screen it is to show on.
class HTUIPluginActivationContext : public FNObject {
public:
    explicit HTUIPluginActivationContext(int event) : activationEvent_(event) {}
    int activationEvent() const { return activationEvent_; }
    const std::shared_ptr<PWScreen>& screen() const { return screen_; }
    void setScreen(std::shared_ptr<PWScreen> screen) { screen_ = std::move(screen); }

private:
    int activationEvent_;
    std::shared_ptr<PWScreen> screen_;
};

// The view controller a plug-in shows its interface in; every hook is optional (the base does
// nothing) and the host calls them around its own presentation.
class HTUIPluginViewController : public PWViewController {
public:
    virtual void willAnimateAppearanceFromContext(const std::shared_ptr<HTUIPluginAppearanceContext>&) {}
    virtual void animateAppearanceFromContext(const std::shared_ptr<HTUIPluginAppearanceContext>&) {}
    virtual void willAnimateDisappearanceFromContext(const std::shared_ptr<HTUIPluginAppearanceContext>&) {}
    virtual void animateDisappearanceFromContext(const std::shared_ptr<HTUIPluginAppearanceContext>&) {}
    virtual void setShowsStatusBar(bool) {}
};
