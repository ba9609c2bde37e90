#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/forms/Bitmap.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/PlatformError.h"
#include "platform/forms/Stream.h"
#include "platform/system/LargeMemory.h"

namespace platform {

// The binary component stream of an image control ("TPF0"): the signature, the class name, the
// component name, the property entries that differ from their defaults, and two zero bytes.
// Integers are little-endian.

// The value types of a property entry.
enum ValueType : std::uint8_t {
    kValueInt8 = 2,
    kValueInt16 = 3,
    kValueInt32 = 4,
    kValueFalse = 8,
    kValueTrue = 9,
    kValueBinary = 10,
};

inline constexpr const char* kPropertyDoesNotExist = "Property %s does not exist";
inline constexpr const char* kInvalidPropertyValue = "Invalid property value";
inline constexpr const char* kErrorReadingProperty = "Error reading %s%s%s: %s";

// How a picture's bitmap travels: the 32-bit form of the pieces, or the smaller 24-bit form.
enum class BitmapForm { Bits32, Bits24 };

// Records held in memory for a moment, in which the pixels of a bitmap are moved rather than
// copied. The stream is `bytes` with the rows of every carried bitmap's BMP image at its place:
// a bitmap written in the 32-bit form is moved in at the place of its rows, which are not
// written, and is moved out where they are read. Reading gives what reading wholeBytes() would,
// while the pixels are neither copied out and back nor held twice.
struct RecordStream {
    struct Carried {
        std::size_t place;  // the offset in `bytes` at which its rows stand
        Bitmap bitmap;
    };
    std::vector<std::uint8_t> bytes;
    std::vector<Carried> carried;

    // The stream as bytes: the rows of every carried bitmap written in at its place.
    std::vector<std::uint8_t> wholeBytes() const;
};

// A read cursor over bytes held in memory, or over a stream that it pulls in blocks as they
// are needed. Every read that runs past the end raises "Stream read error". The bytes that
// readBytes gives stay valid until the next read.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes)
        : data_(bytes.data()), end_(bytes.size()) {}
    // The stream is taken to end where it ends now.
    explicit ByteReader(Stream& source);
    // Takes the carried bitmaps out of `stream` as their records are read.
    explicit ByteReader(RecordStream& stream);
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    // Bytes read so far.
    std::size_t position() const { return consumed_ + position_; }
    bool atEnd();

    std::span<const std::uint8_t> readBytes(std::size_t count) {
        const std::span<const std::uint8_t> out = peekBytes(count);
        position_ += count;
        return out;
    }
    // The next `count` bytes, left to be read; valid until the next read.
    std::span<const std::uint8_t> peekBytes(std::size_t count) {
        if (count > end_ - position_) fill(count);
        return {data_ + position_, count};
    }
    // Whether `count` more bytes are there to read.
    bool holds(std::size_t count) const;
    // The next out.size() bytes into `out`. Of a large read from a stream, what has not been
    // pulled in yet goes from the stream straight into `out`, with no copy on the way.
    void readInto(std::span<std::uint8_t> out);
    // How many of the next `count` bytes lie before the place of a carried bitmap; nothing
    // when no bitmap is carried there. takeCarried gives that bitmap once those bytes are read.
    std::optional<std::size_t> carriedWithin(std::size_t count) const;
    Bitmap takeCarried();

    std::uint8_t readByte() { return readBytes(1)[0]; }
    std::int16_t readInt16() { return std::int16_t(readUnsigned(2)); }
    std::int32_t readInt32() { return std::int32_t(readUnsigned(4)); }
    // A length byte and that many single-byte characters.
    std::string readShortString() {
        const auto text = readBytes(readByte());
        return {text.begin(), text.end()};
    }
    // `count` 4-byte integers straight into `out`.
    void readInt32s(std::span<std::int32_t> out) {
        if constexpr (std::endian::native == std::endian::little) {
            readInto({reinterpret_cast<std::uint8_t*>(out.data()), out.size() * 4});
        } else {
            const auto bytes = readBytes(out.size() * 4);
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] = std::int32_t(load32(&bytes[i * 4]));
        }
    }

private:
    // The most read past what is asked for: a block of small values, 2 KiB.
    static constexpr std::size_t kReadAhead = std::size_t(2) << 10;

    static std::uint32_t load32(const std::uint8_t* p) {
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
               std::uint32_t(p[3]) << 24;
    }
    std::uint32_t readUnsigned(std::size_t size) {
        const auto bytes = readBytes(size);
        std::uint32_t value = 0;
        for (std::size_t i = size; i-- > 0;) value = value << 8 | bytes[i];
        return value;
    }
    // Makes `count` unread bytes lie together in the buffer, pulling them from the stream.
    // Throws "Stream read error" when there are fewer.
    void fill(std::size_t count);

    const std::uint8_t* data_ = nullptr;
    std::size_t end_ = 0;
    std::size_t position_ = 0;
    std::size_t consumed_ = 0;  // bytes of the stream before data_[0]
    Stream* source_ = nullptr;
    std::uint64_t sourceLeft_ = 0;  // bytes of the stream not yet pulled in
    std::vector<std::uint8_t, LargeAllocator<std::uint8_t>> buffer_;
    RecordStream* carrier_ = nullptr;
    std::size_t nextCarried_ = 0;
};

