#pragma once

#include "foundation/FNKeptState.h"
#include "foundation/FNObject.h"
#include "keelson/KLSLockedState.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KLSDisplayBrightnessTransaction;
class KLSDisplayRenderOverlay;

// The displays of the simulated event-routing server: blanking, the display tether, the
// orientation passed to mirrored and tethered displays, brightness and render overlays.
// Announcing an unblank holds until the screen is unblanked or blanked again. Brightness runs
// from 0 to 1; setting it with options 1 makes it the user's (system) brightness, at once or,
// while a brightness transaction is open, when the last one ends; restoring goes back to the
// system brightness. Showing an overlay on a display replaces the one shown there. Thread-safe.
// Posted on the main queue (no object) when the display's brightness level changed.
inline constexpr const char* KLSDisplayBrightnessDidChangeNotification = "KLSDisplayBrightnessDidChangeNotification";

class KLSDisplaySimulation : public FNObject {
public:
    // The user's brightness is as it was left before the device restarted.
    KLSDisplaySimulation();
    ~KLSDisplaySimulation() override;

    void resetForTesting();

    void setScreenBlanked(bool blanked);
    bool isScreenBlanked() const { return state_.read(&State::screenBlanked); }
    void noteWillUnblank(int) { state_.write(&State::unblankAnnounced, true); }
    bool isUnblankAnnounced() const { return state_.read(&State::unblankAnnounced); }
    void setDisplayTethered(bool tethered) { state_.write(&State::displayTethered, tethered); }
    bool isDisplayTethered() const { return state_.read(&State::displayTethered); }
    void setTetherPrefsNeedImmediateUpdate(bool needed) { state_.write(&State::tetherPrefsNeedImmediateUpdate, needed); }
    bool tetherPrefsNeedImmediateUpdate() const { return state_.read(&State::tetherPrefsNeedImmediateUpdate); }
    // The interface orientation the shell gives mirrored displays (0 before it gave any).
    void setMirroredDisplayOrientation(int orientation) { state_.write(&State::mirroredDisplayOrientation, orientation); }
    int mirroredDisplayOrientation() const { return state_.read(&State::mirroredDisplayOrientation); }

    void setSecureMode(bool secure) { state_.write(&State::secureMode, secure); }
    bool isInSecureMode() const { return state_.read(&State::secureMode); }

    void setBrightness(float level, int options);
    float brightness() const { return state_.read(&State::brightness); }
    float systemBrightness() const { return state_.read(&State::systemBrightness); }
    void restoreSystemBrightness();
    std::shared_ptr<KLSDisplayBrightnessTransaction> beginBrightnessTransaction();
    int openBrightnessTransactionCount() const { return state_.read(&State::openBrightnessTransactions); }
    // Every brightness transaction opened since the last reset.
    int brightnessTransactionsBegunCount() const { return state_.read(&State::brightnessTransactionsBegun); }
    void setMinimumBrightnessLevel(float level, double fadeSeconds);
    float minimumBrightnessLevel() const { return state_.read(&State::minimumBrightnessLevel); }
    void setAutoBrightnessEnabled(bool enabled) { state_.write(&State::autoBrightnessEnabled, enabled); }
    bool isAutoBrightnessEnabled() const { return state_.read(&State::autoBrightnessEnabled); }

    std::shared_ptr<KLSDisplayRenderOverlay> showRenderOverlay(const std::string& name,
                                                               const std::string& displayIdentifier);
    void presentOverlay(const std::shared_ptr<KLSDisplayRenderOverlay>& overlay);
    std::shared_ptr<KLSDisplayRenderOverlay> existingOverlayForDisplay(const std::string& displayIdentifier) const;
    void dismissOverlay(KLSDisplayRenderOverlay& overlay, double duration);
    void dismissAllOverlays();

private:
    friend class KLSDisplayBrightnessTransaction;

    struct State {
        bool screenBlanked = false;
        bool unblankAnnounced = false;
        bool displayTethered = false;
        bool tetherPrefsNeedImmediateUpdate = false;
        int mirroredDisplayOrientation = 0;
        float brightness = 0.5f;
        float systemBrightness = 0.5f;
        int openBrightnessTransactions = 0;
        int brightnessTransactionsBegun = 0;
        bool brightnessCommitPending = false;
        float minimumBrightnessLevel = 0;
        bool autoBrightnessEnabled = false;
        bool secureMode = false;
        std::vector<std::shared_ptr<KLSDisplayRenderOverlay>> overlays;
        // Brightness transactions opened before a reset end without effect.
        std::uint64_t generation = 0;
    };

    void endBrightnessTransaction(std::uint64_t generation);

    // Starts the levels from the kept user's brightness.
    void takeKeptBrightness();
    // Keeps a new user's brightness.
    void keepSystemBrightness(std::optional<float> level);

    // Made anew with the simulation's reset, as a restarted device reads its file again.
    std::unique_ptr<FNKeptState> kept_;
    KLSLockedState<State> state_;
};
