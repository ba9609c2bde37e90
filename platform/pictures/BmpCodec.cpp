#include "platform/pictures/BmpCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "platform/forms/PlatformError.h"
#include "platform/pictures/OverWhite.h"
#include "platform/system/Simd.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace platform {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

[[noreturn]] void notValid() {
    throw PlatformError(kBitmapNotValid);
}

// Little-endian reads that refuse to look past the end of the file.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint32_t u16(std::uint64_t at) const {
        need(at, 2);
        return std::uint32_t(bytes_[at]) | std::uint32_t(bytes_[at + 1]) << 8;
    }
    std::uint32_t u32(std::uint64_t at) const {
        need(at, 4);
        return std::uint32_t(bytes_[at]) | std::uint32_t(bytes_[at + 1]) << 8 |
               std::uint32_t(bytes_[at + 2]) << 16 | std::uint32_t(bytes_[at + 3]) << 24;
    }
    std::int64_t i32(std::uint64_t at) const { return std::int32_t(u32(at)); }
    void need(std::uint64_t at, std::uint64_t count) const {
        if (at > bytes_.size() || count > bytes_.size() - at) notValid();
    }

private:
    std::span<const std::uint8_t> bytes_;
};

// One colour channel of a BI_BITFIELDS pixel, scaled to 8 bits.
class Channel {
public:
    Channel() = default;
    explicit Channel(std::uint32_t mask) : mask_(mask) {
        if (mask == 0) return;  // a missing channel reads as 0
        shift_ = std::countr_zero(mask);
        const std::uint32_t field = mask >> shift_;
        if ((field & (field + 1)) != 0) notValid();  // the bits of a channel must be contiguous
        const int bits = std::popcount(field);
        if (bits > 8) {
            shift_ += bits - 8;
            mask_ = 0xFFu << shift_;
        } else {
            // Stretches the field's range to 0..255, rounded, so a full field gives 255.
            const std::uint32_t top = field;
            for (std::uint32_t v = 0; v <= top; ++v)
                scale_[v] = std::uint8_t((v * 255 + top / 2) / top);
            scaled_ = true;
        }
    }
    std::uint32_t operator()(std::uint32_t value) const {
        const std::uint32_t v = (value & mask_) >> shift_;
        return scaled_ ? scale_[v] : v;
    }

private:
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    bool scaled_ = false;
    std::array<std::uint8_t, 256> scale_{};
};

struct Layout {
    std::int64_t width = 0;
    std::int64_t height = 0;  // rows, always positive
    bool topDown = false;
    int bits = 0;
    bool bitfields = false;
    std::array<std::uint32_t, 3> masks{};  // red, green, blue
    std::uint64_t alphaMaskAt = 0;         // where a header names an alpha mask; 0: none
    std::vector<Pixel> palette;
    std::uint64_t pixelOffset = 0;
    std::uint64_t stride = 0;
    bool runLength = false;  // BI_RLE8 or BI_RLE4: the pixels are codes, not rows
};

