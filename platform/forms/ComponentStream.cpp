#include "platform/forms/ComponentStream.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/pictures/BmpCodec.h"
#include "platform/pictures/JpegCodec.h"

namespace platform {

namespace {

using namespace std::string_view_literals;

constexpr std::uint8_t kSignature[4] = {'T', 'P', 'F', '0'};
constexpr const char* kImageClass = "TImage";
constexpr const char* kBitmapClass = "TBitmap";
constexpr const char* kJpegClass = "TJPEGImage";

// Component and class names are identifiers, which compare without regard to the case of
// their ASCII letters, whatever the locale; any other byte is taken as it is.
bool sameText(const std::string& a, const std::string& b) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return x == y || fold(x) == fold(y);
           });
}

void putShortString(ByteSink& out, const std::string& text) {
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    out.put(std::uint8_t(n));
    out.put(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), n));
}

// An integer in the smallest of the three forms that holds it.
void putInteger(ByteSink& out, const char* name, int value) {
    putShortString(out, name);
    if (value >= -128 && value <= 127) {
        out.put(kValueInt8);
        out.put(std::uint8_t(value));
    } else if (value >= -32768 && value <= 32767) {
        out.put(kValueInt16);
        out.put(std::uint8_t(value));
        out.put(std::uint8_t(value >> 8));
    } else {
        out.put(kValueInt32);
        out.putInt32(value);
    }
}

void putBoolean(ByteSink& out, const char* name, bool value) {
    putShortString(out, name);
    out.put(value ? kValueTrue : kValueFalse);
}

// "Picture.Data": the class name, the size S of the BMP image, the image. The image goes
// straight from the bitmap into the sink, its rows in parts of about 256 KiB, so that a file
// takes it in blocks and no copy of the whole image is made. A `carried` bitmap, which is
// `bitmap` itself, moves into the sink in place of its rows.
void putPicture(ByteSink& out, const Bitmap& bitmap, BitmapForm form, Bitmap* carried) {
    const int bits = form == BitmapForm::Bits32 ? 32 : 24;
    const std::size_t imageSize = bitmap.empty() ? 0 : bmpImageSize(bitmap, bits);
    const std::string graphicClass = kBitmapClass;
    putShortString(out, "Picture.Data");
    out.put(kValueBinary);
    out.putInt32(std::int32_t(1 + graphicClass.size() + 4 + imageSize));
    putShortString(out, graphicClass);
    out.putInt32(std::int32_t(imageSize));
    if (bitmap.empty()) return;
    writeBmpHeader(bitmap, bits, out.extend(kBmpHeaderSize));
    if (carried) {
        out.carry(std::exchange(*carried, Bitmap()));
        return;
    }
    constexpr std::size_t kPart = std::size_t(256) << 10;
    const std::size_t stride = bmpRowSize(bitmap, bits);
    const int rowsPerPart = int(std::max<std::size_t>(1, kPart / stride));
    for (int first = 0; first < bitmap.height(); first += rowsPerPart) {
        const int count = std::min(rowsPerPart, bitmap.height() - first);
        writeBmpRows(bitmap, bits, first, count, out.extend(stride * std::size_t(count)));
    }
}

int readIntegerValue(ByteReader& in) {
    switch (in.readByte()) {
        case kValueInt8:
            return std::int8_t(in.readByte());
        case kValueInt16:
            return in.readInt16();
        case kValueInt32:
            return in.readInt32();
        default:
            throw PlatformError(kInvalidPropertyValue);
    }
}

bool readBooleanValue(ByteReader& in) {
    switch (in.readByte()) {
        case kValueFalse:
            return false;
        case kValueTrue:
            return true;
        default:
            throw PlatformError(kInvalidPropertyValue);
    }
}

