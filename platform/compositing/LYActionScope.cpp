#include "compositing/LYActionScope.h"

#include "compositing/LYAnimation.h"
#include "foundation/FNProcessState.h"

#include <vector>

// The open scopes' animations, innermost last.
struct LYActionScopeStack {
    static std::vector<std::shared_ptr<const LYAnimation>>& scopes()
    {
        static auto* scopes = new std::vector<std::shared_ptr<const LYAnimation>>;
        return *scopes;
    }
    static void changed() { LYActionScope::current_ = scopes().empty() ? nullptr : scopes().back().get(); }
};

namespace {

std::vector<std::shared_ptr<const LYAnimation>>& actionScopes()
{
    return LYActionScopeStack::scopes();
}

// A test cut short inside a scope leaves none open for the next.
const FNProcessStateReset kResetActionScopes([] {
    actionScopes().clear();
    LYActionScopeStack::changed();
});

} // namespace

LYActionScope::LYActionScope(std::shared_ptr<const LYAnimation> timing)
{
    actionScopes().push_back(std::move(timing));
    LYActionScopeStack::changed();
}

LYActionScope::~LYActionScope()
{
    if (!actionScopes().empty())
        actionScopes().pop_back();
    LYActionScopeStack::changed();
}

const std::shared_ptr<const LYAnimation>& LYActionScope::currentTiming()
{
    static const std::shared_ptr<const LYAnimation> none;
    return actionScopes().empty() ? none : actionScopes().back();
}
