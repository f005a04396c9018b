#include "toolkit/PWStatusBar.h"

#include "toolkit/PWApplication.h"

#include "compositing/GXContext.h"
#include "compositing/GXTextLayout.h"
#include "compositing/LYLayer.h"
#include "foundation/FNBoundedRecord.h"
#include "foundation/FNProcessState.h"
#include "groundwork/GWUIAnimationFactory.h"
#include "toolkit/PWButton.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWLongPressGestureRecognizer.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWTapGestureRecognizer.h"
#include "toolkit/PWStatusBarStateProvider.h"
#include "toolkit/PWStatusBarWindow.h"
#include "foundation/FNQueue.h"
#include "foundation/FNRunLoop.h"
#include "toolkit/PWViewRendering.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

bool PWStatusBarStyleIsDoubleHeight(long style) { return PWStatusBar::isDoubleHeightStyle(style); }

bool PWStatusBarStyleRequest::isDoubleHeight() const { return PWStatusBar::isDoubleHeightStyle(style_); }

// No style paints a background of its own: style 1 is the light bar over whatever is behind it,
// and the black under a legacy application's bar is a view its zoom adds.
bool PWStatusBarStyleRequest::isTranslucent() const { return true; }

namespace {

// The overrides are the low sixteen bits (location is bit 11).
constexpr unsigned kStyleOverrideBitCount = 16;
constexpr std::size_t kRecentPostCount = 64;
constexpr double kStyleFadeDuration = 0.3;

} // namespace

double PWStatusBar::heightForStyleOrientation(std::int64_t style, int orientation)
{
    if (isCarStyle(style))
        return kCarStripWidth;
    const bool landscape = orientation == 3 || orientation == 4;
    return isDoubleHeightStyle(style) && !landscape ? kDoubleHeight : kHeight;
}

std::int64_t PWStatusBar::styleForRequestedStyle(std::int64_t style)
{
    auto delegate = styleDelegate_.lock();
    return delegate ? delegate->statusBarStyleForRequestedStyleOverrides(this, style, PWStatusBarServer::getStyleOverrides())
                    : style;
}

void PWStatusBar::requestStyleAnimationParameters(std::int64_t style,
                                                  const std::shared_ptr<PWStatusBarStyleAnimationParameters>& parameters)
{
    setStyleRequestAnimationParameters(std::make_shared<PWStatusBarStyleRequest>(styleForRequestedStyle(style), false),
                                       parameters);
    requestedStyle_ = style;
}

void PWStatusBar::forceUpdateStyleOverrides(bool animated)
{
    if (!requestedStyle_)
        return;
    const std::int64_t requested = *requestedStyle_;
    const std::int64_t style = styleForRequestedStyle(requested);
    if (style == currentStyle())
        return;
    const auto& current = styleRequest_;
    std::shared_ptr<PWStatusBarStyleAnimationParameters> parameters;
    if (animated) {
        parameters = std::make_shared<PWStatusBarStyleAnimationParameters>();
        parameters->setDuration(kStyleFadeDuration);
    }
    setStyleRequestAnimationParameters(std::make_shared<PWStatusBarStyleRequest>(style, current && current->isLegacy(),
                                                                                 current ? current->legibilityStyle() : 0,
                                                                                 current ? current->foregroundColor() : nullptr),
                                       parameters);
    requestedStyle_ = requested;
}

void PWStatusBar::enumerateStatusBarStyleOverridesWithBlock(const std::function<void(std::uint32_t styleOverride)>& block)
{
    for (unsigned bit = 0; bit < kStyleOverrideBitCount; ++bit)
        block(1u << bit);
}

namespace {

// The double-height style of each override bit, lowest bit first; 0 for a bit that has none.
constexpr std::int64_t kStyleForOverrideBit[kStyleOverrideBitCount] = {200, 201, 202, 203, 204, 210, 205, 206,
                                                                       211, 210, 207, 208, 209, 0,   0,   0};

} // namespace

std::int64_t PWStatusBar::defaultStyleForRequestedStyleStyleOverrides(std::int64_t style, std::uint32_t styleOverrides)
{
    for (unsigned bit = 0; bit < kStyleOverrideBitCount; ++bit)
        if ((styleOverrides & (1u << bit)) && kStyleForOverrideBit[bit])
            return kStyleForOverrideBit[bit];
    return style;
}

GXColor PWStatusBar::doubleHeightBackgroundColorForStyle(std::int64_t style)
{
    switch (style) {
    case 200:
    case 201:
    case 204:
        return GXColor{0.3, 0.85, 0.39, 1}; // calls and workouts: green
    case 202:
        return GXColor{1, 0.23, 0.19, 1}; // a recording: red
    case 209:
        return GXColor{1, 0.58, 0, 1}; // diagnostics: orange
    case 211:
        return GXColor{0.35, 0.34, 0.84, 1}; // the assistant: indigo
    default:
        return isDoubleHeightStyle(style) ? GXColor{0, 0.48, 1, 1} : GXColor{0, 0, 0, 0}; // the rest: blue
    }
}

