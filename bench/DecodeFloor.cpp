// The floor of decoding a JPEG: libjpeg's own calls, the file in memory decoded row by row, at
// the scale scaleNum / 8, into a buffer, with no error handling beyond libjpeg's. The buffer is new
// memory, as a decoded picture is, of the kind the game's own large buffers take.
#include "DecodeFloor.h"

#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/PictureFit.h"
#include "platform/forms/Stream.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/system/LargeMemory.h"

// clang-format off
#include <jpeglib.h>
// clang-format on

namespace bench {

void JpegDecodeFloor(benchmark::State& state, const std::string& path, int scaleNum) {
    const std::vector<std::uint8_t> bytes = platform::readWholeFile(path);
    std::size_t size = 0;
    timeLoop(state, [&] {
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_BGRA;
        info.scale_num = unsigned(scaleNum);
        info.scale_denom = 8;
        jpeg_start_decompress(&info);
        const std::size_t stride = std::size_t(info.output_width) * 4;
        size = stride * info.output_height;
        std::vector<JSAMPLE, platform::LargeAllocator<JSAMPLE>> pixels(size);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + stride * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    });
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}

void ReducedJpegDecodeFloor(benchmark::State& state, const std::string& path) {
    const platform::PictureInfo info = platform::probePicture(path);
    const platform::Size size = *ReducedPictureSize({info.width, info.height}, kFullHdArea, 0);
    const int scale = platform::jpegScaleFor(info.width, info.height, size.width, size.height);
    state.SetLabel("scale " + std::to_string(scale) + "/8");
    JpegDecodeFloor(state, path, scale);
}

}  // namespace bench
