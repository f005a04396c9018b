#include "workspace/HTSceneBackgroundedStatusAssertion.h"

#include "foundation/FNAssert.h"
#include "foundation/FNLog.h"
#include "foundation/FNQueue.h"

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
    auto handler = std::move(invalidationHandler_);
    invalidationHandler_ = nullptr;
    if (handler)
        handler(scenes_);
}
