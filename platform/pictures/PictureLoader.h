#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/Bitmap.h"
#include "platform/pictures/PictureFormats.h"

namespace platform {

// A picture's kind and its size as the player sees it: a JPEG whose orientation tag turns it a
// quarter turn has its width and height swapped.
struct PictureInfo {
    PictureFormat format = PictureFormat::Unknown;
    int width = 0;
    int height = 0;
};

// Throws PictureSizeRefused with the reason the player reads for a picture of no pixels, and
// PictureTooLarge for one larger than the game holds whole.
void checkPictureSize(std::int64_t width, std::int64_t height);

// Tells the format from the file's first bytes, for a caller that needs no size. Throws
// PlatformError when the file cannot be read.
PictureFormat detectPictureFileFormat(const std::string& path);

// Tells the format from the file's first bytes and reads the header only, never the pixels.
// Throws PlatformError when the file cannot be read or is damaged, PictureNotReadable when it
// is no picture the game can read, PictureSizeRefused when it is empty or, but for a JPEG,
// which is read reduced, larger than the game holds (PictureTooLarge).
PictureInfo probePicture(const std::string& path);

// The loaders below are given the format the probe or detectPictureFileFormat found and read
// the file as that kind.

// Decodes a picture at full size, upright, any alpha composed over white. Throws PlatformError when
// the file cannot be read or is damaged, PictureNotReadable when it is of no kind the game can
// read, PictureTooLarge when it is beyond the size a bitmap may have.
Bitmap loadPicture(const std::string& path, PictureFormat format);

// Decodes a picture reduced to exactly width x height, upright, by area averaging. A JPEG is
// decoded at the smallest scale M/8 whose output still covers width x height, so a picture too
// large to hold at full size is read too, up to kMaxReducibleSide a side.
Bitmap loadReducedPicture(const std::string& path, PictureFormat format, int width, int height);

// Decodes a picture quickly for a preview no larger than maxWidth x maxHeight, upright: a JPEG
// at the scale M/8 nearest above the pane, then area averaged to fit it. The aspect ratio is
// kept; a picture smaller than the pane keeps its size.
Bitmap loadPreviewPicture(const std::string& path, PictureFormat format, int maxWidth,
                          int maxHeight);

// The same, for a caller that has not asked for the format: it is told from the file first.
Bitmap loadPicture(const std::string& path);
Bitmap loadReducedPicture(const std::string& path, int width, int height);

// The largest side of a JPEG that loadReducedPicture reads: the largest the format can carry.
inline constexpr int kMaxReducibleSide = 65500;

// Reads the formats whose row names a decoder of the windows (Qt's image readers, libheif):
// the platform links neither. The windows install one at start-up.
class ForeignPictureReader {
public:
    virtual ~ForeignPictureReader() = default;
    // Given the format the file's first bytes tell. Throws as probePicture does.
    virtual PictureInfo probe(const std::string& path, PictureFormat format) = 0;
    // The picture at full size, upright, any alpha composed over white. Throws as loadPicture.
    virtual Bitmap decode(const std::string& path, PictureFormat format) = 0;
};

// Installs the reader of other kinds (not owned; nullptr for none) and gives the one before.
ForeignPictureReader* installForeignPictureReader(ForeignPictureReader* reader);

}  // namespace platform
