#include "app/pictures/NewGamePicture.h"

#include <malloc.h>

#include <iostream>
#include <new>

#include "engine/PictureFit.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/PlatformError.h"
#include "platform/forms/Stream.h"
#include "platform/pictures/PictureLoader.h"

namespace {

constexpr const char* kLoadError = "Ошибка загрузки изображения";

void tellStandardError(const std::string& path, const std::exception& error) {
    std::cerr << "vexlo-puzzle: " << path << ": " << error.what() << '\n';
}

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
    } catch (const platform::PictureSizeRefused& error) {
        platform::ShowMessage(std::string(kLoadError) + "\n\n" + error.what());
    } catch (const platform::PictureNotReadable& error) {
        platform::ShowMessage(std::string(kLoadError) + "\n" + error.what());
    } catch (const platform::FileError& error) {
        tellStandardError(path, error);
        platform::ShowMessage(std::string(kLoadError) + "\nфайл не открывается");
    } catch (const std::bad_alloc& error) {
        tellStandardError(path, error);
        platform::ShowMessage(std::string(kLoadError) + "\nне хватает памяти");
    } catch (const std::exception& error) {
        // The decoders' own words, in English, are for whoever looks into the fault.
        tellStandardError(path, error);
        platform::ShowMessage(std::string(kLoadError) + "\nфайл повреждён");
    }
    return std::nullopt;
}