namespace {

constexpr double kMargin = 5;
const GXFont kTimeFont = GXFont::boldSystemFont(12).withNumberSpacing(GXNumberSpacing::Monospaced);
const GXFont kTextFont = GXFont::systemFont(11);
const GXFont kDoubleHeightTextFont = GXFont::systemFont(13);

struct ServerState {
    PWStatusBarData current{};
    std::map<std::int64_t, std::string> doubleHeightStrings;
    std::deque<std::string> doubleHeightPosts;
    std::uint64_t postCount = 0;
    std::deque<PWStatusBarServer::Post> recent;
    std::vector<std::weak_ptr<PWStatusBar>> bars;
};

ServerState& serverState()
{
    static ServerState state;
    static const FNProcessStateReset kReset([] { state = ServerState(); });
    return state;
}

void dropGoneBars(std::vector<std::weak_ptr<PWStatusBar>>& bars)
{
    std::erase_if(bars, [](const std::weak_ptr<PWStatusBar>& bar) { return bar.expired(); });
}

std::atomic<std::uint32_t>& serverStyleOverrides()
{
    static std::atomic<std::uint32_t> overrides{0};
    static const FNProcessStateReset kResetOverrides([] { overrides.store(0); });
    return overrides;
}

const char* dataNetworkText(std::uint32_t type)
{
    static const char* const kTexts[] = {"G", "E", "3G", "4G", "LTE", nullptr, nullptr, "1x"};
    return type < std::size(kTexts) ? kTexts[type] : nullptr;
}

// The airplane-mode glyph (a plane seen from above, nose to the right) with its left edge at x;
// answers its width.
double pwStatusBarDrawAirplane(GXContext& context, double x, double height, const GXColor& color)
{
    const double middle = height / 2;
    context.strokeLine({x + 1, middle}, {x + 13, middle}, 1.6, color);
    context.strokeLine({x + 8, middle}, {x + 4.5, middle - 5.5}, 1.6, color);
    context.strokeLine({x + 8, middle}, {x + 4.5, middle + 5.5}, 1.6, color);
    context.strokeLine({x + 2, middle}, {x + 0.5, middle - 2.5}, 1.3, color);
    context.strokeLine({x + 2, middle}, {x + 0.5, middle + 2.5}, 1.3, color);
    return 14;
}

// The glyphs of the right side's state items, each with its right edge at right; each answers its
// width. Quiet mode: a crescent moon.
double pwStatusBarDrawQuietMode(GXContext& context, double right, double height, const GXColor& color)
{
    const FNPoint centre{right - 5.5, height / 2};
    context.fillCircle(centre, 5, color);
    context.fillCircle({centre.x + 2.5, centre.y - 2}, 4.2, GXColor{0, 0, 0, 0}, GXBlendMode::Copy);
    return 11;
}

// The rotation lock: a padlock.
double pwStatusBarDrawRotationLock(GXContext& context, double right, double height, const GXColor& color)
{
    const double middle = height / 2;
    context.strokeCircle({right - 5, middle - 1.5}, 2.6, 1.4, color);
    context.fillRoundedRect(FNRect::make(right - 9, middle - 0.5, 8, 6), 1, color);
    return 10;
}

// Bluetooth: its rune, a stroke with two arrowheads folded back across it.
double pwStatusBarDrawBluetooth(GXContext& context, double right, double height, const GXColor& color)
{
    const double middle = height / 2;
    const double x = right - 4;
    const FNPoint top{x, middle - 6}, bottom{x, middle + 6};
    context.strokeLine(top, bottom, 1.3, color);
    context.strokeLine(top, {x + 3.5, middle - 3}, 1.3, color);
    context.strokeLine({x + 3.5, middle - 3}, {x - 3.5, middle + 3}, 1.3, color);
    context.strokeLine(bottom, {x + 3.5, middle + 3}, 1.3, color);
    context.strokeLine({x + 3.5, middle + 3}, {x - 3.5, middle - 3}, 1.3, color);
    return 8;
}

// Location: an arrowhead pointing up and to the right, solid while an application locates now
// and drawn in outline for a monitored region (the type bit clear).
double pwStatusBarDrawLocation(GXContext& context, double right, double height, bool solid, const GXColor& color)
{
    const double middle = height / 2;
    const std::vector<FNPoint> arrow{{right, middle - 5}, {right - 4.5, middle + 5}, {right - 5.5, middle + 0.5}, {right - 10, middle - 0.5}};
    if (solid)
        context.fillPolygon(arrow, color);
    else
        context.strokePolygon(arrow, 1.1, color);
    return 10;
}

// The alarm: a clock face with its hands and two bells on top.
double pwStatusBarDrawAlarm(GXContext& context, double right, double height, const GXColor& color)
{
    const FNPoint centre{right - 5.5, height / 2 + 0.5};
    context.fillWedge({centre.x - 3.6, centre.y - 4.2}, 3, 3.3, 5.6, color);
    context.fillWedge({centre.x + 3.6, centre.y - 4.2}, 3, 3.8, 6.1, color);
    context.strokeCircle(centre, 4.4, 1.3, color);
    context.strokeLine(centre, {centre.x, centre.y - 2.8}, 1.1, color);
    context.strokeLine(centre, {centre.x + 2, centre.y}, 1.1, color);
    context.strokeLine({centre.x - 3, centre.y + 3.6}, {centre.x - 4.2, centre.y + 5}, 1.1, color);
    context.strokeLine({centre.x + 3, centre.y + 3.6}, {centre.x + 4.2, centre.y + 5}, 1.1, color);
    return 11;
}

// The TTY: a teletype, its keys in two rows under the paper slot.
double pwStatusBarDrawTTY(GXContext& context, double right, double height, const GXColor& color)
{
    const double middle = height / 2;
    context.fillRoundedRectBorder(FNRect::make(right - 14, middle - 4, 14, 9), 1.5, 1.1, color);
    context.fillRect(FNRect::make(right - 10, middle - 6, 6, 1.4), color);
    for (int row = 0; row < 2; ++row)
        for (int key = 0; key < 4; ++key)
            context.fillRect(FNRect::make(right - 11.5 + key * 2.6, middle - 1.5 + row * 2.6, 1.4, 1.4), color);
    return 14;
}

// Call forwarding: a handset with an arrow leaving it to the right.
double pwStatusBarDrawCallForwarding(GXContext& context, double right, double height, const GXColor& color)
{
    const double middle = height / 2;
    const double left = right - 15;
    context.strokeLine({left + 2.2, middle - 3.2}, {left + 6.8, middle + 3.8}, 2.2, color);
    context.fillRoundedRect(FNRect::make(left, middle - 5.5, 4, 3.5), 1.2, color);
    context.fillRoundedRect(FNRect::make(left + 5.5, middle + 3, 4, 3.5), 1.2, color);
    context.strokeLine({right - 7, middle - 3}, {right - 1, middle - 3}, 1.3, color);
    context.fillPolygon({{right, middle - 3}, {right - 3, middle - 5.8}, {right - 3, middle - 0.2}}, color);
    return 15;
}

// Network activity: a spinner's spokes fading round the circle; syncing shows two arrows chasing
// each other round instead.
double pwStatusBarDrawActivity(GXContext& context, double x, double height, bool syncing, const GXColor& color)
{
    const FNPoint centre{x + 5.5, height / 2};
    constexpr double kPi = 3.14159265358979323846;
    if (syncing) {
        context.strokeCircle(centre, 4.2, 1.3, color);
        // Gaps cut where the arrows point, then their heads.
        context.fillRect(FNRect::make(centre.x - 1, centre.y - 5.6, 2, 2.8), GXColor{0, 0, 0, 0}, GXBlendMode::Copy);
        context.fillRect(FNRect::make(centre.x - 1, centre.y + 2.8, 2, 2.8), GXColor{0, 0, 0, 0}, GXBlendMode::Copy);
        context.fillPolygon({{centre.x + 1.6, centre.y - 4.2}, {centre.x - 1.2, centre.y - 6.4}, {centre.x - 1.2, centre.y - 2}}, color);
        context.fillPolygon({{centre.x - 1.6, centre.y + 4.2}, {centre.x + 1.2, centre.y + 2}, {centre.x + 1.2, centre.y + 6.4}}, color);
        return 11;
    }
    for (int spoke = 0; spoke < 8; ++spoke) {
        const double angle = spoke * kPi / 4 - kPi / 2;
        const FNPoint inner{centre.x + 2 * std::cos(angle), centre.y + 2 * std::sin(angle)};
        const FNPoint outer{centre.x + 5 * std::cos(angle), centre.y + 5 * std::sin(angle)};
        GXColor faded = color;
        faded.alpha *= 0.25 + 0.75 * (spoke + 1) / 8;
        context.strokeLine(inner, outer, 1.3, faded);
    }
    return 11;
}

// Draws a line of text with its left edge at x, centred in the bar's height; answers its width.
double drawText(GXContext& context, const std::string& text, const GXFont& font, const GXColor& color, double x,
                double height)
{
    GXTextLayout layout(text, {font, color});
    const FNSize size = layout.sizeForWidth(0);
    layout.drawInRect(context, FNRect::make(x, (height - size.height) / 2, size.width, size.height));
    return size.width;
}

GXColor withAlpha(GXColor color, double alpha)
{
    color.alpha *= alpha;
    return color;
}

// A bar standing on its side (a strip down the edge of a wide screen) reads top to bottom, each
// item centred across the strip: the time (its words one under the other), the battery, the
// signal dots, the data network. Answers the time's picture and frame, none for no time.
std::pair<std::shared_ptr<GXImage>, FNRect> PWStatusBarDrawStandingLook(GXContext& context, const FNSize& size, double scale,
                                                                        const PWStatusBarData& data, const GXColor& color,
                                                                        const GXColor& dim)
{
    const double width = size.width;
    double y = 8;
    std::shared_ptr<GXImage> timeImage;
    FNRect timeFrame;
    const std::string_view time = PWStatusBarReadText(data.timeString);
    if (data.itemIsEnabled[0] && !time.empty()) {
        // Formatted times part their words with no-break spaces too.
        std::string spaced(time);
        for (const char* noBreak : {"\u00A0", "\u202F"})
            for (std::size_t at = spaced.find(noBreak); at != std::string::npos; at = spaced.find(noBreak, at))
                spaced.replace(at, std::string_view(noBreak).size(), " ");
        std::vector<std::string> words;
        for (std::size_t start = 0; start < spaced.size();) {
            const std::size_t end = std::min(spaced.find(' ', start), spaced.size());
            if (end > start)
                words.emplace_back(spaced.substr(start, end - start));
            start = end + 1;
        }
        FNSize timeSize{0, 0};
        for (const std::string& word : words) {
            const FNSize lineSize = GXTextLayout(word, GXTextAttributes{kTimeFont, color}).sizeForWidth(0);
            timeSize.width = std::max(timeSize.width, std::min(lineSize.width, width));
            timeSize.height += lineSize.height;
        }
        GXContext timeContext(timeSize, scale);
        double lineTop = 0;
        for (const std::string& word : words) {
            const GXTextLayout line(word, GXTextAttributes{kTimeFont, color});
            const FNSize lineSize = line.sizeForWidth(0);
            line.drawInRect(timeContext, FNRect::make((timeSize.width - lineSize.width) / 2, lineTop, lineSize.width, lineSize.height));
            lineTop += lineSize.height;
        }
        timeImage = timeContext.image();
        timeFrame = FNRect::make((width - timeSize.width) / 2, y, timeSize.width, timeSize.height);
        y += timeSize.height + 8;
    }
    if (data.itemIsEnabled[8]) {
        const double bodyWidth = 22;
        const FNRect body = FNRect::make((width - bodyWidth - 2) / 2, y, bodyWidth, 9);
        context.fillRect(FNRect::make(body.maxX(), body.origin.y + 2.5, 1.5, 4), color);
        context.fillRect(body, color);
        context.fillRect(FNRect::make(body.origin.x + 1, body.origin.y + 1, bodyWidth - 2, 7), GXColor{0, 0, 0, 1},
                         GXBlendMode::Copy);
        const double level = std::clamp(data.batteryCapacity, 0, 100) / 100.0;
        const bool low = data.batteryState == 0 && data.batteryCapacity <= PWStatusBar::lowBatteryLevel();
        context.fillRect(FNRect::make(body.origin.x + 2, body.origin.y + 2, (bodyWidth - 4) * level, 5),
                         low ? GXColor{1, 0.23, 0.19, 1} : color);
        y += 9 + 8;
    }
    if (data.itemIsEnabled[3]) {
        const double dotsWidth = 4 * 6.5 + 5.5;
        for (int bar = 0; bar < 5; ++bar)
            context.fillEllipse(FNRect::make((width - dotsWidth) / 2 + bar * 6.5, y, 5.5, 5.5),
                                bar < data.gsmSignalStrengthBars ? color : dim);
        y += 5.5 + 8;
    }
    if (data.itemIsEnabled[6]) {
        if (data.dataNetworkType == 5 || data.dataNetworkType == 6) {
            const FNPoint tip{width / 2, y + 10};
            for (int arc = 3; arc >= 1; --arc)
                context.fillWedge(tip, 3.5 * arc, -2.36, -0.79, arc <= data.wifiSignalStrengthBars ? color : dim);
        } else if (const char* text = dataNetworkText(data.dataNetworkType)) {
            GXTextLayout layout(text, {kTextFont, color});
            const FNSize textSize = layout.sizeForWidth(0);
            layout.drawInRect(context, FNRect::make((width - textSize.width) / 2, y, textSize.width, textSize.height));
        }
    }
    return {timeImage, timeFrame};
}

// Hands one bar the records of its in-process provider; the bar takes the feed off its provider
// before it goes.
class InProcessFeed : public PWStatusBarStateObserver {
public:
    explicit InProcessFeed(PWStatusBar* bar) : bar_(bar) {}
    void statusBarStateProviderDidPostStatusBarDataWithActions(PWStatusBarStateProvider&, const PWStatusBarData& data,
                                                               std::uint32_t) override
    {
        bar_->forceUpdateToDataAnimated(data, false);
    }

private:
    PWStatusBar* const bar_;
};

struct InProcessSource {
    // The provider holds its observers weakly: the feed lives here as long as its bar.
    std::shared_ptr<InProcessFeed> feed;
    std::weak_ptr<PWStatusBarStateProvider> provider;
};

// The bars fed in process, by bar; the server never delivers to them.
std::map<const PWStatusBar*, InProcessSource>& inProcessSources()
{
    // Left to the end of the process: bars may outlive static destruction.
    static auto* sources = new std::map<const PWStatusBar*, InProcessSource>;
    return *sources;
}

} // namespace

