#pragma once

#include "layout/HTSceneLayoutViewController.h"

#include <memory>

class HTAurigaSessionConfiguring;

// The scene layout of a car display: it lays out the car's elements (applications that run on
// the car, the now-playing screen) for the session's configuration, keeps application content
// live, and gives each application the part of the car screen the car status bar leaves it
// (the whole screen only to an application that draws under the bar).
class HTAurigaSceneLayoutViewController : public HTSceneLayoutViewController {
public:
    HTAurigaSceneLayoutViewController(std::shared_ptr<SHSDisplay> display, std::shared_ptr<HTAurigaSessionConfiguring> configuration);

    const std::shared_ptr<HTAurigaSessionConfiguring>& configuration() const { return configuration_; }

    FNRect referenceFrameForEntityInLayoutState(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                const std::shared_ptr<HTLayoutState>& layoutState) const override;
    FNRect referenceFrameForIdentifierInLayoutState(const std::string& identifier,
                                                    const std::shared_ptr<HTLayoutState>& layoutState) const override;
    FNRect referenceBoundsForEntityInLayoutState(const std::shared_ptr<HTWorkspaceEntity>& entity,
                                                 const std::shared_ptr<HTLayoutState>& layoutState) const override;
    FNRect referenceBoundsForIdentifierInLayoutState(const std::string& identifier,
                                                     const std::shared_ptr<HTLayoutState>& layoutState) const override;
    FNRect _referenceFrameForApplicationIdentifierInLayoutState(const std::string& identifier,
                                                               const std::shared_ptr<HTLayoutState>& layoutState) const;

protected:
    void _addLayoutElementViewControllerForLayoutElementEntity(const std::shared_ptr<HTLayoutElementViewController>& controller,
                                                               const std::shared_ptr<HTLayoutElement>& element,
                                                               const std::shared_ptr<HTWorkspaceEntity>& entity) override;

private:
    const std::shared_ptr<HTAurigaSessionConfiguring> configuration_;
};
