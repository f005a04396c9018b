#pragma once

// Sets the application's status-bar style and shows it on the application's own bar once that
// bar exists, its legibility and colour kept.
void HTSetApplicationStatusBarStyle(long style);
