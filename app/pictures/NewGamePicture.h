#pragma once

#include <optional>
#include <string>

#include "platform/forms/Bitmap.h"
#include "platform/forms/Geometry.h"

// The picture that "Новая игра..." makes the game's picture. The file's header is read first;
// a picture that does not fit in `room` (the screen's area for the main window's board) is
// offered for reduction in a question box, "Да" reducing it and "Нет" keeping it whole. Gives
// nothing when the picture is not to change: the file cannot be read or the answer cannot be
// carried out, which a message box has then told the player: "Ошибка загрузки изображения"
// and why, in Russian: "не картинка", "формат … не поддерживается", the size reason after a
// blank line, "файл не открывается", "не хватает памяти" or "файл повреждён"; a decoder's own
// words go to the standard error stream. Runs before the game is touched. The reduced size
// suits the cuts of the levels and the size chosen, `chosenRows` (0 for none).
std::optional<platform::Bitmap> openGamePicture(const std::string& path, platform::Size room,
                                                int chosenRows);
