// One image record of the component stream ("TPF0") on any bytes, the part of a saved game
// where its pictures live, at the speed a small input allows: the BMPs it may hold no larger
// than the input plausibly describes. Read from bytes and from a stream, the record must give
// the same result; a record that reads must, once put on an image, write and read back to an
// image that is the same in every attribute.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "PlausibleSize.h"
#include "platform/forms/ComponentStream.h"
#include "platform/forms/PlatformError.h"
#include "platform/forms/Stream.h"

namespace {

// The seeds' records are all of this image.
constexpr const char* kReceiver = "Image0";

struct Outcome {
    std::optional<platform::ImageRecord> record;
    std::string error;
    std::size_t used = 0;
};

Outcome readOne(platform::ByteReader& in) {
    try {
        Outcome outcome{platform::readImageRecord(in, kReceiver), {}, 0};
        outcome.used = in.position();
        return outcome;
    } catch (const platform::PlatformError& error) {
        return {std::nullopt, error.what(), 0};
    }
}

bool sameImage(const platform::ImageControl& a, const platform::ImageControl& b) {
    return a.name() == b.name() && a.left() == b.left() && a.top() == b.top() &&
           a.width() == b.width() && a.height() == b.height() && a.visible() == b.visible() &&
           a.tag() == b.tag() && a.transparent() == b.transparent() &&
           a.autoSize() == b.autoSize() && a.stretch() == b.stretch() &&
           a.hasPicture() == b.hasPicture() && a.picture() == b.picture();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!plausibleBitmapsInRecord(std::span(data, size))) return 0;
    platform::ByteReader memory(std::span(data, size));
    Outcome inMemory = readOne(memory);
    platform::MemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    platform::ByteReader pulled(stream);
    const Outcome fromStream = readOne(pulled);
    FUZZ_CHECK(inMemory.error == fromStream.error && inMemory.used == fromStream.used);
    if (!inMemory.record) return 0;

    platform::ImageControl image(kReceiver);
    platform::applyImageRecord(std::move(*inMemory.record), image);
    std::vector<std::uint8_t> written;
    platform::appendImageRecord(written, image, platform::BitmapForm::Bits32);
    platform::ByteReader again(written);
    platform::ImageControl copy(kReceiver);
    platform::applyImageRecord(platform::readImageRecord(again, kReceiver), copy);
    FUZZ_CHECK(again.atEnd());
    FUZZ_CHECK(sameImage(image, copy));
    return 0;
}