PWStatusBar::PWStatusBar(const FNRect& frame) : PWView(frame), data_(serverState().current) {}

PWStatusBar::~PWStatusBar()
{
    auto& sources = inProcessSources();
    const auto found = sources.find(this);
    if (found == sources.end())
        return;
    if (auto provider = found->second.provider.lock())
        provider->removeStatusBarStateObserver(found->second.feed);
    sources.erase(found);
}

PWStatusBar::PWStatusBar(const FNRect& frame, bool showForegroundView,
                         const std::shared_ptr<PWStatusBarStateProvider>& inProcessStateProvider)
    : PWStatusBar(frame)
{
    showsForegroundView_ = showForegroundView;
    if (!inProcessStateProvider)
        return;
    auto feed = std::make_shared<InProcessFeed>(this);
    inProcessSources()[this] = {feed, inProcessStateProvider};
    // Drawn once it is sized or the record changes, as any bar.
    inProcessStateProvider->getStatusBarData(&data_);
    inProcessStateProvider->addStatusBarStateObserver(feed);
}

void PWStatusBar::forceUpdateToDataAnimated(const PWStatusBarData& data, bool)
{
    data_ = data;
    redraw();
}

void PWStatusBar::statusBarServerDidPostDataWithActions(const PWStatusBarData& data, std::uint32_t)
{
    forceUpdateToDataAnimated(data, false);
}