// The payload of "Picture.Data" whose rows are carried: the class name, the image's size and
// its header are the `before` bytes, then comes the bitmap. They must be what carryImageRecord
// writes before the rows of that bitmap, and the rows the rest of the payload.
PictureData readCarriedPicture(ByteReader& in, std::size_t size, std::size_t before) {
    ByteReader payload(in.readBytes(before));
    PictureData picture;
    picture.graphicClass = payload.readShortString();
    const std::int32_t imageSize = payload.readInt32();
    const auto header = payload.readBytes(kBmpHeaderSize);
    Bitmap bitmap = in.takeCarried();
    std::uint8_t expected[kBmpHeaderSize];
    writeBmpHeader(bitmap, 32, expected);
    const std::size_t rows = bmpImageSize(bitmap, 32) - kBmpHeaderSize;
    if (!sameText(picture.graphicClass, kBitmapClass) || !payload.atEnd() ||
        std::size_t(imageSize) != bmpImageSize(bitmap, 32) || before + rows != size ||
        !std::equal(header.begin(), header.end(), expected))
        throw PlatformError(kBitmapNotValid);
    picture.bitmap = std::move(bitmap);
    return picture;
}

// The payload of "Picture.Data" when it is a bitmap in the form a saved game holds (see
// platform::plainBmp): the rows of a piece go from the stream straight into the bitmap's pixels,
// and are put right there; those of the picture are decoded a part at a time as they come, so
// the part read is still in the cache when it is decoded. Nothing is read, and nothing given,
// for any other payload or one cut short.
std::optional<PictureData> readPlainBitmap(ByteReader& in, std::size_t size) {
    const std::size_t className = std::strlen(kBitmapClass);
    const std::size_t before = 1 + className + 4;
    if (size < before + kBmpHeaderSize || !in.holds(size)) return std::nullopt;
    const auto head = in.peekBytes(before + kBmpHeaderSize);
    const std::string graphicClass(head.begin() + 1, head.begin() + 1 + std::ptrdiff_t(className));
    if (head[0] != className || !sameText(graphicClass, kBitmapClass)) return std::nullopt;
    ByteReader fields(head.subspan(1 + className));
    const std::int32_t imageSize = fields.readInt32();
    if (imageSize < 0 || std::size_t(imageSize) != size - before) return std::nullopt;
    const std::optional<PlainBmp> form = plainBmp(head.subspan(before), std::size_t(imageSize));
    if (!form) return std::nullopt;
    in.readBytes(before + kBmpHeaderSize);
    Bitmap bitmap(form->width, form->height, kUnfilled);
    if (form->bits == 32) {
        const std::span<Pixel> pixels = bitmap.pixels();
        in.readInto({reinterpret_cast<std::uint8_t*>(pixels.data()), pixels.size_bytes()});
        finishBmp32Rows(bitmap, form->topDown);
    } else {
        constexpr std::size_t kPart = std::size_t(32) << 10;
        const std::size_t stride = form->stride();
        const int partRows = int(std::max<std::size_t>(1, kPart / stride));
        for (int first = 0; first < form->height; first += partRows) {
            const int count = std::min(partRows, form->height - first);
            decodeBmp24Rows(in.readBytes(stride * std::size_t(count)), first, bitmap,
                            form->topDown);
        }
    }
    return PictureData{graphicClass, std::move(bitmap)};
}

// The payload of "Picture.Data": the class name, then the image's size and bytes. A bitmap's
// BMP image must fill the payload exactly; the decoder checks the rest. A JPEG picture is read as
// the picture loader reads one; any other class leaves no picture.
PictureData readPictureValue(ByteReader& in) {
    if (in.readByte() != kValueBinary) throw PlatformError(kInvalidPropertyValue);
    const std::int32_t size = in.readInt32();
    if (size < 0) throw PlatformError(kStreamReadError);
    if (const std::optional<std::size_t> before = in.carriedWithin(std::size_t(size)))
        return readCarriedPicture(in, std::size_t(size), *before);
    if (std::optional<PictureData> plain = readPlainBitmap(in, std::size_t(size)))
        return std::move(*plain);
    const auto bytes = in.readBytes(std::size_t(size));
    ByteReader payload(bytes);
    PictureData picture;
    picture.graphicClass = payload.readShortString();
    const bool isBitmap = sameText(picture.graphicClass, kBitmapClass);
    if (!isBitmap && !sameText(picture.graphicClass, kJpegClass)) return picture;
    const std::int32_t imageSize = payload.readInt32();
    if (imageSize < 0 || std::size_t(imageSize) != bytes.size() - payload.position())
        throw PlatformError(isBitmap ? kBitmapNotValid : kStreamReadError);
    const auto image = payload.readBytes(std::size_t(imageSize));
    if (!isBitmap) {
        picture.bitmap = decodeJpeg(image);
        return picture;
    }
    if (image.empty()) {
        picture.bitmap.emplace();
        return picture;
    }
    // The 14-byte file header begins with "BM". Its size of the whole image is not trusted,
    // as the picture loader does not trust it: other writers get it wrong, and S says it.
    if (image.size() < 14 || image[0] != 'B' || image[1] != 'M')
        throw PlatformError(kBitmapNotValid);
    picture.bitmap = decodeBmp(image);
    return picture;
}

