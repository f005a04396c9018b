#pragma once

#include "hearthui/HTUIPluginController.h"
#include "hearthui/HTUIPluginViewController.h"

#include <optional>
#include <set>
#include <vector>

// The scripted plug-in's interface: a dimmed sheet with a prompt. It records the contexts its
// host's animations tell it and answers the orientations and window hiding its script sets.
class HTUIScriptedPluginViewController : public HTUIPluginViewController {
public:
    PWInterfaceOrientationMask orientations = 30;
    bool hidesOtherWindows = false;
    std::vector<int> appearanceEnvironments;
    std::vector<int> disappearanceEnvironments;
    std::vector<bool> statusBarShown;

    void loadView() override;
    PWInterfaceOrientationMask supportedInterfaceOrientations() const override { return orientations; }
    void animateAppearanceFromContext(const std::shared_ptr<HTUIPluginAppearanceContext>& context) override;
    void animateDisappearanceFromContext(const std::shared_ptr<HTUIPluginAppearanceContext>& context) override;
    void setShowsStatusBar(bool shows) override { statusBarShown.push_back(shows); }
};

// A user-interface plug-in whose answers a script sets (a test, or the scenario runner standing
// in for the assistant's bundle): whether it is supported, whether it wants an activation event
// and after what interval, which buttons' sources it takes and how it answers a passcode unlock.
// An activation event it handles asks its host to be shown. It records what it was asked.
class HTUIScriptedPluginController : public HTUIPluginController {
public:
    struct Script {
        bool supportedAndEnabled = true;
        bool declinesActivationEvents = false;
        // The hold the plug-in asks for; unset leaves the caller's own.
        std::optional<double> activationInterval;
        std::set<int> buttonSources;
        bool handlesPasscodeUnlock = false;
        // Whether an activation brings a view to show, and what it allows.
        bool showsView = true;
        PWInterfaceOrientationMask viewOrientations = 30;
        bool hidesOtherWindows = false;
    };
    struct HandledEvent {
        int event;
        int eventSource;
        FNValue context;
    };

    Script& script() { return script_; }
    // The plug-in's process reports that it runs (listening, speaking) or has stopped; its host
    // hears each change. It runs on out of sight when its view goes while a session lasts.
    void setRunning(bool running);
    bool isRunning() const { return running_; }
    const std::vector<HandledEvent>& handledEvents() const { return handled_; }
    const std::vector<int>& preparedEvents() const { return prepared_; }
    const std::vector<int>& cancelledEvents() const { return cancelled_; }
    // The sources of the button taps it was offered, taken or not.
    const std::vector<int>& buttonTaps() const { return buttonTaps_; }
    int registrations() const { return registrations_; }
    int preheats() const { return preheats_; }
    int bluetoothDismissals() const { return bluetoothDismissals_; }

    // HTUIPluginController
    void registeredWithHost() override { ++registrations_; }
    bool supportedAndEnabled() const override { return script_.supportedAndEnabled; }
    bool handleActivationEventEventSourceContext(int event, int eventSource, const FNValue& context) override;
    bool wantsActivationEventEventSourceInterval(int event, int eventSource, double* interval) override;
    void prepareForActivationEventEventSourceAfterInterval(int event, int, double) override { prepared_.push_back(event); }
    void cancelPendingActivationEvent(int event) override { cancelled_.push_back(event); }
    bool handledButtonDownEventFromSource(int source) override { return script_.buttonSources.contains(source); }
    bool handledButtonUpEventFromSource(int source) override { return script_.buttonSources.contains(source); }
    bool handledButtonTapFromSource(int source) override
    {
        buttonTaps_.push_back(source);
        return script_.buttonSources.contains(source);
    }
    bool handledPasscodeUnlockWithCompletion(std::function<void(bool)> completion) override;
    void handlePreheatCommand() override { ++preheats_; }
    void viewPartiallyRevealedWithPercentRevealed(double percent) override { revealed_.push_back(percent); }
    void handleViewFullyRevealed() override { revealed_.push_back(1); }
    // Each reveal it was told of, as a fraction, 1 for wholly revealed.
    const std::vector<double>& reveals() const { return revealed_; }
    void handleBluetoothDismissal() override { ++bluetoothDismissals_; }
    std::shared_ptr<HTUIPluginViewController> viewControllerForActivationContext(
        const std::shared_ptr<HTUIPluginActivationContext>& context) override;
    // The view controller of the last activation that brought one.
    const std::shared_ptr<HTUIScriptedPluginViewController>& viewController() const { return viewController_; }

private:
    Script script_;
    std::vector<HandledEvent> handled_;
    std::vector<int> prepared_;
    std::vector<int> buttonTaps_;
    std::vector<int> cancelled_;
    std::vector<double> revealed_;
    int registrations_ = 0;
    int preheats_ = 0;
    int bluetoothDismissals_ = 0;
    bool running_ = false;
    std::shared_ptr<HTUIScriptedPluginViewController> viewController_;
};