void PWStatusBar::setLocalDataOverrides(const PWStatusBarOverrideData* overrides)
{
    // Nothing overridden before or now: the bar draws what it drew.
    if (!overrides && !overrides_)
        return;
    if (overrides)
        overrides_ = *overrides;
    else
        overrides_.reset();
    redraw();
}

PWStatusBarData PWStatusBar::effectiveData() const
{
    PWStatusBarData data = data_;
    if (!overrides_)
        return data;
    const PWStatusBarOverrideData& o = *overrides_;
    for (int item = 0; item < kPWStatusBarItemCount; ++item)
        if (o.overrideItemIsEnabled[item])
            data.itemIsEnabled[item] = o.values.itemIsEnabled[item];
    if (o.hasOverrideBit(kPWStatusBarOverrideTimeString))
        std::memcpy(data.timeString, o.values.timeString, sizeof data.timeString);
    if (o.hasOverrideBit(kPWStatusBarOverrideGSMSignalStrengthBars))
        data.gsmSignalStrengthBars = o.values.gsmSignalStrengthBars;
    if (o.hasOverrideBit(kPWStatusBarOverrideWifiSignalStrengthBars))
        data.wifiSignalStrengthBars = o.values.wifiSignalStrengthBars;
    if (o.hasOverrideBit(kPWStatusBarOverrideBatteryCapacity))
        data.batteryCapacity = o.values.batteryCapacity;
    if (o.hasOverrideBit(kPWStatusBarOverrideBatteryState))
        data.batteryState = o.values.batteryState;
    if (o.hasOverrideBit(kPWStatusBarOverrideBreadcrumb)) {
        std::memcpy(data.breadcrumbTitle, o.values.breadcrumbTitle, sizeof data.breadcrumbTitle);
        std::memcpy(data.breadcrumbSecondaryTitle, o.values.breadcrumbSecondaryTitle,
                    sizeof data.breadcrumbSecondaryTitle);
    }
    return data;
}

const std::shared_ptr<PWView>& PWStatusBar::timeView()
{
    // Made on first use: a view cannot take subviews while it is being constructed.
    if (!timeView_) {
        timeView_ = std::make_shared<PWView>(FNRect{});
        timeView_->setAlpha(showsTime_ ? 1 : 0);
        addSubview(timeView_);
    }
    return timeView_;
}

void PWStatusBar::crossfadeTimeDuration(bool showTime, double duration)
{
    showsTime_ = showTime;
    timeView();
    const double alpha = showTime ? 1 : 0;
    if (duration <= 0) {
        timeView_->setAlpha(alpha);
        return;
    }
    std::weak_ptr<PWView> weakTime = timeView_;
    PWView::animateWithDurationAnimations(duration, [weakTime, alpha] {
        if (auto time = weakTime.lock())
            time->setAlpha(alpha);
    });
}

void PWStatusBar::setStyleRequest(std::shared_ptr<PWStatusBarStyleRequest> request)
{
    const std::int64_t styleBefore = currentStyle();
    requestedStyle_ = request ? std::optional<std::int64_t>(request->style()) : std::nullopt;
    styleRequest_ = std::move(request);
    redraw();
    // The application's bar takes its window with it (to a new height, say).
    if (currentStyle() != styleBefore)
        if (auto window = std::dynamic_pointer_cast<PWStatusBarWindow>(this->window()); window && window->statusBar().get() == this)
            window->_statusBarStyleDidChange(styleChangeDuration_);
}

void PWStatusBar::setStyleRequestAnimationParameters(std::shared_ptr<PWStatusBarStyleRequest> request,
                                                     const std::shared_ptr<PWStatusBarStyleAnimationParameters>& parameters)
{
    auto apply = [this, &request] { setStyleRequest(std::move(request)); };
    if (parameters && parameters->animationFactory()) {
        styleChangeDuration_ = parameters->animationFactory()->duration();
        GWUIAnimationFactory::animateWithFactoryActions(parameters->animationFactory(), apply);
    } else if (parameters && parameters->duration() > 0) {
        styleChangeDuration_ = parameters->duration();
        PWView::animateWithDurationDelayOptionsAnimationsCompletion(parameters->duration(), parameters->delay(),
                                                                    parameters->curve(), apply, nullptr);
    } else {
        apply();
    }
    styleChangeDuration_ = 0;
}

void PWStatusBar::doubleHeightStatusStringDidChangeForStyle(std::int64_t style)
{
    if (style == currentStyle())
        redraw();
}

void PWStatusBar::setFrame(const FNRect& frame)
{
    const bool resized = frame.size != bounds().size;
    PWView::setFrame(frame);
    if (resized)
        redraw();
}

// A turn resizes the bar through its bounds: its items are placed afresh for the new length.
void PWStatusBar::setBounds(const FNRect& bounds)
{
    const bool resized = bounds.size != this->bounds().size;
    PWView::setBounds(bounds);
    if (resized)
        redraw();
}

namespace {

// Every bar's own tap: a double-height band of the application's bar takes the person to what it
// stands for; any other tap scrolls the content under the bar to its top. The application's
// single-height bar lets its touches through to what lies beneath (the pulls from the top start
// there) and hears them beside it, taking only a finger that lifts where it went down.
class PWStatusBarTapGestureRecognizer : public PWTapGestureRecognizer {};

void statusBarTapped(PWStatusBar& bar)
{
    const std::int64_t style = bar.currentStyle();
    auto window = bar.window();
    if (PWStatusBar::isCarStyle(style) || !window)
        return;
    auto statusBarWindow = std::dynamic_pointer_cast<PWStatusBarWindow>(window);
    if (!statusBarWindow || statusBarWindow->statusBar().get() != &bar) {
        // A bar drawn inside a surface serves that surface's window.
        PWScrollView::_scrollToTopFromStatusBarTapInView(window);
        return;
    }
    if (PWStatusBar::isDoubleHeightStyle(style)) {
        if (auto application = PWApplication::sharedApplication())
            application->handleDoubleHeightStatusBarTap(static_cast<int>(style));
        return;
    }
    // The application's bar serves the windows beneath it on its screen: the frontmost that has
    // a list to move.
    const auto windows = PWWindow::allWindowsIncludingInternalWindowsOnlyVisibleWindows(false, true);
    for (auto under = windows.rbegin(); under != windows.rend(); ++under) {
        if ((*under)->windowLevel() >= PWWindowLevelStatusBar || (*under)->screen() != window->screen())
            continue;
        if (PWScrollView::_scrollToTopFromStatusBarTapInView(*under))
            return;
    }
}

} // namespace

