/*
 * Supplies the defaults a section starts from: a plain section view with a zero frame, and an
 * identifier that must be overridden.
 */
#include "controlcenter/HTControlCenterSectionViewController.h"

#include "controlcenter/HTControlCenterSectionView.h"
#include "foundation/FNAssert.h"

void HTControlCenterSectionViewController::loadView()
{
    setView(makeSectionView());
}

std::shared_ptr<HTControlCenterSectionView> HTControlCenterSectionViewController::makeSectionView() const
{
    return std::make_shared<HTControlCenterSectionView>(FNRect{});
}

std::string HTControlCenterSectionViewController::sectionIdentifier() const
{
    // Raises instead of returning a value, so a subclass without its own identifier fails at the
    // first request.
    FNRaiseInternalInconsistency("for subclasses");
}

std::shared_ptr<HTControlCenterSectionView> HTControlCenterSectionViewController::sectionView()
{
    // Null when the view is not a section view.
    return std::dynamic_pointer_cast<HTControlCenterSectionView>(view());
}
