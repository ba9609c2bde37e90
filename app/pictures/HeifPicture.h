#pragma once

#include <string>

#include "platform/forms/Bitmap.h"
#include "platform/pictures/PictureLoader.h"

// HEIC/HEIF pictures through libheif: the primary image, turned and mirrored as the file says,
// its alpha composed over white. Both throw PlatformError when the file cannot be read. The
// probe gives the size under the format it is told.
platform::PictureInfo probeHeifPicture(const std::string& path, platform::PictureFormat format);
platform::Bitmap decodeHeifPicture(const std::string& path);
