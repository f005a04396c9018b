#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class FNCancellable;
class HTUIPasscodeLockView;

// What every passcode entry shares: the lock-screen idle timer while the user types, and telling
// the device lock that an entry began (some text typed) or was given up (the text is empty again).
inline constexpr double HTPasscodeEntryTypingIdleTimerDuration = 20;
void HTPasscodeEntryNoteTextChanged(const HTUIPasscodeLockView& view);

// The submissions of one passcode entry: each is checked a moment after it is made, one at a
// time (a submission while one waits or is checked is dropped); the passcode is read from the
// view only for the check (none for a finger) and kept no longer. Main thread.
class HTPasscodeEntrySubmissions {
public:
    static constexpr double kSubmissionDelay = 0.2;
    using Check = std::function<void(const std::optional<std::string>& passcode,
                                     const std::shared_ptr<HTUIPasscodeLockView>& view, bool viaPlinth)>;

    HTPasscodeEntrySubmissions() = default;
    HTPasscodeEntrySubmissions(const HTPasscodeEntrySubmissions&) = delete;
    HTPasscodeEntrySubmissions& operator=(const HTPasscodeEntrySubmissions&) = delete;
    ~HTPasscodeEntrySubmissions();

    bool isAttemptingUnlock() const { return attempting_; }
    void submit(const std::shared_ptr<HTUIPasscodeLockView>& view, bool viaPlinth, Check check);

private:
    bool attempting_ = false;
    std::shared_ptr<FNCancellable> pending_;
    // Gone with the submissions: a check that ends their owner leaves them alone.
    const std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
