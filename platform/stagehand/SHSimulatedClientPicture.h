#pragma once

#include "foundation/FNGeometry.h"

#include <memory>
#include <string>

class SHSceneLayerContents;
class TZBitmap;

// What a simulated application draws in its window: a plain picture of its own, filled with the
// average colour of its largest icon and showing its display name in the middle, so a picture of
// the screen tells which application is in front. Grey with the bundle identifier for one the
// library does not know or whose icon cannot be read. Main thread only.
std::shared_ptr<TZBitmap> SHSimulatedClientPictureForApplication(const std::string& bundleIdentifier, FNSize size,
                                                                 double scale);

#include "toolkit/PWStatusBar.h"

#include <cstdint>
#include <functional>

// The status bar a simulated application draws in a status-bar window of its own: the toolkit's
// bar, fed by the bar server like every bar of a process, in the style the client asks for. Each
// post draws it again and tells its owner. A finger that goes down on the bar as last drawn and
// lifts there without straying is a tap, told to its owner with the style tapped. Main thread only.
class SHSimulatedClientStatusBar : public PWStatusBar {
public:
    using TapHandler = std::function<void(std::int64_t style)>;
    // A kept bar when there is one, else a new one.
    static std::shared_ptr<SHSimulatedClientStatusBar> create(std::function<void()> didPost, TapHandler didTap);
    SHSimulatedClientStatusBar(std::function<void()> didPost, TapHandler didTap);
    // The bar of a scene that is gone, kept (a few at most) for the next client's scene as clients
    // keep their pictures: the next client at the same size and style shows the same bar without
    // setting one up and sizing it again. A kept bar tells nobody anything and skips the posts; taken
    // again, it catches up with the record and starts as a new bar does.
    static void keep(std::shared_ptr<SHSimulatedClientStatusBar> bar);

    // The bar over clear pixels for a client of the size (turned the way its interface is): the
    // whole window's size, or only the bar's band when wholeWindow is false; drawn when first
    // looked at, and the same again while nothing changed. Nothing while the client hides its bar.
    std::shared_ptr<const SHSceneLayerContents> pictureForClient(FNSize size, int orientation, int style, bool hidden,
                                                                 bool wholeWindow);
    // The bar's height for the client's style now (a double-height style while an override runs).
    double heightForClient(int orientation, int style) const;

    void statusBarServerDidPostDataWithActions(const PWStatusBarData& data, std::uint32_t actions) override;

    // A finger of the client's window, at a point of its interface's space.
    enum class FingerPhase { Began, Moved, Ended, Cancelled };
    void fingerForClient(FingerPhase phase, const void* finger, FNPoint point);

private:
    std::function<void()> didPost_;
    TapHandler didTap_;
    // Kept for another scene; taken again, styled afresh for its first picture.
    bool kept_ = false;
    bool styled_ = false;
    // Whether the request in effect is the dark one.
    bool styledDark_ = false;
    // Whether the bar was last drawn shown, and the finger on it with where it went down.
    bool shown_ = false;
    const void* finger_ = nullptr;
    FNPoint fingerDown_;
    // The last picture and what it was drawn from: the same again is the same picture.
    struct Drawn {
        FNSize size;
        int orientation = 0;
        bool wholeWindow = false;
        FNRect timeFrame;
        const void* items = nullptr;
        const void* digits = nullptr;
        bool operator==(const Drawn&) const = default;
    };
    Drawn drawn_;
    std::shared_ptr<const SHSceneLayerContents> picture_;
};
