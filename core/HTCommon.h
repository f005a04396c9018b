#pragma once

#include "foundation/FNDate.h"
#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class GWAuditToken;
class HTApplication;
class LYLayer;
class PWApplication;
class PWColor;
class PWImage;
class PWScreen;

// The helpers every subsystem calls: the common start-up, the cached screen scale and what is
// derived from it, colour composition, gesture curves, proximity, equality, the shell's library
// directory, audio state and audit tokens. Main thread unless said otherwise.

// Start-up: sets up the user-interface services; the first time only, also keeps the application
// object, caches the main screen's scale, starts the proximity observer and hands SIGUSR1 and
// SIGUSR2 to the application object's handleSignal on the main queue.
void HTCommonInitialize();
// The application object kept by HTCommonInitialize; nullptr before it ran.
std::shared_ptr<PWApplication> HTGlobalApplication();

// Screen scale and geometry, all with the cached scale (0 before HTCommonInitialize).
float HTScreenScale();
// The main screen's scale, or 1 before there is a screen to ask.
inline double HTScreenScaleOrOne()
{
    return HTScreenScale() > 0 ? HTScreenScale() : 1;
}
FNPoint HTScaledPoint(FNPoint point);
FNSize HTScaledSize(FNSize size);
FNRect HTScaledRect(const FNRect& rect);
// "@2x" or "@3x" for a scale above 1 and up to 3, rounded to the nearest integer (ties to even);
// empty for any other scale.
std::string HTScaleSuffixForScale(float scale);
// 2 for a name with "@2x", else 3 for one with "@3x", else (and for no name) 1.
float HTScaleForImageName(const std::optional<std::string>& name);
// The rotation from portrait into the orientation: pi upside down, +pi/2 landscape right, -pi/2
// landscape left, else 0.
double HTRotationAngleForInterfaceOrientation(long orientation);
// The main screen's reference bounds turned by the orientation's angle about the origin, as the
// rectangle that holds them (1 portrait, 2 upside down, 3 landscape right, 4 landscape left).
FNRect HTMainScreenBoundsForInterfaceOrientation(long orientation);
bool HTIsMainOrCarScreen(const std::shared_ptr<PWScreen>& screen);
// The bundle identifier of the shell's user-interface framework, whose in-process scene clients
// are the shell's plug-ins.
std::string HTUIFrameworkBundleID();
FNEdgeInsets HTInvertedEdgeInsets(FNEdgeInsets insets);
// Rasterizes (or stops) at the screen's scale, so a cached layer stays sharp.
void HTSetLayerRasterizes(const std::shared_ptr<LYLayer>& layer, bool rasterizes);
// Only the centre row and column stretch.
std::shared_ptr<PWImage> HTResizableImageWithCenterCaps(const std::shared_ptr<PWImage>& image);
// a + (b - a) t per component, with the progress t clamped to [0, 1] (NaN counts as 0).
FNPoint HTInterpolatedPoint(FNPoint a, FNPoint b, float progress);
FNSize HTInterpolatedSize(FNSize a, FNSize b, float progress);
FNRect HTInterpolatedRect(const FNRect& a, const FNRect& b, float progress);

// System state.
int HTGraphicsQuality();
bool HTReduceMotionEnabled();
long HTDefaultStatusBarStyle();
bool HTProximityDetected();
void HTSetProximityDetected(bool detected);
bool HTIsRingtoneCategoryActive();
bool HTIsSpeakerphoneCallActive();

// The top colour over the bottom one. Only blend mode 0 (normal) is supported; another is a
// programming error. Two fully transparent colours give clear (all components 0).
std::shared_ptr<PWColor> HTComposedColor(const std::shared_ptr<PWColor>& top, const std::shared_ptr<PWColor>& bottom,
                                         int blendMode);
// The value inside [minimum, maximum]; beyond a bound it moves ever more slowly, never a whole
// range past it.
float HTRubberBandValue(float value, float minimum, float maximum, float range);
// Approaches +-|limit| exponentially with the input's size, with the input's sign.
float HTDecayOffsetPair(float input, float limit, float rate);

// Equality: two present values by their equality, two absent ones are equal, else not.
bool HTEqualStrings(const std::optional<std::string>& a, const std::optional<std::string>& b);
bool HTEqualObjects(const std::shared_ptr<const FNObject>& a, const std::shared_ptr<const FNObject>& b);
bool HTEqualBools(long a, long b);
// The object when it is a T or derives from it, else nullptr.
template <typename T, typename U> std::shared_ptr<T> HTSafeCast(const std::shared_ptr<U>& object)
{
    return FNDynamicCast<T>(object);
}
// The earlier (later) of two dates; one missing gives the other.
std::optional<FNDate> HTEarlierDate(std::optional<FNDate> a, std::optional<FNDate> b);
std::optional<FNDate> HTLaterDate(std::optional<FNDate> a, std::optional<FNDate> b);
bool HTCommonReturnsNo();

// Files. The library directory is the home's "Library/Hearth", made on the first call.
std::string HTLibraryDirectoryPath();
bool HTIsSymbolicLinkAtPath(const std::string& path);
std::optional<FNDate> HTModificationDateForPath(const std::string& path);
bool HTEnsureDirectoryExistsAtPath(const std::string& path);
// Empty for no application or one without a sandbox.
std::string HTCachesPathForApplication(const std::shared_ptr<HTApplication>& application);

// Audit tokens; any thread. The token of a received message is read from the audit trailer after
// its body; a message too short for one, or with another kind of trailer, gives the all-zero token.
std::shared_ptr<GWAuditToken> HTAuditTokenFromMachTrailer(std::span<const std::uint8_t> message);
bool HTAuditTokenHasEntitlement(const std::shared_ptr<GWAuditToken>& token, std::string_view entitlement);
FNValue HTAuditTokenCopyEntitlementValue(const std::shared_ptr<GWAuditToken>& token, std::string_view entitlement);
// The running application of the token's process; nullptr before the registry exists.
std::shared_ptr<HTApplication> HTApplicationForAuditToken(const std::shared_ptr<GWAuditToken>& token);
