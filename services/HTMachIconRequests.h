#pragma once

#include "foundation/FNValue.h"

#include <string>

class MPServerCall;

// Handlers of the badge, icon and icon-state requests.
int _HTXXSetApplicationBadgeNumber(MPServerCall& call);
int _HTXXSetApplicationBadgeString(MPServerCall& call);
int _HTXXCanAddIcon(MPServerCall& call);
int _HTXXAddWebClip(MPServerCall& call);
int _HTXXRemoveWebClip(MPServerCall& call);
int _HTXXCancelDownloadingIconForDisplayIdentifier(MPServerCall& call);
int _HTXXReloadIconForIdentifier(MPServerCall& call);
int _HTXXScrollToIconWithDisplayIdentifier(MPServerCall& call);
int _HTXXGetHomeScreenMetrics(MPServerCall& call);
int _HTXXGetIconState(MPServerCall& call);
int _HTXXGetPendingIconState(MPServerCall& call);
int _HTXXGetFlattenedIconState(MPServerCall& call);
int _HTXXSetIconState(MPServerCall& call);
int _HTXXGetDisplayIdentifiers(MPServerCall& call);
int _HTXXGetIconPNGData(MPServerCall& call);

// PNG bytes of the icon's home-screen image: 0, or 5 when there is no image. Any thread but main
// (the image is taken on the main queue).
int HTIconPNGDataForIdentifier(const std::string& identifier, FNData& bytes);
