#include "app/pictures/HeifPicture.h"

#include <dlfcn.h>
#include <libheif/heif.h>

#include <memory>
#include <string>

#include "platform/forms/PlatformError.h"
#include "platform/pictures/OverWhite.h"

namespace {

// libheif, and the codecs it brings in (x265, aom, dav1d, libde265), took a good part of the
// game's start-up to map and set up, for pictures that most games never see: the library is
// loaded when the first HEIF picture is read, and stays loaded for the rest of the run.
#define HEIF_FUNCTIONS(X)                        \
    X(heif_init)                                 \
    X(heif_deinit)                               \
    X(heif_context_alloc)                        \
    X(heif_context_free)                         \
    X(heif_context_set_maximum_image_size_limit) \
    X(heif_context_read_from_file)               \
    X(heif_context_get_primary_image_handle)     \
    X(heif_image_handle_get_width)               \
    X(heif_image_handle_get_height)              \
    X(heif_image_handle_release)                 \
    X(heif_decode_image)                         \
    X(heif_image_get_width)                      \
    X(heif_image_get_height)                     \
    X(heif_image_get_plane_readonly)             \
    X(heif_image_release)

// The functions of the library, set up by heif_init until the program ends.
struct Libheif {
    Libheif();
    ~Libheif() { heif_deinit(); }
    Libheif(const Libheif&) = delete;
    Libheif& operator=(const Libheif&) = delete;

#define HEIF_FIELD(name) decltype(&::name) name = nullptr;
    HEIF_FUNCTIONS(HEIF_FIELD)
#undef HEIF_FIELD
};

Libheif::Libheif() {
    // The library of the major version whose header this is compiled with.
    const std::string soname = "libheif.so." + std::to_string(LIBHEIF_NUMERIC_VERSION >> 24);
    void* library = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) throw platform::PlatformError(std::string("HEIF: ") + dlerror());
#define HEIF_LOAD(name)                                                \
    name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    if (!name) throw platform::PlatformError("HEIF: " + soname + " has no " #name);
    HEIF_FUNCTIONS(HEIF_LOAD)
#undef HEIF_LOAD
    heif_init(nullptr);
}

// Loaded on the first call; a failure is raised again at the next.
const Libheif& libheif() {
    static const Libheif functions;
    return functions;
}

struct ContextDeleter {
    void operator()(heif_context* context) const { libheif().heif_context_free(context); }
};
struct HandleDeleter {
    void operator()(heif_image_handle* handle) const {
        libheif().heif_image_handle_release(handle);
    }
};
struct ImageDeleter {
    void operator()(heif_image* image) const { libheif().heif_image_release(image); }
};
using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;
using Image = std::unique_ptr<heif_image, ImageDeleter>;

// libheif's refusals: of a kind of file or a feature it does not read, by the format's name;
// of a picture larger than the limit it was given, with the reason the player reads; of
// anything else, with its own words.
void check(const heif_error& error, platform::PictureFormat format) {
    if (error.code == heif_error_Ok) return;
    if (error.code == heif_error_Unsupported_filetype ||
        error.code == heif_error_Unsupported_feature)
        throw platform::pictureNotReadable(format);
    if (error.subcode == heif_suberror_Security_limit_exceeded)
        throw platform::PictureTooLarge(platform::kPictureTooLargeReason);
    throw platform::PlatformError(std::string("HEIF: ") + error.message);
}

// The file's primary image, its header read; the pixels are decoded only when asked for.
struct PrimaryImage {
    Context context;
    Handle handle;
};

PrimaryImage openPrimary(const std::string& path, platform::PictureFormat format) {
    const Libheif& lib = libheif();
    PrimaryImage primary;
    primary.context.reset(lib.heif_context_alloc());
    if (!primary.context) throw std::bad_alloc();
    // libheif refuses by itself anything wider or higher than the platform's bitmaps may be.
    lib.heif_context_set_maximum_image_size_limit(primary.context.get(), platform::kMaxBitmapSide);
    check(lib.heif_context_read_from_file(primary.context.get(), path.c_str(), nullptr), format);
    heif_image_handle* handle = nullptr;
    check(lib.heif_context_get_primary_image_handle(primary.context.get(), &handle), format);
    primary.handle.reset(handle);
    return primary;
}

}  // namespace

platform::PictureInfo probeHeifPicture(const std::string& path, platform::PictureFormat format) {
    const PrimaryImage primary = openPrimary(path, format);
    const Libheif& lib = libheif();
    // The size after the file's turns and mirrors, as the picture is shown.
    return {format, lib.heif_image_handle_get_width(primary.handle.get()),
            lib.heif_image_handle_get_height(primary.handle.get())};
}

platform::Bitmap decodeHeifPicture(const std::string& path, platform::PictureFormat format) {
    const PrimaryImage primary = openPrimary(path, format);
    const Libheif& lib = libheif();
    platform::checkBitmapSize(lib.heif_image_handle_get_width(primary.handle.get()),
                              lib.heif_image_handle_get_height(primary.handle.get()));
    heif_image* decoded = nullptr;
    check(lib.heif_decode_image(primary.handle.get(), &decoded, heif_colorspace_RGB,
                                heif_chroma_interleaved_RGBA, nullptr),
          format);
    const Image image(decoded);
    const int width = lib.heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = lib.heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* plane =
        lib.heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!plane || width <= 0 || height <= 0)
        throw platform::PlatformError("HEIF: no picture in the file");
    platform::Bitmap bitmap(width, height, platform::kUnfilled);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source = plane + std::size_t(y) * std::size_t(stride);
        auto target = bitmap.row(y);
        for (int x = 0; x < width; ++x, source += 4)
            target[std::size_t(x)] =
                platform::overWhite(source[0], source[1], source[2], source[3]);
    }
    return bitmap;
}