void PWStatusBar::didMoveToWindow()
{
    PWView::didMoveToWindow();
    if (!window()) {
        redraw();
        return;
    }
    PWStatusBarServer::addStatusBar(std::static_pointer_cast<PWStatusBar>(shared_from_this()));
    const auto& recognizers = gestureRecognizers();
    if (std::none_of(recognizers.begin(), recognizers.end(),
                     [](const auto& recognizer) { return dynamic_cast<PWStatusBarTapGestureRecognizer*>(recognizer.get()); })) {
        auto tap = std::make_shared<PWStatusBarTapGestureRecognizer>();
        // The car strip's buttons under the bar still hear their own touches; a tap the
        // application's bar takes is not also one on what lies beneath.
        tap->setCancelsTouchesInView(static_cast<bool>(std::dynamic_pointer_cast<PWStatusBarWindow>(window())));
        std::weak_ptr<PWStatusBar> weakBar = std::static_pointer_cast<PWStatusBar>(shared_from_this());
        tap->addTargetAction(shared_from_this(), [weakBar](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
            auto bar = weakBar.lock();
            if (bar && recognizer->state() == PWGestureRecognizerState::Recognized)
                statusBarTapped(*bar);
        });
        addGestureRecognizer(tap);
    }
}

namespace {

// What a bar would draw: the record is the bar's own where nothing overrides it, so a redraw
// that changes nothing compares it in place and copies nothing.
struct WantedLook {
    FNSize size;
    double scale;
    const PWStatusBarData& data;
    std::int64_t style;
    GXColor color;
    // A double-height style's text, as the server has it.
    std::string doubleHeightText;
};

// What a bar's pictures were drawn from, and the pictures.
struct StatusBarLook {
    FNSize size;
    double scale = 0;
    PWStatusBarData data{};
    std::int64_t style = 0;
    GXColor color;
    std::string doubleHeightText;
    std::shared_ptr<GXImage> image;
    std::shared_ptr<GXImage> timeImage;
    FNRect timeFrame;

    bool drawsTheSameAs(const WantedLook& wanted) const
    {
        return size == wanted.size && scale == wanted.scale && style == wanted.style && color == wanted.color &&
               doubleHeightText == wanted.doubleHeightText && std::memcmp(&data, &wanted.data, sizeof data) == 0;
    }
};

// The looks bars drew last, whichever bar drew them: a bar made for a moment (a launch's zoom, a
// snapshot) shows the record the bars already up show, and takes their pictures instead of
// drawing them anew. Drawn looks are never changed once made, so bars share them, record and all.
class SharedLooks {
public:
    static SharedLooks& shared()
    {
        static auto* looks = new SharedLooks; // for the life of the process
        static const FNProcessStateReset kReset([] { looks->clear(); });
        return *looks;
    }

    // A kept look drawing the same as the wanted one, if any; a look taken again goes to the
    // front, so the looks in use outlast those drawn once.
    std::shared_ptr<const StatusBarLook> lookDrawingTheSameAs(const WantedLook& wanted)
    {
        std::lock_guard lock(mutex_);
        const auto found = std::find_if(looks_.begin(), looks_.end(),
                                        [&wanted](const auto& look) { return look->drawsTheSameAs(wanted); });
        if (found == looks_.end())
            return nullptr;
        looks_.splice(looks_.begin(), looks_, found);
        return looks_.front();
    }

    void add(std::shared_ptr<const StatusBarLook> look)
    {
        std::lock_guard lock(mutex_);
        looks_.push_front(std::move(look));
        if (looks_.size() > kKept)
            looks_.pop_back();
    }

private:
    // A launch alone shows five looks in turn (the home screen's bar, the application's bar as it
    // is sized and styled, the zoom's bar); fewer kept would draw every one of them again each time.
    static constexpr std::size_t kKept = 8;

    void clear()
    {
        std::lock_guard lock(mutex_);
        looks_.clear();
    }

    mutable std::mutex mutex_;
    // A list, so that a look taken again moves to the front in place.
    std::list<std::shared_ptr<const StatusBarLook>> looks_;
};

} // namespace

struct PWStatusBar::DrawnLook {
    std::shared_ptr<const StatusBarLook> look;
};

namespace {

struct PutOffRedraws {
    int depth = 0;
    std::vector<std::weak_ptr<PWStatusBar>> bars;
};

// Main thread only, as bars are.
PutOffRedraws& putOffRedraws()
{
    static PutOffRedraws redraws;
    return redraws;
}

} // namespace

PWStatusBar::RedrawBatch::RedrawBatch() { ++putOffRedraws().depth; }

PWStatusBar::RedrawBatch::~RedrawBatch()
{
    auto& redraws = putOffRedraws();
    if (--redraws.depth > 0)
        return;
    // A bar's redraw may set up others (its buttons): they draw at once, the batch being over.
    const auto bars = std::move(redraws.bars);
    redraws.bars.clear();
    for (const auto& weakBar : bars)
        if (auto bar = weakBar.lock(); bar && bar->redrawPutOff_) {
            bar->redrawPutOff_ = false;
            bar->redrawNow();
        }
}

void PWStatusBar::redraw()
{
    auto& redraws = putOffRedraws();
    if (redraws.depth > 0) {
        if (redrawPutOff_)
            return;
        // A bar nobody holds yet (inside its making) cannot wait: it draws now.
        if (auto self = std::static_pointer_cast<PWStatusBar>(weak_from_this().lock())) {
            redrawPutOff_ = true;
            redraws.bars.push_back(self);
            return;
        }
    }
    redrawNow();
}