// The names compare by length first: most entries are told apart without comparing a byte.
void readEntry(ByteReader& in, std::string_view entry, ImageRecord& record) {
    if (entry == "Tag"sv)
        record.tag = readIntegerValue(in);
    else if (entry == "Left"sv)
        record.left = readIntegerValue(in);
    else if (entry == "Top"sv)
        record.top = readIntegerValue(in);
    else if (entry == "Width"sv)
        record.width = readIntegerValue(in);
    else if (entry == "Height"sv)
        record.height = readIntegerValue(in);
    else if (entry == "AutoSize"sv)
        record.autoSize = readBooleanValue(in);
    else if (entry == "Picture.Data"sv)
        record.picture = readPictureValue(in);
    else if (entry == "Stretch"sv)
        record.stretch = readBooleanValue(in);
    else if (entry == "Transparent"sv)
        record.transparent = readBooleanValue(in);
    else if (entry == "Visible"sv)
        record.visible = readBooleanValue(in);
    else
        throw PlatformError(formatMessage(kPropertyDoesNotExist, {std::string(entry)}));
}

}  // namespace

bool ByteReader::atEnd() {
    if (position_ < end_) return false;
    if (carrier_) return nextCarried_ == carrier_->carried.size();
    if (!source_) return true;
    try {
        fill(1);
    } catch (const PlatformError&) {
        return true;
    }
    return false;
}

ByteReader::ByteReader(RecordStream& stream)
    : data_(stream.bytes.data()),
      end_(stream.carried.empty() ? stream.bytes.size() : stream.carried.front().place),
      carrier_(&stream) {}

// The bytes of a stream that carries bitmaps end, for the reader, at the place of the next
// bitmap: no read runs past it before the bitmap is taken.
std::optional<std::size_t> ByteReader::carriedWithin(std::size_t count) const {
    if (!carrier_ || nextCarried_ == carrier_->carried.size() || end_ - position_ > count)
        return std::nullopt;
    return end_ - position_;
}

Bitmap ByteReader::takeCarried() {
    if (!carrier_ || nextCarried_ == carrier_->carried.size() || position_ != end_)
        throw PlatformError(kStreamReadError);
    Bitmap bitmap = std::exchange(carrier_->carried[nextCarried_++].bitmap, Bitmap());
    end_ = nextCarried_ < carrier_->carried.size() ? carrier_->carried[nextCarried_].place
                                                   : carrier_->bytes.size();
    return bitmap;
}

ByteReader::ByteReader(Stream& source) : source_(&source) {
    const std::int64_t left = source.size() - source.position();
    sourceLeft_ = left > 0 ? std::uint64_t(left) : 0;
}

bool ByteReader::holds(std::size_t count) const {
    const std::size_t unread = end_ - position_;
    return count <= unread || (source_ && count - unread <= sourceLeft_);
}

void ByteReader::readInto(std::span<std::uint8_t> out) {
    // A short rest is pulled in with the bytes after it, as any read is.
    constexpr std::size_t kStraight = std::size_t(16) << 10;
    const std::size_t unread = end_ - position_;
    if (!source_ || out.size() < unread + kStraight) {
        const auto bytes = readBytes(out.size());
        if (!bytes.empty()) std::memcpy(out.data(), bytes.data(), bytes.size());
        return;
    }
    if (!holds(out.size())) throw PlatformError(kStreamReadError);
    if (unread != 0) std::memcpy(out.data(), data_ + position_, unread);
    // The block after the rest comes in the same call: a saved game's next record, mostly.
    const std::size_t rest = out.size() - unread;
    const std::size_t ahead =
        std::size_t(std::min<std::uint64_t>({kReadAhead, buffer_.size(), sourceLeft_ - rest}));
    const std::size_t got =
        source_->readWithAhead(out.data() + unread, rest, buffer_.data(), ahead);
    consumed_ += end_ + rest;
    data_ = buffer_.data();
    position_ = 0;
    end_ = got;
    sourceLeft_ -= rest + got;
}

