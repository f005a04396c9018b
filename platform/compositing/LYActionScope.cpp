#include "compositing/LYActionScope.h"

#include "foundation/FNProcessState.h"

struct LYActionScopeReset {
    static void reset()
    {
        LYActionScope::innermost_ = nullptr;
        LYActionScope::current_ = nullptr;
    }
};

namespace {

// A test cut short inside a scope leaves none open for the next.
const FNProcessStateReset kResetActionScopes([] { LYActionScopeReset::reset(); });

} // namespace
