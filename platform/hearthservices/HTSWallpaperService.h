#pragma once

// What clients and the shell share of the wallpaper service.
inline constexpr char HTSWallpaperServiceIdentifier[] = "com.varnel.hearth.wallpaper-service";
inline constexpr char HTSWallpaperFetchServiceEntitlement[] = "com.varnel.hearth.wallpaper.fetch";
inline constexpr char kHTSWallpaperServiceClientMessageKeyVariant[] = "variant";
inline constexpr char kHTSWallpaperServiceClientMessageKeyImageData[] = "imageData";
