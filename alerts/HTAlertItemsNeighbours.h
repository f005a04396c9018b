#pragma once

// What the alert-items queue asks of subsystems not built yet (see STANDINS.md).

#include <optional>
#include <string>

// No user session logs out (login/): the multi-user controller does not exist yet.
bool HTNeighbourIsLoggingOut();
// No hardware keyboard is ever attached (the event-routing layer reports none), so no item
// unlocks the interface by itself.
bool HTNeighbourIsHardwareKeyboardAttached();
// The icon controller is told that a sheet covers its views (it keeps no such state yet).
void HTNeighbourNoteIconViewCovered();
// The application's container takes the document (no container service yet): always, so no
// error is ever answered.
std::optional<std::string> HTNeighbourAddExternalDocumentToBundle(const std::string& url, const std::string& bundleID);
// No type-identifier service: a filename extension's identifier is its dynamic form.
std::string HTNeighbourTypeIdentifierForFilenameExtension(const std::string& extension);
