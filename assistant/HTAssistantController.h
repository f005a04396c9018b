#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class GWUIAnimationFactory;
class HTActivationSettings;
class HTAssistantController;

// Posted (no object) when the assistant's view is shown or hidden.
inline constexpr const char* HTAssistantVisibilityDidChangeNotification = "HTAssistantVisibilityDidChangeNotification";

// Hears the assistant's view come and go; both answers are optional.
class HTAssistantObserver {
public:
    virtual ~HTAssistantObserver() = default;
    virtual void assistantViewWillAppear(HTAssistantController&, int /*viewType*/) {}
    virtual void assistantViewDidDisappear(HTAssistantController&, int /*viewType*/) {}
};

// The voice assistant's host, as far as transitions need it: whether its view is up (view type
// 1 is the main screen's) and its dismissal (animation 0: none; otherwise it ends 0.3 s later).
// Main thread only.
class HTAssistantController : public FNObject {
public:
    using Completion = std::function<void()>;

    static std::shared_ptr<HTAssistantController> sharedInstance();
    static std::shared_ptr<HTAssistantController> sharedInstanceIfExists();
    // NO when no assistant controller exists.
    static bool isAssistantVisible();
    // Whether the view of that type (1 the main screen's) is up.
    static bool isAssistantViewVisible(int viewType);
    // Held weakly.
    void addObserver(const std::shared_ptr<HTAssistantObserver>& observer);
    void removeObserver(const HTAssistantObserver* observer);
    // What an application opened while the assistant shows is activated with: from the assistant.
    static std::shared_ptr<HTActivationSettings> activationSettings();

    void showAssistantView(int viewType);
    void dismissAssistantViewIfNecessaryWithAnimation(int viewType, int animation)
    {
        dismissAssistantViewIfNecessaryWithAnimationCompletion(viewType, animation, nullptr);
    }
    void dismissAssistantViewIfNecessaryWithAnimationCompletion(int viewType, int animation, Completion completion);
    // A dismissal asked for from outside (the reason names who asked): whichever view is up goes,
    // with animation 0 at once, else (1 the usual, 2 the alternate) over the factory's duration or
    // the usual one.
    void dismissAssistantViewIfNecessaryWithAnimationFactoryCompletion(int reason, int animation,
                                                                      std::shared_ptr<GWUIAnimationFactory> factory,
                                                                      Completion completion);
    // How the last view went: the reason and animation asked for, and the factory's duration.
    struct Dismissal {
        int reason = 0;
        int animation = 0;
        std::optional<double> duration;
    };
    const std::optional<Dismissal>& lastDismissal() const { return lastDismissal_; }

    // Whether the assistant may come up now.
    static bool shouldEnterAssistant();
    // Makes the shell the host of the assistant plug-in's view: an activation event it handles
    // shows the main screen's view. Once per shell, at launch.
    static void hostAssistantPluginActivations();
    // Whether the assistant unlocked the device for what it opens; it never does yet.
    bool unlockedDevice() const { return false; }

private:
    template <typename Call> void tellObservers(const Call& call);

    int visibleViewType_ = 0;
    std::optional<Dismissal> lastDismissal_;
    std::vector<std::weak_ptr<HTAssistantObserver>> observers_;
};
