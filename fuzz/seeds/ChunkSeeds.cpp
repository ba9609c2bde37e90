// Chunk seeds: PNG and WebP files as far as their chunk readers look, with a transparent
// colour and EXIF orientations (with and without "Exif\0\0" before the TIFF data). Their pixel
// data and checksums are placeholders, which the readers never look at.
#include "Seeds.h"

namespace seeds {

namespace {

void bigEndian32(Bytes& out, std::uint32_t v) {
    out.insert(out.end(), {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8),
                           std::uint8_t(v)});
}

void littleEndian32(Bytes& out, std::uint32_t v) {
    out.insert(out.end(), {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                           std::uint8_t(v >> 24)});
}

void pngChunk(Bytes& out, const char* type, const Bytes& data) {
    bigEndian32(out, std::uint32_t(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    bigEndian32(out, 0);
}

void riffChunk(Bytes& out, const char* type, const Bytes& data) {
    out.insert(out.end(), type, type + 4);
    littleEndian32(out, std::uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) out.push_back(0);
}

Bytes exifData(int orientation, bool named) {
    Bytes data = exifSegment(orientation);
    if (!named) data.erase(data.begin(), data.begin() + 6);
    return data;
}

Bytes png(int orientation) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    pngChunk(out, "IHDR", {0, 0, 0, 5, 0, 0, 0, 3, 16, 2, 0, 0, 0});  // 5 x 3, 16-bit colour
    pngChunk(out, "tRNS", {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC});
    pngChunk(out, "eXIf", exifData(orientation, orientation % 3 == 0));
    pngChunk(out, "IDAT", {0x78, 0x9C, 0x63, 0, 0, 0, 1, 0, 1});
    pngChunk(out, "IEND", {});
    return out;
}

Bytes webp(int orientation) {
    Bytes chunks;
    riffChunk(chunks, "VP8X", {0x08, 0, 0, 0, 4, 0, 0, 2, 0, 0});  // EXIF; 5 x 3
    riffChunk(chunks, "VP8L", {0x2F, 4, 0x80, 0, 0, 0x07, 0x10, 0x11, 0x11, 0x88, 0x88});
    riffChunk(chunks, "EXIF", exifData(orientation, orientation % 3 == 0));
    Bytes out = {'R', 'I', 'F', 'F'};
    littleEndian32(out, std::uint32_t(4 + chunks.size()));
    out.insert(out.end(), {'W', 'E', 'B', 'P'});
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

}  // namespace

void writeChunkSeeds(const std::filesystem::path& folder) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const std::string name = "orientation" + std::to_string(orientation);
        writeWithDamage(folder, name + ".png", png(orientation));
        writeWithDamage(folder, name + ".webp", webp(orientation));
    }
}

}  // namespace seeds
