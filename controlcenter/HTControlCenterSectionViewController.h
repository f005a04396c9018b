#pragma once

#include "controlcenter/HTControlCenterObserver.h"
#include "foundation/FNGeometry.h"
#include "toolkit/PWViewController.h"

#include <memory>
#include <string>

class HTControlCenterSectionView;
class HTControlCenterSectionViewController;
class HTControlCenterSettings;
class HTControlCenterStatusUpdate;

// How a section talks to the panel it sits in.
class HTControlCenterSectionViewControllerDelegate {
public:
    virtual ~HTControlCenterSectionViewControllerDelegate() = default;
    // The section's answer to enabledForOrientation may have changed.
    virtual void noteSectionEnabledStateDidChange(HTControlCenterSectionViewController& section) = 0;
    virtual void sectionPublishStatusUpdate(HTControlCenterSectionViewController& section,
                                            const std::shared_ptr<HTControlCenterStatusUpdate>& update) = 0;
    virtual void sectionWantsControlCenterDismissal(HTControlCenterSectionViewController& section) = 0;
};

// The base of every section of the control centre: its view, whether it shows in an orientation,
// the size it wants, and the panel's comings and goings.
class HTControlCenterSectionViewController : public PWViewController, public HTControlCenterObserver {
public:
    // A content height of this much leaves the section out of the panel's height.
    static constexpr double kLeftOutOfContentHeight = 3.4028234663852886e38; // the largest finite float

    // Made with the view class's instance, zero frame.
    void loadView() override;
    virtual std::shared_ptr<HTControlCenterSectionView> makeSectionView() const;
    // Subclasses name themselves; the base's is a programming error.
    virtual std::string sectionIdentifier() const;
    std::shared_ptr<HTControlCenterSectionView> sectionView();
    virtual bool enabledForOrientation(int) const { return true; }
    virtual FNSize contentSizeForOrientation(int) const { return {}; }
    virtual void noteSettingsDidUpdate(const std::shared_ptr<HTControlCenterSettings>&) {}

    std::shared_ptr<HTControlCenterSectionViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTControlCenterSectionViewControllerDelegate>& delegate) { delegate_ = delegate; }

private:
    std::weak_ptr<HTControlCenterSectionViewControllerDelegate> delegate_;
};
