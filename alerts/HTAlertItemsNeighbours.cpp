#include "alerts/HTAlertItemsNeighbours.h"

bool HTNeighbourIsLoggingOut()
{
    return false;
}

bool HTNeighbourIsHardwareKeyboardAttached()
{
    return false;
}

void HTNeighbourNoteIconViewCovered() {}
