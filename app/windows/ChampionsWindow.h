#pragma once

#include <QPushButton>
#include <QTableWidget>
#include <vector>

#include "app/windows/FixedDialog.h"
#include "storage/Champions.h"
#include "storage/SizeRecords.h"

// The champions window: for each level, the line with its best time and its holder, from the
// table it is given each time it is shown; below it, when there are any, the records of the
// sizes a player may choose, each titled with its size and level. It only displays. A grid's
// fixed column, with the titles, is the table's vertical header, so that it stays in place
// while the lines scroll sideways; the other column is the table's only one.
class ChampionsWindow : public FixedDialog {
    Q_OBJECT
public:
    explicit ChampionsWindow(QWidget* parent = nullptr);

    // Shows the window modally with the champion lines of `results` and the records of
    // `sizes`; without size records the window is as it always was.
    void showTable(const TResult& results, const std::vector<SizeRecord>& sizes = {});

    // The text of a grid cell, addressed (column, row) with the header cells at 0: column 0 is
    // the vertical header.
    QString cellText(int column, int row) const;
    // The same of the sizes' grid, which has a header row and a row for each record.
    QString sizeCellText(int column, int row) const;

    QTableWidget* grid;
    QTableWidget* sizeGrid;
    QPushButton* closeButton;

public slots:
    void onClose();

private:
    void writeHeaderTexts();
    void showResults(const TResult& results);
    void showSizes(const std::vector<SizeRecord>& sizes);
    void arrange();
    void setCell(int column, int row, const QString& text);
};
