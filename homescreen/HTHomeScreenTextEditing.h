#pragma once

// A sheet about to cover the home screen puts its search away and ends typing in any field of the
// home screen's window, so no keyboard stays up under the sheet.
void HTDismissHomeScreenSearchAndTextEditing();