void PWStatusBar::redrawNow()
{
    // Without its foreground the bar shows none of its items.
    if (!showsForegroundView_) {
        updateButtons(bounds().size, 1, data_, 0, GXColor{});
        drawn_.reset();
        layer()->setContents(nullptr);
        timeView()->layer()->setContents(nullptr);
        return;
    }
    const FNSize size = bounds().size;
    const auto screen = PWScreen::mainScreen();
    const double scale = screen ? screen->scale() : 1;
    std::optional<PWStatusBarData> overridden;
    if (overrides_)
        overridden.emplace(effectiveData());
    const PWStatusBarData& data = overridden ? *overridden : data_;
    const std::int64_t style = styleRequest_ ? styleRequest_->style() : 0;
    const GXColor color = PWColorToGXColor(styleRequest_ ? styleRequest_->foregroundColor() : nullptr)
                              .value_or(GXColor{1, 1, 1, 1});
    updateButtons(size, scale, data, style, color);
    // A bar with no area shows nothing: one made before it is sized (a client's) or hidden (a zoom's)
    // draws once it has its frame, not for each record and style it is given before.
    if (!(size.width > 0 && size.height > 0)) {
        drawn_.reset();
        layer()->setContents(nullptr);
        timeView()->layer()->setContents(nullptr);
        return;
    }
    // The same record, style and size draw the same pixels: what is shown stays, as long as nobody
    // else has changed it since.
    const WantedLook wanted{size, scale, data, style, color,
                            isDoubleHeightStyle(style) ? PWStatusBarServer::getDoubleHeightStatusStringForStyle(style) : std::string()};
    const auto& time = timeView();
    // The side items lie in the bar's own layer; the time has a layer of its own.
    const auto sideItems = [this](const std::shared_ptr<GXImage>& image) { return showsOnlyCenterItems_ ? nullptr : image; };
    if (drawn_ && drawn_->look && drawn_->look->drawsTheSameAs(wanted) &&
        layer()->contents() == sideItems(drawn_->look->image) && time->layer()->contents() == drawn_->look->timeImage &&
        time->frame() == drawn_->look->timeFrame)
        return;
    if (!drawn_)
        drawn_ = std::make_unique<DrawnLook>();
    if (auto kept = SharedLooks::shared().lookDrawingTheSameAs(wanted)) {
        layer()->setContents(sideItems(kept->image));
        time->layer()->setContents(kept->timeImage);
        time->setFrame(kept->timeFrame);
        drawn_->look = std::move(kept);
        return;
    }
    drawLook(size, scale, data, style, color);
    auto drawn = std::make_shared<StatusBarLook>();
    drawn->size = size;
    drawn->scale = scale;
    drawn->data = data;
    drawn->style = style;
    drawn->color = color;
    drawn->doubleHeightText = wanted.doubleHeightText;
    drawn->image = layer()->contents();
    drawn->timeImage = time->layer()->contents();
    drawn->timeFrame = time->frame();
    SharedLooks::shared().add(drawn);
    layer()->setContents(sideItems(drawn->image));
    drawn_->look = std::move(drawn);
}

void PWStatusBar::setShowsOnlyCenterItems(bool flag)
{
    if (flag == showsOnlyCenterItems_)
        return;
    showsOnlyCenterItems_ = flag;
    redraw();
}

void PWStatusBar::drawLook(const FNSize& size, double scale, const PWStatusBarData& data, std::int64_t style,
                           const GXColor& color)
{
    const GXColor dim = withAlpha(color, 0.35);
    const double height = std::min(size.height, kHeight);

    GXContext context(size, scale);
    // A double-height style: its band under the items, and its activity's text in the lower half
    // (a bar too short for it shows the band alone).
    if (isDoubleHeightStyle(style) && size.height <= 2 * size.width) {
        context.fillRect(FNRect{{0, 0}, size}, doubleHeightBackgroundColorForStyle(style));
        const std::string text = PWStatusBarServer::getDoubleHeightStatusStringForStyle(style);
        if (!text.empty() && size.height >= kDoubleHeight) {
            GXTextAttributes attributes{kDoubleHeightTextFont, color};
            attributes.lineBreak = GXLineBreak::TruncateTail;
            GXTextLayout layout(text, attributes);
            const double width = std::min(layout.sizeForWidth(0).width, size.width - 2 * kMargin);
            const FNSize textSize = layout.sizeForWidth(width);
            layout.drawInRect(context, FNRect::make((size.width - width) / 2, kHeight + (size.height - kHeight - textSize.height) / 2 - 2,
                                                    width, textSize.height));
        }
    }
    if (size.height > 2 * size.width) {
        auto [timeImage, timeFrame] = PWStatusBarDrawStandingLook(context, size, scale, data, color, dim);
        layer()->setContents(context.takeImage());
        timeView()->layer()->setContents(timeImage);
        timeView()->setFrame(timeFrame);
        return;
    }

    double x = kMargin;
    const std::string_view breadcrumb = PWStatusBarReadText(data.breadcrumbTitle);
    if (!breadcrumb.empty()) {
        x += drawText(context, "\u25C0 " + std::string(breadcrumb), kTextFont, color, x, height) + 4;
    } else {
        if (data.itemIsEnabled[2])
            x += pwStatusBarDrawAirplane(context, x, height, color) + 5;
        if (data.itemIsEnabled[3]) {
            for (int bar = 0; bar < 5; ++bar)
                context.fillEllipse(FNRect::make(x + bar * 6.5, height / 2 - 2.75, 5.5, 5.5),
                                    bar < data.gsmSignalStrengthBars ? color : dim);
            x += 5 * 6.5 + 3;
        }
        const std::string_view service = PWStatusBarReadText(data.serviceString);
        if (data.itemIsEnabled[4] && !service.empty())
            x += drawText(context, std::string(service), kTextFont, color, x, height) + 4;
    }
    if (data.itemIsEnabled[6]) {
        if (data.dataNetworkType == 5 || data.dataNetworkType == 6) {
            const FNPoint tip{x + 7, height / 2 + 5};
            for (int arc = 3; arc >= 1; --arc)
                context.fillWedge(tip, 3.5 * arc, -2.36, -0.79, arc <= data.wifiSignalStrengthBars ? color : dim);
            x += 14 + 4;
        } else if (const char* text = dataNetworkText(data.dataNetworkType)) {
            x += drawText(context, text, kTextFont, color, x, height) + 4;
        }
    }
    if (data.itemIsEnabled[26])
        x += pwStatusBarDrawActivity(context, x, height, data.bitsA & kPWStatusBarBitSyncActivity, color) + 4;

    // The right side fills from the edge inwards: battery, its text, then the VPN badge.
    double rightInUse = size.width - kMargin;
    if (data.itemIsEnabled[8]) {
        const double width = 22;
        const double right = size.width - kMargin;
        const FNRect body = FNRect::make(right - width - 2, height / 2 - 4.5, width, 9);
        rightInUse = body.origin.x;
        context.fillRect(FNRect::make(right - 1.5, height / 2 - 2, 1.5, 4), color);
        context.fillRect(body, color);
        context.fillRect(FNRect::make(body.origin.x + 1, body.origin.y + 1, width - 2, 7), GXColor{0, 0, 0, 1},
                         GXBlendMode::Copy);
        const double level = std::clamp(data.batteryCapacity, 0, 100) / 100.0;
        const bool low = data.batteryState == 0 && data.batteryCapacity <= lowBatteryLevel();
        context.fillRect(FNRect::make(body.origin.x + 2, body.origin.y + 2, (width - 4) * level, 5),
                         low ? GXColor{1, 0.23, 0.19, 1} : color);
        const std::string_view detail = PWStatusBarReadText(data.batteryDetailString);
        if ((data.itemIsEnabled[9] || data.itemIsEnabled[10]) && !detail.empty()) {
            GXTextLayout layout(std::string(detail), {kTextFont, color});
            const FNSize textSize = layout.sizeForWidth(0);
            layout.drawInRect(context, FNRect::make(body.origin.x - 3 - textSize.width,
                                                    (height - textSize.height) / 2, textSize.width, textSize.height));
            rightInUse -= 3 + textSize.width;
        }
    }
    // Then the state items: Bluetooth (faint while nothing is connected), the rotation lock, the
    // location arrow and quiet mode (faint while on but not in force).
    if (data.itemIsEnabled[12])
        rightInUse -= pwStatusBarDrawBluetooth(context, rightInUse - 5, height,
                                               (data.bitsB & kPWStatusBarBitBluetoothConnected) ? color : dim) + 5;
    if (data.itemIsEnabled[18])
        rightInUse -= pwStatusBarDrawRotationLock(context, rightInUse - 5, height, color) + 5;
    if (data.itemIsEnabled[17])
        rightInUse -= pwStatusBarDrawLocation(context, rightInUse - 5, height, data.bitsB & kPWStatusBarBitLocationIconType, color) + 5;
    if (data.itemIsEnabled[1])
        rightInUse -= pwStatusBarDrawQuietMode(context, rightInUse - 5, height,
                                               (data.bitsB & kPWStatusBarBitQuietModeInactive) ? dim : color) + 5;
    // The alarm, the TTY and call forwarding.
    if (data.itemIsEnabled[14])
        rightInUse -= pwStatusBarDrawAlarm(context, rightInUse - 5, height, color) + 5;
    if (data.itemIsEnabled[13])
        rightInUse -= pwStatusBarDrawTTY(context, rightInUse - 5, height, color) + 5;
    if (data.itemIsEnabled[25])
        rightInUse -= pwStatusBarDrawCallForwarding(context, rightInUse - 5, height, color) + 5;
    // The VPN badge: its letters in the bar's dark on a rounded box of the bar's colour.
    if (data.itemIsEnabled[24]) {
        GXTextLayout layout("VPN", {kTextFont, GXColor{0, 0, 0, 1}});
        const FNSize textSize = layout.sizeForWidth(0);
        const double left = rightInUse - 6 - textSize.width - 6;
        context.fillRoundedRect(FNRect::make(left, (height - textSize.height) / 2 - 1, textSize.width + 6, textSize.height + 2), 3,
                                color);
        layout.drawInRect(context, FNRect::make(left + 3, (height - textSize.height) / 2, textSize.width, textSize.height));
    }
    // The drawn pixels become the picture as they are: a look is drawn once and shared, never copied.
    layer()->setContents(context.takeImage());

    const std::string_view time = PWStatusBarReadText(data.timeString);
    const auto& timeLabel = timeView();
    if (!data.itemIsEnabled[0] || time.empty()) {
        timeLabel->layer()->setContents(nullptr);
        timeLabel->setFrame(FNRect{});
        return;
    }
    GXTextLayout layout(std::string(time), {kTimeFont, color});
    const FNSize timeSize = layout.sizeForWidth(0);
    GXContext timeContext(timeSize, scale);
    layout.drawInRect(timeContext, FNRect{{0, 0}, timeSize});
    timeLabel->layer()->setContents(timeContext.takeImage());
    timeLabel->setFrame(FNRect::make((size.width - timeSize.width) / 2, (height - timeSize.height) / 2,
                                     timeSize.width, timeSize.height));
}

