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

std::optional<std::string> HTNeighbourAddExternalDocumentToBundle(const std::string&, const std::string&)
{
    return std::nullopt;
}

std::string HTNeighbourTypeIdentifierForFilenameExtension(const std::string& extension)
{
    return "dyn.ext." + extension;
}
