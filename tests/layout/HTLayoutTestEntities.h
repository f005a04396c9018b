/*
 * Builds the pieces that layout tests feed to the real controllers: applications, side-application
 * states and a delegate with two fixed layouts. An application takes its split capability from a
 * process-wide set of identifiers at the moment it is made, so a test fills that set before it
 * makes entities or lets the shell make them through the generator. The delegate ignores the
 * context it is asked about and hands back the layouts it was built with.
 */
#pragma once

#include "applications/HTApplication.h"
#include "layout/HTLayoutState.h"
#include "layout/HTSideAppState.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceTransitionLayoutDelegate.h"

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
        // One set serves the whole process and keeps its contents between tests, so a fixture that
        // depends on it assigns it whole instead of adding to it.
        static std::set<std::string> identifiers;
        return identifiers;
    }
    static std::shared_ptr<HTWorkspaceEntity> make(const std::string& identifier)
    {
        // The capability is copied into the entity here; changing the set later leaves existing
        // entities as they were.
        return std::make_shared<HTLayoutTestApplication>(identifier, mosaicCapableIdentifiers().contains(identifier));
    }
    static void installGenerator()
    {
        setSharedEntityGeneratorForTesting([](const std::string& identifier) { return make(identifier); });
    }

protected:
    bool _isMosaicCapable() const override { return mosaicCapable_; }
    // Goes through make() and so reads the set again: the new instance can differ from this one if
    // the set has changed since.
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

// Answers the layouts a transition goes between, as if the next-layout rules had computed them.
class HTFixedLayouts : public HTWorkspaceTransitionLayoutDelegate {
public:
    HTFixedLayouts(std::shared_ptr<HTLayoutState> from, std::shared_ptr<HTLayoutState> to) : from_(std::move(from)), to_(std::move(to))
    {
    }
    std::shared_ptr<HTLayoutState> layoutStateForTransitionContext(const HTWorkspaceTransitionContext&) override { return to_; }
    std::shared_ptr<HTLayoutState> originalLayoutStateForTransitionContext(const HTWorkspaceTransitionContext&) override
    {
        return from_;
    }
    FNRect transitionContextReferenceFrameForEntity(const HTWorkspaceTransitionContext&,
                                                    const std::shared_ptr<HTWorkspaceEntity>&) override
    {
        // The same value-initialised rectangle for any entity, so no test can draw a real frame
        // from this delegate.
        return {};
    }

private:
    std::shared_ptr<HTLayoutState> from_;
    std::shared_ptr<HTLayoutState> to_;
};
