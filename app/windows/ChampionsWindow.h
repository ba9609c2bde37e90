#pragma once

#include <QPushButton>
#include <QTableWidget>

#include "app/windows/FixedDialog.h"

// The champions window: for each level, the line with its best time and its holder, read from
// Game.Results each time the window is shown. It only displays. The grid's fixed column, with
// the level words, is the table's vertical header, so that it stays in place while the lines
// scroll sideways; the other column is the table's only one.
class ChampionsWindow : public FixedDialog {
    Q_OBJECT
public:
    explicit ChampionsWindow(QWidget* parent = nullptr);

    // The text of a grid cell, addressed (column, row) with the header cells at 0: column 0 is
    // the vertical header.
    QString cellText(int column, int row) const;

    QTableWidget* grid;
    QPushButton* closeButton;

public slots:
    void onClose();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void writeHeaderTexts();
    void showResults();
    void setCell(int column, int row, const QString& text);
    void makeCells();
};
