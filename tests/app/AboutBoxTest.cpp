/*
 * Checks the About box's texts, layout and keys, that each showing builds a new box that is gone
 * after it closes, and that the program icon holds each drawn size. showAboutAnd depends on
 * ModalAnswer running its callback on the box while showAbout is still blocked in the box's loop,
 * so every check and the closing action happen inside that loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>

#include "app/windows/AboutBox.h"
#include "app/windows/ProgramIcon.h"
#include "support/ModalAnswer.h"

namespace {

// Opens the About box over `parent` and runs `inside` on it in its loop; `inside` closes it.
void showAboutAnd(QWidget& parent, const std::function<void(AboutBox&)>& inside) {
    ModalAnswer answer([&](QWidget* modal) {
        auto* box = qobject_cast<AboutBox*>(modal);
        ASSERT_NE(box, nullptr);
        // A live count of 1 shows that the box made for this showing is the only one alive.
        EXPECT_EQ(AboutBox::liveCount(), 1);
        box->activateWindow();
        // The box must be active so that key clicks sent to the focus widget reach it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
        inside(*box);
    });
    AboutBox::showAbout(&parent);
    // This fails the test when the callback never ran, for example when no box opened.
    EXPECT_TRUE(answer.answered());
}

TEST(AboutBoxTest, ShowsTheProgramsNameVersionAndIcon) {
    QWidget parent;
    showAboutAnd(parent, [](AboutBox& box) {
        EXPECT_EQ(box.windowTitle(), "О программе");
        EXPECT_EQ(box.size(), QSize(298, 194));
        // Equal minimum and maximum sizes mean the box cannot be resized from 298 x 194.
        EXPECT_EQ(box.minimumSize(), box.maximumSize());
        EXPECT_FALSE(box.windowIcon().isNull());
        EXPECT_EQ(box.productName->text(), "Vexlo Puzzle");
        EXPECT_EQ(box.version->text(), "Version: 1.0");
        EXPECT_FALSE(box.copyright->text().isEmpty());
        EXPECT_FALSE(box.comments->text().isEmpty());
        EXPECT_EQ(box.panel->geometry(), QRect(8, 8, 281, 145));
        EXPECT_EQ(box.iconLabel->geometry(), QRect(8, 8, 80, 80));
        EXPECT_FALSE(box.iconLabel->pixmap().isNull());
        EXPECT_EQ(box.productName->pos(), QPoint(104, 16));
        EXPECT_EQ(box.version->pos(), QPoint(104, 40));
        EXPECT_EQ(box.copyright->pos(), QPoint(8, 96));
        EXPECT_EQ(box.comments->pos(), QPoint(8, 120));
        // Every text is whole within the panel.
        for (const QLabel* label : {box.productName, box.version, box.copyright, box.comments}) {
            EXPECT_EQ(label->parentWidget(), box.panel);
            EXPECT_TRUE(box.panel->contentsRect().contains(label->geometry()))
                << label->text().toStdString();
            // heightForWidth at the label's own width is the height its wrapped text needs, so a
            // label at least that tall shows every line.
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        }
        EXPECT_EQ(box.okButton->geometry(), QRect(111, 164, 75, 25));
        EXPECT_EQ(box.okButton->text(), "OK");
        EXPECT_TRUE(box.okButton->isDefault());
        QTest::mouseClick(box.okButton, Qt::LeftButton);
    });
}

TEST(AboutBoxTest, EnterPressesOkEscapeDoesNothingAndTheCloseBoxCloses) {
    QWidget parent;
    showAboutAnd(parent, [](AboutBox& box) {
        // Escape goes to whichever widget in the box has focus, and the box must stay open.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(box.isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.result(), QDialog::Accepted);
    });
    // Closing through the window handle, as the close box does, must also end the loop, or
    // showAboutAnd would not return.
    showAboutAnd(parent, [](AboutBox& box) { box.windowHandle()->close(); });
}

TEST(AboutBoxTest, EachShowingMakesANewBoxAndLeavesNoneBehind) {
    QWidget parent;
    for (int showing = 0; showing < 5; ++showing) {
        showAboutAnd(parent, [](AboutBox& box) { box.okButton->click(); });
        EXPECT_EQ(AboutBox::liveCount(), 0) << showing;
        // No AboutBox left under the parent shows the box was destroyed, not just hidden.
        EXPECT_TRUE(parent.findChildren<AboutBox*>().isEmpty()) << showing;
    }
}

TEST(ProgramIconTest, EverySizeDrawnIsThere) {
    const QIcon& icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    QList<QSize> sizes;
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) sizes << QSize(side, side);
    // The list must match exactly, with eight sizes in this order.
    EXPECT_EQ(icon.availableSizes(), sizes);
    EXPECT_EQ(icon.pixmap(QSize(16, 16)).size(), QSize(16, 16));
}

}  // namespace
