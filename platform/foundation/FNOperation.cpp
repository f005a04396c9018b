/*
 * Skips main for a cancelled operation yet still marks it finished.
 */
#include "foundation/FNOperation.h"

void FNOperation::start()
{
    if (finished_ || executing_.exchange(true))
        return;
    if (!cancelled_)
        main();
    finished_ = true;
    executing_ = false;
}
