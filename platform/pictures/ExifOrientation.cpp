#include "platform/pictures/ExifOrientation.h"

#include <cstddef>
#include <cstring>

namespace platform {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;
constexpr std::size_t kEntrySize = 12;

// The TIFF data of EXIF, read in the byte order its header names. Every read is
// checked against the span's end.
class TiffReader {
public:
    TiffReader(std::span<const std::uint8_t> data, bool bigEndian)
        : data_(data), bigEndian_(bigEndian) {}

    bool has(std::size_t at, std::size_t count) const {
        return at <= data_.size() && count <= data_.size() - at;
    }
    std::uint16_t u16(std::size_t at) const {
        const std::uint8_t a = data_[at], b = data_[at + 1];
        return bigEndian_ ? std::uint16_t(a << 8 | b) : std::uint16_t(b << 8 | a);
    }
    std::uint32_t u32(std::size_t at) const {
        const std::uint32_t hi = u16(at), lo = u16(at + 2);
        return bigEndian_ ? hi << 16 | lo : lo << 16 | hi;
    }
    std::size_t size() const { return data_.size(); }

private:
    std::span<const std::uint8_t> data_;
    bool bigEndian_;
};

const char kExifName[] = {'E', 'x', 'i', 'f', 0, 0};

bool startsWithExifName(std::span<const std::uint8_t> data) {
    return data.size() >= sizeof kExifName &&
           std::memcmp(data.data(), kExifName, sizeof kExifName) == 0;
}

}  // namespace

int readExifOrientation(std::span<const std::uint8_t> app1) {
    if (!startsWithExifName(app1)) return 1;
    return readTiffOrientation(app1.subspan(sizeof kExifName));
}

int readEmbeddedExifOrientation(std::span<const std::uint8_t> exif) {
    if (startsWithExifName(exif)) exif = exif.subspan(sizeof kExifName);
    return readTiffOrientation(exif);
}

int readTiffOrientation(std::span<const std::uint8_t> tiff) {
    if (tiff.size() < 8) return 1;
    bool bigEndian;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        bigEndian = false;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        bigEndian = true;
    else
        return 1;
    const TiffReader in(tiff, bigEndian);
    if (in.u16(2) != 42) return 1;
    const std::size_t directory = in.u32(4);
    if (directory < 8 || !in.has(directory, 2)) return 1;
    // Only the entries that lie within the segment are looked at, whatever the count says.
    const std::size_t entries = in.u16(directory);
    for (std::size_t k = 0; k < entries; ++k) {
        const std::size_t at = directory + 2 + k * kEntrySize;
        if (!in.has(at, kEntrySize)) break;
        if (in.u16(at) != kOrientationTag) continue;
        const std::uint16_t type = in.u16(at + 2);
        if (in.u32(at + 4) != 1) return 1;
        // The value is held in the entry itself, at the start of its 4-byte field.
        const std::uint32_t value = type == kShort  ? in.u16(at + 8)
                                    : type == kLong ? in.u32(at + 8)
                                                    : 0;
        return value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}

}  // namespace platform