// Appends a little-endian 4-byte integer.
void appendInt32(std::vector<std::uint8_t>& out, std::int32_t value);

// Where written bytes go. They gather in a buffer; with a flush function (a file) the buffer is
// handed on in blocks of 256 KiB and a large block, such as a bitmap, passes straight
// through, so that a saved game reaches its file in few large writes without a copy of the
// whole of it in memory. Without one, everything stays in the buffer.
class ByteSink {
public:
    using Flush = std::function<void(std::span<const std::uint8_t>)>;

    // With a flush function the buffer holds a block at most, kept from the first to the last.
    explicit ByteSink(std::vector<std::uint8_t>& buffer, Flush flush = {});
    // Writes into `stream`'s bytes, where a bitmap can be carried (see carry).
    explicit ByteSink(RecordStream& stream) : buffer_(stream.bytes), carrier_(&stream) {}

    void put(std::uint8_t byte) { buffer_.push_back(byte); }
    void put(std::span<const std::uint8_t> bytes);
    void putInt32(std::int32_t value);
    void putInt32s(std::span<const std::int32_t> values);
    // Room for `count` more bytes at the end, for the caller to write before anything else is
    // put; what has gathered may be handed on first.
    std::uint8_t* extend(std::size_t count);
    // Hands on what has gathered; nothing without a flush function.
    void flush();
    // Whether bitmaps can be carried, and moving one in at the place of the bytes that come
    // next, which stand for its rows.
    bool carries() const { return carrier_ != nullptr; }
    void carry(Bitmap&& bitmap);

private:
    // A block is handed on as it fills: small enough to add little to a game's memory while a
    // worker saves it, large enough for the file to take it in few writes.
    static constexpr std::size_t kBlock = std::size_t(256) << 10;
    void flushWhenFull();

    std::vector<std::uint8_t>& buffer_;
    Flush flush_;
    RecordStream* carrier_ = nullptr;
};

// The picture of a "Picture.Data" entry: the graphic class named in it and, when that class is
// a bitmap, the bitmap (empty for a payload of size 0). Another class leaves no picture.
struct PictureData {
    std::string graphicClass;
    std::optional<Bitmap> bitmap;
};

// One image record as read, before it is applied: an attribute without an entry keeps the
// value the receiving image already has, so every entry is optional.
struct ImageRecord {
    std::string className;
    std::string name;
    std::optional<int> tag;
    std::optional<int> left;
    std::optional<int> top;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<bool> autoSize;
    std::optional<PictureData> picture;
    std::optional<bool> stretch;
    std::optional<bool> transparent;
    std::optional<bool> visible;
};

// Writes the record of `image`: Tag, Left, Top, Width, Height, AutoSize, Picture.Data,
// Stretch, Transparent, Visible, each only where it differs from its default (Left, Top,
// Width and Height always), integers in the smallest form that holds them.
void writeImageRecord(ByteSink& out, const ImageControl& image, BitmapForm form);
// The same in the 32-bit form, the rows of the picture carried where `out` carries bitmaps:
// the image's bitmap is then moved into the stream, and the image keeps an empty one until
// the record is read back.
void carryImageRecord(ByteSink& out, ImageControl& image);
// The same, appended to `out`.
void appendImageRecord(std::vector<std::uint8_t>& out, const ImageControl& image, BitmapForm form);
// About the number of bytes a record will take, to size a buffer once.
std::size_t imageRecordSizeHint(const ImageControl& image, BitmapForm form);

// Reads one record meant for the image named `receiver`. Entries may come in any order and
// integers in any of the three forms. Errors: "Invalid stream format" without the signature,
// "Stream read error" at the end of the data, and a failure inside an entry as
// "Error reading <receiver>.<entry>: <reason>" ("Property X does not exist",
// "Invalid property value", "Bitmap image is not valid", "Stream read error"). A record of
// another component is refused with "Error reading <receiver>: wrong component name ...".
ImageRecord readImageRecord(ByteReader& in, const std::string& receiver);

// Gives `image` every attribute that the record carries, in the order of the entries' table;
// the others keep their values. A picture entry replaces the picture.
void applyImageRecord(ImageRecord&& record, ImageControl& image);

}  // namespace platform
