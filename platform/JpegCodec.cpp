#include "platform/JpegCodec.h"

#include <bit>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/PlatformError.h"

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

// Everything that libjpeg may jump out of lives in this one frame, which owns nothing that
// needs destroying: the bitmap belongs to the caller and scratch rows to libjpeg's pools.
// Returns false when libjpeg reported an error.
bool decodeRows(jpeg_decompress_struct& info, ErrorManager& errors,
                std::span<const std::uint8_t> bytes, Bitmap& bitmap) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    checkBitmapSize(info.image_width, info.image_height);

    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // In memory, B G R A on a little-endian machine and A R G B on a big-endian one are both
    // the word 0xAARRGGBB; alpha is always 0xFF and is cleared below.
    info.out_color_space = cmyk                                         ? JCS_CMYK
                           : std::endian::native == std::endian::little ? JCS_EXT_BGRA
                                                                        : JCS_EXT_ARGB;
    jpeg_start_decompress(&info);
    // Every row is written below.
    bitmap = Bitmap(int(info.output_width), int(info.output_height), kUnfilled);

    JSAMPARRAY scratch = cmyk ? info.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&info),
                                                       JPOOL_IMAGE, info.output_width * 4, 1)
                              : nullptr;
    while (info.output_scanline < info.output_height) {
        std::span<Pixel> row = bitmap.row(int(info.output_scanline));
        if (cmyk) {
            jpeg_read_scanlines(&info, scratch, 1);
            for (std::size_t x = 0; x < row.size(); ++x)
                row[x] = cmykToPixel(scratch[0] + 4 * x, info.saw_Adobe_marker);
        } else {
            JSAMPROW target = reinterpret_cast<JSAMPROW>(row.data());
            jpeg_read_scanlines(&info, &target, 1);
            for (Pixel& p : row) p &= 0xFFFFFF;
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

Bitmap decodeJpeg(std::span<const std::uint8_t> bytes) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = failWithMessage;
    errors.base.emit_message = emitMessage;
    struct Destroy {
        jpeg_decompress_struct& info;
        ~Destroy() { jpeg_destroy_decompress(&info); }
    } destroy{info};

    Bitmap bitmap;
    if (!decodeRows(info, errors, bytes, bitmap))
        throw PlatformError(std::string("JPEG error: ") + errors.message);
    return bitmap;
}

}  // namespace platform
