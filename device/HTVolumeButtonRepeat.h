#pragma once

#include "foundation/FNTimer.h"

#include <functional>
#include <memory>

// The repeat of a held volume button, for whichever handler takes the buttons: a press steps at
// once, the first repeat follows 0.6 s later and the next ones every 0.1 s, until the button comes
// up or the press is cancelled. One timer for each button, so pressing one stops the other.
class HTVolumeButtonRepeat {
public:
    enum class Button { Increase, Decrease };
    static constexpr double kFirstRepeatDelay = 0.6;
    static constexpr double kRepeatInterval = 0.1;

    HTVolumeButtonRepeat() = default;
    HTVolumeButtonRepeat(const HTVolumeButtonRepeat&) = delete;
    HTVolumeButtonRepeat& operator=(const HTVolumeButtonRepeat&) = delete;
    ~HTVolumeButtonRepeat() { cancelAll(); }

    // The next step is a press's first, so its repeat waits the longer delay.
    void notePress() { firstRepeat_ = true; }
    // After a step of the button: its next step, on the owner while the owner lives.
    template <typename Owner> void scheduleRepeat(Button button, Owner& owner, void (Owner::*step)())
    {
        std::weak_ptr<Owner> weakOwner = std::static_pointer_cast<Owner>(owner.shared_from_this());
        _schedule(button, [weakOwner, step] {
            if (auto strongOwner = weakOwner.lock())
                ((*strongOwner).*step)();
        });
    }
    void cancel(Button button);
    void cancelAll()
    {
        cancel(Button::Increase);
        cancel(Button::Decrease);
    }

private:
    void _schedule(Button button, std::function<void()> step);
    std::shared_ptr<FNTimer>& _timer(Button button) { return button == Button::Increase ? increaseTimer_ : decreaseTimer_; }

    bool firstRepeat_ = false;
    std::shared_ptr<FNTimer> increaseTimer_;
    std::shared_ptr<FNTimer> decreaseTimer_;
};
