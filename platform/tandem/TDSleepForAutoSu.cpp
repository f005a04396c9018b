/*
 * Answers both predictions from one process-wide script, so instances share their answers and hold
 * no state of their own.
 */
#include "tandem/TDSleepForAutoSu.h"

#include "foundation/FNProcessState.h"

namespace {

struct TDSleepScriptHolder {
    TDSleepForAutoSu::Script script;
};

FNProcessWide<TDSleepScriptHolder> tdSleepScript;

} // namespace

std::optional<FNDate> TDSleepForAutoSu::predicitLastUnlockForDay(FNDate day) const
{
    const auto holder = tdSleepScript.get();
    // Calling an empty std::function throws, so no script means no prediction.
    return holder->script ? holder->script(day) : std::nullopt;
}

std::optional<FNDate> TDSleepForAutoSu::predictNextDateForLastUnlockAttemptOfTheDay() const
{
    return predicitLastUnlockForDay(FNDate::now());
}

void TDSleepForAutoSu::setScript(Script script)
{
    tdSleepScript.get()->script = std::move(script);
}
