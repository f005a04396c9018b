#include "stagehand/SHSimulatedClientPicture.h"

#include "compositing/GXContext.h"
#include "compositing/GXImage.h"
#include "compositing/GXTextLayout.h"
#include "compositing/LYLayer.h"
#include "foundation/FNDevice.h"
#include "foundation/FNProcessState.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHSceneLayerManager.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTapGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr const char* kIconFilesKey = "FCBundleIconFiles";

// Decoding an icon for its colour at every launch costs more than the rest of the launch: a
// file's colour is kept, for a bounded number of files, while the information it was read for is
// still the library's. A reinstall brings new information, and maybe a new icon under the old name.
struct IconColor {
    std::weak_ptr<const SHApplicationInfo> readFor;
    std::optional<GXColor> color;
};

struct IconColors {
    std::mutex mutex;
    std::unordered_map<std::string, IconColor> byPath;
};

std::optional<GXColor> averageColorOfFile(const std::string& path, const std::shared_ptr<const SHApplicationInfo>& info)
{
    static FNProcessWide<IconColors> shared;
    IconColors& colors = *shared.get();
    {
        std::lock_guard lock(colors.mutex);
        if (auto found = colors.byPath.find(path); found != colors.byPath.end() && found->second.readFor.lock() == info)
            return found->second.color;
    }
    auto icon = GXImage::imageWithContentsOfFile(path);
    const std::optional<GXColor> color = icon ? icon->averageColor() : std::nullopt;
    std::lock_guard lock(colors.mutex);
    if (colors.byPath.size() >= 256)
        colors.byPath.clear();
    colors.byPath[path] = IconColor{info, color};
    return color;
}

// What a picture is drawn from, compared as it is (a formatted key cost more than the lookup).
struct PictureKey {
    std::string bundleIdentifier;
    std::string name;
    GXColor fill;
    double width = 0, height = 0, scale = 0;
    bool operator==(const PictureKey&) const = default;
};

struct Pictures {
    std::mutex mutex;
    std::vector<std::pair<PictureKey, std::shared_ptr<TZBitmap>>> latest;
};

std::shared_ptr<TZBitmap> drawPicture(const std::string& name, const GXColor& fill, FNSize size, double scale);

// A new bitmap of the size (points, at the scale, rounded up to whole pixels) drawn into where its
// pixels lie, rather than a picture drawn apart and copied into it.
std::shared_ptr<TZBitmap> drawnBitmap(FNSize size, double scale, const std::function<void(GXContext&)>& draw)
{
    const auto pixels = [scale](double points) { return std::size_t(std::max(1.0, std::ceil(points * scale - 1e-6))); };
    auto bitmap = TZBitmap::create(pixels(size.width), pixels(size.height));
    if (!bitmap)
        return nullptr;
    GXContext context(bitmap->sharedImage(scale), GXContext::InPlace{});
    draw(context);
    return bitmap;
}

// The average colour of the last (largest) icon the information lists that can be read.
std::optional<GXColor> iconColor(const std::shared_ptr<const SHApplicationInfo>& info)
{
    const FNValue::Array* files = info->infoDictionary()[kIconFilesKey].asArray();
    if (!files)
        return std::nullopt;
    for (auto file = files->rbegin(); file != files->rend(); ++file) {
        if (!file->isString())
            continue;
        if (auto color = averageColorOfFile(FNPathByAppendingComponent(info->bundleURL(), file->stringValue()), info);
            color && color->alpha > 0) {
            color->alpha = 1;
            return color;
        }
    }
    return std::nullopt;
}

} // namespace