Layout readLayout(std::span<const std::uint8_t> bytes) {
    const ByteReader in(bytes);
    if (bytes.size() < kFileHeaderSize + 4 || bytes[0] != 'B' || bytes[1] != 'M') notValid();
    // bfSize is not trusted: writers often get it wrong, and the bytes there are what count.
    Layout layout;
    layout.pixelOffset = in.u32(10);
    const std::uint32_t headerSize = in.u32(14);
    const bool core = headerSize == kCoreHeaderSize;
    // The known headers are 12, 40, 52, 56, 64, 108 and 124 bytes; any larger one is damage.
    if (!core && (headerSize < kInfoHeaderSize || headerSize > 124)) notValid();
    in.need(kFileHeaderSize, headerSize);

    std::uint32_t compression = kBiRgb, colorsUsed = 0;
    if (core) {
        layout.width = in.u16(18);
        layout.height = in.u16(20);
        if (in.u16(22) != 1) notValid();
        layout.bits = int(in.u16(24));
    } else {
        layout.width = in.i32(18);
        layout.height = in.i32(22);
        if (in.u16(26) != 1) notValid();
        layout.bits = int(in.u16(28));
        compression = in.u32(30);
        colorsUsed = in.u32(46);
    }
    if (layout.width <= 0 || layout.height == 0) notValid();
    layout.topDown = layout.height < 0;
    if (layout.topDown) layout.height = -layout.height;
    switch (layout.bits) {
        case 4:
        case 8:
            // Run-length codes are written bottom-up only.
            layout.runLength = compression == (layout.bits == 8 ? kBiRle8 : kBiRle4);
            if (compression != kBiRgb && !(layout.runLength && !layout.topDown)) notValid();
            break;
        case 1:
        case 24:
            if (compression != kBiRgb) notValid();
            break;
        case 16:
        case 32:
            if (compression != kBiRgb && compression != kBiBitfields &&
                compression != kBiAlphaBitfields)
                notValid();
            break;
        default:
            notValid();
    }

    // The colour table, or the channel masks, follow the information header.
    std::uint64_t tableAt = kFileHeaderSize + headerSize;
    layout.bitfields = compression == kBiBitfields || compression == kBiAlphaBitfields;
    if (layout.bitfields) {
        // Version 4 and 5 headers hold the masks; a plain one is followed by them.
        const std::uint64_t masksAt =
            headerSize >= 52 ? kFileHeaderSize + kInfoHeaderSize : tableAt;
        for (std::size_t i = 0; i < 3; ++i) layout.masks[i] = in.u32(masksAt + 4 * i);
        if (headerSize < 52) tableAt += compression == kBiAlphaBitfields ? 16 : 12;
        // The alpha mask follows the blue one: in a header of 56 bytes or more, or after a
        // plain header of BI_ALPHABITFIELDS. It is read only when asked for.
        if (headerSize >= 56 || (headerSize < 52 && compression == kBiAlphaBitfields))
            layout.alphaMaskAt = masksAt + 12;
    } else if (layout.bits == 16) {
        layout.masks = {0x7C00, 0x03E0, 0x001F};
        layout.bitfields = true;
    }
    if (layout.bits <= 8) {
        const std::uint64_t entrySize = core ? 3 : 4;
        const std::uint64_t maxColors = std::uint64_t(1) << layout.bits;
        std::uint64_t colors = colorsUsed != 0 ? colorsUsed : maxColors;
        if (colors > maxColors) notValid();
        // A core header gives no count: the table fills the space before the pixels.
        if (core && layout.pixelOffset > tableAt)
            colors = std::min(colors, (layout.pixelOffset - tableAt) / entrySize);
        in.need(tableAt, colors * entrySize);
        layout.palette.resize(colors);
        for (std::uint64_t i = 0; i < colors; ++i) {
            const std::uint8_t* e = bytes.data() + tableAt + i * entrySize;
            layout.palette[i] = Pixel(e[2]) << 16 | Pixel(e[1]) << 8 | e[0];
        }
    }

    // Every row must be there; the last one may lack its padding. Division keeps a huge
    // claimed height from overflowing.
    if (layout.pixelOffset < kFileHeaderSize + headerSize || layout.pixelOffset > bytes.size())
        notValid();
    if (layout.runLength) return layout;  // the codes are checked as they are decoded
    const std::uint64_t rowBits = std::uint64_t(layout.width) * std::uint64_t(layout.bits);
    const std::uint64_t rowBytes = (rowBits + 7) / 8;
    layout.stride = (rowBits + 31) / 32 * 4;
    const std::uint64_t available = bytes.size() - layout.pixelOffset;
    if (rowBytes > available ||
        std::uint64_t(layout.height - 1) > (available - rowBytes) / layout.stride)
        notValid();
    return layout;
}

// Rows of palette indices of 1, 4 or 8 bits, the leftmost pixel in the high bits.
void decodeIndexed(const Layout& layout, const std::uint8_t* row, std::span<Pixel> out) {
    const int bits = layout.bits;
    const unsigned mask = (1u << bits) - 1;
    const std::size_t colors = layout.palette.size();
    for (std::size_t x = 0; x < out.size(); ++x) {
        const std::size_t bit = x * std::size_t(bits);
        const unsigned index = (row[bit / 8] >> (8 - bits - int(bit % 8))) & mask;
        if (index >= colors) notValid();
        out[x] = layout.palette[index];
    }
}

// A BI_RGB row of 32 bits: blue, green, red and a byte that is not used.
void decodeRow32(const std::uint8_t* row, std::span<Pixel> out) {
    for (std::size_t x = 0; x < out.size(); ++x) {
        if constexpr (std::endian::native == std::endian::little) {
            std::uint32_t v;
            std::memcpy(&v, row + 4 * x, 4);
            out[x] = v & 0xFFFFFF;
        } else {
            out[x] = Pixel(row[4 * x + 2]) << 16 | Pixel(row[4 * x + 1]) << 8 | row[4 * x];
        }
    }
}

