#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>

// The batch of layer changes sent to the compositor together. Changes made outside an explicit
// transaction join an implicit one, opened by the first change (or by activate) and committed at
// the end of the main queue's turn; flush commits it at once. Main thread only.
class LYTransaction : public FNObject {
public:
    // Opens the implicit transaction now when none is open.
    static void activate();
    static void begin();
    static void commit();
    // Commits the implicit transaction now.
    static void flush();
    // Run when the current transaction commits (at once when none is open).
    static void setCompletionBlock(std::function<void()> block);

    static bool isImplicitTransactionOpen();

    // Whether the transaction now open asks the compositor to show its frames as soon as they are
    // drawn rather than in step with the display. Setting it opens the implicit transaction when
    // none is open; every transaction starts at normal latency. Answers no when none is open.
    static void setLowLatency(bool lowLatency);
    static bool lowLatency();
    // The latency the last committed transaction reached the compositor with.
    static bool lastCommitWasLowLatency();
    // How many transactions reached the compositor.
    static std::uint64_t commitCountForTesting();
};
