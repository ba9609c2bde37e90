#include "app/pictures/NewGamePicture.h"

#include <malloc.h>

#include "engine/PictureFit.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/PlatformError.h"
#include "platform/pictures/PictureLoader.h"

namespace {

constexpr const char* kLoadError = "Ошибка загрузки изображения";

std::string reductionQuestion(platform::Size picture, platform::Size reduced) {
    return platform::formatMessage("Картинка %s × %s больше экрана. Уменьшить её до %s × %s?",
                                   {std::to_string(picture.width), std::to_string(picture.height),
                                    std::to_string(reduced.width), std::to_string(reduced.height)});
}

platform::Bitmap loadGamePicture(const std::string& path, platform::Size room, int chosenRows) {
    const platform::PictureInfo info = platform::probePicture(path);
    const platform::Size picture{info.width, info.height};
    const std::optional<platform::Size> reduced = ReducedPictureSize(picture, room, chosenRows);
    if (reduced && platform::askYesNo(reductionQuestion(picture, *reduced)))
        return platform::loadReducedPicture(path, info.format, reduced->width, reduced->height);
    // Kept whole: a picture beyond what the game holds at full size is refused here, with the
    // reason.
    platform::checkBitmapSize(picture.width, picture.height);
    return platform::loadPicture(path, info.format);
}

}  // namespace

std::optional<platform::Bitmap> openGamePicture(const std::string& path, platform::Size room,
                                                int chosenRows) {
    try {
        platform::Bitmap picture = loadGamePicture(path, room, chosenRows);
        // The file's bytes and the decoder's buffers, as large as a photograph, went back to
        // the heap, which would otherwise keep them resident for as long as the program runs.
        malloc_trim(0);
        return picture;
    } catch (const platform::PictureTooLarge& error) {
        platform::ShowMessage(std::string(kLoadError) + "\n\n" + error.what());
    } catch (const platform::PictureNotReadable& error) {
        platform::ShowMessage(std::string(kLoadError) + "\n" + error.what());
    } catch (const std::exception&) {
        platform::ShowMessage(kLoadError);
    }
    return std::nullopt;
}
