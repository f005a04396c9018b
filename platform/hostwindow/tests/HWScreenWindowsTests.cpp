#include "compositing/GXImage.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNTemporaryDevice.h"
#include "testsupport/TSChildProcess.h"
#include "testsupport/TSDirectories.h"

#include <cairo.h>
#include <gtest/gtest.h>
// After the test framework: the X headers define macros (None, Bool) that its names use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#undef None
#undef Bool

#include <poll.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kDeadline = 60.0;

std::optional<std::string> findProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string directories = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= directories.size()) {
        const std::size_t end = std::min(directories.find(':', start), directories.size());
        const fs::path candidate = fs::path(directories.substr(start, end - start)) / name;
        std::error_code error;
        if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return std::nullopt;
}

// A virtual X server of its own on a display number no other server holds, ended with the test.
class HWVirtualDisplay {
public:
    static std::unique_ptr<HWVirtualDisplay> start(const std::string& xvfb)
    {
        for (int number = 140; number < 240; ++number) {
            std::error_code error;
            if (fs::exists("/tmp/.X" + std::to_string(number) + "-lock", error) ||
                fs::exists("/tmp/.X11-unix/X" + std::to_string(number), error))
                continue;
            TSChildProcess::Options options;
            options.binary = xvfb;
            // It writes the display's number on standard error once it takes clients.
            options.arguments = std::vector<std::string>{xvfb,         ":" + std::to_string(number), "-screen", "0",
                                                         "1280x1024x24", "-nolisten",  "tcp",        "-displayfd", "2"};
            auto server = TSChildProcess::start(options);
            if (server->waitForLine(std::to_string(number), kDeadline))
                return std::unique_ptr<HWVirtualDisplay>(new HWVirtualDisplay(std::move(server), number));
            // Another server took the number meanwhile: the next one.
            server->sendSignal(SIGKILL);
            server->waitForExit();
        }
        return nullptr;
    }
    ~HWVirtualDisplay()
    {
        if (display_)
            XCloseDisplay(display_);
        server_->sendSignal(SIGTERM);
        server_->waitForExit();
    }

    std::string name() const { return ":" + std::to_string(number_); }
    Display* display()
    {
        if (!display_) {
            display_ = XOpenDisplay(name().c_str());
            // A window that goes while the tree is walked answers an error: it is not the one.
            XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        }
        return display_;
    }

private:
    HWVirtualDisplay(std::unique_ptr<TSChildProcess> server, int number) : server_(std::move(server)), number_(number) {}

    std::unique_ptr<TSChildProcess> server_;
    int number_;
    Display* display_ = nullptr;
};

