#pragma once

#include <QProxyStyle>

// The desktop's style, with one difference no one sees: the icon of a menu bar's or tool bar's
// extension button is made from the style's own only when it is first drawn. Making it reads an
// image file, and Qt's image reader then loads every image plugin it has to ask each whether it
// reads the file: about a tenth of the start-up, for a button that shows only when the menu bar
// is too narrow for its menus.
class ProgramStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override;
};
