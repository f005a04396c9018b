// The heights of 1,000 lock-screen bulletin rows of mixed texts, as the list asks them before its
// cells exist: titles, subtitles, bodies of up to four lines, some with attachments.

#include "core/HTCommon.h"
#include "foundation/FNTemporaryDevice.h"
#include "lockscreen-notifications/HTLockScreenNotificationCell.h"
#include "testsupport/TSDirectories.h"
#include "toolkit/PWScreen.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_HeightsOf1000LockScreenRows(benchmark::State& state)
{
    FNTemporaryDevice device(TSDemoDevicePath("demo-phone"));
    PWScreen::_reloadScreensForTesting();
    HTCommonInitialize();
    const std::string words = "Are we still meeting at the station at half past six, or shall we go straight to the cinema tonight?";
    for (auto _ : state) {
        double total = 0;
        for (int row = 0; row < 1000; ++row) {
            const std::string body = words.substr(0, std::size_t(20 + row % 80)) + std::to_string(row);
            const FNSize attachment = row % 10 == 0 ? FNSize{60, 40} : FNSize{};
            total += HTLockScreenBulletinCell::
                rowHeightForTitleSubtitleBodyMaxLinesAttachmentSizeSecondaryContentSizeDatesVisibleRowWidthIncludeUnlockActionText(
                    "Messages", row % 2 ? std::optional<std::string>("Alex") : std::nullopt, body, 4, attachment, {}, true, 375, row == 0);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_HeightsOf1000LockScreenRows)->Unit(benchmark::kMillisecond);

} // namespace
