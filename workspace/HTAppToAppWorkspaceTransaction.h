#pragma once

#include "workspace/HTToAppsWorkspaceTransaction.h"

// The usual launch: from what the display shows to the request's applications (or home screen).
class HTAppToAppWorkspaceTransaction : public HTToAppsWorkspaceTransaction {
public:
    using HTToAppsWorkspaceTransaction::HTToAppsWorkspaceTransaction;
};