// The real shell on a copy of the demo phone, its screen in a window of the virtual display.
class HWScreenWindowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto xvfb = findProgram("Xvfb");
        if (!xvfb)
            GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it): the window is not tested";
        x_ = HWVirtualDisplay::start(*xvfb);
        ASSERT_TRUE(x_) << "no virtual display started";
        ASSERT_TRUE(x_->display()) << "cannot reach " << x_->name();
        TSChildProcess::Options options;
        options.binary = TSBinaryDirectory() + "/hearth";
        options.arguments = std::vector<std::string>{options.binary, "--device", device_.root()};
        options.environment = {{"DISPLAY", x_->name()}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "x11"}};
        shell_ = TSChildProcess::start(options);
        // The boot's last line: the shell hears the buttons by then.
        ASSERT_TRUE(shell_->waitForLine("is running on the device", kDeadline)) << shell_->output();
        ASSERT_TRUE(shell_->waitForLine("In front: the lock screen", kDeadline)) << shell_->output();
        window_ = waitForWindow("Hearth: " + fs::path(device_.root()).filename().string());
        ASSERT_NE(window_, Window(0)) << "no window of the screen appeared";
        // The shell's first picture of the screen.
        const auto first = waitForPicture([](const GXImage& picture) { return picture.luminanceDeviation() > 0.02; });
        ASSERT_TRUE(first && first->luminanceDeviation() > 0.02) << "the window shows a flat picture";
    }

    void TearDown() override
    {
        if (shell_) {
            shell_->sendSignal(SIGTERM);
            const auto status = shell_->waitForExit(kDeadline);
            EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << shell_->output();
        }
        shell_.reset();
        x_.reset();
    }

    // Waits, on the server's events, for a top-level window of that title to be mapped.
    Window waitForWindow(const std::string& title)
    {
        Display* display = x_->display();
        const Window root = DefaultRootWindow(display);
        XSelectInput(display, root, SubstructureNotifyMask);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kDeadline);
        for (;;) {
            if (Window found = findWindow(root, title))
                return found;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return 0;
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            ::poll(&connection, 1, int(left.count()));
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
            }
        }
    }

    Window findWindow(Window under, const std::string& title)
    {
        Display* display = x_->display();
        char* name = nullptr;
        if (XFetchName(display, under, &name) && name) {
            const bool matches = title == name;
            XFree(name);
            XWindowAttributes attributes{};
            if (matches && XGetWindowAttributes(display, under, &attributes) && attributes.map_state == IsViewable)
                return under;
        }
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, under, &rootReturn, &parent, &children, &count))
            return 0;
        Window found = 0;
        for (unsigned index = 0; index < count && !found; ++index)
            found = findWindow(children[index], title);
        if (children)
            XFree(children);
        return found;
    }

    // What the window shows now, read back from the server.
    std::shared_ptr<GXImage> windowPicture()
    {
        Display* display = x_->display();
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window_, &attributes);
        XImage* image = XGetImage(display, window_, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (!image)
            return nullptr;
        auto picture = GXImage::imageWithPixelSize(attributes.width, attributes.height);
        cairo_surface_t* surface = picture->_surface();
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                auto* out = reinterpret_cast<std::uint32_t*>(data + y * stride) + x;
                *out = 0xFF000000u | std::uint32_t(pixel & 0xFFFFFF);
            }
        cairo_surface_mark_dirty(surface);
        XDestroyImage(image);
        return picture;
    }

    // Reads the window each time the server says it was drawn, until the picture meets the
    // condition; the last one read (nullptr when none could be) at the deadline.
    std::shared_ptr<GXImage> waitForPicture(const std::function<bool(const GXImage&)>& condition)
    {
        Display* display = x_->display();
        int damageEvents = 0, damageErrors = 0;
        if (!XDamageQueryExtension(display, &damageEvents, &damageErrors))
            return windowPicture();
        const Damage damage = XDamageCreate(display, window_, XDamageReportNonEmpty);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kDeadline);
        std::shared_ptr<GXImage> picture;
        for (;;) {
            XDamageSubtract(display, damage, 0, 0);
            picture = windowPicture();
            if (picture && condition(*picture))
                break;
            bool drawn = false;
            while (!drawn) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
                if (left.count() <= 0)
                    break;
                pollfd connection{ConnectionNumber(display), POLLIN, 0};
                if (!XPending(display))
                    ::poll(&connection, 1, int(left.count()));
                while (XPending(display)) {
                    XEvent event;
                    XNextEvent(display, &event);
                    drawn = drawn || event.type == damageEvents + XDamageNotify;
                }
            }
            if (!drawn)
                break;
        }
        XDamageDestroy(display, damage);
        return picture;
    }

    // A point of the window (in its points, which are the screen's) on the server's screen.
    std::pair<int, int> onScreen(int x, int y)
    {
        Window child = 0;
        int screenX = 0, screenY = 0;
        XTranslateCoordinates(x_->display(), window_, DefaultRootWindow(x_->display()), x, y, &screenX, &screenY, &child);
        return {screenX, screenY};
    }

    void key(KeySym symbol, bool down, unsigned long delay = 0)
    {
        XTestFakeKeyEvent(x_->display(), XKeysymToKeycode(x_->display(), symbol), down, delay);
    }

    FNTemporaryDevice device_{TSDemoDevicePath("demo-phone")};
    std::unique_ptr<HWVirtualDisplay> x_;
    std::unique_ptr<TSChildProcess> shell_;
    Window window_ = 0;
};

