#include "foundation/FNAssert.h"

#include "foundation/FNLog.h"

void FNRaiseInternalInconsistency(const std::string& reason)
{
    FNLogWrite(FNLogLevel::Fault, "*** Assertion failure: " + reason);
    throw FNInternalInconsistencyException(reason);
}
