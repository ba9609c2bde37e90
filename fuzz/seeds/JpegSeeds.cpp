// JPEG seeds from libjpeg's compressor: the colour spaces the decoder converts, subsampled
// and full colour, baseline, progressive, arithmetic coding, restart markers and the marker
// segments other writers put in.
#include <utility>

#include "Seeds.h"
#include "testkit/JpegFile.h"

namespace seeds {

namespace {

using Options = testkit::JpegOptions;

// Every seed carries a comment marker, as the files of other writers do.
Bytes compress(Options o) {
    o.comment = "seed";
    const std::size_t rowSize = std::size_t(o.width) * std::size_t(o.components);
    Bytes samples(rowSize * std::size_t(o.height));
    for (std::size_t y = 0; y < std::size_t(o.height); ++y)
        for (std::size_t x = 0; x < rowSize; ++x)
            samples[y * rowSize + x] = std::uint8_t(x * 7 + y * 13 + (x % 5) * 40);
    return testkit::compressJpeg(o, samples);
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
    writeWithDamage(folder, "cmyk-plain.jpg",
                    compress({.input = JCS_CMYK, .components = 4, .adobeMarker = false}));

    // A photograph stored a quarter turn from upright, as cameras store portraits, and a wider
    // one the reduced decode takes at its smallest scale.
    writeWithDamage(folder, "exif-turned.jpg",
                    compress({.width = 24, .height = 16, .app1 = exifSegment(6)}));
    writeWithDamage(folder, "wide.jpg", compress({.width = 256, .height = 32}));
}

}  // namespace seeds
