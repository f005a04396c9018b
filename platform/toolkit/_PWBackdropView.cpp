/*
 * Gives backdrop views their look by style number and measures the colour of what lies beneath
 * them. Views register under a group name in one shared table, and requests from a group's members
 * are merged into a single capture on the main queue. That capture renders what is painted below
 * the visible members, averages it, writes the result into each one's settings and then tells its
 * observers. Style looks come from a fixed table, and a transition blends one in by weight.
 */
#include "toolkit/_PWBackdropView.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWWindow.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

// The backdrops of each group, and the groups whose capture waits on the main queue.
struct _PWBackdropGroups {
    // Held weakly, so membership keeps no view alive.
    std::map<std::string, FNWeakCollection<_PWBackdropView>> members;
    // A name stays in here from the first request until its queued block starts.
    std::set<std::string> pending;
};

_PWBackdropGroups& backdropGroups()
{
    static FNProcessWide<_PWBackdropGroups> groups;
    return *groups.get();
}

// A small picture is enough for averages.
constexpr double kBackdropCaptureScale = 0.125;

} // namespace

// A field added to the class must be added here too, or the copy gets its default. Mask images are
// shared with the source, and the result is a plain base object even when the source is a
// subclass.
std::shared_ptr<_PWBackdropViewSettings> _PWBackdropViewSettings::copy() const
{
    auto copy = std::make_shared<_PWBackdropViewSettings>(style_);
    copy->scale_ = scale_;
    copy->backdropVisible_ = backdropVisible_;
    copy->saturationDeltaFactor_ = saturationDeltaFactor_;
    copy->blurRadius_ = blurRadius_;
    copy->blurHardEdges_ = blurHardEdges_;
    copy->grayscaleTintLevel_ = grayscaleTintLevel_;
    copy->grayscaleTintAlpha_ = grayscaleTintAlpha_;
    copy->lightenGrayscaleWithSourceOver_ = lightenGrayscaleWithSourceOver_;
    copy->darkeningTintHue_ = darkeningTintHue_;
    copy->darkeningTintSaturation_ = darkeningTintSaturation_;
    copy->darkeningTintBrightness_ = darkeningTintBrightness_;
    copy->darkeningTintAlpha_ = darkeningTintAlpha_;
    copy->darkenWithSourceOver_ = darkenWithSourceOver_;
    copy->colorSettings_ = colorSettings_;
    copy->colorTint_ = colorTint_;
    copy->grayscaleTintMaskImage_ = grayscaleTintMaskImage_;
    copy->colorTintMaskImage_ = colorTintMaskImage_;
    copy->filterMaskImage_ = filterMaskImage_;
    copy->renderingHint_ = renderingHint_;
    return copy;
}

// Scales the style's strengths up from their neutral values: 0 for the blur and the tint alphas, 1
// for saturation. Style 2030 at weighting 0.5 gives blur 10, saturation 1 + 0.8 * 0.5 = 1.4 and
// darkening alpha 0.175.
void _PWBackdropView::transitionIncrementallyToPrivateStyleWeighting(long style, double weighting)
{
    const double w = std::clamp(weighting, 0.0, 1.0);
    const auto target = _PWBackdropViewSettings::settingsForStyle(style);
    auto step = target->copy();
    step->setBlurRadius(target->blurRadius() * w);
    step->setSaturationDeltaFactor(1 + (target->saturationDeltaFactor() - 1) * w);
    step->setGrayscaleTintAlpha(target->grayscaleTintAlpha() * w);
    step->setDarkeningTintAlpha(target->darkeningTintAlpha() * w);
    // The step is a new object, so the last capture's statistics are carried over; without this
    // they would be missing until the next capture.
    step->setColorSettings(settings_ ? settings_->colorSettings() : std::nullopt);
    // applySettings marks the view as transitioning only under this flag. Restoring the earlier
    // value, not false, keeps a flag the caller had set.
    const bool wasApplying = applyingTransition_;
    applyingTransition_ = true;
    applySettings(step);
    applyingTransition_ = wasApplying;
}

