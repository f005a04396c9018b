#pragma once

#include "foundation/FNObject.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

class MOGestureManager;

// Told, on the main thread, that the device was raised towards the user.
class HTMotionGestureObserver {
public:
    virtual ~HTMotionGestureObserver() = default;
    virtual void didReceiveRaiseGesture() = 0;
};

// The shell's one client of the motion service's gesture recognition. Observers register with a
// priority; a raise reaches only the observers of the highest priority that has any, and the
// service is listened to only while somebody observes. Observers are held weakly. Main thread.
class HTMotionGestureController : public FNObject {
public:
    static std::shared_ptr<HTMotionGestureController> sharedInstance();
    HTMotionGestureController();
    ~HTMotionGestureController() override;

    void addGestureObserver(const std::shared_ptr<HTMotionGestureObserver>& observer) { addGestureObserver(observer, 0); }
    // An observer is registered at one priority at a time: adding it again moves it.
    void addGestureObserver(const std::shared_ptr<HTMotionGestureObserver>& observer, unsigned priority);
    void removeGestureObserver(const std::shared_ptr<HTMotionGestureObserver>& observer);

    bool isListeningForGestures() const { return motionGestureManager_ != nullptr; }

private:
    using Observers = std::vector<std::weak_ptr<HTMotionGestureObserver>>;

    void _addGestureObserver(const std::shared_ptr<HTMotionGestureObserver>& observer, unsigned priority);
    void _removeGestureObserver(const HTMotionGestureObserver* observer);
    void _updateGestureManager();
    void _addGestureManager();
    void _removeGestureManager();
    void _notifyObserversOfGesture(long gestureType);
    std::vector<std::shared_ptr<HTMotionGestureObserver>> _highestPriorityObservers() const;
    bool hasObservers() const;

    std::map<unsigned, Observers> observersByPriority_;
    std::shared_ptr<MOGestureManager> motionGestureManager_;
    std::optional<int> prefsToken_;
};
