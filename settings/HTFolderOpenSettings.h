#pragma once

#include "settings/HTFolderZoomSettings.h"

// The folder zoom's values for opening a folder.
class HTFolderOpenSettings : public HTFolderZoomSettings {
public:
    void setDefaultValues() override;
};
