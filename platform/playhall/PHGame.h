#pragma once

#include <functional>
#include <string>
#include <vector>

// The game service's side of a game: its scores and achievements, kept by the service for the
// signed-in player. Forgetting a game's history answers on the main queue. The service is
// simulated: it keeps which games it was told to forget.
class PHGame {
public:
    static void removeHistoryForGameWithBundleIdentifierCompletionHandler(const std::string& bundleIdentifier,
                                                                          std::function<void()> completion);
};

class PHGameSimulation {
public:
    // The games whose history was removed, oldest first.
    static std::vector<std::string> removedHistories();
};
