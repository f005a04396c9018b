#pragma once

#include "foundation/FNObject.h"
#include "toolkit/PWStatusBarData.h"
#include "toolkit/PWView.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GWUIAnimationFactory;
class PWColor;
class PWStatusBarStateProvider;
struct GXColor;

// What a status bar is asked to look like: its style (styles 200 to 211 are the double-height
// ones, up while a call or another background activity runs), whether it is the legacy bar, and
// its legibility.
class PWStatusBarStyleRequest : public FNObject {
public:
    PWStatusBarStyleRequest(std::int64_t style, bool legacy, std::int64_t legibilityStyle = 0,
                            std::shared_ptr<PWColor> foregroundColor = nullptr)
        : style_(style), legacy_(legacy), legibilityStyle_(legibilityStyle), foregroundColor_(std::move(foregroundColor))
    {
    }

    std::int64_t style() const { return style_; }
    bool isLegacy() const { return legacy_; }
    std::int64_t legibilityStyle() const { return legibilityStyle_; }
    const std::shared_ptr<PWColor>& foregroundColor() const { return foregroundColor_; }
    bool isDoubleHeight() const;
    // Opaque styles draw their own background; the others let content show through.
    bool isTranslucent() const;

private:
    const std::int64_t style_;
    const bool legacy_;
    const std::int64_t legibilityStyle_;
    const std::shared_ptr<PWColor> foregroundColor_;
};

// How a status bar moves to a new style: duration and delay in seconds, the view-animation curve
// (one of the curve options) and, when given, a factory whose settings replace them.
class PWStatusBarStyleAnimationParameters : public FNObject {
public:
    // Default parameters: no time, no delay, ease-in-ease-out, no factory.
    PWStatusBarStyleAnimationParameters() = default;

    double duration() const { return duration_; }
    void setDuration(double duration) { duration_ = duration; }
    double delay() const { return delay_; }
    void setDelay(double delay) { delay_ = delay; }
    unsigned curve() const { return curve_; }
    void setCurve(unsigned curve) { curve_ = curve; }
    const std::shared_ptr<GWUIAnimationFactory>& animationFactory() const { return animationFactory_; }
    void setAnimationFactory(std::shared_ptr<GWUIAnimationFactory> factory) { animationFactory_ = std::move(factory); }

private:
    double duration_ = 0;
    double delay_ = 0;
    unsigned curve_ = 0;
    std::shared_ptr<GWUIAnimationFactory> animationFactory_;
};

class PWButton;
class PWStatusBar;

// The buttons of the car's strip, as its style delegate hears them: home at the foot of the strip,
// navigation and phone above it, and the internal report aid above those while the record shows
// its item (28).
enum PWStatusBarButtonType : std::int64_t {
    PWStatusBarButtonTypeHome = 0,
    PWStatusBarButtonTypeReport = 1,
    PWStatusBarButtonTypePhone = 2,
    PWStatusBarButtonTypeMaps = 3,
};
// What a finger did to a strip button: tapped it, or (the home button only) held it.
enum PWStatusBarButtonAction : std::int64_t {
    PWStatusBarButtonActionTap = 0,
    PWStatusBarButtonActionLongPress = 2,
};

// Answers a status bar's style questions and hears its animations and button presses.
class PWStatusBarStyleDelegate {
public:
    virtual ~PWStatusBarStyleDelegate() = default;
    // The style the bar shows for a requested one while the overrides are in effect.
    virtual std::int64_t statusBarStyleForRequestedStyleOverrides(PWStatusBar*, std::int64_t requestedStyle,
                                                                  std::uint32_t)
    {
        return requestedStyle;
    }
    virtual void statusBarWillAnimateFromHeightToHeightDurationAnimation(PWStatusBar*, double, double, double, int) {}
    virtual void statusBarDidAnimateFromHeightToHeightAnimation(PWStatusBar*, double, double, int) {}
    virtual void statusBarDidTriggerButtonTypeWithAction(PWStatusBar*, std::int64_t, std::int64_t) {}
};

// A status bar: draws a status-bar data record (the time in the middle, signal, service text and
// data network on the left, battery on the right), the live record the status-bar server last
// delivered unless local overrides replace parts of it. Main thread only.
class PWStatusBar : public PWView {
public:
    static constexpr double kHeight = 20;
    static constexpr double kDoubleHeight = 40;

    // At or below this percentage the battery is low: drawn red on battery, and alerted.
    static int lowBatteryLevel() { return 20; }

