// A JPEG whose frame header claims no pixels at all, in either direction, is refused with
// libjpeg's message; the header is changed in a real file from libjpeg's compressor.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/JpegCodec.h"
#include "platform/PlatformError.h"

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace {

using Bytes = std::vector<std::uint8_t>;

// An 8 x 8 grey picture.
Bytes greyJpeg() {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::uint8_t row[8] = {0, 30, 60, 90, 120, 150, 180, 210};
    while (info.next_scanline < 8) {
        JSAMPROW rows[] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    jpeg_destroy_compress(&info);
    return out;
}

TEST(JpegDecode, FrameOfNoWidthOrNoHeightIsRefused) {
    const Bytes jpeg = greyJpeg();
    ASSERT_NO_THROW(platform::decodeJpeg(jpeg));
    std::size_t frame = 2;  // the baseline frame header: FF C0, length, precision, height, width
    while (frame + 9 < jpeg.size() && !(jpeg[frame] == 0xFF && jpeg[frame + 1] == 0xC0)) ++frame;
    ASSERT_LT(frame + 9, jpeg.size());
    for (const std::size_t field : {frame + 5, frame + 7}) {
        Bytes empty = jpeg;
        empty[field] = empty[field + 1] = 0;
        try {
            platform::decodeJpeg(empty);
            ADD_FAILURE() << "decoded a picture of no pixels";
        } catch (const platform::PlatformError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "JPEG error: Empty JPEG image (DNL not supported)");
        }
    }
}

}  // namespace
