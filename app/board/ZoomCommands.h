#pragma once

#include <QKeySequence>
#include <QList>
#include <vector>

class BoardView;

// The board's zoom commands, one row each: the view's keys and the "Масштаб" menu both read
// this table, so a command has one caption, one set of keys and one handler.
struct ZoomCommand {
    const char* caption;  // UTF-8
    QList<QKeySequence> keys;
    void (BoardView::*run)();
};

const std::vector<ZoomCommand>& zoomCommands();
