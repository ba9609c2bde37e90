#pragma once

#include "platform/pictures/PictureLoader.h"

// The pictures the platform does not decode itself, each by the reader its row of the formats
// table names: Qt's image readers (PNG, GIF's first frame, WebP, TIFF) or libheif (HEIC). Each
// comes upright, as the file says it is to be shown, with its alpha composed over white. The
// windows install it at start-up.
class ForeignPictures final : public platform::ForeignPictureReader {
public:
    ForeignPictures();
    ~ForeignPictures() override;
    ForeignPictures(const ForeignPictures&) = delete;
    ForeignPictures& operator=(const ForeignPictures&) = delete;

    platform::PictureInfo probe(const std::string& path, platform::PictureFormat format) override;
    platform::Bitmap decode(const std::string& path, platform::PictureFormat format) override;
};
