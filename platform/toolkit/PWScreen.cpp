/*
 * Keeps one process-wide list of screens behind a mutex: those read from the device description on
 * first use, and those connected later. Queries go through withScreens, which loads the list when
 * needed and copies the answer out, while connecting, disconnecting and reloading take the lock
 * directly. The main screen is also published through an atomic pointer, which a reload clears.
 * System gesture recognizers sit in a separate map keyed by display id, outside that lock.
 */
#include "toolkit/PWScreen.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "keelson/KLSDisplaySimulation.h"
#include "toolkit/PWScreenBrightness.h"
#include "toolkit/PWTraitCollection.h"
#include "toolkit/PWGestureRecognizer.h"

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>

namespace {

constexpr std::uint32_t kListedScreenFirstDisplayID = 0x80000000u;

struct ScreenList {
    std::mutex mutex;
    // Tells whether the device's list has been read; connected screens can be added while it is
    // still false.
    bool loaded = false;
    std::vector<std::shared_ptr<PWScreen>> screens; // the main screen first
    // The first listed screen named "car", which is also in screens; a connected car screen is not
    // stored here.
    std::shared_ptr<PWScreen> car;
    // Connected by the display server, in the order they came; they outlive a reload of the
    // device's list only until the reset.
    std::vector<std::shared_ptr<PWScreen>> connected;
};

ScreenList& screenList()
{
    // A function-local static is built on first use, so it is ready even when another file's
    // static initializer asks for a screen.
    static ScreenList list;
    return list;
}

// The screens are read from the device again on next use.
const FNProcessStateReset kResetScreens([] { PWScreen::_reloadScreensForTesting(); });

std::map<std::uint32_t, std::vector<std::weak_ptr<PWGestureRecognizer>>>& systemGestureRecognizers()
{
    static std::map<std::uint32_t, std::vector<std::weak_ptr<PWGestureRecognizer>>> recognizers;
    return recognizers;
}
const FNProcessStateReset kResetSystemGestureRecognizers([] { systemGestureRecognizers().clear(); });

// Gives nothing for a value that is not a number, and for zero, negative, infinite or NaN ones, so
// sizes and scales built from it are finite and above zero.
std::optional<double> positiveNumber(const FNValue& value)
{
    if (!value.isInteger() && !value.isReal())
        return std::nullopt;
    const double number = value.doubleValue();
    if (!std::isfinite(number) || number <= 0)
        return std::nullopt;
    return number;
}

// A screen from one entry, or nothing with the reason: the device file is outside input.
std::shared_ptr<PWScreen> screenFromEntry(const FNValue& entry, std::string& reason)
{
    if (!entry.isDictionary()) {
        reason = "it is not a dictionary";
        return nullptr;
    }
    const std::optional<double> width = positiveNumber(entry["Width"]);
    const std::optional<double> height = positiveNumber(entry["Height"]);
    // Only an absent Scale becomes 1; one that is present but unusable rejects the whole entry.
    const std::optional<double> scale = entry["Scale"].isNull() ? 1.0 : positiveNumber(entry["Scale"]);
    if (!width || !height || !scale) {
        reason = "it needs a positive Width, Height and Scale";
        return nullptr;
    }
    const FNValue& nativeScale = entry["NativeScale"];
    if (!nativeScale.isNull() && !positiveNumber(nativeScale)) {
        reason = "its NativeScale is not a positive number";
        return nullptr;
    }
    const FNValue& capabilities = entry["Capabilities"];
    if (!capabilities.isNull() && !capabilities.isDictionary()) {
        reason = "its Capabilities is not a dictionary";
        return nullptr;
    }
    // An absent NativeScale takes the scale here; a bad one was already refused above.
    auto screen = std::make_shared<PWScreen>(entry["Identifier"].stringValue(), FNRect::make(0, 0, *width, *height),
                                             *scale, positiveNumber(nativeScale).value_or(*scale));
    screen->_setCapabilities(capabilities);
    return screen;
}

// Callers hold the list's lock.
void readScreens(ScreenList& list)
{
    const FNValue entries = DQCopyDeviceDescription()["Screens"];
    if (!entries.isArray() && !entries.isNull())
        FNLogError("PWScreen: the Screens of device.plist are not a list");
    std::shared_ptr<PWScreen> main;
    std::vector<std::shared_ptr<PWScreen>> others;
    for (std::size_t index = 0; index < entries.count(); ++index) {
        const FNValue& entry = entries[index];
        std::string reason;
        std::shared_ptr<PWScreen> screen = screenFromEntry(entry, reason);
        if (!screen) {
            const FNValue& identifier = entry["Identifier"];
            FNLogError("PWScreen: ignoring the screen %@ of device.plist: %@",
                       identifier.isString() ? identifier.stringValue() : FNFormat("at %zu", index), reason);
        } else if (screen->identifier() == "main" && !main) {
            main = screen;
        } else {
            // The device's further screens have ids of their own, apart from those the display
            // server hands out to the displays it connects.
            const FNValue capabilities = screen->_capabilities();
            // The display id is const and fixed at construction, so the screen is made a second
            // time and its capabilities are carried over by hand. Ids count up from the base:
            // 0x80000000 for the first further screen, 0x80000001 for the next. A second entry
            // named "main" lands here too.
            screen = std::make_shared<PWScreen>(screen->identifier(), screen->_referenceBounds(), screen->scale(),
                                                screen->nativeScale(), kListedScreenFirstDisplayID + std::uint32_t(others.size()));
            screen->_setCapabilities(capabilities);
            // The first "car" entry wins; later ones are kept as ordinary further screens.
            if (screen->identifier() == "car" && !list.car)
                list.car = screen;
            others.push_back(screen);
        }
    }
    if (!main) {
        FNLogError("PWScreen: device.plist describes no main screen; a 320 x 568 screen at scale 2 stands in");
        main = std::make_shared<PWScreen>("main", FNRect::make(0, 0, 320, 568), 2.0);
    }
    // The main screen is the main display's.
    main = std::make_shared<PWScreen>(main->identifier(), main->_referenceBounds(), main->scale(), main->nativeScale(),
                                      PWScreen::kMainScreenIntegerDisplayID);
    // The main screen must stay at the front, since mainScreen() answers screens.front().
    list.screens = {main};
    list.screens.insert(list.screens.end(), others.begin(), others.end());
}

// Runs the reader with the lock held, after loading the list if needed. The mutex is not
// recursive, so a reader must work on the list it is given and never call screens(), _carScreen()
// or another function that locks. The result is returned by value, so nothing refers into the list
// once the lock is gone.
template <typename Result> Result withScreens(Result (*read)(const ScreenList&))
{
    ScreenList& list = screenList();
    std::lock_guard lock(list.mutex);
    if (!list.loaded) {
        readScreens(list);
        list.loaded = true;
    }
    return read(list);
}

} // namespace

