#include "car/HTAurigaIconImageView.h"

#include "homescreen/icons/HTIconImageFormats.h"
#include "iconmodel/HTIconSupport.h"

double HTAurigaIconImageView::cornerRadius()
{
    // The icon shape's corner is the same share of the side in every format.
    return HTIconImageVisibleSizeForFormat(kHTIconImageFormatCarDisplay).width * 0.225;
}
