/*
 * Gathers what the shell needs to know about its device and the icon layouts it starts from.
 * Yes-or-no facts and the localized name are read in the constructor and then stay fixed, while
 * the build, model, type and identifier are asked for on each call. The device class is cached
 * until the device's answers change. The default layouts and the identifiers in them are loaded
 * together, by whichever of their three getters is called first.
 */
#include "core/HTPlatformController.h"

#include "deviceproperties/DQDeviceProperties.h"
#include "deviceproperties/DQQuestionUpdates.h"
#include "foundation/FNBundle.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNString.h"
#include "iconmodel/HTIconStateArchiver.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <thread>

namespace {

// Answers of the simulated device chosen for the facts the platform leaves to each device.
constexpr const char* kInternalInstallKey = "InternalBuild";
constexpr const char* kDeveloperStatusKey = "DeveloperStatus";
constexpr const char* kProcessorCountKey = "ProcessorCount";
constexpr const char* kQ9ChipKey = "q9-chip";
constexpr const char* kSplitScreenKey = "split-screen-multitasking";
constexpr const char* kSplitScreenPinningKey = "split-screen-pinning";

std::optional<std::string> stringAnswer(const char* key)
{
    // The answer is held in a local while its text is viewed, and the text is copied out before
    // the local goes.
    const FNValue answer = DQCopyAnswer(key);
    if (std::optional<std::string_view> text = answer.asString())
        return std::string(*text);
    return std::nullopt;
}

// The device's processor count when it tells, else what this process sees.
unsigned processorCount()
{
    const FNValue answer = DQCopyAnswer(kProcessorCountKey);
    // A negative count becomes 0. The fallback may also be 0 when the system cannot tell, and the
    // constructor takes any count below 2 as a single core.
    if (answer.isInteger() || answer.isReal())
        return static_cast<unsigned>(std::max<std::int64_t>(0, answer.integerValue()));
    return std::thread::hardware_concurrency();
}

// The first layout of the bundle under the names, modernized; a layout of no pages and an empty
// dock when there is none.
FNValue loadLayout(const FNBundle& bundle, const std::vector<std::string>& names)
{
    std::optional<std::string> path;
    // The search ends at the first name that has a file. If that file cannot be read, the later
    // names are not tried.
    for (const std::string& name : names)
        if ((path = bundle.pathForResource(name, "plist")))
            break;
    FNLogDebug("Loading default icon state from: %@", path.value_or("(null)"));
    FNValue layout;
    if (path) {
        std::string error;
        std::optional<FNValue> read = FNPropertyListSerialization::propertyListWithContentsOfFile(*path, nullptr, &error);
        if (read && read->isDictionary())
            layout = std::move(*read);
        else
            FNLogError("Default icon state could not be read: %@", read ? std::string("not a dictionary") : error);
    }
    // Without a usable file the layout is still null here, and modernizing turns it into the empty
    // layout, so callers need no separate case.
    return HTIconStateArchiver::modernizeRootArchive(layout);
}

} // namespace

HTPlatformController::HTPlatformController()
    : localizedDeviceName_(stringAnswer("device-name-localized")),
      hasGasGauge_(DQGetBoolAnswer("gas-gauge-battery")),
      supportsOpenGLES2_(DQGetBoolAnswer("opengles-2")),
      internalInstall_(DQGetBoolAnswer(kInternalInstallKey)),
      carrierInstall_(DQGetBoolAnswer("CarrierInstallCapability")),
      singleCoreDevice_(processorCount() < 2),
      isQ9Device_(DQGetBoolAnswer(kQ9ChipKey)),
      aurigaDevice_(DQGetBoolAnswer("DeviceSupportsCarIntegration"))
{
    const bool splitScreen = DQGetBoolAnswer(kSplitScreenKey);
    const bool pinning = DQGetBoolAnswer(kSplitScreenPinningKey);
    // Either feature makes the device a mosaic one, but only both give all features: split screen
    // without pinning yields true here and false below.
    mosaicDevice_ = splitScreen || pinning;
    supportsAllMosaicFeatures_ = splitScreen && pinning;
}

