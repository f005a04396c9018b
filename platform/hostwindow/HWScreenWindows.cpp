/*
 * Shows the simulated device's screens in SDL windows and turns mouse and key events back into
 * touches and button presses. Two threads share the work. The main queue renders the screens,
 * compares digests and submits changed pictures; the window thread owns the windows and uploads
 * those pictures. Pictures cross over in a map guarded by a mutex, followed by a wake event, and
 * input comes back as a block queued on the main queue. Frames are scheduled one at a time and
 * stop once the picture has settled and no animation runs.
 */
#include "hostwindow/HWScreenWindows.h"

#include "compositing/GXImage.h"
#include "compositing/LYAnimationClock.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNDate.h"
#include "foundation/FNDevice.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSServerSimulation.h"
#include "keelson/KLSSwitchesSimulation.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTouchInjector.h"
#include "toolkit/PWViewRendering.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A frame a display shows at the most, and how many unchanged frames follow a change (an
// animation that has not ended yet changes the next one).
constexpr double kFrameInterval = 1.0 / 60.0;
constexpr int kFramesAfterChange = 3;

double now()
{
    return FNDate::now().timeIntervalSinceReferenceDate;
}

std::string windowTitle(const std::string& screenIdentifier)
{
    // Takes the last component of the device's root path: for a root of /tmp/phone the main
    // screen's title is "Hearth: phone" and a screen named "side" gets "Hearth: phone (side)". A
    // path ending in a slash has an empty last component and falls back to "device".
    const std::string device = std::filesystem::path(FNDevice::rootPath()).filename().string();
    std::string title = "Hearth: " + (device.empty() ? std::string("device") : device);
    if (screenIdentifier != "main")
        title += " (" + screenIdentifier + ")";
    return title;
}

} // namespace

// The window system's side: every SDL call is made on its one thread.
struct HWScreenWindows::Host {
    // One picture ready to cross threads; it owns its pixels, so the image it came from may change
    // or go. The point size sets the window and the pointer coordinates, the pixel size sets the
    // texture. Rows are packed, with pixelWidth values in each.
    struct Frame {
        std::string title;
        int pointWidth = 0;
        int pointHeight = 0;
        int pixelWidth = 0;
        int pixelHeight = 0;
        std::vector<std::uint32_t> pixels;
    };
    using InputHandler = std::function<void(HWWindowInput)>;

    ~Host() { stop(); }

    // Starts the thread; the reason when the window system does not open.
    std::optional<std::string> start(InputHandler handler)
    {
        handler_ = std::move(handler);
        std::promise<std::optional<std::string>> started;
        // Waiting on this future makes start() block until SDL has opened or failed. On failure
        // run() has nothing left to do, so the thread is joined before the reason is returned.
        auto result = started.get_future();
        thread_ = std::thread([this, started = std::move(started)]() mutable { run(started); });
        auto failure = result.get();
        if (failure && thread_.joinable())
            thread_.join();
        return failure;
    }

    // The flag is set before the wake, because the loop looks at it only after an event arrives.
    // Must not be called on the window thread, which would then join itself. A second call finds
    // the thread already joined and does not join again.
    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake();
        if (thread_.joinable())
            thread_.join();
    }

    // The screens there are now, and the new pictures of those that changed.
    void submit(std::map<std::string, Frame> frames, std::set<std::string> screens)
    {
        {
            std::lock_guard lock(mutex_);
            // A newer picture replaces one the window thread has not taken yet, so a slow window
            // skips pictures instead of queueing them. The set of screens is complete each time
            // and replaces the last one.
            for (auto& [screen, frame] : frames)
                pending_[screen] = std::move(frame);
            screens_ = std::move(screens);
        }
        wake();
    }

