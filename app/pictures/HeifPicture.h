#pragma once

#include <string>

#include "platform/forms/Bitmap.h"
#include "platform/pictures/PictureLoader.h"

// HEIC/HEIF pictures through libheif: the primary image, turned and mirrored as the file says,
// its alpha composed over white, the size the probe gives already turned. Both throw
// PlatformError with libheif's words when the file cannot be read, PictureNotReadable for a
// kind or feature libheif does not read, PictureTooLarge beyond the bitmap's limits.
platform::PictureInfo probeHeifPicture(const std::string& path, platform::PictureFormat format);
platform::Bitmap decodeHeifPicture(const std::string& path, platform::PictureFormat format);
