#pragma once

class PWViewController;

// Whether the notification centre's pages and columns run right to left: exactly when the
// application's interface does.
bool nc_shouldReverseLayoutDirection(const PWViewController& viewController);
