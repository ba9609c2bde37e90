#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/forms/PlatformError.h"

namespace platform {

class Stream;

// Every kind of picture the game opens; each but Unknown is one row of pictureFormats(), in
// the same order.
enum class PictureFormat { Unknown, Bmp, Jpeg, Png, Gif, WebP, Tiff, Heif };

// Who decodes a format: the platform's own BMP or JPEG decoder, or one of the readers the
// windows install (ForeignPictureReader): Qt's image readers or libheif. The platform links
// neither; it only names them.
enum class PictureDecoder { Bmp, Jpeg, QtImageReader, Libheif };

// One kind of picture, everything the program knows of it.
struct PictureFormatRow {
    PictureFormat format;
    // As the player reads it: "формат HEIF не поддерживается".
    const char* name;
    // Whether the file's first bytes are of this kind; the file's name is never asked. Every
    // signature lies within the first kPictureHeadSize bytes.
    bool (*hasSignature)(std::span<const std::uint8_t> head);
    // The names the open dialog lists, separated by spaces ("*.tif *.tiff"); matched in any
    // letter case.
    const char* patterns;
    PictureDecoder decoder;
    // Reads the EXIF orientation (1 to 8) the file carries, for a decoder that does not turn
    // the picture upright itself; nullptr when the decoder does (JPEG, TIFF, HEIF) or the
    // format carries none.
    int (*orientation)(Stream& file);
};

inline constexpr std::size_t kPictureHeadSize = 64;

// The table, one row a format.
std::span<const PictureFormatRow> pictureFormats();

// The row of a format. Throws PictureNotReadable("не картинка") for Unknown.
const PictureFormatRow& pictureFormatRow(PictureFormat format);

// The format whose signature the file's first bytes carry (at least kPictureHeadSize of them,
// or the whole file when shorter); Unknown when none does.
PictureFormat detectPictureFormat(std::span<const std::uint8_t> head);

// The format's name as the player reads it ("PNG", "HEIF"); "" for Unknown.
const char* pictureFormatName(PictureFormat format);

// The refusal of a file the game cannot read: "не картинка" for Unknown, otherwise
// "формат <name> не поддерживается".
PictureNotReadable pictureNotReadable(PictureFormat format);

}  // namespace platform