namespace {

constexpr double kStripButtonSize = 44;
constexpr int kStripButtonTypeCount = 4;

// A strip button's glyph, centred in its square: the home button's grid of the car's launcher,
// a handset, the navigation arrow, the report aid's exclamation in a box.
std::shared_ptr<PWImage> PWStatusBarButtonImage(PWStatusBarButtonType type, double scale, const GXColor& color)
{
    const double side = kStripButtonSize;
    GXContext context(FNSize{side, side}, scale);
    const double middle = side / 2;
    switch (type) {
    case PWStatusBarButtonTypeHome:
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                context.fillRoundedRect(FNRect::make(middle - 9 + column * 6.5, middle - 9 + row * 6.5, 5, 5), 1.5, color);
        break;
    case PWStatusBarButtonTypePhone:
        // The handset: two ear pieces joined by a curved grip.
        context.fillPolygon({{middle - 9, middle - 5}, {middle - 5, middle - 9}, {middle - 1, middle - 5}, {middle - 4, middle - 2},
                             {middle + 2, middle + 4}, {middle + 5, middle + 1}, {middle + 9, middle + 5}, {middle + 5, middle + 9},
                             {middle - 1, middle + 7}, {middle - 7, middle + 1}},
                            color);
        break;
    case PWStatusBarButtonTypeMaps:
        pwStatusBarDrawLocation(context, middle + 6, side, true, color);
        break;
    case PWStatusBarButtonTypeReport: {
        context.fillRoundedRectBorder(FNRect::make(middle - 9, middle - 9, 18, 18), 3, 1.5, color);
        GXTextLayout mark("!", {kTimeFont, color});
        const FNSize markSize = mark.sizeForWidth(0);
        mark.drawInRect(context, FNRect::make(middle - markSize.width / 2, middle - markSize.height / 2, markSize.width, markSize.height));
        break;
    }
    }
    return PWImage::imageWithBitmap(context.image());
}

} // namespace

// The strip's buttons stand at its foot, home lowest, each a square as wide as the strip; they
// show only on a car style standing on its side.
void PWStatusBar::updateButtons(const FNSize& size, double scale, const PWStatusBarData& data, std::int64_t style,
                                const GXColor& color)
{
    const bool standing = showsForegroundView_ && isCarStyle(style) && size.height > 2 * size.width;
    if (!standing) {
        for (const auto& button : buttons_)
            button->setHidden(true);
        return;
    }
    auto self = std::static_pointer_cast<PWStatusBar>(weak_from_this().lock());
    if (!self)
        return;
    if (buttons_.empty()) {
        std::weak_ptr<PWStatusBar> weakSelf = self;
        for (int type = 0; type < kStripButtonTypeCount; ++type) {
            auto button = std::make_shared<PWButton>(FNRect{});
            const auto buttonType = static_cast<PWStatusBarButtonType>(type);
            button->addTargetActionForControlEvents(self, [weakSelf, buttonType](const std::shared_ptr<PWControl>&) {
                if (auto bar = weakSelf.lock())
                    bar->buttonTriggered(buttonType, PWStatusBarButtonActionTap);
            }, PWControlEventTouchUpInside);
            if (buttonType == PWStatusBarButtonTypeHome) {
                // Held, the home button asks for the assistant; the finger's lift then taps nothing.
                auto hold = std::make_shared<PWLongPressGestureRecognizer>();
                hold->setMinimumPressDuration(kHomeButtonHoldDuration);
                hold->addTargetAction(self, [weakSelf](const std::shared_ptr<PWGestureRecognizer>& recognizer) {
                    auto bar = weakSelf.lock();
                    if (bar && recognizer->state() == PWGestureRecognizerState::Began)
                        bar->buttonTriggered(PWStatusBarButtonTypeHome, PWStatusBarButtonActionLongPress);
                });
                button->addGestureRecognizer(hold);
            }
            addSubview(button);
            buttons_.push_back(std::move(button));
        }
    }
    const std::array<double, 5> drawnWith{color.red, color.green, color.blue, color.alpha, scale};
    if (drawnWith != buttonsDrawnWith_) {
        buttonsDrawnWith_ = drawnWith;
        for (int type = 0; type < kStripButtonTypeCount; ++type) {
            const auto buttonType = static_cast<PWStatusBarButtonType>(type);
            buttons_[type]->setImageForState(PWStatusBarButtonImage(buttonType, scale, color), PWControlStateNormal);
            buttons_[type]->setImageForState(PWStatusBarButtonImage(buttonType, scale, withAlpha(color, 0.35)),
                                             PWControlStateHighlighted);
        }
    }
    double bottom = size.height;
    for (PWStatusBarButtonType type : {PWStatusBarButtonTypeHome, PWStatusBarButtonTypeMaps, PWStatusBarButtonTypePhone,
                                       PWStatusBarButtonTypeReport}) {
        const auto& button = buttons_[type];
        const bool shown = type != PWStatusBarButtonTypeReport || data.itemIsEnabled[28];
        button->setHidden(!shown);
        if (!shown)
            continue;
        bottom -= kStripButtonSize;
        button->setFrame(FNRect::make((size.width - kStripButtonSize) / 2, bottom, kStripButtonSize, kStripButtonSize));
    }
}

