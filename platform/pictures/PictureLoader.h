#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/forms/Bitmap.h"

namespace platform {

enum class PictureFormat { Unknown, Bmp, Jpeg, Png, Gif, WebP, Tiff, Heif };

// Tells the format from the file's first bytes, never from its name: "BM", FF D8 FF, the PNG
// signature, GIF87a/GIF89a, RIFF....WEBP, II*\0 or MM\0*, and an ISO box "ftyp" of brand heic,
// heix, mif1, msf1 and their kin.
PictureFormat detectPictureFormat(std::span<const std::uint8_t> bytes);

// The format's name as the player reads it ("PNG", "HEIF").
const char* pictureFormatName(PictureFormat format);

// A picture's kind and its size as the player sees it: a JPEG whose orientation tag turns it a
// quarter turn has its width and height swapped.
struct PictureInfo {
    PictureFormat format = PictureFormat::Unknown;
    int width = 0;
    int height = 0;
};

// Reads the header only, never the pixels. Throws PlatformError when the file cannot be read
// or is damaged, PictureNotReadable when it is no picture the game can read.
PictureInfo probePicture(const std::string& path);

// Decodes a picture at full size, upright. Throws PlatformError when the file cannot be read or
// is damaged, PictureNotReadable when it is of no kind the game can read, PictureTooLarge when
// it is beyond the size a bitmap may have.
Bitmap loadPicture(const std::string& path);

// Decodes a picture reduced to exactly width x height, upright, by area averaging. A JPEG is
// decoded at the smallest scale M/8 whose output still covers width x height, so a picture too
// large to hold at full size is read too, up to kMaxReducibleSide a side.
Bitmap loadReducedPicture(const std::string& path, int width, int height);

// Decodes a picture quickly for a preview no larger than maxWidth x maxHeight, upright: a JPEG
// at the scale M/8 nearest above the pane, then area averaged to fit it. The aspect ratio is
// kept; a picture smaller than the pane keeps its size.
Bitmap loadPreviewPicture(const std::string& path, int maxWidth, int maxHeight);

// The largest side of a JPEG that loadReducedPicture reads: the largest the format can carry.
inline constexpr int kMaxReducibleSide = 65500;

// Reads the pictures of other kinds (PNG, GIF, WebP, TIFF, HEIF). The windows install one that
// uses their toolkit's image readers; the platform has none of its own.
class ForeignPictureReader {
public:
    virtual ~ForeignPictureReader() = default;
    // Throws as probePicture does.
    virtual PictureInfo probe(const std::string& path) = 0;
    // The picture at full size, upright, any alpha composed over white. Throws as loadPicture.
    virtual Bitmap decode(const std::string& path) = 0;
};

// Installs the reader of other kinds (not owned; nullptr for none) and gives the one before.
ForeignPictureReader* installForeignPictureReader(ForeignPictureReader* reader);

}  // namespace platform
