#include "platform/pictures/JpegCodec.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/PlatformError.h"
#include "platform/pictures/AreaAverage.h"
#include "platform/pictures/ExifOrientation.h"
#include "platform/pictures/Orientation.h"

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace platform {

namespace {

// libjpeg's own handler calls exit(). This one jumps back to decodeRows, which returns and
// lets decodeJpeg raise the message as a PlatformError.
struct ErrorManager {
    jpeg_error_mgr base;  // first, so libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void failWithMessage(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    errors->base.format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// A cut-short or corrupt stream makes libjpeg warn and go on, filling the rest of the picture
// with grey. The player should hear that the file is damaged rather than see half a picture.
void emitMessage(j_common_ptr info, int level) {
    if (level >= 0) return;  // trace messages
    switch (info->err->msg_code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:
            failWithMessage(info);
        default:
            ++info->err->num_warnings;  // harmless oddities, such as stray bytes between markers
    }
}

// An Adobe CMYK JPEG stores inverted inks, so the stored value is already 255 - ink; others
// store the inks themselves.
Pixel cmykToPixel(const JSAMPLE* p, bool inverted) {
    unsigned c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    return Pixel((c * k + 127) / 255) << 16 | Pixel((m * k + 127) / 255) << 8 |
           Pixel((y * k + 127) / 255);
}

constexpr long kMaxDecoderMemory = 1024L * 1024 * 1024;

// The side libjpeg gives at scale M/8: the side times M/8, rounded up.
int scaledSide(int side, int m) {
    return int((std::int64_t(side) * m + 7) / 8);
}

// The EXIF orientation from the first APP1 segment that is EXIF; 1 when there is none.
int orientationOf(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1) continue;
        const std::span<const std::uint8_t> data(m->data, m->data_length);
        if (data.size() >= 6 && std::memcmp(data.data(), "Exif\0\0", 6) == 0)
            return readExifOrientation(data);
    }
    return 1;
}

// What one run of the decoder is asked for, and what it gives. Everything that owns memory
// lives here, in the caller's frame, outside the frame that libjpeg may jump back to.
struct DecodeJob {
    enum Kind { kHeader, kFull, kReduced } kind = kFull;
    int targetWidth = 0;  // kReduced: the size to reduce to, upright
    int targetHeight = 0;
    JpegHeader header;
    Bitmap bitmap;  // the full picture, or the reduced one
    std::vector<Pixel> rowMemory;
    std::optional<AreaReducer> reducer;

    // A row of `width` pixels for the decoder to write. libjpeg-turbo writes a row that starts
    // on a 32-byte boundary with stores that bypass the cache, so that clearing the alpha bytes
    // of such a row would read it back from memory; this one starts off that boundary, and
    // stays in the cache until its pixels are used.
    std::span<Pixel> decoderRow(std::size_t width) {
        rowMemory.resize(width + 1);
        const bool onBoundary = reinterpret_cast<std::uintptr_t>(rowMemory.data()) % 32 == 0;
        return {rowMemory.data() + (onBoundary ? 1 : 0), width};
    }
};

// Pixels of one output row in `row`, 0xAARRGGBB: the top byte is the decoder's alpha, 0xFF, or 0
// for CMYK. The reducer passes over it; a full picture clears it as it copies the row.
void readRow(jpeg_decompress_struct& info, bool cmyk, JSAMPARRAY scratch, std::span<Pixel> row) {
    if (cmyk) {
        jpeg_read_scanlines(&info, scratch, 1);
        for (std::size_t x = 0; x < row.size(); ++x)
            row[x] = cmykToPixel(scratch[0] + 4 * x, info.saw_Adobe_marker);
    } else {
        JSAMPROW target = reinterpret_cast<JSAMPROW>(row.data());
        jpeg_read_scanlines(&info, &target, 1);
    }
}

// Everything that libjpeg may jump out of lives in this one frame, which owns nothing that
// needs destroying: the job belongs to the caller and scratch rows to libjpeg's pools.
// Returns false when libjpeg reported an error.
bool runDecoder(jpeg_decompress_struct& info, ErrorManager& errors,
                std::span<const std::uint8_t> bytes, DecodeJob& job) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    // A progressive or multi-scan file is held whole, as coefficients, while it is decoded;
    // past this libjpeg refuses it rather than take the memory of a picture the game would
    // never hold.
    info.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_read_header(&info, TRUE);
    job.header = {int(info.image_width), int(info.image_height), orientationOf(info)};
    if (job.kind == DecodeJob::kHeader) return true;
    if (job.kind == DecodeJob::kFull) checkBitmapSize(info.image_width, info.image_height);

    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // In memory, B G R A on a little-endian machine and A R G B on a big-endian one are both
    // the word 0xAARRGGBB; alpha is always 0xFF and is cleared below.
    info.out_color_space = cmyk                                         ? JCS_CMYK
                           : std::endian::native == std::endian::little ? JCS_EXT_BGRA
                                                                        : JCS_EXT_ARGB;
    if (job.kind == DecodeJob::kReduced) {
        // The pixels are reduced as stored and turned upright afterwards.
        if (orientationSwapsSides(job.header.orientation))
            std::swap(job.targetWidth, job.targetHeight);
        info.scale_num = unsigned(
            jpegScaleFor(job.header.width, job.header.height, job.targetWidth, job.targetHeight));
        info.scale_denom = 8;
    }
    jpeg_start_decompress(&info);
    const int width = int(info.output_width), height = int(info.output_height);
    JSAMPARRAY scratch = cmyk ? info.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&info),
                                                       JPOOL_IMAGE, info.output_width * 4, 1)
                              : nullptr;
    const std::span<Pixel> row = job.decoderRow(std::size_t(width));
    if (job.kind == DecodeJob::kFull) {
        // Every row is written below.
        job.bitmap = Bitmap(width, height, kUnfilled);
        while (info.output_scanline < info.output_height) {
            const std::span<Pixel> out = job.bitmap.row(int(info.output_scanline));
            readRow(info, cmyk, scratch, row);
            std::transform(row.begin(), row.end(), out.begin(),
                           [](Pixel p) { return p & 0xFFFFFF; });
        }
    } else {
        job.bitmap = Bitmap(job.targetWidth, job.targetHeight, kUnfilled);
        job.reducer.emplace(width, height, job.bitmap);
        while (info.output_scanline < info.output_height) {
            readRow(info, cmyk, scratch, row);
            job.reducer->addRow(row);
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

void decode(std::span<const std::uint8_t> bytes, DecodeJob& job) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = failWithMessage;
    errors.base.emit_message = emitMessage;
    struct Destroy {
        jpeg_decompress_struct& info;
        ~Destroy() { jpeg_destroy_decompress(&info); }
    } destroy{info};
    if (!runDecoder(info, errors, bytes, job))
        throw PlatformError(std::string("JPEG error: ") + errors.message);
}

}  // namespace

int jpegScaleFor(int width, int height, int targetWidth, int targetHeight) {
    for (int m = 1; m < 8; ++m)
        if (scaledSide(width, m) >= targetWidth && scaledSide(height, m) >= targetHeight) return m;
    return 8;
}

JpegHeader readJpegHeader(std::span<const std::uint8_t> bytes) {
    DecodeJob job;
    job.kind = DecodeJob::kHeader;
    decode(bytes, job);
    return job.header;
}

Bitmap decodeJpeg(std::span<const std::uint8_t> bytes) {
    DecodeJob job;
    decode(bytes, job);
    return std::move(job.bitmap);
}

Bitmap decodeJpegUpright(std::span<const std::uint8_t> bytes) {
    DecodeJob job;
    decode(bytes, job);
    return orientUpright(std::move(job.bitmap), job.header.orientation);
}

Bitmap decodeJpegReduced(std::span<const std::uint8_t> bytes, int width, int height) {
    DecodeJob job;
    job.kind = DecodeJob::kReduced;
    job.targetWidth = width;
    job.targetHeight = height;
    decode(bytes, job);
    return orientUpright(std::move(job.bitmap), job.header.orientation);
}

}  // namespace platform