std::shared_ptr<HTPlatformController> HTPlatformController::sharedInstance()
{
    static FNProcessWide<HTPlatformController> controller;
    return controller.get();
}

std::optional<std::string> HTPlatformController::systemBuildVersion() const
{
    return stringAnswer("BuildVersion");
}

std::optional<std::string> HTPlatformController::hardwareModel() const
{
    return stringAnswer("HWModelStr");
}

std::optional<std::string> HTPlatformController::productType() const
{
    return stringAnswer("ProductType");
}

std::optional<std::string> HTPlatformController::deviceClass() const
{
    // Asked many times a tap; the answer stands while the device's answers do.
    const std::uint64_t generation = DQAnswersGeneration();
    std::lock_guard lock(deviceClassMutex_);
    if (!deviceClassGeneration_ || *deviceClassGeneration_ != generation) {
        deviceClass_ = stringAnswer("DeviceClass");
        deviceClassGeneration_ = generation;
    }
    // The copy is made while the lock is still held, so another thread cannot replace the string
    // midway.
    return deviceClass_;
}

std::optional<std::string> HTPlatformController::uniqueDeviceIdentifier() const
{
    return stringAnswer("UniqueDeviceID");
}

bool HTPlatformController::isDeveloperInstall() const
{
    // A missing answer compares unequal to the text, so it counts as not being a developer
    // install.
    return stringAnswer(kDeveloperStatusKey) == "development";
}

FNValue HTPlatformController::defaultIconState()
{
    _loadDefaultIconInfoIfNecessary();
    return defaultIconState_;
}

FNValue HTPlatformController::defaultAurigaIconState()
{
    _loadDefaultIconInfoIfNecessary();
    return defaultAurigaIconState_;
}

const std::vector<std::string>& HTPlatformController::defaultIconStateDisplayIdentifiers()
{
    _loadDefaultIconInfoIfNecessary();
    return defaultIconStateDisplayIdentifiers_;
}

void HTPlatformController::_loadDefaultIconInfoIfNecessary()
{
    // Runs once per controller even when several threads ask together; the others wait until all
    // three members are filled. Later changes to the device's answers do not reload the layouts.
    std::call_once(defaultIconInfoOnce_, [this] {
        // Lowercased because the class becomes part of a file name; with no answer the suffix is
        // just "~".
        const std::string deviceClass = FNLowercasedASCIIString(stringAnswer("DeviceClass").value_or(""));
        const std::string suffix = "~" + deviceClass;
        const std::shared_ptr<PWScreen> main = PWScreen::mainScreen();
        // Without a main screen both sides are 0, and the lookup normally ends at the names that
        // carry no size.
        const double width = main ? main->_referenceBounds().width() : 0;
        const double height = main ? main->_referenceBounds().height() : 0;
        const std::string base = "DefaultIconState";

        auto bundle = FNBundle::mainBundle();
        // From most to least specific. A 320 by 480 screen of class "Phone" tries
        // DefaultIconState-320w-480h~phone, then -320w~phone, -480h~phone, ~phone and finally the
        // bare name.
        defaultIconState_ = loadLayout(*bundle, {
                                                    FNFormat("%@-%.0fw-%.0fh", base, width, height) + suffix,
                                                    FNFormat("%@-%.0fw", base, width) + suffix,
                                                    FNFormat("%@-%.0fh", base, height) + suffix,
                                                    base + suffix,
                                                    base,
                                                });
        // Must follow the load above, as the identifiers are taken from that layout; those of the
        // car layout are not included.
        defaultIconStateDisplayIdentifiers_ = HTIconStateArchiver::leafIdentifiersFromArchive(defaultIconState_);
        const std::string car = "DefaultIconState_CarDisplay";
        // The car layout depends on the device class but not on the main screen's size.
        defaultAurigaIconState_ = loadLayout(*bundle, {car + suffix, car});
    });
}

std::shared_ptr<FNBundle> HTPlatformController::internalSettingsBundle() const
{
    // The bundle is looked up only on internal installs; elsewhere callers get null.
    return internalInstall_ ? FNBundle::bundleWithPath(kHTInternalSettingsBundlePath) : nullptr;
}
