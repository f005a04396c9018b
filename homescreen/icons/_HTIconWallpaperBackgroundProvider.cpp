/*
 * Turns the current wallpaper into backgrounds and pushes them to registered clients. Setting and
 * wallpaper notifications all lead to _updateAllClients, which first refreshes the shared blur
 * image and solid colour and then hands one or the other to each client. A client also gets its
 * background at once when it is added, and a blurring client gets a new rect when it reports moved
 * bounds. Clients are kept as raw pointers, so each must be removed before it is destroyed.
 */
#include "homescreen/icons/_HTIconWallpaperBackgroundProvider.h"

#include "core/HTCommon.h"
#include "foundation/FNProcessState.h"
#include "homescreen/icons/_HTIconWallpaperBackgroundClient.h"
#include "settings/HTIconColorSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWBitmapImage.h"
#include "toolkit/PWColor.h"
#include "wallpaper/HTWallpaperController.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBackgroundWallpaperVariant = 1;
// Grey and dark wallpapers get this blue hue instead of their own.
constexpr double kBackgroundFallbackHue = 215.0 / 360.0;

struct HTBackgroundHSB {
    double hue = 0, saturation = 0, brightness = 0;
};

HTBackgroundHSB backgroundHSBOfColor(const std::shared_ptr<PWColor>& color)
{
    double r = 0, g = 0, b = 0, a = 0;
    if (!color || !color->getRedGreenBlueAlpha(&r, &g, &b, &a)) {
        if (!color || !color->getWhiteAlpha(&r, &a))
            return {};
        g = b = r;
    }
    const double maximum = std::max({r, g, b});
    const double delta = maximum - std::min({r, g, b});
    HTBackgroundHSB hsb;
    hsb.brightness = maximum;
    hsb.saturation = maximum > 0 ? delta / maximum : 0;
    // A grey has no spread between its channels, so its hue stays 0 and the division by delta is
    // skipped.
    if (delta > 0) {
        double hue = maximum == r ? (g - b) / delta : maximum == g ? 2 + (b - r) / delta : 4 + (r - g) / delta;
        hue /= 6;
        // Red as the maximum with more blue than green gives a negative hue, which is wrapped into
        // 0 to 1.
        hsb.hue = hue < 0 ? hue + 1 : hue;
    }
    return hsb;
}

// The inverse of backgroundHSBOfColor. Hue 0.583, saturation 0.667 and brightness 0.6 give h =
// 3.5, c = 0.4, x = 0.2 and m = 0.2, so sector 3 yields RGB 0.2, 0.4, 0.6 again.
std::shared_ptr<PWColor> backgroundColorWithHSBAlpha(const HTBackgroundHSB& hsb, double alpha)
{
    // The fmod folds a hue of 1 back to 0, keeping h below 6 and the sector within 0 to 5.
    const double h = std::fmod(hsb.hue, 1.0) * 6;
    const double c = hsb.brightness * hsb.saturation;
    const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    const double m = hsb.brightness - c;
    double r = 0, g = 0, b = 0;
    switch (int(h)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    return PWColor::colorWithRedGreenBlueAlpha(r + m, g + m, b + m, alpha);
}

} // namespace

std::shared_ptr<_HTIconWallpaperBackgroundProvider> _HTIconWallpaperBackgroundProvider::sharedInstance()
{
    static FNProcessWide<_HTIconWallpaperBackgroundProvider> shared([] {
        // Set up after construction, because shared_from_this needs a shared_ptr that already owns
        // the object.
        auto provider = std::make_shared<_HTIconWallpaperBackgroundProvider>();
        provider->setUp();
        return provider;
    });
    return shared.get();
}

void _HTIconWallpaperBackgroundProvider::setUp()
{
    colorSettings_ = HTPrototypeController::sharedInstance()->rootSettings()->iconColorSettings();
    auto self = std::static_pointer_cast<_HTIconWallpaperBackgroundProvider>(shared_from_this());
    if (colorSettings_)
        colorSettings_->addKeyObserver(self);
    // Fills the blur and colour before any client can be added, as sharedInstance returns only
    // after setUp.
    _updateBackgrounds();
    HTWallpaperController::sharedInstance()->addObserverForVariant(self, kBackgroundWallpaperVariant);
}

// Adds boost times the squared relative distance to the maximum, so low values gain most and the
// gain fades to nothing at the ceiling. With value 0.4, maximum 0.8 and boost 0.2, the gain is
// 0.16 / 3.2 = 0.05, giving 0.45.
double _HTIconWallpaperBackgroundProvider::_boostedValue(double value, double maximum, double boost)
{
    if (value >= maximum)
        return maximum;
    // Returns early because the formula below divides by the boost.
    if (boost == 0)
        return value;
    return value + (maximum - value) * (maximum - value) / (maximum * maximum / boost);
}

