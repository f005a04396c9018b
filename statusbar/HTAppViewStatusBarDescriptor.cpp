/*
 * Gives the descriptor's debugging text, its plain description followed by the hidden flag and
 * both breadcrumb titles.
 */
#include "statusbar/HTAppViewStatusBarDescriptor.h"

#include "foundation/FNFormat.h"

std::string HTAppViewStatusBarDescriptor::debugDescription() const
{
    return FNFormat("%@: forceHidden: %d, breadcrumbTitle: %@, breadcrumbSecondaryTitle: %@", description(),
                    forceHidden_ ? 1 : 0, breadcrumbTitle_, breadcrumbSecondaryTitle_);
}
