/*
 * Records a row action button's style; the title is opaque white whatever the style.
 */
#include "toolkit/_PWTableViewCellActionButton.h"

#include "toolkit/PWColor.h"

void _PWTableViewCellActionButton::_configureWithStyle(int style)
{
    style_ = style;
    setTitleColorForState(PWColor::colorWithWhiteAlpha(1, 1), PWControlStateNormal);
}
