/*
 * Reads PNG and WebP chunk headers from a Stream by seeking to each chunk and reading only the
 * bytes it needs, so pixel data is never loaded. readPngHeader checks the signature and the IHDR
 * chunk, then walks the chunks until IDAT or IEND, keeping the tRNS chunk's place and data and the
 * eXIf orientation. readWebpOrientation walks the RIFF chunks within both the RIFF length and the
 * file size, looking for the EXIF chunk. Both walks stop quietly at a short read or at a length
 * that runs past the end, keeping whatever they had found by then.
 */
#include "platform/pictures/PictureChunks.h"

#include <algorithm>
#include <cstring>

#include "platform/pictures/ExifOrientation.h"

namespace platform {

namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A PNG chunk's data has a length and a type before it and a checksum after it.
constexpr std::int64_t kChunkFrame = 12;
// No chunk's data is longer than this.
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;
// EXIF data as long as a JPEG's APP1 segment may be: the orientation lies in its first part.
constexpr std::uint32_t kMaxExifRead = 65535;

std::uint32_t littleEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Sets the position before every read, so no walk depends on where an earlier read left the
// stream; a short read returns false, which ends the walk.
bool readAt(Stream& file, std::int64_t at, void* buffer, std::size_t count) {
    file.setPosition(at);
    return file.read(buffer, count) == count;
}

}  // namespace

std::optional<PngHeader> readPngHeader(Stream& file) {
    // The 8-byte signature, the IHDR chunk's length and type, and its 13 data bytes; the IHDR
    // checksum is not read.
    std::uint8_t head[8 + 8 + 13];
    // IHDR must be the first chunk: its length is at offset 8, its type at 12, and its length must
    // be exactly 13.
    if (!readAt(file, 0, head, sizeof head) ||
        std::memcmp(head, kSignature, sizeof kSignature) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0 || bigEndian32(head + 8) != 13)
        return std::nullopt;
    PngHeader header;
    header.width = bigEndian32(head + 16);
    header.height = bigEndian32(head + 20);
    header.bitDepth = head[24];
    header.colourType = head[25];

    const std::int64_t end = file.size();
    // The first chunk after IHDR starts at 8 + 12 + 13 = 33; at least 8 bytes must remain to hold
    // a chunk's length and type.
    for (std::int64_t at = 8 + kChunkFrame + 13; at + 8 <= end;) {
        std::uint8_t frame[8];
        if (!readAt(file, at, frame, sizeof frame)) break;
        const std::uint32_t length = bigEndian32(frame);
        // The data and its checksum must fit in the file: with at = 33 and end = 100, a length of
        // 60 exceeds 100 - 33 - 12 = 55 and stops the walk. This also bounds the resize below by
        // the file size.
        if (length > kMaxChunkLength || length > end - at - kChunkFrame) break;
        const char* type = reinterpret_cast<const char*>(frame + 4);
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) break;
        if (std::memcmp(type, "tRNS", 4) == 0) {
            header.transparencyAt = at;
            header.transparencySize = kChunkFrame + length;
            header.transparency.resize(length);
            if (!readAt(file, at + 8, header.transparency.data(), length)) break;
        } else if (std::memcmp(type, "eXIf", 4) == 0) {
            // Only the first kMaxExifRead bytes are read, however long the chunk is.
            std::vector<std::uint8_t> exif(std::min(length, kMaxExifRead));
            if (!readAt(file, at + 8, exif.data(), exif.size())) break;
            // A later eXIf chunk overrides an earlier one.
            header.orientation = readEmbeddedExifOrientation(exif);
        }
        at += kChunkFrame + length;
    }
    return header;
}

int readPngOrientation(Stream& file) {
    const std::optional<PngHeader> header = readPngHeader(file);
    return header ? header->orientation : 1;
}

int readWebpOrientation(Stream& file) {
    std::uint8_t head[12];
    if (!readAt(file, 0, head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WEBP", 4) != 0)
        return 1;
    // The chunks lie within the RIFF's own length, and within the file.
    const std::int64_t end =
        std::min<std::int64_t>(file.size(), 8 + std::int64_t(littleEndian32(head + 4)));
    for (std::int64_t at = 12; at + 8 <= end;) {
        std::uint8_t frame[8];
        if (!readAt(file, at, frame, sizeof frame)) break;
        const std::uint32_t length = littleEndian32(frame + 4);
        // Only the data has to fit here: unlike PNG, a RIFF chunk has no checksum after it.
        if (length > end - at - 8) break;
        if (std::memcmp(frame, "EXIF", 4) == 0) {
            std::vector<std::uint8_t> exif(std::min(length, kMaxExifRead));
            if (!readAt(file, at + 8, exif.data(), exif.size())) break;
            return readEmbeddedExifOrientation(exif);
        }
        // A chunk of length 5 moves the walk on by 8 + 5 + 1 = 14 bytes.
        at += 8 + length + (length & 1);  // each chunk padded to an even length
    }
    return 1;
}

}  // namespace platform
