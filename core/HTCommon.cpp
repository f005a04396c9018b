/*
 * Gathers helpers used across the program: screen geometry, interpolation, colours, system state,
 * dates, files and audit tokens. HTCommonInitialize fills the module state that some of them read,
 * namely the application, the screen scale and the proximity flag, so it has to run before those
 * give useful answers. It also routes proximity changes and two signals to the main queue. Most of
 * the remaining helpers keep no state and either compute from their arguments or forward to a
 * lower library.
 */
#include "core/HTCommon.h"

#include "applications/HTApplication.h"
#include "applications/HTApplicationController.h"
#include "audio/AQSystemController.h"
#include "compositing/LYLayer.h"
#include "core/HTSignalHandling.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNAssert.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "foundation/FNSignalSource.h"
#include "groundwork/GWAuditToken.h"
#include "groundwork/GWEntitlementsRegistry.h"
#include "hearthfoundation/HTFCommon.h"
#include "hearthfoundation/HTFFileUtilities.h"
#include "hearthfoundation/HTFLog.h"
#include "hearthservices/HTSScreenAdditions.h"
#include "hearthuiservices/HTUICommon.h"
#include "hearthuiservices/HTUINotifications.h"
#include "keelson/KLSHIDServices.h"
#include "stagehand/SHProcessManager.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWScreen.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <mutex>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// Module state: written on the main thread only (the scale and the application once, at start-up).
std::shared_ptr<PWApplication> globalApplication;
// Stays 0 until HTCommonInitialize has run, and also afterwards if there was no main screen at
// that time.
float mainScreenScale = 0;
bool proximityDetected = false;
int proximityNotifyToken = 0; // registered for the life of the process

// A state that cannot be read counts as not detected. The flag is stored before the notification
// goes out, so observers calling HTProximityDetected already see the new value; the notification
// carries the raw number.
void proximityStateChanged(int token)
{
    const std::uint64_t state = FCNotifyCenter::sharedInstance()->getState(token).value_or(0);
    HTFLog("Prox state changed: %@", state != 0 ? "TRUE" : "FALSE");
    proximityDetected = state != 0;
    FNNotificationCenter::defaultCenter()->postNotificationName(
        HTProximityDidChangeNotification, nullptr, FNValue::dictionary({{kHTNotificationKeyState, FNValue(state)}}));
}

void startProximityObserver()
{
    // Delivery on the main queue keeps writes to proximityDetected on the main thread.
    auto token = FCNotifyCenter::sharedInstance()->registerDispatch(kKLSHIDServicesProximityChangedNotification,
                                                                    FNQueue::main(), proximityStateChanged);
    proximityNotifyToken = token.value_or(0);
}

void handOverSignal(int signalNumber)
{
    // The application is looked up at each delivery, not captured at installation. If there is
    // none, or it does not implement HTSignalHandling, the signal is logged and dropped.
    auto handler = std::dynamic_pointer_cast<HTSignalHandling>(globalApplication);
    if (!handler) {
        FNLogError("HTCommonInitialize: the application object takes no signals; signal %d dropped", signalNumber);
        return;
    }
    handler->handleSignal(signalNumber);
}

void installSignalHandOver()
{
    // The sources live as long as the process.
    static auto* sources = new std::vector<std::shared_ptr<FNSignalSource>>;
    if (!sources->empty())
        return; // they hand over to whichever application is current
    for (int signalNumber : {SIGUSR1, SIGUSR2}) {
        sources->push_back(std::make_shared<FNSignalSource>(signalNumber, FNQueue::main(), handOverSignal));
        sources->back()->resume();
    }
}

} // namespace

