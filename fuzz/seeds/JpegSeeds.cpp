// JPEG seeds from libjpeg's compressor: the colour spaces the decoder converts, subsampled
// and full colour, baseline, progressive, arithmetic coding, restart markers and the marker
// segments other writers put in.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "Seeds.h"

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace seeds {

namespace {

struct Options {
    int width = 16;
    int height = 16;
    J_COLOR_SPACE input = JCS_RGB;
    int components = 3;
    J_COLOR_SPACE stored = JCS_UNKNOWN;  // JCS_UNKNOWN: libjpeg's choice for the input
    bool fullColour = false;             // no subsampling
    std::function<void(jpeg_compress_struct&)> tune;
    Bytes app1;  // the data of an APP1 segment to write, if any
};

Bytes compress(const Options& o) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(o.width);
    info.image_height = JDIMENSION(o.height);
    info.input_components = o.components;
    info.in_color_space = o.input;
    jpeg_set_defaults(&info);
    if (o.stored != JCS_UNKNOWN) jpeg_set_colorspace(&info, o.stored);
    jpeg_set_quality(&info, 80, TRUE);
    if (o.fullColour)
        for (int i = 0; i < info.num_components; ++i)
            info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    if (o.tune) o.tune(info);
    jpeg_start_compress(&info, TRUE);
    const char comment[] = "seed";
    jpeg_write_marker(&info, JPEG_COM, reinterpret_cast<const JOCTET*>(comment), 4);
    if (!o.app1.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, o.app1.data(), unsigned(o.app1.size()));
    const std::size_t rowSize = std::size_t(o.width) * std::size_t(o.components);
    Bytes row(rowSize);
    while (info.next_scanline < info.image_height) {
        for (std::size_t x = 0; x < rowSize; ++x)
            row[x] = std::uint8_t(x * 7 + info.next_scanline * 13 + (x % 5) * 40);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    jpeg_destroy_compress(&info);
    return out;
}

}  // namespace

Bytes smallJpeg() {
    Options o;
    o.width = 8;
    o.height = 8;
    return compress(o);
}

void writeJpegSeeds(const std::filesystem::path& folder) {
    const auto progressive = [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); };
    const auto arithmetic = [](jpeg_compress_struct& info) { info.arith_code = TRUE; };
    const auto restarts = [](jpeg_compress_struct& info) { info.restart_interval = 1; };
    const auto optimized = [](jpeg_compress_struct& info) { info.optimize_coding = TRUE; };
    const std::pair<const char*, Options> seeds[] = {
        {"colour-420.jpg", {}},
        {"colour-444.jpg", {.fullColour = true}},
        {"odd-size.jpg", {.width = 17, .height = 9}},
        {"one-pixel.jpg", {.width = 1, .height = 1}},
        {"grey.jpg", {.input = JCS_GRAYSCALE, .components = 1}},
        {"cmyk-adobe.jpg", {.input = JCS_CMYK, .components = 4}},
        {"ycck.jpg", {.input = JCS_CMYK, .components = 4, .stored = JCS_YCCK}},
        {"rgb-stored.jpg", {.stored = JCS_RGB}},
        {"progressive.jpg", {.tune = progressive}},
        {"progressive-grey.jpg", {.input = JCS_GRAYSCALE, .components = 1, .tune = progressive}},
        {"arithmetic.jpg", {.tune = arithmetic}},
        {"restarts.jpg", {.width = 24, .height = 24, .tune = restarts}},
        {"optimized.jpg", {.tune = optimized}},
    };
    for (const auto& [name, options] : seeds) writeWithDamage(folder, name, compress(options));

    // A CMYK picture without the Adobe marker stores the inks themselves.
    Options plainCmyk{.input = JCS_CMYK, .components = 4};
    plainCmyk.tune = [](jpeg_compress_struct& info) { info.write_Adobe_marker = FALSE; };
    writeWithDamage(folder, "cmyk-plain.jpg", compress(plainCmyk));

    // A photograph stored a quarter turn from upright, as cameras store portraits, and a wider
    // one the reduced decode takes at its smallest scale.
    writeWithDamage(folder, "exif-turned.jpg",
                    compress({.width = 24, .height = 16, .app1 = exifSegment(6)}));
    writeWithDamage(folder, "wide.jpg", compress({.width = 256, .height = 32}));
}

}  // namespace seeds
