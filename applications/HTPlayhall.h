#pragma once

#include <functional>
#include <string>

// The preferences domain the game service keeps its signed-in player under, and the key.
inline constexpr const char* kHTPlayhallDefaultsDomain = "com.varnel.playhall";
inline constexpr const char* kHTPlayhallAuthenticatedPlayerKey = "AuthenticatedPlayerID";

// The shell's door to the game service.
class HTPlayhall {
public:
    // A player is signed in to the game service (it keeps the player's identifier).
    static bool hasAuthenticatedAccount();
    // Asks the game service to forget the scores and achievements of a game.
    static void removeHistoryForGameWithBundleIdentifierCompletionHandler(const std::string& bundleIdentifier,
                                                                          std::function<void()> completion);
};