void _PWBackdropView::applySettings(std::shared_ptr<_PWBackdropViewSettings> settings)
{
    settings_ = std::move(settings);
    if (applyingTransition_)
        transitioning_ = true;
}

void _PWBackdropView::setComputesColorSettings(bool flag)
{
    computesColorSettings_ = flag;
    if (flag)
        _setNeedsGroupCapture();
}

// Leaves the old group before joining the new one; an empty name means no group. Joining uses
// shared_from_this, so a shared_ptr must already own the view.
void _PWBackdropView::setGroupName(std::string name)
{
    auto& groups = backdropGroups();
    if (!groupName_.empty())
        groups.members[groupName_].remove(this);
    groupName_ = std::move(name);
    if (!groupName_.empty())
        groups.members[groupName_].add(std::static_pointer_cast<_PWBackdropView>(shared_from_this()));
    _setNeedsGroupCapture();
}

void _PWBackdropView::didMoveToWindow()
{
    PWView::didMoveToWindow();
    _setNeedsGroupCapture();
}

void _PWBackdropView::_setNeedsGroupCapture()
{
    // A request dropped here is made again: setGroupName and didMoveToWindow both ask, so
    // whichever comes second queues the capture.
    if (groupName_.empty() || !window())
        return;
    auto& groups = backdropGroups();
    // A failed insert means a block for this group is already queued and will cover this request.
    if (!groups.pending.insert(groupName_).second)
        return;
    // One capture for whatever the current turn of the run loop brings on screen.
    FNQueue::main()->async([name = groupName_] {
        // Cleared before the capture, so a request an observer makes during it queues a fresh one.
        // The block holds the name, not the view, which may be gone by then.
        backdropGroups().pending.erase(name);
        _captureColorSettingsForGroup(name);
    });
}

void _PWBackdropView::_captureColorSettingsForGroup(const std::string& groupName)
{
    auto& groups = backdropGroups();
    const auto found = groups.members.find(groupName);
    if (found == groups.members.end())
        return;
    std::vector<std::shared_ptr<_PWBackdropView>> onScreen;
    std::vector<const void*> identities;
    bool wanted = false;
    std::optional<FNRect> area;
    for (const auto& member : found->second.allObjects()) {
        auto window = member->window();
        if (!window || window->isHidden() || member->isHidden())
            continue;
        onScreen.push_back(member);
        identities.push_back(member->layer().get());
        // One visible member that computes or is observed is enough; the other visible ones then
        // receive the statistics too.
        wanted = wanted || member->computesColorSettings() || !member->observers_.allObjects().empty();
        const FNRect frame = window->convertRectFromView(member->bounds(), member.get());
        if (area) {
            // Grows the area to the union of the frames: (0, 0, 100, 50) and (50, 40, 100, 60)
            // give (0, 0, 150, 100).
            const double minX = std::min(area->minX(), frame.minX()), minY = std::min(area->minY(), frame.minY());
            area = FNRect::make(minX, minY, std::max(area->maxX(), frame.maxX()) - minX,
                                std::max(area->maxY(), frame.maxY()) - minY);
        } else {
            area = frame;
        }
    }
    if (!wanted || !area)
        return;

    // What the screen paints below the group's first member there: lower windows, and what its
    // own window draws before it.
    GXRenderNode screen;
    screen.bounds = PWScreen::mainScreen()->bounds();
    screen.center = {screen.bounds.midX(), screen.bounds.midY()};
    for (const auto& window : PWWindow::allWindowsIncludingInternalWindowsOnlyVisibleWindows(true, true))
        screen.children.push_back(PWViewRenderNode(window));
    // If no picture comes back, these defaults, black at brightness 0, are what the members get.
    _PWBackdropColorSettings statistics;
    if (auto image = GXLayerRenderer::renderImageBelow(screen, identities, *area, kBackdropCaptureScale)) {
        double red = 0, green = 0, blue = 0, brightness = 0;
        const int count = image->pixelWidth() * image->pixelHeight();
        for (int y = 0; y < image->pixelHeight(); ++y)
            for (int x = 0; x < image->pixelWidth(); ++x) {
                // Nothing drawn there shows as black.
                const GXColor pixel = image->pixelAt(x, y);
                red += pixel.red * pixel.alpha;
                green += pixel.green * pixel.alpha;
                blue += pixel.blue * pixel.alpha;
                // Averages each pixel's largest component, which the average colour cannot yield:
                // half pure red and half pure blue averages to (0.5, 0, 0.5), yet the brightness
                // is 1.
                brightness += std::max({pixel.red, pixel.green, pixel.blue}) * pixel.alpha;
            }
        if (count > 0)
            statistics = {{red / count, green / count, blue / count, 1}, brightness / count};
    }
    // The vector holds strong references, so an observer may regroup or release views during this
    // loop.
    for (const auto& member : onScreen) {
        if (member->settings_)
            member->settings_->setColorSettings(statistics);
        for (const auto& observer : member->observers_.allObjects())
            observer->backdropViewDidChange(member);
    }
}

