#pragma once

#include "foundation/FNObject.h"
#include "payments/PYPassLibrary.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FNCancellable;
class FNNotificationObservation;

// Nested progress of a reset: each step is worth a share of its parent (pushed as a fraction), so
// the steps of a routine fill exactly the share the routine was given.
struct HTResetProgress {
    float scale = 1;
    std::vector<float> stack;
    float base = 0;
    // The completed share when each step began: a step whose own steps already filled it is not
    // counted twice.
    std::vector<float> startBases;
    // Where reported values go (the reset manager's progress).
    std::function<void(float)> report;
};
void HTResetProgressPush(HTResetProgress& progress, float fraction);
void HTResetProgressPop(HTResetProgress& progress);
// Reports base + fraction × scale (the completed share, or part of the current step).
void HTResetProgressReport(const HTResetProgress& progress, float fraction = 0);

// The steps of a reset, each on a main-queue turn of its own, so the shell (the progress window
// first) goes on between them; a waiting step holds the rest until it is told to go on.
class HTResetSteps : public std::enable_shared_from_this<HTResetSteps> {
public:
    void add(std::function<void()> step);
    void addWaiting(std::function<void(std::function<void()> next)> step);
    // Starts the first step on the next turn.
    void run();
    bool isRunning() const { return running_; }

private:
    void runNext();

    std::deque<std::function<void(std::function<void()> next)>> pending_;
    bool running_ = false;
};

// The reset routines: each adds its steps, in order, to the reset's steps. The progress record
// lives until the steps have run.
void HTResetAllSettings(HTResetSteps& steps, HTResetProgress& progress);
void HTResetNetworkSettings(HTResetSteps& steps, HTResetProgress& progress);
// Moves every entry but the kept ones aside (the name with ".old" added), then deletes what it
// moved: an interrupted clearing leaves only moved entries, and an entry that cannot be moved aside
// (its ".old" name is taken) is left alone rather than lost.
void HTResetClearDirectory(HTResetProgress& progress, const std::string& directory,
                           const std::optional<std::set<std::string>>& kept);

// Carries out the resets a settings client or the passcode policy asks for: all settings and the
// network settings step by step on the main queue with a progress value; the erase
// modes through the obliteration controller, after the payment passes have gone. The sync
// controller surrounds every reset: it blocks the device, shows the progress window that reads
// progress, quits the applications, and restarts the device when the reset has ended.
class HTResetManager : public FNObject, public PYPassLibraryDelegate {
public:
    static constexpr double kResetEndedDelay = 0.5;

    static std::shared_ptr<HTResetManager> sharedInstance();
    HTResetManager();
    ~HTResetManager() override;

    int mode() const { return mode_; }
    void setMode(int mode);
    void prepareToResetInMode(int mode);
    void beginReset();
    float progress() const;
    void _setProgress(float progress);
    // Whether a settings reset runs (its steps are under way).
    bool isThreadRunning() const { return threadRunning_; }

    void _beginReset();
    void performPaymentCardDeletionWithCompletion(std::function<void()> completion);
    void _resetThread();
    void _resetFinished();
    void _postResetEnded();

    // PYPassLibraryDelegate
    void passLibraryRemovingPassesOfTypeDidUpdateWithProgress(const std::shared_ptr<PYPassLibrary>& library, int type,
                                                              double progress) override;
    void passLibraryRemovingPassesOfTypeDidFinishWithSuccess(const std::shared_ptr<PYPassLibrary>& library, int type,
                                                             bool success) override;

private:
    static bool isEraseMode(int mode) { return mode >= 3 && mode <= 8; }
    std::shared_ptr<HTResetManager> self();

    bool threadRunning_ = false;
    int mode_ = 0;
    mutable std::mutex progressLock_;
    float progress_ = 0;
    bool paymentCardsExist_ = false;
    bool paymentCardDeletionStarted_ = false;
    std::shared_ptr<PYPassLibrary> passLibrary_;
    // The settings reset lends its own record while it waits for the passes; otherwise the manager's.
    HTResetProgress* paymentCardDeletionProgressStack_ = nullptr;
    std::unique_ptr<HTResetProgress> ownProgressStack_;
    std::function<void()> postCardDeletionHandler_;
    std::unique_ptr<HTResetProgress> resetProgress_;
    std::shared_ptr<HTResetSteps> resetSteps_;
    std::shared_ptr<FNNotificationObservation> readyObservation_;
    std::shared_ptr<FNCancellable> pendingResetEnded_;
};
