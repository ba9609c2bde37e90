/*
 * Makes JPEG test files with libjpeg's compressor, writing into a memory buffer, and edits them
 * afterwards. It can find the baseline frame header in a file. It can also build a one-entry EXIF
 * orientation block and splice that in as an APP1 segment right after the start-of-image marker.
 */
#include "testkit/JpegFile.h"

#include <cstdlib>

namespace testkit {

std::vector<std::uint8_t> compressJpeg(const JpegOptions& o,
                                       const std::vector<std::uint8_t>& samples) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // libjpeg's standard error manager ends the process on a fatal error instead of returning to
    // this code.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates and grows the buffer itself; buffer and size hold the finished file
    // only after jpeg_finish_compress, and the buffer is released with free below.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(o.width);
    info.image_height = JDIMENSION(o.height);
    info.input_components = o.components;
    info.in_color_space = o.input;
    // jpeg_set_defaults reads in_color_space, so the input fields must be set before it, and every
    // override must come after it.
    jpeg_set_defaults(&info);
    if (o.stored != JCS_UNKNOWN) jpeg_set_colorspace(&info, o.stored);
    jpeg_set_quality(&info, o.quality, TRUE);
    // Sampling factors of 1 on every component keep chroma at full resolution.
    if (o.fullColour)
        for (int i = 0; i < info.num_components; ++i)
            info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    if (o.adobeMarker) info.write_Adobe_marker = *o.adobeMarker ? TRUE : FALSE;
    // tune runs last before compression starts, so its settings override everything set above.
    if (o.tune) o.tune(info);
    jpeg_start_compress(&info, TRUE);
    // Extra markers may only be written after jpeg_start_compress and before the first scanline,
    // so the comment and APP1 follow the markers libjpeg writes itself.
    if (!o.comment.empty())
        jpeg_write_marker(&info, JPEG_COM, reinterpret_cast<const JOCTET*>(o.comment.data()),
                          unsigned(o.comment.size()));
    if (!o.app1.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, o.app1.data(), unsigned(o.app1.size()));
    const std::size_t rowSize = std::size_t(o.width) * std::size_t(o.components);
    while (info.next_scanline < info.image_height) {
        // Rows are read from samples at width × components bytes each, so samples must hold height
        // such rows; the const_cast only matches libjpeg's row type.
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + info.next_scanline * rowSize);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The output is copied out before the libjpeg-owned buffer is freed.
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    jpeg_destroy_compress(&info);
    return out;
}

std::vector<std::uint8_t> compressJpeg(int width, int height, J_COLOR_SPACE space, int components,
                                       const std::vector<std::uint8_t>& samples, bool adobeMarker,
                                       bool progressive) {
    // Quality 95 with no subsampling keeps flat blocks close to their input, as the tests expect.
    JpegOptions options{.width = width,
                        .height = height,
                        .input = space,
                        .components = components,
                        .quality = 95,
                        .fullColour = true,
                        .adobeMarker = adobeMarker};
    if (progressive)
        options.tune = [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); };
    return compressJpeg(options, samples);
}

std::size_t baselineFrameAt(const std::vector<std::uint8_t>& jpeg) {
    // The scan starts past the start-of-image marker and needs room for the header's fields after
    // FF C0; with no FF C0 found, as in a progressive file, it returns the size.
    for (std::size_t at = 2; at + 9 < jpeg.size(); ++at)
        if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xC0) return at;
    return jpeg.size();
}

std::vector<std::uint8_t> exifOrientationData(int orientation, bool bigEndian) {
    // The EXIF identifier and two zero bytes come before the TIFF header, from which every offset
    // below is counted.
    std::vector<std::uint8_t> data = {'E', 'x', 'i', 'f', 0, 0};
    const auto u16 = [&](unsigned v) {
        if (bigEndian)
            data.insert(data.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
        else
            data.insert(data.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
    };
    const auto u32 = [&](unsigned v) {
        // In big-endian order the high 16 bits come first.
        bigEndian ? (u16(v >> 16), u16(v & 0xFFFF)) : (u16(v & 0xFFFF), u16(v >> 16));
    };
    data.insert(data.end(),
                {std::uint8_t(bigEndian ? 'M' : 'I'), std::uint8_t(bigEndian ? 'M' : 'I')});
    // 42 follows the byte-order mark in a TIFF header; the first directory sits at offset 8, right
    // after this 8-byte header.
    u16(42);
    u32(8);       // the first directory right after the header
    u16(1);       // one entry:
    u16(0x0112);  // orientation,
    u16(3);       // SHORT,
    u32(1);       // one of them,
    // A SHORT value sits in the first two of the four value bytes, in either byte order.
    u16(unsigned(orientation));
    u16(0);  // the rest of the value field
    u32(0);  // no next directory
    return data;
}

std::vector<std::uint8_t> withApp1(const std::vector<std::uint8_t>& jpeg,
                                   const std::vector<std::uint8_t>& data) {
    // The segment length counts its own two bytes but not the marker: the 32 bytes of
    // exifOrientationData give 34.
    const std::size_t length = data.size() + 2;
    // The first two bytes are the start-of-image marker, so the input must hold at least those two
    // bytes.
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), {0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length)});
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

}  // namespace testkit
