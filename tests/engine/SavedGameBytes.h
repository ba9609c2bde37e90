#pragma once

// Finding one's way in the bytes of a saved game, to damage them on purpose.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/forms/ComponentStream.h"
#include "storage/BoardFile.h"

namespace testing_support {

// Where record k (0..255) of a saved game begins; 256 gives the start of Rotation.
inline std::size_t recordOffset(const std::vector<std::uint8_t>& file, int k) {
    platform::ByteReader in(file);
    in.readBytes(12);
    for (int n = 0; n < k; ++n)
        platform::readImageRecord(in, storage::pieceImageName(n / 16 + 1, n % 16 + 1));
    return in.position();
}

}  // namespace testing_support
