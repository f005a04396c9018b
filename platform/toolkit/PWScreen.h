#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PWGestureRecognizer;
class PWTraitCollection;

// Capabilities of a screen: how the driver can interact with a car display (bit 0x1 touch, 0x2
// knob) and, for touch, how much (0 gestures, 1 buttons only).
inline constexpr const char* _PWScreenCapabilityInteractionModelsKey = "_PWScreenCapabilityInteractionModelsKey";
inline constexpr const char* _PWScreenCapabilityTouchLevelsKey = "_PWScreenCapabilityTouchLevelsKey";

// Posted on the main thread with the screen as object: a display server screen came or went, or
// the mode it shows in changed.
inline constexpr const char* PWScreenDidConnectNotification = "PWScreenDidConnectNotification";
inline constexpr const char* PWScreenDidDisconnectNotification = "PWScreenDidDisconnectNotification";
inline constexpr const char* PWScreenModeDidChangeNotification = "PWScreenModeDidChangeNotification";

// One display of the device: its size in points in its reference (portrait) orientation and its
// pixels per point, as the device's "Screens" list in device.plist describes it: entries
// {"Identifier", "Width", "Height", "Scale" (1 when absent), optional "NativeScale", optional
// "Capabilities" (a dictionary of the screen's capability keys, as below)}. The entry
// "main" is the built-in screen and "car" the car display's. Unusable entries are logged and left
// out; without a usable "main" a 320 x 568 point main screen at scale 2 stands in, so the shell
// always has a screen to run on. Screens do not rotate here: bounds are the reference bounds.
// Beyond the device's own screens, the display server connects and disconnects screens of further
// displays (each with the integer id of its display) and changes the mode a screen shows in; each
// change is posted as a notification.
class PWScreen : public FNObject {
public:
    // A native scale of 0 is the scale; an integer display id of 0 names no display.
    PWScreen(std::string identifier, FNRect referenceBounds, double scale, double nativeScale = 0,
             std::uint32_t integerDisplayID = 0);

    // The integer display id of the main screen's display.
    static constexpr std::uint32_t kMainScreenIntegerDisplayID = 1;

    static std::shared_ptr<PWScreen> mainScreen();
    // The main screen first, then the others in the device's order, then the connected ones in
    // the order they connected.
    static std::vector<std::shared_ptr<PWScreen>> screens();
    // The car display's screen while the device has one, else nullptr.
    static std::shared_ptr<PWScreen> _carScreen();
    // The screen of the display with that id among the screens, else nullptr; 0 names none.
    static std::shared_ptr<PWScreen> _screenWithIntegerDisplayID(std::uint32_t displayID);
    // Builds the list again from the device description at the next call; connected screens go.
    static void _reloadScreensForTesting();

    // The display server's side, main thread: a screen joins the screens (once; a screen whose
    // display id is taken is refused) or leaves them, and PWScreenDidConnectNotification or
    // PWScreenDidDisconnectNotification is posted. The device's own screens never leave.
    static bool _connectScreen(const std::shared_ptr<PWScreen>& screen);
    static bool _disconnectScreen(const std::shared_ptr<PWScreen>& screen);

    std::uint32_t _integerDisplayID() const { return integerDisplayID_; }
    // The size in pixels of the mode the screen shows in: the bounds at the scale until changed.
    FNSize currentModeSize() const;
    // A changed mode posts PWScreenModeDidChangeNotification; the same mode again posts nothing.
    void _setCurrentModeSize(FNSize size);

    const std::string& identifier() const { return identifier_; }
    double scale() const { return scale_; }
    double nativeScale() const { return nativeScale_; }
    FNRect bounds() const { return referenceBounds_; }
    // The bounds in the reference orientation, whatever way the interface is turned.
    FNRect _referenceBounds() const { return referenceBounds_; }
    // The car display keeps its orientation.
    bool _isRotatable() const;
    // The interface idiom of what it shows: 3 for the car screen, else the device's own (1 on a
    // tablet, 0 otherwise).
    int _userInterfaceIdiom() const;
    // The screen's scale and idiom as traits.
    std::shared_ptr<PWTraitCollection> traitCollection() const;

    // The scene server's system gesture layer of a display: recognizers that see every finger on
    // its screen ahead of the windows, in this order, held weakly. Main thread.
    static void _setSystemGestureRecognizersForIntegerDisplayID(
        std::uint32_t displayID, const std::vector<std::shared_ptr<PWGestureRecognizer>>& recognizers);
    std::vector<std::shared_ptr<PWGestureRecognizer>> _systemGestureRecognizers() const;

    // The value of a capability, null when the screen does not report it.
    FNValue _capabilityForKey(const std::string& key) const;
    // The display server's side: what the screen reports (a dictionary; anything else is none).
    void _setCapabilities(FNValue capabilities) { capabilities_ = std::move(capabilities); }
    const FNValue& _capabilities() const { return capabilities_; }

    std::string description() const override;

private:
    const std::string identifier_;
    const FNRect referenceBounds_;
    const double scale_;
    const double nativeScale_;
    const std::uint32_t integerDisplayID_;
    // Main thread; none until the mode changes.
    std::optional<FNSize> modeSize_;
    FNValue capabilities_;
};