#if defined(__x86_64__) || defined(__i386__)
// A row of 24 bits with SSSE3's byte shuffle: 48 bytes give 16 pixels. Returns the pixels done.
__attribute__((target("ssse3"))) std::size_t decodeRow24Shuffled(const std::uint8_t* row,
                                                                 std::span<Pixel> out) {
    // Three bytes of a pixel into the low three of its word; the fourth is 0.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    std::size_t x = 0;
    for (; x + 16 <= out.size(); x += 16) {
        const auto* in = reinterpret_cast<const __m128i*>(row + 3 * x);
        const __m128i a = _mm_loadu_si128(in), b = _mm_loadu_si128(in + 1),
                      c = _mm_loadu_si128(in + 2);
        auto* to = reinterpret_cast<__m128i*>(out.data() + x);
        _mm_storeu_si128(to, _mm_shuffle_epi8(a, spread));
        _mm_storeu_si128(to + 1, _mm_shuffle_epi8(_mm_alignr_epi8(b, a, 12), spread));
        _mm_storeu_si128(to + 2, _mm_shuffle_epi8(_mm_alignr_epi8(c, b, 8), spread));
        _mm_storeu_si128(to + 3, _mm_shuffle_epi8(_mm_srli_si128(c, 4), spread));
    }
    return x;
}

// The other way: 16 pixels into 48 bytes. Returns the pixels done.
__attribute__((target("ssse3"))) std::size_t encodeRow24Shuffled(std::span<const Pixel> row,
                                                                 std::uint8_t* out) {
    // The low three bytes of each of four words, packed into twelve.
    const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    std::size_t x = 0;
    for (; x + 16 <= row.size(); x += 16) {
        const auto* in = reinterpret_cast<const __m128i*>(row.data() + x);
        const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(in), pack);
        const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(in + 1), pack);
        const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(in + 2), pack);
        const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(in + 3), pack);
        // Bytes 0..11 of a, then 12..23 of b, and so on: three 16-byte stores.
        auto* to = reinterpret_cast<__m128i*>(out + 3 * x);
        _mm_storeu_si128(to, _mm_or_si128(a, _mm_slli_si128(b, 12)));
        _mm_storeu_si128(to + 1, _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
        _mm_storeu_si128(to + 2, _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
    }
    return x;
}
#endif

// A row of 24 bits: blue, green, red. Sixteen pixels at a time with SSSE3 where `shuffle`
// asks for it; four pixels are three words; the rest go one at a time.
void decodeRow24(const std::uint8_t* row, std::span<Pixel> out, [[maybe_unused]] bool shuffle) {
    std::size_t x = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (shuffle) x = decodeRow24Shuffled(row, out);
#endif
    if constexpr (std::endian::native == std::endian::little) {
        for (; x + 4 <= out.size(); x += 4) {
            std::uint32_t w[3];
            std::memcpy(w, row + 3 * x, 12);
            out[x] = w[0] & 0xFFFFFF;
            out[x + 1] = (w[0] >> 24 | w[1] << 8) & 0xFFFFFF;
            out[x + 2] = (w[1] >> 16 | w[2] << 16) & 0xFFFFFF;
            out[x + 3] = w[2] >> 8;
        }
    }
    for (; x < out.size(); ++x) {
        const std::uint8_t* p = row + 3 * x;
        out[x] = Pixel(p[2]) << 16 | Pixel(p[1]) << 8 | p[0];
    }
}

// The three colour bytes of a pixel; the fourth, which a BMP file may fill, is cleared.
constexpr Pixel kColourBits = 0xFFFFFF;

#if defined(__x86_64__) || defined(__i386__)
// Swaps two rows of `width` pixels, keeping their colour bytes, eight pixels at a time. Returns
// the pixels done. Loading a game swaps the rows of every piece as soon as the file's bytes are
// in them: steps of eight pixels load a game of 48 pieces about 5 % faster than the compiler's
// steps of four.
__attribute__((target("avx2"))) std::size_t swapRowsAvx2(Pixel* top, Pixel* bottom,
                                                         std::size_t width) {
    const __m256i colour = _mm256_set1_epi32(int(kColourBits));
    std::size_t x = 0;
    for (; x + 8 <= width; x += 8) {
        auto* a = reinterpret_cast<__m256i*>(top + x);
        auto* b = reinterpret_cast<__m256i*>(bottom + x);
        const __m256i above = _mm256_loadu_si256(a);
        _mm256_storeu_si256(a, _mm256_and_si256(_mm256_loadu_si256(b), colour));
        _mm256_storeu_si256(b, _mm256_and_si256(above, colour));
    }
    return x;
}
#endif

