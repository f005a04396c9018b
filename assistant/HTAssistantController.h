#pragma once

#include "foundation/FNObject.h"

#include <functional>
#include <memory>
#include <vector>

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
    // Whether the assistant unlocked the device for what it opens; it never does yet.
    bool unlockedDevice() const { return false; }

private:
    template <typename Call> void tellObservers(const Call& call);

    int visibleViewType_ = 0;
    std::vector<std::weak_ptr<HTAssistantObserver>> observers_;
};