std::shared_ptr<TZBitmap> SHSimulatedClientPictureForApplication(const std::string& bundleIdentifier, FNSize size,
                                                                 double scale)
{
    if (!(size.width >= 1 && size.height >= 1) || !(scale > 0))
        return nullptr;
    auto library = SHApplicationLibrary::sharedInstance();
    auto info = library ? library->installedApplicationWithBundleIdentifier(bundleIdentifier) : nullptr;
    const GXColor fill = (info ? iconColor(info) : std::nullopt).value_or(GXColor{0.5, 0.5, 0.5, 1});
    const std::string name = info && !info->displayName().empty() ? info->displayName() : bundleIdentifier;

    // The same client at the same size draws the same picture: the latest few are kept.
    static FNProcessWide<Pictures> shared;
    Pictures& pictures = *shared.get();
    PictureKey key{bundleIdentifier, name, fill, size.width, size.height, scale};
    {
        std::lock_guard lock(pictures.mutex);
        for (const auto& [held, picture] : pictures.latest)
            if (held == key)
                return picture;
    }
    std::shared_ptr<TZBitmap> picture = drawPicture(name, fill, size, scale);
    std::lock_guard lock(pictures.mutex);
    if (pictures.latest.size() >= 4)
        pictures.latest.erase(pictures.latest.begin());
    pictures.latest.emplace_back(std::move(key), picture);
    return picture;
}

namespace {

std::shared_ptr<TZBitmap> drawPicture(const std::string& name, const GXColor& fill, FNSize size, double scale)
{
    return drawnBitmap(size, scale, [&](GXContext& context) {
        context.fill({0, 0, 0, 1}, GXBlendMode::Copy);
        context.fill(fill);
        const double luminance = 0.299 * fill.red + 0.587 * fill.green + 0.114 * fill.blue;
        GXTextAttributes attributes;
        attributes.font = GXFont::boldSystemFont(std::max(12.0, std::round(size.width / 12)));
        attributes.color = luminance > 0.6 ? GXColor{0, 0, 0, 1} : GXColor{1, 1, 1, 1};
        attributes.lineBreak = GXLineBreak::TruncateTail;
        GXTextLayout text(name, attributes);
        const FNSize line = text.sizeForWidth(size.width - 32);
        text.drawInRect(context, FNRect::make((size.width - line.width) / 2, (size.height - line.height) / 2, line.width,
                                              line.height));
    });
}

} // namespace

namespace {

using KeptBars = std::vector<std::shared_ptr<SHSimulatedClientStatusBar>>;

// The bars of scenes gone, newest last. Main thread only, as the bars are.
KeptBars& keptBars()
{
    static KeptBars bars;
    static const FNProcessStateReset kReset([] { FNProcessState::retire(std::make_shared<KeptBars>(std::exchange(bars, {}))); });
    return bars;
}

// A launch replaces one client's scene with another's: one bar kept serves it, a second the odd
// scene more.
constexpr std::size_t kKeptBarCount = 2;

} // namespace

std::shared_ptr<SHSimulatedClientStatusBar> SHSimulatedClientStatusBar::create(std::function<void()> didPost, TapHandler didTap)
{
    auto& kept = keptBars();
    std::shared_ptr<SHSimulatedClientStatusBar> bar;
    if (kept.empty()) {
        bar = std::make_shared<SHSimulatedClientStatusBar>(std::move(didPost), std::move(didTap));
    } else {
        bar = std::move(kept.back());
        kept.pop_back();
        bar->kept_ = false;
        bar->didPost_ = std::move(didPost);
        bar->didTap_ = std::move(didTap);
    }
    PWStatusBarServer::addStatusBar(bar);
    return bar;
}

void SHSimulatedClientStatusBar::keep(std::shared_ptr<SHSimulatedClientStatusBar> bar)
{
    if (!bar || bar->kept_)
        return;
    bar->kept_ = true;
    bar->styled_ = false;
    bar->didPost_ = nullptr;
    bar->didTap_ = nullptr;
    bar->shown_ = false;
    bar->finger_ = nullptr;
    auto& kept = keptBars();
    if (kept.size() >= kKeptBarCount)
        kept.erase(kept.begin());
    kept.push_back(std::move(bar));
}

SHSimulatedClientStatusBar::SHSimulatedClientStatusBar(std::function<void()> didPost, TapHandler didTap)
    : didPost_(std::move(didPost)), didTap_(std::move(didTap))
{
}

