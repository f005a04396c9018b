#pragma once

#include <functional>
#include <string>

// The shell's door to the game service.
class HTPlayhall {
public:
    // Asks the game service to forget the scores and achievements of a game.
    static void removeHistoryForGameWithBundleIdentifierCompletionHandler(const std::string& bundleIdentifier,
                                                                          std::function<void()> completion);
};
