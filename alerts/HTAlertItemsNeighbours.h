#pragma once

// What the alert-items queue asks of its neighbours, and the stand-ins for services not built
// yet (see STANDINS.md).

#include <optional>
#include <string>

// Whether the user-session controller is logging the user out (no before the application object
// made it).
bool HTNeighbourIsLoggingOut();
// Whether the event-routing layer reports an attached hardware keyboard.
bool HTNeighbourIsHardwareKeyboardAttached();
// The icon controller is told that a sheet covers its views, so it lets go of a grabbed icon.
void HTNeighbourNoteIconViewCovered();
// The application's container takes the document (no container service yet): always, so no
// error is ever answered.
std::optional<std::string> HTNeighbourAddExternalDocumentToBundle(const std::string& url, const std::string& bundleID);
// No type-identifier service: a filename extension's identifier is its dynamic form.
std::string HTNeighbourTypeIdentifierForFilenameExtension(const std::string& extension);