void SHSimulatedClientStatusBar::fingerForClient(FingerPhase phase, const void* finger, FNPoint point)
{
    const bool onBar = shown_ && frame().containsPoint(point);
    switch (phase) {
    case FingerPhase::Began:
        // A second finger makes it no tap.
        finger_ = !finger_ && onBar ? finger : nullptr;
        fingerDown_ = point;
        return;
    case FingerPhase::Moved:
        if (finger == finger_ &&
            std::hypot(point.x - fingerDown_.x, point.y - fingerDown_.y) > PWTapGestureRecognizer::kAllowableMovement)
            finger_ = nullptr;
        return;
    case FingerPhase::Ended:
        if (finger != finger_)
            return;
        finger_ = nullptr;
        if (onBar && didTap_) {
            auto tapped = didTap_;
            tapped(currentStyle());
        }
        return;
    case FingerPhase::Cancelled:
        if (finger == finger_)
            finger_ = nullptr;
        return;
    }
}

void SHSimulatedClientStatusBar::statusBarServerDidPostDataWithActions(const PWStatusBarData& data, std::uint32_t actions)
{
    if (kept_)
        return;
    PWStatusBar::statusBarServerDidPostDataWithActions(data, actions);
    if (didPost_)
        didPost_();
}

namespace {

// The style shown for the client's: a call or another activity brings its double-height one.
std::int64_t shownStyle(int style)
{
    return PWStatusBar::defaultStyleForRequestedStyleStyleOverrides(style, PWStatusBarServer::getStyleOverrides());
}

} // namespace

double SHSimulatedClientStatusBar::heightForClient(int orientation, int style) const
{
    return heightForStyleOrientation(shownStyle(style), orientation);
}

std::shared_ptr<const SHSceneLayerContents> SHSimulatedClientStatusBar::pictureForClient(FNSize size, int orientation, int style,
                                                                                       bool hidden, bool wholeWindow)
{
    shown_ = !hidden && size.width >= 1 && size.height >= 1;
    if (!shown_)
        return nullptr;
    const std::int64_t shown = shownStyle(style);
    const double height = std::min(size.height, heightForClient(orientation, style));
    setOrientation(orientation);
    {
        // Styled and sized, the bar draws once.
        RedrawBatch batch;
        // The default style is the dark bar; the others are light. A kept bar taken again keeps a
        // request only when it is the one a new bar would be given.
        const bool dark = style == 0;
        if (currentStyle() != shown || !styleRequest() || (!styled_ && dark != styledDark_)) {
            setStyleRequest(std::make_shared<PWStatusBarStyleRequest>(
                shown, false, 0, PWColor::colorWithWhiteAlpha(dark ? 0 : 1, 1)));
            styledDark_ = dark;
        }
        styled_ = true;
        setFrame(FNRect::make(0, 0, size.width, height));
    }
    // A whole window is drawn at the client picture's scale, a band at the screen's.
    const auto screen = PWScreen::mainScreen();
    const auto& items = layer()->contents();
    const auto& time = timeView();
    const auto& digits = time->layer()->contents();
    const Drawn wanted{size, orientation, wholeWindow, time->frame(), items.get(), digits.get()};
    if (picture_ && wanted == drawn_)
        return picture_;
    // Drawn when the band is first looked at, which a launch's commit never does: from the bar's
    // pictures as they are now, which nothing draws into again.
    const FNSize drawn = wholeWindow ? size : FNSize{size.width, height};
    const double scale = wholeWindow || !screen ? 1.0 : screen->scale();
    picture_ = SHSceneLayerContents::withMaker([drawn, scale, items, digits, itemsRect = FNRect::make(0, 0, size.width, height),
                                                timeFrame = time->frame()] {
        return drawnBitmap(drawn, scale, [&](GXContext& context) {
            if (items)
                context.drawImage(*items, itemsRect);
            if (digits)
                context.drawImage(*digits, timeFrame);
        });
    });
    drawn_ = wanted;
    return picture_;
}
