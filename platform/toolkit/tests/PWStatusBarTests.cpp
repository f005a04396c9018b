#include "toolkit/PWStatusBar.h"

#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "foundation/FNFormat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

PWStatusBarData record(int signalBars, const char* time)
{
    PWStatusBarData data{};
    data.itemIsEnabled[0] = 1;
    data.itemIsEnabled[3] = 1;
    data.itemIsEnabled[8] = 1;
    data.gsmSignalStrengthBars = signalBars;
    data.batteryCapacity = 60;
    std::snprintf(data.timeString, sizeof data.timeString, "%s", time);
    return data;
}

std::shared_ptr<PWStatusBar> barShowing(const PWStatusBarData& data)
{
    auto bar = std::make_shared<PWStatusBar>(FNRect::make(0, 0, 320, 20));
    bar->forceUpdateToDataAnimated(data, false);
    return bar;
}

// What a person sees of a bar: its picture, its time's picture and where the time stands.
std::string shown(PWStatusBar& bar)
{
    const auto picture = [](const std::shared_ptr<GXImage>& image) {
        if (!image)
            return std::string("none");
        const FNData png = image->pngData();
        return std::string(png.begin(), png.end());
    };
    const FNRect time = bar.timeView()->frame();
    return picture(bar.layer()->contents()) + picture(bar.timeView()->layer()->contents()) +
           FNFormat("%g %g %g %g", time.minX(), time.minY(), time.width(), time.height());
}

} // namespace

// Bars made for a moment take the look of a bar already showing the same record; every bar still
// shows what its own record draws, whichever bar drew it first and however many looks came since.
TEST(PWStatusBarTest, EachBarShowsItsOwnRecordWhateverOtherBarsDrew)
{
    const PWStatusBarData morning = record(2, "9:41");
    const PWStatusBarData evening = record(5, "21:07");
    auto first = barShowing(morning);
    const std::string morningLook = shown(*first);
    auto other = barShowing(evening);
    const std::string eveningLook = shown(*other);
    ASSERT_NE(morningLook, eveningLook);

    auto second = barShowing(morning);
    EXPECT_EQ(shown(*second), morningLook);
    other->forceUpdateToDataAnimated(morning, false);
    EXPECT_EQ(shown(*other), morningLook);

    // One bar moving on leaves the others as they were.
    first->forceUpdateToDataAnimated(evening, false);
    EXPECT_EQ(shown(*first), eveningLook);
    EXPECT_EQ(shown(*second), morningLook);
    EXPECT_EQ(shown(*other), morningLook);

    // After many other looks a bar showing the morning's record draws it again, the same.
    for (int minute = 10; minute < 20; ++minute)
        barShowing(record(minute % 6, FNFormat("10:%d", minute).c_str()));
    EXPECT_EQ(shown(*barShowing(morning)), morningLook);
    EXPECT_EQ(shown(*barShowing(evening)), eveningLook);

    // A bar whose picture somebody else replaced draws its own again for its next record.
    second->layer()->setContents(nullptr);
    second->forceUpdateToDataAnimated(morning, false);
    EXPECT_EQ(shown(*second), morningLook);
}