void HTCommonInitialize()
{
    // Stands before the guard, so it runs on every call, unlike the rest.
    HTUICommonInitialize();
    static bool initialized = false;
    // Once this block has cleared the flag, the next HTCommonInitialize does its full set-up
    // again. The signal sources are not cleared, which is why installSignalHandOver checks for
    // existing ones.
    static const FNProcessStateReset reset([] {
        initialized = false;
        globalApplication = nullptr;
        mainScreenScale = 0;
        proximityDetected = false;
    });
    // Sets the flag and tests its former value in one step, so only the first call goes on.
    if (std::exchange(initialized, true))
        return;
    globalApplication = PWApplication::sharedApplication();
    auto screen = PWScreen::mainScreen();
    mainScreenScale = screen ? static_cast<float>(screen->scale()) : 0.0f;
    startProximityObserver();
    installSignalHandOver();
}

std::shared_ptr<PWApplication> HTGlobalApplication()
{
    return globalApplication;
}

// Screen scale and geometry.

float HTScreenScale()
{
    // Read from the value captured at start-up, so the scaled points, sizes and rectangles below
    // all come out as zero before initialization.
    return mainScreenScale;
}

FNPoint HTScaledPoint(FNPoint point)
{
    return {point.x * HTScreenScale(), point.y * HTScreenScale()};
}

FNSize HTScaledSize(FNSize size)
{
    return {size.width * HTScreenScale(), size.height * HTScreenScale()};
}

FNRect HTScaledRect(const FNRect& rect)
{
    return {HTScaledPoint(rect.origin), HTScaledSize(rect.size)};
}

std::string HTScaleSuffixForScale(float scale)
{
    // Written as a negated range so that NaN is refused too. Scale 1 gives no suffix, 2 gives
    // "@2x", 2.5 also gives "@2x" because the tie goes to the even number, and anything above 3
    // gives none.
    if (!(scale > 1.0f && scale <= 3.0f))
        return {};
    return FNFormat("@%ldx", std::lrint(scale)); // the default rounding mode: nearest, ties to even
}

float HTScaleForImageName(const std::optional<std::string>& name)
{
    if (!name)
        return 1.0f;
    if (name->find(HTScaleSuffixForScale(2.0f)) != std::string::npos)
        return 2.0f;
    if (name->find(HTScaleSuffixForScale(3.0f)) != std::string::npos)
        return 3.0f;
    return 1.0f;
}

// Angles are in radians: half a turn for 2, a quarter turn either way for 3 and 4. Unknown values
// are treated as upright.
double HTRotationAngleForInterfaceOrientation(long orientation)
{
    switch (orientation) {
    case 2:
        return std::numbers::pi;
    case 3:
        return std::numbers::pi / 2;
    case 4:
        return -std::numbers::pi / 2;
    default:
        return 0;
    }
}

FNRect HTMainScreenBoundsForInterfaceOrientation(long orientation)
{
    auto screen = PWScreen::mainScreen();
    return FNAffineTransform::rotation(HTRotationAngleForInterfaceOrientation(orientation))
        .apply(screen ? screen->_referenceBounds() : FNRect{});
}

bool HTIsMainOrCarScreen(const std::shared_ptr<PWScreen>& screen)
{
    // The null test comes first because a null screen would otherwise equal a missing main screen
    // and count as a match.
    return screen && (screen == PWScreen::mainScreen() || hts_isCarScreen(screen));
}

FNEdgeInsets HTInvertedEdgeInsets(FNEdgeInsets insets)
{
    return {-insets.top, -insets.left, -insets.bottom, -insets.right};
}

void HTSetLayerRasterizes(const std::shared_ptr<LYLayer>& layer, bool rasterizes)
{
    if (!layer)
        return;
    // The scale is set before rasterizing is switched on, so the cached bitmap is made at the
    // screen's resolution.
    layer->setRasterizationScale(HTScreenScale());
    layer->setShouldRasterize(rasterizes);
}

