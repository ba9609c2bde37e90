#pragma once

#include <QPushButton>
#include <QTableWidget>

#include "app/windows/FixedDialog.h"
#include "storage/Champions.h"

// The champions window: for each level, the line with its best time and its holder, from the
// table it is given each time it is shown. It only displays. The grid's fixed column, with the
// level words, is the table's vertical header, so that it stays in place while the lines
// scroll sideways; the other column is the table's only one.
class ChampionsWindow : public FixedDialog {
    Q_OBJECT
public:
    explicit ChampionsWindow(QWidget* parent = nullptr);

    // Shows the window modally with the champion lines of `results`.
    void showTable(const TResult& results);

    // The text of a grid cell, addressed (column, row) with the header cells at 0: column 0 is
    // the vertical header.
    QString cellText(int column, int row) const;

    QTableWidget* grid;
    QPushButton* closeButton;

public slots:
    void onClose();

private:
    void writeHeaderTexts();
    void showResults(const TResult& results);
    void setCell(int column, int row, const QString& text);
    void makeCells();
};
