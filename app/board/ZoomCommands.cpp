/*
 * Builds the table once, as a function-local static on the first call, so every caller reads the
 * same vector; each row binds a caption and its key sequences to a BoardView member function.
 */
#include "app/board/ZoomCommands.h"

#include "app/board/BoardView.h"

const std::vector<ZoomCommand>& zoomCommands() {
    // Ctrl+"=" is Ctrl+"+" without Shift on the keyboards that put "+" above "=".
    static const std::vector<ZoomCommand> commands{
        {"Увеличить",
         {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
         &BoardView::zoomInAtCentre},
        {"Уменьшить", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &BoardView::zoomOutAtCentre},
        {"Реальный размер", {QKeySequence(Qt::CTRL | Qt::Key_0)}, &BoardView::actualSize},
        {"Показать всё", {QKeySequence(Qt::CTRL | Qt::Key_9)}, &BoardView::fitAll},
    };
    return commands;
}