    // A call, a workout, a recording, the hotspot, navigation, location use and the other
    // activities an override stands for: a coloured band with the activity's text under the items.
    static bool isDoubleHeightStyle(std::int64_t style) { return style >= 200 && style <= 211; }
    // The car display's styles (400 to 499) run as a vertical strip of this width.
    static constexpr double kCarStripWidth = 44;
    static bool isCarStyle(std::int64_t style) { return style >= 400 && style < 500; }
    // The bar runs along the top edge of the interface (for the car's styles, the strip's width);
    // a double-height style is drawn single height in landscape, where the screen is short.
    static double heightForStyleOrientation(std::int64_t style, int orientation);
    // The style shown for a requested one while overrides are in effect: the requested style
    // without any, else the double-height style of the lowest override that has one: 200 a call
    // (0x1), 201 a workout (0x2), 202 a recording (0x4), 203 the hotspot (0x8), 204 a second
    // call (0x10), 210 the screen shown elsewhere (0x20, 0x200), 205 and 206 navigation (0x40,
    // 0x80), 211 the assistant (0x100), 207 a hearing aid (0x400), 208 location use (0x800),
    // 209 diagnostics (0x1000).
    static std::int64_t defaultStyleForRequestedStyleStyleOverrides(std::int64_t style, std::uint32_t styleOverrides);
    // The colour of a double-height style's band (clear for any other style).
    static GXColor doubleHeightBackgroundColorForStyle(std::int64_t style);
    // Once for each style-override bit the toolkit defines, lowest first.
    static void enumerateStatusBarStyleOverridesWithBlock(const std::function<void(std::uint32_t styleOverride)>& block);

    // Starts from the record the server last delivered.
    explicit PWStatusBar(const FNRect& frame = {});
    // A bar fed by an in-process state provider instead of the status-bar server: it starts from
    // the provider's record, draws each record the provider posts and ignores the server's posts
    // (a second screen's bar keeps its own record); without a provider it follows the server.
    // Without its foreground view it draws none of its items.
    PWStatusBar(const FNRect& frame, bool showForegroundView,
                const std::shared_ptr<PWStatusBarStateProvider>& inProcessStateProvider);
    ~PWStatusBar() override;

    // The live record, as the server delivers it or a caller forces it.
    const PWStatusBarData& currentData() const { return data_; }
    void forceUpdateToDataAnimated(const PWStatusBarData& data, bool animated);
    // The server's delivery of a post.
    virtual void statusBarServerDidPostDataWithActions(const PWStatusBarData& data, std::uint32_t actions);
    // nullptr gives the live record back whole.
    void setLocalDataOverrides(const PWStatusBarOverrideData* overrides);
    const std::optional<PWStatusBarOverrideData>& localDataOverrides() const { return overrides_; }
    // The record as drawn: the live one with the local overrides applied.
    PWStatusBarData effectiveData() const;

    // Shows or hides the time over the duration (0: at once).
    void crossfadeTimeDuration(bool showTime, double duration);
    bool showsTime() const { return showsTime_; }
    bool showsForegroundView() const { return showsForegroundView_; }
    // The time, a view of its own so that it can fade apart from the rest.
    const std::shared_ptr<PWView>& timeView();
    // Only the items in the middle of the strip (the time): those at its sides are not drawn.
    bool showsOnlyCenterItems() const { return showsOnlyCenterItems_; }
    void setShowsOnlyCenterItems(bool flag);
    // Whether hiding the bar may change what the application around it lays out (kept for the
    // window's owner; the bar itself draws the same either way).
    void setSuppressesHiddenSideEffects(bool flag) { suppressesHiddenSideEffects_ = flag; }
    bool suppressesHiddenSideEffects() const { return suppressesHiddenSideEffects_; }

    const std::shared_ptr<PWStatusBarStyleRequest>& styleRequest() const { return styleRequest_; }
    virtual void setStyleRequest(std::shared_ptr<PWStatusBarStyleRequest> request);
    // The request inside a view animation of the parameters (their factory when they have one),
    // so that what changes along with the look moves with the same timing.
    void setStyleRequestAnimationParameters(std::shared_ptr<PWStatusBarStyleRequest> request,
                                            const std::shared_ptr<PWStatusBarStyleAnimationParameters>& parameters);
    int orientation() const { return orientation_; }
    void setOrientation(int orientation) { orientation_ = orientation; }

    // Held weakly; asked for the style shown for each requested one.
    std::shared_ptr<PWStatusBarStyleDelegate> styleDelegate() const { return styleDelegate_.lock(); }
    void setStyleDelegate(std::weak_ptr<PWStatusBarStyleDelegate> delegate) { styleDelegate_ = std::move(delegate); }
    // The style the delegate answers for the requested one under the current overrides (the
    // requested style without a delegate).
    std::int64_t styleForRequestedStyle(std::int64_t style);
    // Shows the style the delegate answers for the requested one.
    void requestStyle(std::int64_t style) { requestStyleAnimationParameters(style, nullptr); }
    void requestStyleAnimationParameters(std::int64_t style,
                                         const std::shared_ptr<PWStatusBarStyleAnimationParameters>& parameters);
    // The style shown (0 before any request).
    std::int64_t currentStyle() const { return styleRequest_ ? styleRequest_->style() : 0; }
    // Asks the delegate again for the style of the last requested one under the overrides in
    // effect now, and shows the answer when it differs (animated, over 0.3 s). The server does
    // so for every bar in a window when an override comes or goes.
    void forceUpdateStyleOverrides(bool animated);
    // The server's word that the text of a double-height style changed.
    void doubleHeightStatusStringDidChangeForStyle(std::int64_t style);
    // Forgets which side items were on, so the next layout places them afresh. The bar keeps no
    // such memory: every draw places the items from the record alone.
    void forgetEitherSideHistory() {}
    // The car strip's button of the type while the bar shows it (a car style standing on its side,
    // with its foreground), else none. Its presses go to the style delegate.
    std::shared_ptr<PWButton> buttonOfType(PWStatusBarButtonType type) const;
    // How long a finger holds the home button before it counts as held.
    static constexpr double kHomeButtonHoldDuration = 0.5;

