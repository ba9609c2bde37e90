#pragma once

#include "platform/pictures/PictureLoader.h"

// The pictures the platform does not decode itself, each by the reader its row of the formats
// table names: Qt's image readers (PNG, GIF's first frame, WebP, TIFF) or libheif (HEIC). Each
// comes upright, as the file says it is to be shown, with its alpha composed over white. The
// windows install it at start-up; libheif is loaded with the first HEIC picture.
class ForeignPictures final : public platform::ForeignPictureReader {
public:
    platform::PictureInfo probe(const std::string& path, platform::PictureFormat format) override;
    platform::Bitmap decode(const std::string& path, platform::PictureFormat format) override;
};
