/*
 * Keeps the one table of picture formats; each row holds a signature test, the open dialog's
 * patterns, the decoder that reads the format and, where needed, an orientation reader. Every
 * lookup scans the table in order, and detection returns the first row whose signature matches the
 * file's first bytes. Unknown has no row: a lookup of its row throws, and its name comes back
 * empty.
 */
#include "platform/pictures/PictureFormats.h"

#include <cstring>
#include <string>

#include "platform/pictures/PictureChunks.h"

namespace platform {

namespace {

using Head = std::span<const std::uint8_t>;

// The size check comes before memcmp, so a head too short for the text gives false rather than
// reading past it. Because the length comes from strlen, the text cannot contain a zero byte; the
// TIFF test below calls memcmp directly for that reason.
bool startsWith(Head head, std::size_t at, const char* text) {
    const std::size_t n = std::strlen(text);
    return head.size() >= at + n && std::memcmp(head.data() + at, text, n) == 0;
}

// An ISO base media file opens with a box "ftyp" whose major brand says what it holds.
bool hasBrand(Head head, std::initializer_list<const char*> brands) {
    // The box's 4-byte size comes first, so its type "ftyp" sits at offset 4 and the major brand
    // at offset 8.
    if (!startsWith(head, 4, "ftyp")) return false;
    for (const char* brand : brands)
        if (startsWith(head, 8, brand)) return true;
    return false;
}

// The order of the rows is the order of the patterns in the open dialog's "Все картинки".
constexpr PictureFormatRow kFormats[] = {
    {PictureFormat::Bmp, "BMP", [](Head head) { return startsWith(head, 0, "BM"); }, "*.bmp",
     PictureDecoder::Bmp, nullptr},
    {PictureFormat::Jpeg, "JPEG", [](Head head) { return startsWith(head, 0, "\xFF\xD8\xFF"); },
     "*.jpg *.jpeg", PictureDecoder::Jpeg, nullptr},
    {PictureFormat::Png, "PNG", [](Head head) { return startsWith(head, 0, "\x89PNG\r\n\x1A\n"); },
     "*.png", PictureDecoder::QtImageReader, readPngOrientation},
    {PictureFormat::Gif, "GIF",
     [](Head head) { return startsWith(head, 0, "GIF87a") || startsWith(head, 0, "GIF89a"); },
     "*.gif", PictureDecoder::QtImageReader, nullptr},
    {PictureFormat::WebP, "WebP",
     [](Head head) { return startsWith(head, 0, "RIFF") && startsWith(head, 8, "WEBP"); }, "*.webp",
     PictureDecoder::QtImageReader, readWebpOrientation},
    {PictureFormat::Tiff, "TIFF",
     [](Head head) {
         // Intel's byte order, then Motorola's.
         return head.size() >= 4 && (std::memcmp(head.data(), "II\x2A\0", 4) == 0 ||
                                     std::memcmp(head.data(), "MM\0\x2A", 4) == 0);
     },
     "*.tif *.tiff", PictureDecoder::QtImageReader, nullptr},
    {PictureFormat::Heif, "HEIF",
     [](Head head) {
         return hasBrand(head, {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"});
     },
     "*.heic", PictureDecoder::Libheif, nullptr},
};

}  // namespace

std::span<const PictureFormatRow> pictureFormats() {
    return kFormats;
}

const PictureFormatRow& pictureFormatRow(PictureFormat format) {
    for (const PictureFormatRow& row : kFormats)
        if (row.format == format) return row;
    // Reached only for Unknown or any other value that has no row in the table.
    throw pictureNotReadable(PictureFormat::Unknown);
}

PictureFormat detectPictureFormat(std::span<const std::uint8_t> head) {
    for (const PictureFormatRow& row : kFormats)
        if (row.hasSignature(head)) return row.format;
    return PictureFormat::Unknown;
}

const char* pictureFormatName(PictureFormat format) {
    for (const PictureFormatRow& row : kFormats)
        if (row.format == format) return row.name;
    return "";
}

PictureNotReadable pictureNotReadable(PictureFormat format) {
    // These messages are the text the player reads.
    if (format == PictureFormat::Unknown) return PictureNotReadable("не картинка");
    return PictureNotReadable(std::string("формат ") + pictureFormatName(format) +
                              " не поддерживается");
}

}  // namespace platform