PWScreen::PWScreen(std::string identifier, FNRect referenceBounds, double scale, double nativeScale, std::uint32_t integerDisplayID)
    : identifier_(std::move(identifier)), referenceBounds_(referenceBounds), scale_(scale),
      nativeScale_(nativeScale > 0 ? nativeScale : scale), integerDisplayID_(integerDisplayID)
{
}

namespace {

// Relays the display server's brightness changes as the main screen's.
struct PWScreenBrightnessRelay {
    PWScreenBrightnessRelay()
        : observation(FNNotificationCenter::defaultCenter()->addObserverForName(
              KLSDisplayBrightnessDidChangeNotification, nullptr, nullptr, [](const auto&) {
                  // The main screen is looked up at each change rather than captured, so after a
                  // reload the notification carries the new one.
                  FNNotificationCenter::defaultCenter()->postNotificationName(PWScreenBrightnessDidChangeNotification,
                                                                              PWScreen::mainScreen());
              }))
    {
    }
    std::shared_ptr<FNNotificationObservation> observation;
};

FNProcessWide<PWScreenBrightnessRelay> pwScreenBrightnessRelay;

} // namespace

// The main screen once read and its brightness relay made, taken back by a reload: asked for more
// than a thousand times a launch, so read without the list's lock. The relay's reset runs before
// the screens' (registered later), so a published screen always has its relay.
std::atomic<std::shared_ptr<PWScreen>>& publishedMainScreen()
{
    static std::atomic<std::shared_ptr<PWScreen>> screen;
    return screen;
}

std::shared_ptr<PWScreen> PWScreen::mainScreen()
{
    if (auto screen = publishedMainScreen().load(std::memory_order_acquire))
        return screen;
    // Made before the list's lock is taken and before the screen is published, so whoever finds a
    // published screen can count on the relay.
    pwScreenBrightnessRelay.get();
    return withScreens<std::shared_ptr<PWScreen>>([](const ScreenList& list) {
        // Stored while the list's lock is held, as the reload's clearing is, so a screen from a
        // list already dropped cannot be published after the reload.
        publishedMainScreen().store(list.screens.front(), std::memory_order_release);
        return list.screens.front();
    });
}

std::vector<std::shared_ptr<PWScreen>> PWScreen::screens()
{
    return withScreens<std::vector<std::shared_ptr<PWScreen>>>([](const ScreenList& list) {
        // Callers get a copy and can loop over it while screens connect or disconnect.
        auto all = list.screens;
        all.insert(all.end(), list.connected.begin(), list.connected.end());
        return all;
    });
}

std::shared_ptr<PWScreen> PWScreen::_screenWithIntegerDisplayID(std::uint32_t displayID)
{
    if (displayID == 0)
        return nullptr;
    for (const auto& screen : screens())
        if (screen->_integerDisplayID() == displayID)
            return screen;
    return nullptr;
}

