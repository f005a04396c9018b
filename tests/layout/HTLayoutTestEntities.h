#pragma once

#include "applications/HTApplication.h"
#include "layout/HTSideAppState.h"
#include "workspace/HTWorkspaceApplication.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

// Applications for layout tests: those named in the split-capable set can share the display and
// follow live resizing; the shared entity generator makes entities of any identifier.
class HTLayoutTestApplication : public HTWorkspaceApplication {
public:
    HTLayoutTestApplication(const std::string& identifier, bool mosaicCapable)
        : HTWorkspaceApplication(std::make_shared<HTApplication>(identifier, "")), mosaicCapable_(mosaicCapable)
    {
    }

    static std::set<std::string>& mosaicCapableIdentifiers()
    {
        static std::set<std::string> identifiers;
        return identifiers;
    }
    static std::shared_ptr<HTWorkspaceEntity> make(const std::string& identifier)
    {
        return std::make_shared<HTLayoutTestApplication>(identifier, mosaicCapableIdentifiers().contains(identifier));
    }
    static void installGenerator()
    {
        setSharedEntityGeneratorForTesting([](const std::string& identifier) { return make(identifier); });
    }

protected:
    bool _isMosaicCapable() const override { return mosaicCapable_; }
    std::shared_ptr<HTWorkspaceEntity> _newInstance() const override { return make(bundleIdentifier()); }

private:
    bool mosaicCapable_;
};

// A side-application state with the given fields.
inline std::shared_ptr<HTSideAppState> sideState(std::optional<std::string> identifier, HTSideAppPresentationStyle style,
                                                 HTSideAppPresentationWidth width = HTSideAppPresentationWidthNarrow)
{
    auto state = HTSideAppState::initialState();
    state->setSideAppIdentifier(std::move(identifier));
    state->setPresentationStyle(style);
    state->setPresentationWidth(width);
    return state;
}
