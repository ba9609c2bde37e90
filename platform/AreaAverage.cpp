#include "platform/AreaAverage.h"

#include <vector>

#include "platform/PlatformError.h"

namespace platform {

Bitmap reduceByAreaAverage(const Bitmap& source, int width, int height) {
    if (width <= 0 || height <= 0 || width > source.width() || height > source.height())
        throw PlatformError("A picture can only be reduced");
    if (width == source.width() && height == source.height()) return source;
    Bitmap target(width, height, kUnfilled);
    const int sw = source.width(), sh = source.height();
    // Target pixel (x, y) covers source x from x * sw / width to (x + 1) * sw / width; in units
    // of 1 / width of a source pixel that is x * sw .. (x + 1) * sw, all integers.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double sums[3] = {0, 0, 0};
            const long long x0 = (long long)x * sw, x1 = x0 + sw;
            const long long y0 = (long long)y * sh, y1 = y0 + sh;
            for (long long sy = y0 / height; sy * height < y1; ++sy) {
                const long long wy = std::min(y1, (sy + 1) * height) - std::max(y0, sy * height);
                for (long long sx = x0 / width; sx * width < x1; ++sx) {
                    const long long wx = std::min(x1, (sx + 1) * width) - std::max(x0, sx * width);
                    const Pixel p = source.pixel(int(sx), int(sy));
                    const double w = double(wx * wy);
                    sums[0] += w * double(p >> 16 & 0xFF);
                    sums[1] += w * double(p >> 8 & 0xFF);
                    sums[2] += w * double(p & 0xFF);
                }
            }
            const double area = double(sw) * double(sh);
            Pixel out = 0;
            for (double s : sums) out = out << 8 | Pixel(s / area + 0.5);
            target.setPixel(x, y, out);
        }
    }
    return target;
}

}  // namespace platform