void ByteReader::fill(std::size_t count) {
    if (!source_) throw PlatformError(kStreamReadError);
    // Reads go in blocks of kReadAhead, or of what one large value needs: the small values of
    // a record come a block at a time, and the rows of a bitmap, read with readInto, go from the
    // file straight into its pixels but for the little of them a block took in.
    constexpr std::size_t kBlock = kReadAhead;
    const std::size_t unread = end_ - position_;
    // A count read from damaged data may be huge: refuse it before making room for it.
    if (count - unread > sourceLeft_) throw PlatformError(kStreamReadError);
    // What is left of a stream shorter than a block fits a buffer of its own size.
    const std::size_t capacity = std::max(count, std::min(kBlock, unread + sourceLeft_));
    if (buffer_.size() < capacity) {
        // Left unfilled: the bytes are read into it.
        decltype(buffer_) larger(capacity);
        if (unread != 0) std::memcpy(larger.data(), data_ + position_, unread);
        buffer_.swap(larger);
    } else if (unread != 0) {
        std::memmove(buffer_.data(), data_ + position_, unread);
    }
    consumed_ += position_;
    data_ = buffer_.data();
    position_ = 0;
    end_ = unread;
    // No more than a block is read ahead, even into a buffer grown larger.
    while (end_ < count) {
        const std::size_t n = source_->read(buffer_.data() + end_, capacity - end_);
        if (n == 0) throw PlatformError(kStreamReadError);
        end_ += n;
        sourceLeft_ -= std::min<std::uint64_t>(n, sourceLeft_);
    }
}

void appendInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
    ByteSink(out).putInt32(value);
}

ByteSink::ByteSink(std::vector<std::uint8_t>& buffer, Flush flush)
    : buffer_(buffer), flush_(std::move(flush)) {
    // A record's few small entries may go past a full block before it is handed on.
    if (flush_) buffer_.reserve(kBlock + 4096);
}

void ByteSink::put(std::span<const std::uint8_t> bytes) {
    if (flush_ && bytes.size() >= kBlock) {
        flush();
        flush_(bytes);
        return;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    flushWhenFull();
}

void ByteSink::putInt32(std::int32_t value) {
    const auto u = std::uint32_t(value);
    const std::uint8_t bytes[4] = {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16),
                                   std::uint8_t(u >> 24)};
    buffer_.insert(buffer_.end(), bytes, bytes + 4);
}

void ByteSink::putInt32s(std::span<const std::int32_t> values) {
    const std::size_t start = buffer_.size();
    buffer_.resize(start + values.size() * 4);
    std::uint8_t* p = buffer_.data() + start;
    for (const std::int32_t value : values) {
        const auto u = std::uint32_t(value);
        *p++ = std::uint8_t(u);
        *p++ = std::uint8_t(u >> 8);
        *p++ = std::uint8_t(u >> 16);
        *p++ = std::uint8_t(u >> 24);
    }
    flushWhenFull();
}

std::uint8_t* ByteSink::extend(std::size_t count) {
    if (flush_ && buffer_.size() + count > kBlock) flush();
    const std::size_t start = buffer_.size();
    buffer_.resize(start + count);
    return buffer_.data() + start;
}

void ByteSink::carry(Bitmap&& bitmap) {
    if (!carrier_) throw PlatformError(kStreamWriteError);
    carrier_->carried.push_back({buffer_.size(), std::move(bitmap)});
}

void ByteSink::flush() {
    if (!flush_ || buffer_.empty()) return;
    flush_(buffer_);
    buffer_.clear();
}

void ByteSink::flushWhenFull() {
    if (buffer_.size() >= kBlock) flush();
}

