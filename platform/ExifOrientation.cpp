/*
 * Gives orientation 1 for any bytes, reading none of them.
 */
#include "platform/ExifOrientation.h"

namespace platform {

int readExifOrientation(std::span<const std::uint8_t>) {
    return 1;
}

}  // namespace platform
