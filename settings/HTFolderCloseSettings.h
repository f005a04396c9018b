#pragma once

#include "settings/HTFolderZoomSettings.h"

// The folder zoom's values for closing a folder.
class HTFolderCloseSettings : public HTFolderZoomSettings {
public:
    void setDefaultValues() override;
};