    // PWView
    void setFrame(const FNRect& frame) override;
    void setBounds(const FNRect& bounds) override;
    void didMoveToWindow() override;

    // While one lives, bars given a new record, style, size or window put off drawing it; each
    // draws once, as it then stands, when the outermost ends. For a bar set up in steps that nobody
    // looks at in between (a zoom's bar, a client's bar as it is first sized and styled).
    class RedrawBatch {
    public:
        RedrawBatch();
        ~RedrawBatch();
        RedrawBatch(const RedrawBatch&) = delete;
        RedrawBatch& operator=(const RedrawBatch&) = delete;
    };

private:
    struct DrawnLook;
    void redraw();
    void redrawNow();
    void drawLook(const FNSize& size, double scale, const PWStatusBarData& data, std::int64_t style, const GXColor& color);
    void updateButtons(const FNSize& size, double scale, const PWStatusBarData& data, std::int64_t style, const GXColor& color);
    void buttonTriggered(PWStatusBarButtonType type, PWStatusBarButtonAction action);

    PWStatusBarData data_{};
    // How long the style being set takes to come in (0 outside an animated request).
    double styleChangeDuration_ = 0;
    std::optional<PWStatusBarOverrideData> overrides_;
    std::shared_ptr<PWStatusBarStyleRequest> styleRequest_;
    // The style last asked for, before the delegate's answer.
    std::optional<std::int64_t> requestedStyle_;
    std::shared_ptr<PWView> timeView_;
    int orientation_ = 1;
    std::weak_ptr<PWStatusBarStyleDelegate> styleDelegate_;
    bool showsTime_ = true;
    bool showsOnlyCenterItems_ = false;
    bool showsForegroundView_ = true;
    bool suppressesHiddenSideEffects_ = false;
    // Waiting for the batch around it to end.
    bool redrawPutOff_ = false;
    // What the last redraw drew from, so that the same look (a bar moving between windows) is not
    // drawn again.
    std::unique_ptr<DrawnLook> drawn_;
    // The car strip's buttons by type, made when first shown; their pictures' colour and scale.
    std::vector<std::shared_ptr<PWButton>> buttons_;
    std::array<double, 5> buttonsDrawnWith_{-1, -1, -1, -1, -1};
};

// The text a status bar shows for a battery at the level on power that cannot charge it.
std::string PWStatusBarLocalizedNotChargingString(int level);

// The status-bar server: takes every post of the status-bar record and its one-shot actions,
// keeps it, and delivers it to every status bar of the process; and the record of the style
// overrides in effect (the coloured bars of calls, recording, navigation, location use), as the
// shell's style-override service posts them. Main thread, but for the overrides.
class PWStatusBarServer {
public:
    struct Post {
        PWStatusBarData data;
        std::uint32_t actions;
    };

    static void postStatusBarDataWithActions(const PWStatusBarData& data, std::uint32_t actions);
    // The record of the last post (zero before the first).
    static const PWStatusBarData& currentData();
    // How many posts arrived, and the latest of them (at most the last 64, oldest first).
    static std::uint64_t postCount();
    static std::vector<Post> recentPosts();
    // A bar in a window hears every post from then on (a bar fed in process only the changes of
    // the overrides and of the double-height texts).
    static void addStatusBar(const std::shared_ptr<PWStatusBar>& statusBar);

    // A change of the overrides makes every bar in a window ask for its style again (on the
    // main queue when the change comes from another thread).
    static std::uint32_t getStyleOverrides();
    static void setStyleOverrides(std::uint32_t styleOverrides);
    static void addStyleOverrides(std::uint32_t styleOverrides);
    static void removeStyleOverrides(std::uint32_t styleOverrides);

    // The text the double-height bar of a style shows (empty when none was posted).
    static std::string getDoubleHeightStatusStringForStyle(std::int64_t style);
    static void postDoubleHeightStatusStringForStyle(const std::string& text, std::int64_t style);
    // Every such post, oldest first (at most the last 64), as "style: text".
    static std::vector<std::string> recentDoubleHeightStatusStringPosts();
};
