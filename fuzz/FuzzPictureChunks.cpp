// The chunk readers of PNG and WebP files on any bytes, as the readers of those pictures use
// them before Qt decodes the pixels: an orientation from 1 to 8 always, and a tRNS chunk only
// where it lies whole within the file.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "FuzzCheck.h"
#include "platform/forms/Stream.h"
#include "platform/pictures/ExifOrientation.h"
#include "platform/pictures/PictureChunks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::MemoryStream file(std::vector<std::uint8_t>(data, data + size));
    if (const std::optional<platform::PngHeader> png = platform::readPngHeader(file)) {
        FUZZ_CHECK(png->orientation >= 1 && png->orientation <= 8);
        if (png->transparencyAt >= 0) {
            FUZZ_CHECK(png->transparencySize == 12 + std::int64_t(png->transparency.size()));
            FUZZ_CHECK(png->transparencyAt + png->transparencySize <= std::int64_t(size));
        }
    }
    const int webp = platform::readWebpOrientation(file);
    FUZZ_CHECK(webp >= 1 && webp <= 8);
    const int embedded = platform::readEmbeddedExifOrientation(std::span(data, size));
    FUZZ_CHECK(embedded >= 1 && embedded <= 8);
    return 0;
}
