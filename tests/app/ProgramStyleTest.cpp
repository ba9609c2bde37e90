#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolButton>

#include "app/windows/ProgramStyle.h"

namespace {

QImage drawn(const QIcon& icon, int side, QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(QSize(side, side), 1.0, mode).toImage();
}

// The extension buttons' icons, made when first drawn, are the style's own, in every size and
// mode the style has; every other icon comes from the style as it is.
TEST(ProgramStyleTest, IconsAreTheStylesOwn) {
    ProgramStyle style;
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_DialogOkButton}) {
        const QIcon later = style.standardIcon(which, nullptr, nullptr);
        const QIcon own = style.baseStyle()->standardIcon(which, nullptr, nullptr);
        EXPECT_FALSE(later.isNull()) << which;
        EXPECT_EQ(later.availableSizes(), own.availableSizes()) << which;
        for (const int side : {16, 24, 32})
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
                EXPECT_EQ(drawn(later, side, mode), drawn(own, side, mode))
                    << which << " " << side << " " << mode;
    }
}

// In the program's style, a menu bar too narrow for its menus shows its extension button with
// the desktop style's icon.
TEST(ProgramStyleTest, NarrowMenuBarShowsTheExtensionIcon) {
    const auto* style = dynamic_cast<const ProgramStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    QMainWindow window;
    for (const char* title : {"Игра", "Настройки", "Рекорды", "Справка"})
        window.menuBar()->addMenu(QString::fromUtf8(title));
    window.resize(120, 80);
    window.show();
    const QToolButton* extension = window.menuBar()->findChild<QToolButton*>();
    ASSERT_NE(extension, nullptr);
    ASSERT_TRUE(extension->isVisible());
    EXPECT_EQ(
        drawn(extension->icon(), 16),
        drawn(style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton), 16));
}

}  // namespace