private:
    struct Window {
        SDL_Window* window = nullptr;
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
        int pixelWidth = 0;
        int pixelHeight = 0;
    };

    void wake()
    {
        // Still unset when SDL did not open; there is then no event loop to wake.
        if (wakeEvent_ == std::uint32_t(-1))
            return;
        SDL_Event event{};
        event.type = wakeEvent_;
        // SDL allows events to be pushed from other threads, which is how the main queue ends the
        // window thread's SDL_WaitEvent.
        SDL_PushEvent(&event);
    }

    void run(std::promise<std::optional<std::string>>& started)
    {
        // The program's own handlers end it on an interrupt; SDL's would swallow the signal.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            started.set_value(std::string(SDL_GetError()));
            return;
        }
        // Written before the promise is fulfilled: start() returns only after that, so later calls
        // of wake() read the number without a lock.
        wakeEvent_ = SDL_RegisterEvents(1);
        started.set_value(std::nullopt);
        for (;;) {
            SDL_Event event;
            if (SDL_WaitEvent(&event) != 1)
                continue;
            {
                std::lock_guard lock(mutex_);
                // Checked ahead of the event itself, so input still queued when the host stops is
                // dropped.
                if (stopping_)
                    break;
            }
            if (event.type == wakeEvent_)
                applyPending();
            else
                handle(event);
        }
        // Windows, renderers and textures have to go before SDL_Quit() shuts down the video system
        // they belong to.
        for (auto& [screen, window] : windows_)
            destroy(window);
        windows_.clear();
        SDL_Quit();
    }

    void applyPending()
    {
        std::map<std::string, Frame> frames;
        std::set<std::string> screens;
        {
            std::lock_guard lock(mutex_);
            // Takes the pictures out under the lock and draws after releasing it, so submit()
            // never waits for a texture upload. The screens are copied, not taken, since they stay
            // valid until the next submit().
            frames = std::exchange(pending_, {});
            screens = screens_;
        }
        for (auto it = windows_.begin(); it != windows_.end();) {
            if (screens.contains(it->first)) {
                ++it;
                continue;
            }
            destroy(it->second);
            it = windows_.erase(it);
        }
        // A picture can be left over from an earlier submit() whose screen a later one no longer
        // lists; showing it would open a window for a screen that is gone.
        for (auto& [screen, frame] : frames)
            if (screens.contains(screen))
                show(screen, frame);
    }

    void show(const std::string& screen, const Frame& frame)
    {
        auto found = windows_.find(screen);
        if (found == windows_.end()) {
            Window window;
            window.window = SDL_CreateWindow(frame.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                             frame.pointWidth, frame.pointHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
            // The renderer stays null when the window could not be made, so the one check below
            // covers both failures, and destroy() copes with whichever part exists.
            if (window.window)
                window.renderer = SDL_CreateRenderer(window.window, -1, 0);
            if (!window.renderer) {
                FNLogError("Cannot open a window for the screen %@: %s", screen, std::string(SDL_GetError()));
                destroy(window);
                // Asked again with the next picture.
                return;
            }
            // Pointer positions arrive in the screen's points whatever size the window is given.
            SDL_RenderSetLogicalSize(window.renderer, frame.pointWidth, frame.pointHeight);
            found = windows_.emplace(screen, window).first;
        }
        Window& window = found->second;
        // The texture is kept between pictures and made anew when the pixel size changes, as when
        // a screen turns. The logical size is set again with it, since the point size may have
        // changed too.
        if (!window.texture || window.pixelWidth != frame.pixelWidth || window.pixelHeight != frame.pixelHeight) {
            if (window.texture)
                SDL_DestroyTexture(window.texture);
            window.texture = SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                               frame.pixelWidth, frame.pixelHeight);
            window.pixelWidth = frame.pixelWidth;
            window.pixelHeight = frame.pixelHeight;
            SDL_RenderSetLogicalSize(window.renderer, frame.pointWidth, frame.pointHeight);
        }
        if (!window.texture)
            return;
        // The pitch is in bytes: a picture 750 pixels wide has rows of 3000. This holds because
        // Frame's rows carry no padding.
        SDL_UpdateTexture(window.texture, nullptr, frame.pixels.data(), frame.pixelWidth * 4);
        redraw(window);
        // Shown once it has its renderer and a picture, so no one sees (or clicks) a window that is
        // still being made.
        if (SDL_GetWindowFlags(window.window) & SDL_WINDOW_HIDDEN)
            SDL_ShowWindow(window.window);
    }

    static void redraw(Window& window)
    {
        // Black fills whatever the picture leaves free when the window's proportions differ from
        // the screen's. The kept texture lets an uncovered or resized window be repainted without
        // a new picture from the main queue.
        SDL_SetRenderDrawColor(window.renderer, 0, 0, 0, 255);
        SDL_RenderClear(window.renderer);
        if (window.texture)
            SDL_RenderCopy(window.renderer, window.texture, nullptr, nullptr);
        SDL_RenderPresent(window.renderer);
    }

    static void destroy(Window& window)
    {
        // The order matters: destroying a renderer also frees its textures, so the texture goes
        // first and the window last. The reset at the end leaves no stale pointers behind.
        if (window.texture)
            SDL_DestroyTexture(window.texture);
        if (window.renderer)
            SDL_DestroyRenderer(window.renderer);
        if (window.window)
            SDL_DestroyWindow(window.window);
        window = Window{};
    }

    // The result points at a key of windows_ and holds until that window is erased. An event may
    // still arrive for a window already destroyed; it gets null and is ignored.
    const std::string* screenOfWindow(std::uint32_t windowID) const
    {
        for (const auto& [screen, window] : windows_)
            if (SDL_GetWindowID(window.window) == windowID)
                return &screen;
        return nullptr;
    }

    void send(HWWindowInput::Kind kind, std::uint32_t windowID, int x, int y)
    {
        if (const std::string* screen = screenOfWindow(windowID))
            handler_({kind, *screen, FNPoint{double(x), double(y)}});
    }

    void handle(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (event.button.button == SDL_BUTTON_LEFT)
                send(down ? HWWindowInput::Kind::FingerDown : HWWindowInput::Kind::FingerUp, event.button.windowID,
                     event.button.x, event.button.y);
            else if (event.button.button == SDL_BUTTON_RIGHT)
                send(down ? HWWindowInput::Kind::LongPressDown : HWWindowInput::Kind::LongPressUp,
                     event.button.windowID, event.button.x, event.button.y);
            break;
        }
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held, so a drag with the right button
            // leaves the long press where it began.
            if (event.motion.state & SDL_BUTTON_LMASK)
                send(HWWindowInput::Kind::FingerMove, event.motion.windowID, event.motion.x, event.motion.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The host repeats a held key. Passing repeats on would press a held button again and
            // again and flip the ringer switch at each one.
            if (event.key.repeat)
                break;
            const auto control = HWDeviceControlForKeyName(SDL_GetKeyName(event.key.keysym.sym));
            // Buttons belong to the device, not to a window: whichever window has the focus, the
            // input names the main screen and carries an empty point.
            if (control)
                handler_({event.type == SDL_KEYDOWN ? HWWindowInput::Kind::KeyDown : HWWindowInput::Kind::KeyUp, "main",
                          FNPoint{}, *control});
            break;
        }
        case SDL_WINDOWEVENT: {
            const std::string* screen = screenOfWindow(event.window.windowID);
            if (!screen)
                break;
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                redraw(windows_.at(*screen));
            else if (event.window.event == SDL_WINDOWEVENT_CLOSE && *screen == "main")
                // The same ending as an interrupt from the terminal: what the shell keeps is written.
                ::kill(::getpid(), SIGTERM);
            break;
        }
        default:
            break;
        }
    }

    // Set before the thread starts and called on that thread.
    InputHandler handler_;
    std::thread thread_;
    std::uint32_t wakeEvent_ = std::uint32_t(-1);
    // Guards stopping_, pending_ and screens_, which both threads use.
    std::mutex mutex_;
    bool stopping_ = false;
    std::map<std::string, Frame> pending_;
    std::set<std::string> screens_;
    // The window system's thread only.
    std::map<std::string, Window> windows_;
};

