// EXIF seeds: the data of APP1 segments as cameras write them, in both byte orders, with the
// orientation among other entries of the first directory and a second directory after it.
#include "Seeds.h"

namespace seeds {

namespace {

class Writer {
public:
    explicit Writer(bool bigEndian) : bigEndian_(bigEndian) {}
    void u16(unsigned v) {
        if (bigEndian_)
            bytes.insert(bytes.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
        else
            bytes.insert(bytes.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
    }
    void u32(unsigned v) {
        if (bigEndian_) {
            u16(v >> 16);
            u16(v & 0xFFFF);
        } else {
            u16(v & 0xFFFF);
            u16(v >> 16);
        }
    }
    // One directory entry whose value fits in its 4-byte field.
    void entry(unsigned tag, unsigned type, unsigned count, unsigned value) {
        u16(tag);
        u16(type);
        u32(count);
        if (type == 3) {
            u16(value);
            u16(0);
        } else {
            u32(value);
        }
    }
    Bytes bytes = {'E', 'x', 'i', 'f', 0, 0};

private:
    bool bigEndian_;
};

Bytes cameraSegment(bool bigEndian, int orientation) {
    Writer w(bigEndian);
    w.bytes.insert(w.bytes.end(), 2, std::uint8_t(bigEndian ? 'M' : 'I'));
    w.u16(42);
    w.u32(8);
    w.u16(5);
    w.entry(0x010F, 2, 4, 0x00414141);  // make, "AAA"
    w.entry(0x0112, 3, 1, unsigned(orientation));
    w.entry(0x011A, 5, 1, 200);  // x resolution, a rational elsewhere
    w.entry(0x0128, 3, 1, 2);    // resolution unit
    w.entry(0x8769, 4, 1, 200);  // the EXIF directory
    w.u32(8 + 2 + 5 * 12 + 4);   // the next directory, right after this one
    w.u16(1);
    w.entry(0x0201, 4, 1, 0);  // thumbnail offset
    w.u32(0);
    return w.bytes;
}

}  // namespace

void writeExifSeeds(const std::filesystem::path& folder) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const bool bigEndian = orientation % 2 == 0;
        writeWithDamage(folder, "orientation" + std::to_string(orientation) + ".exif",
                        cameraSegment(bigEndian, orientation));
    }
}

Bytes exifSegment(int orientation) {
    return cameraSegment(orientation % 2 == 0, orientation);
}

}  // namespace seeds