std::shared_ptr<PWImage> HTResizableImageWithCenterCaps(const std::shared_ptr<PWImage>& image)
{
    if (!image)
        return nullptr;
    const FNSize size = image->size();
    // Leaves a small stretchable middle between equal caps: a width of 21 gives caps of 10 and a
    // middle of 1, a width of 20 gives caps of 9 and a middle of 2.
    const double vertical = std::floor((size.height - 1) / 2);
    const double horizontal = std::floor((size.width - 1) / 2);
    return image->resizableImageWithCapInsets({vertical, horizontal, vertical, horizontal});
}

namespace {

// Limits progress to the range 0 to 1, so the interpolated results never run past either end.
double clampedProgress(float progress)
{
    return progress > 0 ? std::min(progress, 1.0f) : 0.0; // NaN fails the test and counts as 0
}

double interpolate(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace

FNPoint HTInterpolatedPoint(FNPoint a, FNPoint b, float progress)
{
    const double t = clampedProgress(progress);
    return {interpolate(a.x, b.x, t), interpolate(a.y, b.y, t)};
}

FNSize HTInterpolatedSize(FNSize a, FNSize b, float progress)
{
    const double t = clampedProgress(progress);
    return {interpolate(a.width, b.width, t), interpolate(a.height, b.height, t)};
}

FNRect HTInterpolatedRect(const FNRect& a, const FNRect& b, float progress)
{
    // Origin and size move independently with the same progress. At 0.25, a width going from 100
    // to 200 is 125.
    return {HTInterpolatedPoint(a.origin, b.origin, progress), HTInterpolatedSize(a.size, b.size, progress)};
}

// System state.

int HTGraphicsQuality()
{
    return HTUIGraphicsQuality();
}

bool HTReduceMotionEnabled()
{
    return PWAccessibilityIsReduceMotionEnabled();
}

long HTDefaultStatusBarStyle()
{
    return 303;
}

bool HTProximityDetected()
{
    return proximityDetected;
}

// Overwrites the flag without posting a notification; the next proximity change replaces the
// value.
void HTSetProximityDetected(bool detected)
{
    proximityDetected = detected;
}

namespace {

bool audioAttributeIs(const char* key, std::string_view expected)
{
    // The value is kept in a local because the string view below points into it. An attribute that
    // is missing or not a string matches nothing.
    const FNValue value = AQSystemController::sharedAQSystemController()->attributeForKey(key);
    std::optional<std::string_view> text = value.asString();
    return text && *text == expected;
}

} // namespace

bool HTIsRingtoneCategoryActive()
{
    return audioAttributeIs(AQSystemController_CurrentlyActiveCategoryAttribute, "Ringtone");
}

bool HTIsSpeakerphoneCallActive()
{
    // The speaker route alone is not enough, since other audio can use it; the active category
    // must also be a phone call.
    return audioAttributeIs(AQController_ActiveAudioRouteAttribute, "Speaker") &&
           audioAttributeIs(AQSystemController_CurrentlyActiveCategoryAttribute, "PhoneCall");
}

// Colour and motion curves.

namespace {

struct Channels {
    float red = 0, green = 0, blue = 0, alpha = 0;
};

// A component the colour cannot give stays 0.
Channels channelsOf(const std::shared_ptr<PWColor>& color)
{
    double red = 0, green = 0, blue = 0, alpha = 0;
    if (!color)
        return {};
    if (color->getRedGreenBlueAlpha(&red, &green, &blue, &alpha))
        return {float(red), float(green), float(blue), float(alpha)};
    // A colour without RGB components is tried as grey, its white level read into red and then
    // used for all three channels. A null colour, or one that answers neither query, becomes fully
    // transparent black.
    if (color->getWhiteAlpha(&red, &alpha))
        return {float(red), float(red), float(red), float(alpha)};
    return {};
}

} // namespace

// Places top over bottom, with colour channels not premultiplied by alpha. Half-transparent red
// over opaque blue gives a bottom weight of 0.5 and an alpha of 1, hence red 0.5 and blue 0.5.
std::shared_ptr<PWColor> HTComposedColor(const std::shared_ptr<PWColor>& top, const std::shared_ptr<PWColor>& bottom,
                                         int blendMode)
{
    FN_ASSERT(blendMode == 0, "HTComposedColor does not support blend mode %d. But you can add it!", blendMode);
    const Channels t = channelsOf(top);
    const Channels b = channelsOf(bottom);
    // The bottom shows only through what the top leaves uncovered, so an opaque top gives it
    // weight 0.
    const float bottomWeight = b.alpha * (1.0f - t.alpha);
    const float alpha = t.alpha + bottomWeight;
    if (alpha == 0.0f)
        return PWColor::colorWithRedGreenBlueAlpha(0, 0, 0, 0); // nothing shows: clear, not NaN
    auto channel = [&](float upper, float lower) { return (upper * t.alpha + lower * bottomWeight) / alpha; };
    return PWColor::colorWithRedGreenBlueAlpha(channel(t.red, b.red), channel(t.green, b.green),
                                               channel(t.blue, b.blue), alpha);
}

// Values within the limits pass unchanged; beyond them the excess is damped and approaches range
// without reaching it. With maximum 100 and range 100, a value of 150 gives 100 + 100 * (1 - 1 /
// 1.275), about 121.6.
float HTRubberBandValue(float value, float minimum, float maximum, float range)
{
    constexpr float kStiffness = 0.55f;
    if (value > maximum)
        return maximum + range * (1.0f - 1.0f / ((value - maximum) / range * kStiffness + 1.0f));
    if (value < minimum)
        return minimum - range * (1.0f - 1.0f / ((minimum - value) / range * kStiffness + 1.0f));
    return value;
}

float HTDecayOffsetPair(float input, float limit, float rate)
{
    // Grows quickly near zero and levels off towards the limit. The signs of limit and rate are
    // ignored; the result takes the sign of input. Limit 100 and rate 0.01 turn an input of 100
    // into about 63.2, and -100 into about -63.2.
    const double magnitude =
        std::fabs(double(limit)) * (1.0 - std::exp(-std::fabs(double(rate)) * std::fabs(double(input))));
    return float(std::copysign(magnitude, double(input)));
}

// Equality, casting and dates.

bool HTEqualStrings(const std::optional<std::string>& a, const std::optional<std::string>& b)
{
    // Two missing strings are equal, but a missing string differs from an empty one.
    return a == b;
}

bool HTEqualObjects(const std::shared_ptr<const FNObject>& a, const std::shared_ptr<const FNObject>& b)
{
    // When both exist, a's isEqual decides. Two nulls are equal, and a null never equals an
    // object.
    if (a && b)
        return a->isEqual(b.get());
    return !a && !b;
}

bool HTEqualBools(long a, long b)
{
    return HTFBoolEquals(a, b);
}

// A missing date does not count as early or late: the other one is returned, and none only if both
// are missing. HTLaterDate follows the same rule.
std::optional<FNDate> HTEarlierDate(std::optional<FNDate> a, std::optional<FNDate> b)
{
    if (a && b)
        return std::min(*a, *b);
    return a ? a : b;
}

std::optional<FNDate> HTLaterDate(std::optional<FNDate> a, std::optional<FNDate> b)
{
    if (a && b)
        return std::max(*a, *b);
    return a ? a : b;
}

bool HTCommonReturnsNo()
{
    return false;
}

// Files.

std::string HTLibraryDirectoryPath()
{
    static FNProcessFact<std::string> path([] {
        // Creating the directory is part of working out the path, so the path is returned even if
        // the directory could not be made.
        std::string library = FNPathByAppendingComponent(FNDevice::homeDirectory(), "Library/Hearth");
        FNFileManager::defaultManager()->createDirectoryAtPath(library, true); // a failure is ignored
        return library;
    });
    return path.get();
}

bool HTIsSymbolicLinkAtPath(const std::string& path)
{
    return HTFIsSymbolicLinkAtPath(path);
}

std::optional<FNDate> HTModificationDateForPath(const std::string& path)
{
    return HTFModificationDateForPath(path);
}

bool HTEnsureDirectoryExistsAtPath(const std::string& path)
{
    return HTFEnsureDirectoryExistsAtPath(path);
}

std::string HTCachesPathForApplication(const std::shared_ptr<HTApplication>& application)
{
    // No application gives an empty string, which callers need to test for before building a path
    // on it.
    return application ? HTFCachesPathForSandboxPath(application->sandboxPath()) : std::string();
}

// Audit tokens.

namespace {

// The standard audit trailer: format and size words, a sequence number, the 8-byte security
// token, then the 32-byte audit token.
constexpr std::size_t kHeaderSizeOffset = 4;
// Counts 4 bytes each for format, size and sequence number, plus 8 for the security token.
constexpr std::size_t kTrailerAuditTokenOffset = 20;
constexpr std::size_t kAuditTrailerSize = kTrailerAuditTokenOffset + GWAuditToken::byteCount; // 52

// Assembles the word byte by byte, so neither alignment nor the host's byte order matters. The
// caller must ensure that four bytes exist at offset.
std::uint32_t littleEndianWord(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
           std::uint32_t(bytes[offset + 2]) << 16 | std::uint32_t(bytes[offset + 3]) << 24;
}

} // namespace

// Finds the trailer from the size field in the message header and reads the audit token out of it.
// Each length is checked before the bytes it covers are read.
std::shared_ptr<GWAuditToken> HTAuditTokenFromMachTrailer(std::span<const std::uint8_t> message)
{
    // Returned for every message that is too short or has an unsuitable trailer, so a failure is
    // not signalled by nullptr.
    const auto none = GWAuditToken::tokenWithWords({});
    if (message.size() < kHeaderSizeOffset + 4)
        return none;
    // The trailer follows the body at the message size rounded up to a whole word.
    const std::uint64_t trailer = (std::uint64_t(littleEndianWord(message, kHeaderSizeOffset)) + 3) & ~std::uint64_t(3);
    // Sums are made in 64 bits, so a huge size field cannot wrap round to a small offset. The
    // first 8 trailer bytes must exist before format and size can be read.
    if (trailer + 8 > message.size())
        return none;
    const std::uint32_t format = littleEndianWord(message, trailer);
    const std::uint32_t size = littleEndianWord(message, trailer + 4);
    // The trailer must both claim at least 52 bytes and have them present. A size field of 45 puts
    // the trailer at 48, so the message must hold at least 100 bytes.
    if (format != 0 || size < kAuditTrailerSize || trailer + kAuditTrailerSize > message.size())
        return none;
    return GWAuditToken::tokenWithBytes(message.subspan(trailer + kTrailerAuditTokenOffset, GWAuditToken::byteCount));
}

bool HTAuditTokenHasEntitlement(const std::shared_ptr<GWAuditToken>& token, std::string_view entitlement)
{
    return GWAuditTokenTaskHasEntitlement(token, entitlement);
}

FNValue HTAuditTokenCopyEntitlementValue(const std::shared_ptr<GWAuditToken>& token, std::string_view entitlement)
{
    return GWAuditTokenTaskCopyEntitlementValue(token, entitlement);
}

std::shared_ptr<HTApplication> HTApplicationForAuditToken(const std::shared_ptr<GWAuditToken>& token)
{
    auto registry = HTApplicationController::sharedInstanceIfExists();
    if (!registry)
        return nullptr;
    // The same identity as every other check: the whole token of a running process.
    auto identity = SHProcessManager::sharedInstance()->identityForAuditToken(token);
    // The pid is looked up only after the whole token has resolved to an identity, because a pid
    // alone may have been reused by another process.
    return identity ? registry->applicationWithPid(token->pid()) : nullptr;
}

std::string HTUIFrameworkBundleID()
{
    return "com.varnel.HearthUI";
}
