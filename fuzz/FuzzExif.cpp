// The EXIF orientation reader on any bytes, as the data of an APP1 segment: always an
// orientation from 1 to 8, reading nothing outside the segment.
#include <cstdint>
#include <span>

#include "FuzzCheck.h"
#include "platform/pictures/ExifOrientation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int orientation = platform::readExifOrientation(std::span(data, size));
    FUZZ_CHECK(orientation >= 1 && orientation <= 8);
    return 0;
}
