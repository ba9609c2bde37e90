/*
 * Builds JPEG files in memory for the picture tests. compressJpeg makes a file with libjpeg's
 * compressor, exifOrientationData makes an EXIF payload holding one orientation tag, and withApp1
 * splices such a payload in as an APP1 segment right after the start-of-image marker.
 * baselineFrameAt locates the frame header so tests can read or alter the stored size.
 */
#include "TestJpeg.h"

#include <cstdlib>

namespace testing_support {

std::vector<std::uint8_t> compressJpeg(int width, int height, J_COLOR_SPACE space, int components,
                                       const std::vector<std::uint8_t>& samples, bool adobeMarker,
                                       bool progressive) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // This is libjpeg's standard error handler, which ends the program on a fatal error rather
    // than throwing.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows buffer with malloc; it is copied out and freed with std::free
    // below.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = space;
    // Defaults depend on in_color_space, so that must be set first; the quality and sampling set
    // next override them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    // Factors of 1 on every component cancel the default chroma subsampling.
    for (int i = 0; i < info.num_components; ++i)
        info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    info.write_Adobe_marker = adobeMarker ? TRUE : FALSE;
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // samples must hold height rows of this size, e.g. 32 wide RGB is 96 bytes per row.
    const std::size_t rowSize = std::size_t(width) * std::size_t(components);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + info.next_scanline * rowSize);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    jpeg_destroy_compress(&info);
    return out;
}

std::size_t baselineFrameAt(const std::vector<std::uint8_t>& jpeg) {
    // The scan starts past the two SOI bytes and stops while the marker, length, precision, height
    // and width still fit in the file.
    for (std::size_t at = 2; at + 9 < jpeg.size(); ++at)
        if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xC0) return at;
    return jpeg.size();
}

std::vector<std::uint8_t> exifOrientationData(int orientation, bool bigEndian) {
    std::vector<std::uint8_t> data = {'E', 'x', 'i', 'f', 0, 0};
    const auto u16 = [&](unsigned v) {
        if (bigEndian)
            data.insert(data.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
        else
            data.insert(data.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
    };
    const auto u32 = [&](unsigned v) {
        bigEndian ? (u16(v >> 16), u16(v & 0xFFFF)) : (u16(v & 0xFFFF), u16(v >> 16));
    };
    data.insert(data.end(),
                {std::uint8_t(bigEndian ? 'M' : 'I'), std::uint8_t(bigEndian ? 'M' : 'I')});
    u16(42);
    // Offsets count from the byte-order mark at payload index 6, so 8 puts the directory at index
    // 14.
    u32(8);       // the first directory right after the header
    u16(1);       // one entry:
    u16(0x0112);  // orientation,
    u16(3);       // SHORT,
    u32(1);       // one of them,
    u16(unsigned(orientation));
    u16(0);  // the rest of the value field
    u32(0);  // no next directory
    return data;
}

std::vector<std::uint8_t> withApp1(const std::vector<std::uint8_t>& jpeg,
                                   const std::vector<std::uint8_t>& data) {
    // The length field counts its own two bytes, e.g. a 32-byte payload gives 34 (00 22), so data
    // can be at most 65533 bytes.
    const std::size_t length = data.size() + 2;
    // Keeps the two SOI bytes so the new segment follows them.
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), {0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length)});
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

}  // namespace testing_support
