/*
 * Runs a handler once over a fixed set of scenes when invalidated; the stored handler itself marks
 * the token as valid, so clearing it ends the token.
 */
#include "workspace/HTSceneBackgroundedStatusAssertion.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"
#include "stagehand/SHScene.h"

HTSceneBackgroundedStatusAssertion::HTSceneBackgroundedStatusAssertion(Scenes scenes, InvalidationHandler invalidationHandler)
    : scenes_(std::move(scenes)), invalidationHandler_(std::move(invalidationHandler))
{
}

HTSceneBackgroundedStatusAssertion::~HTSceneBackgroundedStatusAssertion()
{
    if (invalidationHandler_)
        FNLogError("%@: must invalidate before releasing", className());
}

void HTSceneBackgroundedStatusAssertion::invalidate()
{
    FN_ASSERT(FNQueue::main()->isCurrent(), "this call must be made on the main thread");
    // The member is cleared before the call, so the token is already invalid while the handler
    // runs and a nested invalidate does nothing.
    auto handler = std::move(invalidationHandler_);
    invalidationHandler_ = nullptr;
    if (handler)
        handler(scenes_);
}

void HTSceneBackgroundedStatusAssertion::_reportHolds(FNHoldReport& report) const
{
    if (!isValid())
        return;
    for (const auto& scene : scenes_)
        report.add("scene backgrounded", scene ? scene->identifier() : "nil");
}
