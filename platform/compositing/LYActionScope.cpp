#include "compositing/LYActionScope.h"

#include "compositing/LYAnimation.h"
#include "foundation/FNProcessState.h"

#include <vector>

namespace {

std::vector<std::shared_ptr<const LYAnimation>>& actionScopes()
{
    static auto* scopes = new std::vector<std::shared_ptr<const LYAnimation>>;
    return *scopes;
}

// A test cut short inside a scope leaves none open for the next.
const FNProcessStateReset kResetActionScopes([] { actionScopes().clear(); });

} // namespace

LYActionScope::LYActionScope(std::shared_ptr<const LYAnimation> timing)
{
    actionScopes().push_back(std::move(timing));
}

LYActionScope::~LYActionScope()
{
    if (!actionScopes().empty())
        actionScopes().pop_back();
}

const std::shared_ptr<const LYAnimation>& LYActionScope::currentTiming()
{
    static const std::shared_ptr<const LYAnimation> none;
    return actionScopes().empty() ? none : actionScopes().back();
}