// The same, with AVX2 where `avx2` asks for it; the rest a pixel at a time, which the compiler
// turns into the processor's plain vector steps.
void swapRowsKeepingColour(Pixel* top, Pixel* bottom, std::size_t width,
                           [[maybe_unused]] bool avx2) {
    std::size_t x = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (avx2) x = swapRowsAvx2(top, bottom, width);
#endif
    for (; x < width; ++x) {
        const Pixel above = top[x];
        top[x] = bottom[x] & kColourBits;
        bottom[x] = above & kColourBits;
    }
}

// The run-length codes of BI_RLE8 and BI_RLE4, from the bottom row up:
//   n > 0, c      n pixels of index c (RLE4: of the two indices in c's nibbles, in turn)
//   0, 0          end of line: on to the start of the next row
//   0, 1          end of bitmap
//   0, 2, dx, dy  move dx right and dy up
//   0, n >= 3     n indices as they are (RLE4: n nibbles), padded to an even count of bytes
// Pixels that no code reaches keep colour 0 of the table, as a bitmap of indices that starts
// out as zeros shows them. A run or a move past the row's end or the top row, an index past
// the table, or codes that stop before the end of bitmap or the top row are refused.
void decodeRunLength(const Layout& layout, std::span<const std::uint8_t> bytes, Bitmap& bitmap) {
    const std::size_t colors = layout.palette.size();
    const Pixel background = layout.palette.empty() ? 0 : layout.palette[0];
    std::fill(bitmap.pixels().begin(), bitmap.pixels().end(), background);
    const bool four = layout.bits == 4;
    const std::int64_t width = layout.width, height = layout.height;
    const std::uint8_t* in = bytes.data() + layout.pixelOffset;
    const std::uint8_t* const end = bytes.data() + bytes.size();
    std::int64_t x = 0, row = 0;  // row counts from the bottom
    const auto put = [&](std::uint32_t index) {
        if (x >= width || row >= height || index >= colors) notValid();
        bitmap.setPixel(int(x++), int(height - 1 - row), layout.palette[index]);
    };
    for (;;) {
        if (end - in < 2) {
            if (row >= height) return;  // every row done: the end-of-bitmap code may be missing
            notValid();
        }
        const std::uint8_t count = in[0], value = in[1];
        in += 2;
        if (count > 0) {
            if (x + count > width) notValid();
            for (unsigned k = 0; k < count; ++k)
                put(four ? (k % 2 == 0 ? value >> 4 : value & 0x0F) : value);
        } else if (value == 0) {
            x = 0;
            ++row;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (end - in < 2) notValid();
            x += in[0];
            row += in[1];
            in += 2;
            if (x > width || row > height) notValid();
        } else {
            const std::size_t size = four ? (value + 1u) / 2 : value;
            const std::size_t padded = (size + 1) / 2 * 2;
            if (std::size_t(end - in) < size || x + value > width) notValid();
            for (unsigned k = 0; k < value; ++k)
                put(four ? (k % 2 == 0 ? in[k / 2] >> 4 : in[k / 2] & 0x0F) : in[k]);
            in += std::min(padded, std::size_t(end - in));
        }
    }
}

// A pixel of 16 or 32 bits, little-endian.
std::uint32_t bitfieldsWord(const std::uint8_t* row, std::size_t x, bool wide) {
    const std::uint8_t* p = row + x * (wide ? 4 : 2);
    return wide ? std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                      std::uint32_t(p[3]) << 24
                : std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

bool contiguous(std::uint32_t mask) {
    const std::uint32_t field = mask >> std::countr_zero(mask);
    return (field & (field + 1)) == 0;
}

// The alpha mask the header names, when the pixels are to be composed over white by it: one
// of contiguous bits that is not 0 in every pixel. Many writers leave the fourth byte of a
// pixel 0 while naming it alpha; such a picture is opaque.
std::optional<Channel> alphaToCompose(const Layout& layout, std::span<const std::uint8_t> bytes) {
    if (layout.alphaMaskAt == 0 || layout.alphaMaskAt + 4 > bytes.size()) return std::nullopt;
    const std::uint32_t mask = ByteReader(bytes).u32(layout.alphaMaskAt);
    if (mask == 0 || !contiguous(mask)) return std::nullopt;
    const bool wide = layout.bits == 32;
    for (std::int64_t fileRow = 0; fileRow < layout.height; ++fileRow) {
        const std::uint8_t* row = bytes.data() + layout.pixelOffset + fileRow * layout.stride;
        for (std::int64_t x = 0; x < layout.width; ++x)
            if ((bitfieldsWord(row, std::size_t(x), wide) & mask) != 0) return Channel(mask);
    }
    return std::nullopt;
}

}  // namespace