bool HWScreenWindows::hostHasDisplay()
{
    // Looks at the environment only and counts an empty variable as unset. A display named here
    // may still refuse to open, which open() reports by returning null.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}

HWScreenWindows::HWScreenWindows() : host_(std::make_unique<Host>()), commits_([this] { scheduleFrame(true); }) {}

HWScreenWindows::~HWScreenWindows()
{
    // No new frame should begin once the host is being stopped; the stop then waits for the window
    // thread to finish.
    if (pendingFrame_)
        pendingFrame_->cancel();
    host_->stop();
}

std::shared_ptr<HWScreenWindows> HWScreenWindows::open()
{
    std::shared_ptr<HWScreenWindows> windows(new HWScreenWindows());
    // Has to be set before the first scheduleFrame(), which captures it. With an empty pointer the
    // queued block would do nothing, pendingFrame_ would stay set and no later frame could be
    // scheduled.
    windows->weakSelf_ = windows;
    std::weak_ptr<HWScreenWindows> weak = windows;
    // Runs on the window thread, so it only passes the input on. The weak pointer is locked on the
    // main queue, which keeps the window thread from holding the last reference and joining itself
    // in the destructor.
    auto failure = windows->host_->start([weak](HWWindowInput input) {
        FNQueue::main()->async([weak, input = std::move(input)] {
            if (auto self = weak.lock())
                self->handleInput(input);
        });
    });
    if (failure) {
        FNLog("No window opens on this display (%@); the device runs without one", *failure);
        return nullptr;
    }
    windows->scheduleFrame(true);
    return windows;
}

void HWScreenWindows::scheduleFrame(bool committed)
{
    // Restarts the count even when a frame is already pending, so that a commit still gets its
    // full run of following frames.
    if (committed)
        unchangedFrames_ = 0;
    if (pendingFrame_)
        return;
    // With the last frame at 10.000 s and the time now 10.005 s, the wait is about 0.0117 s; after
    // a longer pause it is 0. A negative last time means no frame has been shown, and the first
    // one runs at once.
    const double delay = lastFrameTime_ < 0 ? 0 : std::max(0.0, lastFrameTime_ + kFrameInterval - now());
    std::weak_ptr<HWScreenWindows> weak = weakSelf_;
    pendingFrame_ = FNQueue::main()->asyncAfter(delay, [weak] {
        if (auto self = weak.lock())
            self->presentFrame();
    });
}

void HWScreenWindows::presentFrame()
{
    // Cleared first, or the scheduleFrame() at the end would take this frame for one still pending
    // and the frames would stop.
    pendingFrame_.reset();
    lastFrameTime_ = now();
    std::map<std::string, Host::Frame> frames;
    std::set<std::string> screens;
    bool changed = false;
    for (const auto& screen : PWScreen::screens()) {
        const std::string& identifier = screen->identifier();
        // Listed before any of the skips below: a screen without a new picture must keep its
        // window.
        screens.insert(identifier);
        auto image = PWScreenRenderImageOfScreen(screen);
        if (!image)
            continue;
        // The digest spares an unchanged picture the copy and the upload.
        const std::uint64_t digest = image->pixelDigest();
        auto shown = shownDigests_.find(identifier);
        if (shown != shownDigests_.end() && shown->second == digest)
            continue;
        shownDigests_[identifier] = digest;
        changed = true;
        cairo_surface_t* surface = image->_surface();
        // Cairo requires a flush before the pixels of a surface are read directly.
        cairo_surface_flush(surface);
        const int width = image->pixelWidth();
        const int height = image->pixelHeight();
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        if (!data || width <= 0 || height <= 0)
            continue;
        Host::Frame frame;
        frame.title = windowTitle(identifier);
        // Rounds to the nearest point, 414.6 to 415, and never goes below 1, so that the window
        // has a valid size.
        frame.pointWidth = std::max(1, int(screen->bounds().size.width + 0.5));
        frame.pointHeight = std::max(1, int(screen->bounds().size.height + 0.5));
        frame.pixelWidth = width;
        frame.pixelHeight = height;
        frame.pixels.resize(std::size_t(width) * height);
        // Copied row by row because a Cairo row may be longer than its pixels: with 3 pixels and a
        // stride of 16, 12 bytes are taken and 4 skipped.
        for (int row = 0; row < height; ++row)
            std::memcpy(frame.pixels.data() + std::size_t(row) * width, data + std::size_t(row) * stride,
                        std::size_t(width) * 4);
        frames.emplace(identifier, std::move(frame));
    }
    // The window of a screen that went away is destroyed. If its digest stayed, the same picture
    // under the same identifier would count as shown when the screen returned, and no window would
    // open.
    std::erase_if(shownDigests_, [&](const auto& entry) { return !screens.contains(entry.first); });
    std::erase_if(injectors_, [&](const auto& entry) { return !screens.contains(entry.first); });
    // Submitted even when no picture changed, since the set of screens is what closes windows.
    host_->submit(std::move(frames), std::move(screens));
    // After a change the count is 0, and still frames make it 1, 2 and 3; at 3 the loop rests
    // unless an animation runs or a commit starts it again.
    unchangedFrames_ = changed ? 0 : unchangedFrames_ + 1;
    // A running animation changes the picture without a commit (a fade a timer began under a still
    // picture): frames go on until it ends.
    if (unchangedFrames_ < kFramesAfterChange || LYAnimationClock::shared().hasRunningAnimations())
        scheduleFrame(false);
}

// One injector is kept for each screen, because a finger number has to go back to the injector
// that gave it out. Null when no current screen has the identifier.
std::shared_ptr<PWTouchInjector> HWScreenWindows::injectorForScreen(const std::string& identifier)
{
    if (auto found = injectors_.find(identifier); found != injectors_.end())
        return found->second;
    for (const auto& screen : PWScreen::screens())
        if (screen->identifier() == identifier)
            return injectors_[identifier] = std::make_shared<PWTouchInjector>(screen);
    return nullptr;
}

void HWScreenWindows::handleInput(const HWWindowInput& input)
{
    using Kind = HWWindowInput::Kind;
    switch (input.kind) {
    case Kind::FingerDown:
    case Kind::LongPressDown: {
        // One mouse makes one touch at a time. A press refused here stores no finger, so its
        // release below finds nothing to lift.
        if (leftFinger_ || rightFinger_)
            return;
        auto injector = injectorForScreen(input.screenIdentifier);
        if (!injector)
            return;
        // Remembered because the button may be released over another window, while the touch has
        // to end on the screen where it began.
        fingerScreen_ = input.screenIdentifier;
        const int finger = injector->touchDownAtPoint(input.point);
        if (input.kind == Kind::FingerDown) {
            leftFinger_ = finger;
        } else {
            rightFinger_ = finger;
            rightFingerDownTime_ = now();
        }
        return;
    }
    case Kind::FingerMove:
        // Points from another window are measured on another screen and would make the finger
        // jump.
        if (leftFinger_ && input.screenIdentifier == fingerScreen_)
            if (auto injector = injectorForScreen(fingerScreen_))
                injector->moveTouchToPoint(*leftFinger_, input.point);
        return;
    case Kind::FingerUp:
        if (leftFinger_) {
            if (auto injector = injectorForScreen(fingerScreen_)) {
                // Moves to the final point before lifting, so the touch ends where the button was
                // released. Over another window it ends at the last point it reached on its own
                // screen.
                if (input.screenIdentifier == fingerScreen_)
                    injector->moveTouchToPoint(*leftFinger_, input.point);
                injector->liftTouch(*leftFinger_);
            }
            // Cleared even when the screen is gone; a finger left set would block every later
            // press.
            leftFinger_.reset();
        }
        return;
    case Kind::LongPressUp: {
        if (!rightFinger_)
            return;
        auto injector = injectorForScreen(fingerScreen_);
        // Copied out because the member is cleared at once, while the delayed lift still needs the
        // number.
        const int finger = *rightFinger_;
        rightFinger_.reset();
        if (!injector)
            return;
        // A click as short as any still holds the finger down for a whole long press.
        const double remaining = kLongPressDuration - (now() - rightFingerDownTime_);
        if (remaining <= 0) {
            injector->liftTouch(finger);
            return;
        }
        // The injector may be dropped with its screen before the time is up; the lift is then
        // skipped.
        std::weak_ptr<PWTouchInjector> weakInjector = injector;
        FNQueue::main()->asyncAfter(remaining, [weakInjector, finger] {
            if (auto held = weakInjector.lock())
                held->liftTouch(finger);
        });
        return;
    }
    case Kind::KeyDown:
    case Kind::KeyUp:
        pressControl(input.control, input.kind == Kind::KeyDown);
        return;
    }
}

// Presses and releases are passed on separately, so a button stays down for as long as its key
// does. That is what lets a held key act as a held button.
void HWScreenWindows::pressControl(HWDeviceControl control, bool down)
{
    auto server = KLSServerSimulation::sharedInstance();
    auto& input = *server->input();
    int usage = 0;
    switch (control) {
    case HWDeviceControl::HomeButton:
        usage = KLSUsageHomeButton;
        break;
    case HWDeviceControl::LockButton:
        usage = KLSUsageLockButton;
        break;
    case HWDeviceControl::VolumeUp:
        usage = KLSUsageVolumeUp;
        break;
    case HWDeviceControl::VolumeDown:
        usage = KLSUsageVolumeDown;
        break;
    case HWDeviceControl::RingerSwitch: {
        // Only the press turns the switch; acting on the release too would turn it straight back.
        if (!down)
            return;
        // The switch is turned over and reports where it now stands: down is ringing.
        auto switches = server->switches();
        // From ringing, muted becomes true and the event is sent as up; the next press makes it
        // false and sends down. The stored position is changed before the event goes out, so
        // whoever reads it on receiving the event finds the new one.
        const bool muted = !switches->isRingerSwitchMuted();
        switches->setRingerSwitchMuted(muted);
        input.injectKeyEvent(KLSUsagePageTelephony, KLSUsageRingerSwitch, !muted, 0, "main");
        return;
    }
    }
    if (down)
        input.injectButtonDown(KLSUsagePageConsumer, usage, "main");
    else
        input.injectButtonUp(KLSUsagePageConsumer, usage, "main");
}
