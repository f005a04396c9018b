#include "services/HTMachServicesTestCase.h"

#include "core/Hearth.h"
#include "device/HTBatteryUsage.h"
#include "device/HTEventRoutingHelpers.h"
#include "device/HTScreenFlash.h"
#include "device/VolumeControl.h"
#include "services/HTMachServices.h"
#include "statusbar/HTStatusBarStateAggregator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

namespace {

constexpr const char* kMediaCaller = "com.varnel.notes";
constexpr const char* kMediaCategory = "Audio/Video";

class HTMachMediaRequestsTest : public HTMachServicesTestCase {
protected:
    std::optional<MPReply> ask(MPRequestBuilder request, const std::shared_ptr<GWAuditToken>& from)
    {
        auto reply = call(kHTMainServiceName, request.build(), from);
        EXPECT_TRUE(reply);
        return reply;
    }
    std::uint32_t showsHUD(const std::shared_ptr<GWAuditToken>& from)
    {
        auto reply = ask(MPRequestBuilder(2000011).string(kMediaCategory), from);
        return reply ? reply->word(0) : 99;
    }
    std::shared_ptr<GWAuditToken> caller() { return process(kMediaCaller)->auditToken(); }
};

// An application switches the volume HUD off for one category and on again; a daemon asking
// hears the default, and its switch changes no application.
TEST_F(HTMachMediaRequestsTest, VolumeHUDPerCategoryOfTheCallingApplication)
{
    launch(kMediaCaller);
    EXPECT_EQ(showsHUD(caller()), 1u);
    EXPECT_EQ(ask(MPRequestBuilder(2000012).string(kMediaCategory).int32(0), caller())->result(), 0);
    EXPECT_EQ(showsHUD(caller()), 0u);
    EXPECT_TRUE(app(kMediaCaller)->showSystemVolumeHUDForCategory("Ringtone"));
    EXPECT_EQ(ask(MPRequestBuilder(2000012).string(kMediaCategory).int32(1), caller())->result(), 0);
    EXPECT_EQ(showsHUD(caller()), 1u);

    auto peer = daemon("com.varnel.mediad");
    EXPECT_EQ(ask(MPRequestBuilder(2000012).string(kMediaCategory).int32(0), peer)->result(), 0);
    EXPECT_EQ(showsHUD(peer), 1u);
    EXPECT_EQ(showsHUD(caller()), 1u);
}

// The media volume set by another process reads back; the now-playing HUD switch is kept by the
// calling application's identifier and given back.
TEST_F(HTMachMediaRequestsTest, MediaVolumeAndNowPlayingHUD)
{
    auto peer = daemon("com.varnel.mediad");
    EXPECT_EQ(ask(MPRequestBuilder(2000072).float32(0.25f), peer)->result(), 0);
    auto volume = ask(MPRequestBuilder(2000071), peer);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(volume->word(0)), 0.25f);
    EXPECT_FLOAT_EQ(VolumeControl::sharedVolumeControl()->getMediaVolume(), 0.25f);

    launch(kMediaCaller);
    auto disabled = [&]() -> const std::vector<std::string>& { return hearth()->disableNowPlayingHUDAssertionBundleIds(); };
    EXPECT_EQ(ask(MPRequestBuilder(2000064).uint8(1), caller())->result(), 0);
    EXPECT_NE(std::find(disabled().begin(), disabled().end(), kMediaCaller), disabled().end());
    EXPECT_EQ(ask(MPRequestBuilder(2000064).uint8(0), caller())->result(), 0);
    EXPECT_EQ(std::find(disabled().begin(), disabled().end(), kMediaCaller), disabled().end());
    EXPECT_EQ(ask(MPRequestBuilder(2000064).uint8(1), peer)->result(), 0);
    EXPECT_TRUE(disabled().empty()) << "a daemon has no identifier to hold it by";
}

// What shows, answered to anyone: no now-playing application, no lock-screen media controls and
// no control centre on the phone at rest, and the status bar's operator name.
TEST_F(HTMachMediaRequestsTest, VisibilityAndOperatorName)
{
    auto peer = daemon("com.varnel.mediad");
    auto playing = ask(MPRequestBuilder(2000054), peer);
    EXPECT_EQ(playing->result(), 0);
    EXPECT_EQ(playing->string().value_or("?"), "");
    EXPECT_EQ(ask(MPRequestBuilder(2000065), peer)->word(0), 0u);
    EXPECT_EQ(ask(MPRequestBuilder(2000066), peer)->word(0), 0u);
    auto name = ask(MPRequestBuilder(2000067), peer);
    EXPECT_EQ(name->result(), 0);
    EXPECT_EQ(name->string().value_or("?"), HTStatusBarStateAggregator::sharedInstance()->operatorName());
}

// A flash asked for by another process shows the flash window, which fades and goes.
TEST_F(HTMachMediaRequestsTest, FlashScreenColor)
{
    auto flasher = HTScreenFlash::mainScreenFlasher();
    EXPECT_EQ(ask(MPRequestBuilder(2000078).float32(1).float32(0).float32(0), daemon("com.varnel.a11y"))->result(), 0);
    EXPECT_TRUE(flasher->isWindowVisible());
    advance(HTScreenFlash::kFadeDuration + HTScreenFlash::kOrderOutDelay + 0.5);
    runUntilIdle();
    EXPECT_FALSE(flasher->isWindowVisible());
}

// Power figures: the backlight factor last asked for, no usage text while nothing was used (5),
// the usage times, and records that are none while power events are not tracked.
TEST_F(HTMachMediaRequestsTest, PowerFigures)
{
    auto peer = daemon("com.varnel.powerd");
    auto factor = ask(MPRequestBuilder(2000040), peer);
    EXPECT_EQ(factor->result(), 0);
    EXPECT_FLOAT_EQ(std::bit_cast<float>(factor->word(0)), HTGetRequestedBacklightFactor());

    auto usage = ask(MPRequestBuilder(2000042), peer);
    EXPECT_EQ(usage->result(), HTCopyFormattedBatteryUsageTime() ? 0 : 5);
    if (auto text = HTCopyFormattedBatteryUsageTime()) {
        EXPECT_EQ(usage->string(), text);
    }

    auto times = ask(MPRequestBuilder(2000045), peer);
    EXPECT_EQ(times->result(), 0);
    EXPECT_NEAR(std::bit_cast<float>(times->word(0)), HTGetBatteryUsageTime(), 1);
    EXPECT_EQ(times->word(2), HTHasBatteryUsageData() ? 1u : 0u);

    for (int identifier : {2000043, 2000044}) {
        auto record = ask(MPRequestBuilder(identifier), peer);
        EXPECT_EQ(record->result(), 0) << identifier;
    }
}

} // namespace