Size readBmpSize(std::span<const std::uint8_t> bytes) {
    const Layout layout = readLayout(bytes);
    checkBitmapSize(layout.width, layout.height);
    return {int(layout.width), int(layout.height)};
}

Bitmap decodeBmp(std::span<const std::uint8_t> bytes, BmpAlpha alpha) {
    const Layout layout = readLayout(bytes);
    checkBitmapSize(layout.width, layout.height);
    // Every pixel is written below.
    Bitmap bitmap(int(layout.width), int(layout.height), kUnfilled);
    if (layout.runLength) {
        decodeRunLength(layout, bytes, bitmap);
        return bitmap;
    }

    const Channel red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]);
    const std::optional<Channel> composed =
        alpha == BmpAlpha::OverWhite ? alphaToCompose(layout, bytes) : std::nullopt;
    const bool shuffle = simd() >= Simd::Ssse3;
    for (std::int64_t fileRow = 0; fileRow < layout.height; ++fileRow) {
        const std::uint8_t* row = bytes.data() + layout.pixelOffset + fileRow * layout.stride;
        std::span<Pixel> out =
            bitmap.row(int(layout.topDown ? fileRow : layout.height - 1 - fileRow));
        if (layout.bits <= 8) {
            decodeIndexed(layout, row, out);
        } else if (layout.bitfields) {
            const bool wide = layout.bits == 32;
            for (std::size_t x = 0; x < out.size(); ++x) {
                const std::uint32_t v = bitfieldsWord(row, x, wide);
                out[x] = composed ? overWhite(red(v), green(v), blue(v), (*composed)(v))
                                  : red(v) << 16 | green(v) << 8 | blue(v);
            }
        } else if (layout.bits == 32) {
            decodeRow32(row, out);
        } else {
            decodeRow24(row, out, shuffle);
        }
    }
    return bitmap;
}

std::optional<PlainBmp> plainBmp(std::span<const std::uint8_t> header, std::size_t imageSize) {
    // The rows are taken as the pixels' own words, which only a little-endian machine has.
    if (std::endian::native != std::endian::little || header.size() < kBmpHeaderSize ||
        header[0] != 'B' || header[1] != 'M')
        return std::nullopt;
    const ByteReader in(header);
    const int bits = int(in.u16(28));
    if (in.u32(10) != kBmpHeaderSize || in.u32(14) != kInfoHeaderSize || in.u16(26) != 1 ||
        (bits != 32 && bits != 24) || in.u32(30) != kBiRgb)
        return std::nullopt;
    const std::int64_t width = in.i32(18), height = in.i32(22);
    const std::int64_t rows = height < 0 ? -height : height;
    // A size decodeBmp refuses is left to it, with its error.
    if (width <= 0 || rows == 0 || width > kMaxBitmapSide || rows > kMaxBitmapSide ||
        width * rows > kMaxBitmapPixels)
        return std::nullopt;
    const PlainBmp form{int(width), int(rows), height < 0, bits};
    if (imageSize != kBmpHeaderSize + form.stride() * std::size_t(rows)) return std::nullopt;
    return form;
}

void decodeBmp24Rows(std::span<const std::uint8_t> rows, int firstRow, Bitmap& bitmap,
                     bool topDown) {
    const std::size_t stride = bmpRowSize(bitmap, 24);
    const bool shuffle = simd() >= Simd::Ssse3;
    const int count = int(rows.size() / stride);
    for (int k = 0; k < count; ++k) {
        const int fileRow = firstRow + k;
        decodeRow24(rows.data() + std::size_t(k) * stride,
                    bitmap.row(topDown ? fileRow : bitmap.height() - 1 - fileRow), shuffle);
    }
}

