#pragma once

#include <functional>
#include <memory>

// Told after every transaction reaches the compositor, while the returned guard lives: what
// presents the screen outside the process (a host window) redraws then. Main thread only.
class LYCommitObservation {
public:
    explicit LYCommitObservation(std::function<void()> block);
    ~LYCommitObservation();
    LYCommitObservation(const LYCommitObservation&) = delete;
    LYCommitObservation& operator=(const LYCommitObservation&) = delete;

    // Calls every observation's block (the transaction's own commit does this).
    static void _noteCommit();

private:
    std::function<void()> block_;
};