// Only style 2030 looks at the quality. A style not listed here comes back with the defaults: no
// blur, saturation 1 and tint alphas of 0.
std::shared_ptr<_PWBackdropViewSettings> _PWBackdropViewSettings::settingsForPrivateStyle(long style, int graphicsQuality)
{
    auto settings = std::make_shared<_PWBackdropViewSettings>(style);
    if (style == 2010) {
        settings->setBlurRadius(30);
        settings->setSaturationDeltaFactor(1.8);
        settings->setGrayscaleTintLevel(0.97);
        settings->setGrayscaleTintAlpha(0.8);
        return settings;
    }
    if (style == 2020) {
        settings->setBlurRadius(20);
        settings->setSaturationDeltaFactor(1.8);
        settings->setGrayscaleTintLevel(0.9);
        settings->setGrayscaleTintAlpha(0.5);
        return settings;
    }
    if (style == 11070 || style == 2039) {
        // The banners' styles (11070 at full quality, 2039 below it) blur under a charcoal grey:
        // at full quality see-through, and light enough that what draws over it as an overlay
        // comes out lighter than it; the cheaper one darker and denser, for plain white text.
        const bool full = style == 11070;
        settings->setBlurRadius(full ? 20 : 4);
        settings->setSaturationDeltaFactor(full ? 1.8 : 1);
        settings->setGrayscaleTintLevel(full ? 0.26 : 0.11);
        settings->setGrayscaleTintAlpha(full ? 0.75 : 0.9);
        return settings;
    }
    if (style == 11050) {
        // The notification centre's frost: a grey through which the blurred screen shows, light
        // enough that its rows' overlay dates come out lighter than it.
        settings->setBlurRadius(20);
        settings->setSaturationDeltaFactor(1.8);
        settings->setGrayscaleTintLevel(0.45);
        settings->setGrayscaleTintAlpha(0.7);
        return settings;
    }
    if (style == 2060) {
        // The control centre's blur: saturated, with no tint of its own (the panel lays its own
        // frost over it).
        settings->setBlurRadius(20);
        settings->setSaturationDeltaFactor(1.6);
        return settings;
    }
    if (style != 2030)
        return settings;
    // Quality 10 still counts as the lowest; 11 already gets the full look.
    const bool lowest = graphicsQuality <= 10;
    settings->setBlurRadius(lowest ? 4 : 20);
    settings->setSaturationDeltaFactor(lowest ? 1 : 1.8);
    settings->setDarkeningTintBrightness(0);
    settings->setDarkeningTintAlpha(lowest ? 0.7 : 0.35);
    settings->setDarkenWithSourceOver(true);
    return settings;
}