void finishBmp32Rows(Bitmap& bitmap, bool topDown) {
    const int height = bitmap.height();
    if (topDown) {
        for (Pixel& pixel : bitmap.pixels()) pixel &= kColourBits;
        return;
    }
    // The rows come bottom first: each is swapped with its mirror, the middle one stays.
    const bool avx2 = simd() >= Simd::Avx2;
    const std::size_t width = std::size_t(bitmap.width());
    for (int y = 0; y < height / 2; ++y)
        swapRowsKeepingColour(bitmap.row(y).data(), bitmap.row(height - 1 - y).data(), width, avx2);
    if (height % 2 != 0)
        for (Pixel& pixel : bitmap.row(height / 2)) pixel &= kColourBits;
}

namespace {

void put16(std::uint8_t* at, std::uint32_t v) {
    at[0] = std::uint8_t(v);
    at[1] = std::uint8_t(v >> 8);
}

void put32(std::uint8_t* at, std::uint32_t v) {
    put16(at, v);
    put16(at + 2, v >> 16);
}

}  // namespace

std::size_t bmpRowSize(const Bitmap& bitmap, int bits) {
    return (std::size_t(bitmap.width()) * std::size_t(bits) + 31) / 32 * 4;
}

std::size_t bmpImageSize(const Bitmap& bitmap, int bits) {
    return kBmpHeaderSize + bmpRowSize(bitmap, bits) * std::size_t(bitmap.height());
}

// The 54-byte header of an uncompressed bottom-up BMP without a colour table.
void writeBmpHeader(const Bitmap& bitmap, int bits, std::uint8_t* h) {
    std::fill(h, h + kBmpHeaderSize, std::uint8_t(0));
    h[0] = 'B';
    h[1] = 'M';
    put32(h + 2, std::uint32_t(bmpImageSize(bitmap, bits)));
    put32(h + 10, kBmpHeaderSize);
    put32(h + 14, kInfoHeaderSize);
    put32(h + 18, std::uint32_t(bitmap.width()));
    put32(h + 22, std::uint32_t(bitmap.height()));
    put16(h + 26, 1);
    put16(h + 28, std::uint32_t(bits));
    put32(h + 34, std::uint32_t(bmpRowSize(bitmap, bits) * std::size_t(bitmap.height())));
    // Reserved fields, compression (BI_RGB), resolution and colour counts stay 0.
}

void writeBmpRows(const Bitmap& bitmap, int bits, int first, int count, std::uint8_t* out) {
    const std::size_t stride = bmpRowSize(bitmap, bits);
    [[maybe_unused]] const bool shuffle = simd() >= Simd::Ssse3;
    for (int fileRow = first; fileRow < first + count; ++fileRow, out += stride) {
        const std::span<const Pixel> row = bitmap.row(bitmap.height() - 1 - fileRow);
        std::uint8_t* p = out;
        if (bits == 32) {
            // Blue, green, red, 0: on a little-endian machine the pixel's own word.
            for (const Pixel pixel : row) {
                if constexpr (std::endian::native == std::endian::little) {
                    const std::uint32_t v = pixel & 0xFFFFFF;
                    std::memcpy(p, &v, 4);
                } else {
                    p[0] = std::uint8_t(pixel);
                    p[1] = std::uint8_t(pixel >> 8);
                    p[2] = std::uint8_t(pixel >> 16);
                    p[3] = 0;
                }
                p += 4;
            }
        } else {
            std::size_t x = 0;
#if defined(__x86_64__) || defined(__i386__)
            if (shuffle) x = encodeRow24Shuffled(row, p);
            p += 3 * x;
#endif
            for (; x < row.size(); ++x) {
                const Pixel pixel = row[x];
                p[0] = std::uint8_t(pixel);
                p[1] = std::uint8_t(pixel >> 8);
                p[2] = std::uint8_t(pixel >> 16);
                p += 3;
            }
            std::fill(p, out + stride, std::uint8_t(0));
        }
    }
}

namespace {

std::vector<std::uint8_t> encodeBmp(const Bitmap& bitmap, int bits) {
    std::vector<std::uint8_t> out(bmpImageSize(bitmap, bits));
    writeBmpHeader(bitmap, bits, out.data());
    writeBmpRows(bitmap, bits, 0, bitmap.height(), out.data() + kBmpHeaderSize);
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodeBmp32(const Bitmap& bitmap) {
    return encodeBmp(bitmap, 32);
}

std::vector<std::uint8_t> encodeBmp24(const Bitmap& bitmap) {
    return encodeBmp(bitmap, 24);
}

}  // namespace platform