bool PWScreen::_connectScreen(const std::shared_ptr<PWScreen>& screen)
{
    if (!screen)
        return false;
    // screens() locks the list itself, so this check has to finish before the scope below takes
    // the same lock. Screens with display id 0 do not clash with each other; only adding the same
    // object again is refused.
    for (const auto& existing : screens())
        if (existing == screen || (screen->_integerDisplayID() != 0 && existing->_integerDisplayID() == screen->_integerDisplayID()))
            return false;
    {
        // The lock ends with this scope, before the notification, so observers can call screens()
        // without locking the mutex twice.
        ScreenList& list = screenList();
        std::lock_guard lock(list.mutex);
        list.connected.push_back(screen);
    }
    FNNotificationCenter::defaultCenter()->postNotificationName(PWScreenDidConnectNotification, screen);
    return true;
}

bool PWScreen::_disconnectScreen(const std::shared_ptr<PWScreen>& screen)
{
    {
        ScreenList& list = screenList();
        std::lock_guard lock(list.mutex);
        // Only connected screens are searched, so one of the device's own, or one already gone,
        // gives false and posts nothing.
        if (std::erase(list.connected, screen) == 0)
            return false;
    }
    FNNotificationCenter::defaultCenter()->postNotificationName(PWScreenDidDisconnectNotification, screen);
    return true;
}

FNSize PWScreen::currentModeSize() const
{
    // Until a mode is set, 320 x 568 points at scale 2 gives 640 x 1136 pixels.
    return modeSize_.value_or(FNSize{referenceBounds_.size.width * scale_, referenceBounds_.size.height * scale_});
}

void PWScreen::_setCurrentModeSize(FNSize size)
{
    // Compares with the derived size too, so setting that size first leaves modeSize_ empty.
    if (size == currentModeSize())
        return;
    modeSize_ = size;
    // shared_from_this needs the screen to be owned by a shared_ptr.
    FNNotificationCenter::defaultCenter()->postNotificationName(PWScreenModeDidChangeNotification,
                                                                std::static_pointer_cast<PWScreen>(shared_from_this()));
}

std::shared_ptr<PWScreen> PWScreen::_carScreen()
{
    return withScreens<std::shared_ptr<PWScreen>>([](const ScreenList& list) {
        // A car screen from the device's list takes precedence over a connected one.
        if (list.car)
            return list.car;
        for (const auto& screen : list.connected)
            if (screen->identifier() == "car")
                return screen;
        return std::shared_ptr<PWScreen>();
    });
}

void PWScreen::_reloadScreensForTesting()
{
    ScreenList& list = screenList();
    std::lock_guard lock(list.mutex);
    // Screens that callers still hold live on, but the next load makes new objects, so comparing
    // an old pointer with a new screen fails.
    publishedMainScreen().store(nullptr, std::memory_order_release);
    list.loaded = false;
    list.screens.clear();
    list.car.reset();
    list.connected.clear();
}

bool PWScreen::_isRotatable() const
{
    // Compares identity, not the identifier: a car screen that has been disconnected, or replaced
    // by a reload, counts as rotatable. The lookup takes the list's lock.
    return _carScreen().get() != this;
}

int PWScreen::_userInterfaceIdiom() const
{
    if (_carScreen().get() == this)
        return 3;
    return DQCopyAnswer("DeviceClass").stringValue() == "tablet" ? 1 : 0;
}

std::shared_ptr<PWTraitCollection> PWScreen::traitCollection() const
{
    return std::make_shared<PWTraitCollection>(scale_, _userInterfaceIdiom());
}

FNValue PWScreen::_capabilityForKey(const std::string& key) const
{
    return capabilities_[key];
}

std::string PWScreen::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(identifier_, "identifier")
        .appendString(FNStringFromRect(referenceBounds_), "bounds")
        .appendDouble(scale_, "scale");
    return builder->build();
}

void PWScreen::_setSystemGestureRecognizersForIntegerDisplayID(
    std::uint32_t displayID, const std::vector<std::shared_ptr<PWGestureRecognizer>>& recognizers)
{
    // The old recognizers are unmarked before the new ones are marked; in the other order, a
    // recognizer in both lists would end up unmarked.
    if (const auto found = systemGestureRecognizers().find(displayID); found != systemGestureRecognizers().end())
        for (const auto& weak : found->second)
            if (auto recognizer = weak.lock())
                recognizer->_setSystemGesture(false);
    for (const auto& recognizer : recognizers)
        recognizer->_setSystemGesture(true);
    // An empty list removes the display's entry rather than keeping an empty one.
    if (recognizers.empty()) {
        systemGestureRecognizers().erase(displayID);
        return;
    }
    systemGestureRecognizers()[displayID] = {recognizers.begin(), recognizers.end()};
}

std::vector<std::shared_ptr<PWGestureRecognizer>> PWScreen::_systemGestureRecognizers() const
{
    std::vector<std::shared_ptr<PWGestureRecognizer>> live;
    // A screen that names no display has no recognizers, even if some were set under id 0.
    if (integerDisplayID_ == 0)
        return live;
    const auto found = systemGestureRecognizers().find(integerDisplayID_);
    if (found == systemGestureRecognizers().end())
        return live;
    // Recognizers that have died are skipped but stay in the map until the display's list is next
    // set or the process state is reset.
    for (const auto& weak : found->second)
        if (auto recognizer = weak.lock())
            live.push_back(std::move(recognizer));
    return live;
}
