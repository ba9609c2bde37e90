#include <gtest/gtest.h>

#include <QApplication>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>

#include "dialogs/AboutBox.h"
#include "dialogs/ProgramIcon.h"
#include "support/ModalAnswer.h"

namespace {

// Opens the About box over `parent` and runs `inside` on it in its loop; `inside` closes it.
void showAboutAnd(QWidget& parent, const std::function<void(TAboutBox&)>& inside) {
    ModalAnswer answer([&](QWidget* modal) {
        auto* box = qobject_cast<TAboutBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(TAboutBox::liveCount(), 1);
        box->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
        inside(*box);
    });
    TAboutBox::showAbout(&parent);
    EXPECT_TRUE(answer.answered());
}

TEST(AboutBoxTest, ShowsTheProgramsNameVersionAndIcon) {
    QWidget parent;
    showAboutAnd(parent, [](TAboutBox& box) {
        EXPECT_EQ(box.windowTitle(), "О программе");
        EXPECT_EQ(box.size(), QSize(298, 194));
        EXPECT_EQ(box.minimumSize(), box.maximumSize());
        EXPECT_FALSE(box.windowIcon().isNull());
        EXPECT_EQ(box.ProductName->text(), "Vexlo Puzzle");
        EXPECT_EQ(box.Version->text(), "Version: 1.0");
        EXPECT_FALSE(box.Copyright->text().isEmpty());
        EXPECT_FALSE(box.Comments->text().isEmpty());
        EXPECT_EQ(box.Panel1->geometry(), QRect(8, 8, 281, 145));
        EXPECT_EQ(box.ProgramIcon->geometry(), QRect(8, 8, 80, 80));
        EXPECT_FALSE(box.ProgramIcon->pixmap().isNull());
        EXPECT_EQ(box.ProductName->pos(), QPoint(104, 16));
        EXPECT_EQ(box.Version->pos(), QPoint(104, 40));
        EXPECT_EQ(box.Copyright->pos(), QPoint(8, 96));
        EXPECT_EQ(box.Comments->pos(), QPoint(8, 120));
        // Every text is whole within the panel.
        for (const QLabel* label : {box.ProductName, box.Version, box.Copyright, box.Comments}) {
            EXPECT_EQ(label->parentWidget(), box.Panel1);
            EXPECT_TRUE(box.Panel1->contentsRect().contains(label->geometry()))
                << label->text().toStdString();
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        }
        EXPECT_EQ(box.OKButton->geometry(), QRect(111, 164, 75, 25));
        EXPECT_EQ(box.OKButton->text(), "OK");
        EXPECT_TRUE(box.OKButton->isDefault());
        QTest::mouseClick(box.OKButton, Qt::LeftButton);
    });
}

TEST(AboutBoxTest, EnterPressesOkEscapeDoesNothingAndTheCloseBoxCloses) {
    QWidget parent;
    showAboutAnd(parent, [](TAboutBox& box) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(box.isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.result(), QDialog::Accepted);
    });
    showAboutAnd(parent, [](TAboutBox& box) { box.windowHandle()->close(); });
}

TEST(AboutBoxTest, EachShowingMakesANewBoxAndLeavesNoneBehind) {
    QWidget parent;
    for (int showing = 0; showing < 5; ++showing) {
        showAboutAnd(parent, [](TAboutBox& box) { box.OKButton->click(); });
        EXPECT_EQ(TAboutBox::liveCount(), 0) << showing;
        EXPECT_TRUE(parent.findChildren<TAboutBox*>().isEmpty()) << showing;
    }
}

TEST(ProgramIconTest, EverySizeDrawnIsThere) {
    const QIcon& icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    QList<QSize> sizes;
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) sizes << QSize(side, side);
    EXPECT_EQ(icon.availableSizes(), sizes);
    EXPECT_EQ(icon.pixmap(QSize(16, 16)).size(), QSize(16, 16));
}

}  // namespace