std::shared_ptr<PWButton> PWStatusBar::buttonOfType(PWStatusBarButtonType type) const
{
    if (type < 0 || type >= static_cast<std::int64_t>(buttons_.size()) || buttons_[type]->isHidden())
        return nullptr;
    return buttons_[type];
}

void PWStatusBar::buttonTriggered(PWStatusBarButtonType type, PWStatusBarButtonAction action)
{
    if (auto delegate = styleDelegate_.lock())
        delegate->statusBarDidTriggerButtonTypeWithAction(this, type, action);
}

std::string PWStatusBarLocalizedNotChargingString(int)
{
    return "Not Charging";
}

void PWStatusBarServer::postStatusBarDataWithActions(const PWStatusBarData& data, std::uint32_t actions)
{
    ServerState& state = serverState();
    state.current = data;
    ++state.postCount;
    if (FNRecordRequest::isAnyLive()) {
        state.recent.push_back({data, actions});
        if (state.recent.size() > kRecentPostCount)
            state.recent.pop_front();
    }
    dropGoneBars(state.bars);
    const auto bars = state.bars;
    for (const auto& weakBar : bars)
        if (auto bar = weakBar.lock(); bar && !inProcessSources().contains(bar.get()))
            bar->statusBarServerDidPostDataWithActions(data, actions);
}

const PWStatusBarData& PWStatusBarServer::currentData() { return serverState().current; }

std::uint64_t PWStatusBarServer::postCount() { return serverState().postCount; }

std::vector<PWStatusBarServer::Post> PWStatusBarServer::recentPosts()
{
    const auto& recent = serverState().recent;
    return {recent.begin(), recent.end()};
}

void PWStatusBarServer::addStatusBar(const std::shared_ptr<PWStatusBar>& statusBar)
{
    auto& bars = serverState().bars;
    // Gone bars leave here too, not only at a post: bars made for a moment (a launch's zoom) would
    // otherwise pile up between posts, each entry keeping its bar's memory.
    dropGoneBars(bars);
    // A bar is known when an entry shares its owner: telling needs no entry taken.
    const bool known = std::any_of(bars.begin(), bars.end(), [&](const std::weak_ptr<PWStatusBar>& bar) {
        return !bar.owner_before(statusBar) && !statusBar.owner_before(bar);
    });
    if (!known)
        bars.push_back(statusBar);
    // A bar fed in process keeps its own record.
    statusBar->forceUpdateToDataAnimated(inProcessSources().contains(statusBar.get()) ? statusBar->currentData()
                                                                                     : serverState().current,
                                         false);
}

namespace {

// Every bar in a window on screen now.
std::vector<std::shared_ptr<PWStatusBar>> barsInWindows()
{
    auto& bars = serverState().bars;
    dropGoneBars(bars);
    std::vector<std::shared_ptr<PWStatusBar>> live;
    for (const auto& weakBar : bars)
        if (auto bar = weakBar.lock(); bar && bar->window())
            live.push_back(std::move(bar));
    return live;
}

// Bars hear no change of the overrides by themselves: each asks for its style again, and a
// double-height band comes or goes as the bar's style delegate answers.
void tellBarsOverridesChanged(std::uint32_t before, std::uint32_t after)
{
    if (before == after)
        return;
    auto tell = [] {
        for (const auto& bar : barsInWindows())
            bar->forceUpdateStyleOverrides(true);
    };
    if (FNIsMainThread())
        tell();
    else
        FNQueue::main()->async(tell);
}

} // namespace

std::uint32_t PWStatusBarServer::getStyleOverrides()
{
    return serverStyleOverrides().load();
}

void PWStatusBarServer::setStyleOverrides(std::uint32_t styleOverrides)
{
    tellBarsOverridesChanged(serverStyleOverrides().exchange(styleOverrides), styleOverrides);
}

void PWStatusBarServer::addStyleOverrides(std::uint32_t styleOverrides)
{
    const std::uint32_t before = serverStyleOverrides().fetch_or(styleOverrides);
    tellBarsOverridesChanged(before, before | styleOverrides);
}

void PWStatusBarServer::removeStyleOverrides(std::uint32_t styleOverrides)
{
    const std::uint32_t before = serverStyleOverrides().fetch_and(~styleOverrides);
    tellBarsOverridesChanged(before, before & ~styleOverrides);
}

std::string PWStatusBarServer::getDoubleHeightStatusStringForStyle(std::int64_t style)
{
    const auto& strings = serverState().doubleHeightStrings;
    auto found = strings.find(style);
    return found == strings.end() ? std::string() : found->second;
}

void PWStatusBarServer::postDoubleHeightStatusStringForStyle(const std::string& text, std::int64_t style)
{
    auto& state = serverState();
    state.doubleHeightStrings[style] = text;
    state.doubleHeightPosts.push_back(std::to_string(style) + ": " + text);
    if (state.doubleHeightPosts.size() > kRecentPostCount)
        state.doubleHeightPosts.pop_front();
    for (const auto& bar : barsInWindows())
        bar->doubleHeightStatusStringDidChangeForStyle(style);
}

std::vector<std::string> PWStatusBarServer::recentDoubleHeightStatusStringPosts()
{
    const auto& posts = serverState().doubleHeightPosts;
    return {posts.begin(), posts.end()};
}