std::shared_ptr<PWColor> _HTIconWallpaperBackgroundProvider::_solidColorForAverageColor(
    const std::shared_ptr<PWColor>& averageColor, const HTIconColorSettings& settings)
{
    HTBackgroundHSB hsb = backgroundHSBOfColor(averageColor);
    // Tested before the boosts, which could lift a grey or near-black colour over these limits and
    // leave it with a meaningless hue.
    if (hsb.saturation < 0.05 || hsb.brightness < 0.05)
        hsb.hue = kBackgroundFallbackHue;
    hsb.saturation = _boostedValue(hsb.saturation, settings.maxSaturation(), settings.maxSaturationBoost());
    hsb.brightness = _boostedValue(hsb.brightness, settings.maxBrightness(), settings.maxBrightnessBoost());
    const auto tint = backgroundColorWithHSBAlpha(hsb, settings.colorAlpha());
    const auto white = PWColor::colorWithWhiteAlpha(1, settings.whiteAlpha());
    return HTComposedColor(tint, white, 0);
}

void _HTIconWallpaperBackgroundProvider::_updateBackgrounds()
{
    auto wallpaper = HTWallpaperController::sharedInstance();
    std::shared_ptr<GXImage> blur = PWImageDisplayBitmap(wallpaper->homescreenLightForegroundBlurImage());
    if (blur != blurImage_)
        blurImage_ = blur;
    // Without colour settings the solid colour keeps its previous value, which is null at first.
    if (colorSettings_)
        solidColor_ = _solidColorForAverageColor(wallpaper->averageColorForVariant(kBackgroundWallpaperVariant),
                                                 *colorSettings_);
}

void _HTIconWallpaperBackgroundProvider::_updateAllClients()
{
    _updateBackgrounds();
    // A client may leave while others are updated.
    const std::vector<_HTIconWallpaperBackgroundClient*> clients = clients_;
    // Looping over the copy stays valid if clients_ changes, and the lookup skips pointers removed
    // meanwhile, which must not be called any more. A client added during the loop is not in the
    // copy, but addClient has already updated it.
    for (_HTIconWallpaperBackgroundClient* client : clients)
        if (std::find(clients_.begin(), clients_.end(), client) != clients_.end())
            _updateClient(client);
}

// Chooses blur or colour for one client and records the choice in its blurring flag, which
// noteClientWallpaperRelativeBoundsDidChange later relies on. Without a blur image the client is
// not even asked whether it wants one.
void _HTIconWallpaperBackgroundProvider::_updateClient(_HTIconWallpaperBackgroundClient* client)
{
    if (blurImage_ && client->wantsBlur(colorSettings_)) {
        _updateBlurForClient(client);
        client->setBlurring(true);
    } else {
        client->setWallpaperBackgroundRectForContentsWithFallbackColor(std::nullopt, nullptr, solidColor_);
        client->setBlurring(false);
    }
}

void _HTIconWallpaperBackgroundProvider::_updateBlurForClient(_HTIconWallpaperBackgroundClient* client)
{
    // Needed for calls that come through a bounds change: the blur may just have gone while this
    // client, still waiting for its turn in _updateAllClients, is marked as blurring.
    if (!blurImage_) {
        client->setWallpaperBackgroundRectForContentsWithFallbackColor(std::nullopt, nullptr, solidColor_);
        return;
    }
    // Maps the client's bounds to a unit rect of the blur image, so clients share one image and
    // differ only in the part they show.
    const std::optional<FNRect> rect =
        HTWallpaperController::sharedInstance()->homescreenLightForegroundBlurImageContentsRectForWallpaperRelativeRect(
            client->wallpaperRelativeBounds());
    client->setWallpaperBackgroundRectForContentsWithFallbackColor(rect, blurImage_, nullptr);
}

void _HTIconWallpaperBackgroundProvider::addClient(_HTIconWallpaperBackgroundClient* client)
{
    if (!client)
        return;
    // Adding a client twice keeps one entry and merely refreshes its background.
    if (std::find(clients_.begin(), clients_.end(), client) == clients_.end())
        clients_.push_back(client);
    _updateClient(client);
}

// Only compares the pointer and never calls the client, so a client may remove itself while being
// destroyed. An unknown pointer changes nothing.
void _HTIconWallpaperBackgroundProvider::removeClient(_HTIconWallpaperBackgroundClient* client)
{
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

void _HTIconWallpaperBackgroundProvider::noteClientWallpaperRelativeBoundsDidChange(
    _HTIconWallpaperBackgroundClient* client)
{
    // The solid colour does not depend on position, so clients that are not blurring need no
    // update.
    if (client && client->isBlurring())
        _updateBlurForClient(client);
}

// Any key triggers a full update, since both the colour and a client's wish to blur may depend on
// the settings.
void _HTIconWallpaperBackgroundProvider::settingsChangedValueForKey(const std::shared_ptr<_PWSettings>&,
                                                                    const std::string&)
{
    _updateAllClients();
}

void _HTIconWallpaperBackgroundProvider::wallpaperDidChangeForVariant(int variant)
{
    if (variant == kBackgroundWallpaperVariant)
        _updateAllClients();
}

// The legibility settings themselves are not used; the notification only prompts a fresh read of
// the blur and average colour.
void _HTIconWallpaperBackgroundProvider::wallpaperLegibilitySettingsDidChangeForVariant(
    const std::shared_ptr<_PWLegibilitySettings>&, int variant)
{
    if (variant == kBackgroundWallpaperVariant)
        _updateAllClients();
}

// A geometry change can move every client's rect within the blur, even when the image is the same.
void _HTIconWallpaperBackgroundProvider::wallpaperGeometryDidChangeForVariant(int variant)
{
    if (variant == kBackgroundWallpaperVariant)
        _updateAllClients();
}