// The picture at half its pixels in each direction, each pixel the mean of the four it stands for.
std::shared_ptr<GXImage> halved(const GXImage& image)
{
    const int width = image.pixelWidth() / 2;
    const int height = image.pixelHeight() / 2;
    auto result = GXImage::imageWithPixelSize(width, height);
    cairo_surface_t* from = image._surface();
    cairo_surface_t* to = result->_surface();
    const int fromStride = cairo_image_surface_get_stride(from);
    const int toStride = cairo_image_surface_get_stride(to);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 4; ++x) {
            const unsigned char* at = cairo_image_surface_get_data(from) + 2 * y * fromStride + 2 * (x / 4) * 4 + x % 4;
            const int sum = at[0] + at[4] + at[fromStride] + at[fromStride + 4];
            cairo_image_surface_get_data(to)[y * toStride + x] = static_cast<unsigned char>((sum + 2) / 4);
        }
    cairo_surface_mark_dirty(to);
    return result;
}

// The average difference of the colour channels over the picture, 0 to 255.
double meanDifference(const GXImage& one, const GXImage& other)
{
    cairo_surface_t* a = one._surface();
    cairo_surface_t* b = other._surface();
    const int width = one.pixelWidth();
    const int height = one.pixelHeight();
    double sum = 0;
    for (int y = 0; y < height; ++y) {
        const auto* rowA = cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a);
        const auto* rowB = cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b);
        for (int x = 0; x < width * 4; ++x)
            if (x % 4 != 3)
                sum += std::abs(int(rowA[x]) - int(rowB[x]));
    }
    return sum / (double(width) * height * 3);
}

// The window is the screen: it has the screen's size in points and shows what the renderer draws
// of it, here the screenshot the shell itself takes when the window's keys press home and lock
// together (scaled to points for the comparison).
TEST_F(HWScreenWindowsTest, WindowShowsWhatTheRendererDraws)
{
    // The camera roll's parent, so that the wait below sees the roll's folder come.
    fs::create_directories(device_.host("/home/Media/DCIM"));
    XRaiseWindow(x_->display(), window_);
    XSetInputFocus(x_->display(), window_, RevertToParent, CurrentTime);
    key(XK_h, true);
    key(XK_l, true, 100);
    key(XK_l, false, 100);
    key(XK_h, false, 50);
    XFlush(x_->display());
    const std::string shot = device_.host("/home/Media/DCIM/100VARNL/IMG_0001.PNG");
    ASSERT_TRUE(TSChildProcess::waitForFileText(shot, "IEND", kDeadline)) << shell_->output();
    const auto data = FNDataWithContentsOfFileAtHostPath(shot);
    ASSERT_TRUE(data);
    const auto drawn = GXImage::imageWithData(*data, 2);
    ASSERT_TRUE(drawn);
    ASSERT_EQ(drawn->pixelWidth(), 750);
    ASSERT_EQ(drawn->pixelHeight(), 1334);
    const auto drawnInPoints = halved(*drawn);
    // The screenshot's white flash fades, and the window comes back to what the screenshot holds.
    const auto shown = waitForPicture(
        [&](const GXImage& picture) { return picture.pixelWidth() == 375 && meanDifference(picture, *drawnInPoints) < 4.0; });
    ASSERT_TRUE(shown);
    const std::string images = TSBinaryDirectory() + "/test-images";
    fs::create_directories(images);
    shown->writePNGToHostPath(images + "/window-lock-screen-phone.png");
    EXPECT_EQ(shown->pixelWidth(), 375);
    EXPECT_EQ(shown->pixelHeight(), 667);
    EXPECT_LT(meanDifference(*shown, *drawnInPoints), 4.0);
}

// A mouse drag across the window is a finger swiping the lock screen, which unlocks the device.
TEST_F(HWScreenWindowsTest, DragAcrossTheWindowUnlocks)
{
    Display* display = x_->display();
    const auto [startX, y] = onScreen(75, 333);
    XTestFakeMotionEvent(display, -1, startX, y, 0);
    XTestFakeButtonEvent(display, 1, True, 20);
    for (int step = 1; step <= 20; ++step)
        XTestFakeMotionEvent(display, -1, startX + 240 * step / 20, y, 16);
    XTestFakeButtonEvent(display, 1, False, 200);
    XFlush(display);
    EXPECT_TRUE(shell_->waitForLine("The device is unlocked", kDeadline)) << shell_->output();
    EXPECT_TRUE(shell_->waitForLine("In front: the home screen", kDeadline)) << shell_->output();
}

} // namespace