namespace {

void writeRecord(ByteSink& out, const ImageControl& image, BitmapForm form, Bitmap* carried) {
    out.put(std::span(kSignature));
    putShortString(out, kImageClass);
    putShortString(out, image.name());
    if (image.tag() != 0) putInteger(out, "Tag", image.tag());
    putInteger(out, "Left", image.left());
    putInteger(out, "Top", image.top());
    putInteger(out, "Width", image.width());
    putInteger(out, "Height", image.height());
    if (image.autoSize()) putBoolean(out, "AutoSize", true);
    if (image.hasPicture()) putPicture(out, image.picture(), form, carried);
    if (image.stretch()) putBoolean(out, "Stretch", true);
    if (image.transparent()) putBoolean(out, "Transparent", true);
    if (!image.visible()) putBoolean(out, "Visible", false);
    out.put(std::uint8_t(0));  // end of the entries
    out.put(std::uint8_t(0));  // end of the owned components: none
}

}  // namespace

void writeImageRecord(ByteSink& out, const ImageControl& image, BitmapForm form) {
    writeRecord(out, image, form, nullptr);
}

void carryImageRecord(ByteSink& out, ImageControl& image) {
    const bool carried = out.carries() && image.hasPicture() && !image.picture().empty();
    writeRecord(out, image, BitmapForm::Bits32, carried ? &image.editPicture() : nullptr);
}

std::vector<std::uint8_t> RecordStream::wholeBytes() const {
    std::vector<std::uint8_t> whole;
    std::size_t from = 0;
    for (const Carried& each : carried) {
        whole.insert(whole.end(), bytes.begin() + std::ptrdiff_t(from),
                     bytes.begin() + std::ptrdiff_t(each.place));
        const std::size_t start = whole.size();
        whole.resize(start + bmpImageSize(each.bitmap, 32) - kBmpHeaderSize);
        writeBmpRows(each.bitmap, 32, 0, each.bitmap.height(), whole.data() + start);
        from = each.place;
    }
    whole.insert(whole.end(), bytes.begin() + std::ptrdiff_t(from), bytes.end());
    return whole;
}

void appendImageRecord(std::vector<std::uint8_t>& out, const ImageControl& image, BitmapForm form) {
    ByteSink sink(out);
    writeImageRecord(sink, image, form);
}

std::size_t imageRecordSizeHint(const ImageControl& image, BitmapForm form) {
    std::size_t size = 128 + image.name().size();
    if (image.hasPicture() && !image.picture().empty()) {
        const std::size_t w = std::size_t(image.picture().width());
        const std::size_t h = std::size_t(image.picture().height());
        const std::size_t row = form == BitmapForm::Bits32 ? 4 * w : (3 * w + 3) / 4 * 4;
        size += kBmpHeaderSize + row * h;
    }
    return size;
}

ImageRecord readImageRecord(ByteReader& in, const std::string& receiver) {
    const auto signature = in.readBytes(4);
    if (!std::equal(signature.begin(), signature.end(), kSignature))
        throw PlatformError(kInvalidStreamFormat);
    ImageRecord record;
    record.className = in.readShortString();
    record.name = in.readShortString();
    if (!sameText(record.name, receiver))
        throw PlatformError(formatMessage("Error reading %s: wrong component name \"%s\"",
                                          {receiver, record.name}));
    for (std::string entry; !(entry = in.readShortString()).empty();) {
        try {
            readEntry(in, entry, record);
        } catch (const PlatformError& error) {
            throw PlatformError(
                formatMessage(kErrorReadingProperty, {receiver, ".", entry, error.what()}));
        }
    }
    if (in.readByte() != 0) throw PlatformError(kInvalidStreamFormat);  // an owned component
    return record;
}

void applyImageRecord(ImageRecord&& record, ImageControl& image) {
    if (record.tag) image.setTag(*record.tag);
    if (record.left) image.setLeft(*record.left);
    if (record.top) image.setTop(*record.top);
    if (record.width) image.setWidth(*record.width);
    if (record.height) image.setHeight(*record.height);
    if (record.autoSize) image.setAutoSize(*record.autoSize);
    if (record.picture) {
        if (record.picture->bitmap)
            image.setPicture(std::move(*record.picture->bitmap));
        else
            image.clearPicture();
    }
    if (record.stretch) image.setStretch(*record.stretch);
    if (record.transparent) image.setTransparent(*record.transparent);
    if (record.visible) image.setVisible(*record.visible);
}

}  // namespace platform
