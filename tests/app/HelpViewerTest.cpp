/*
 * Tests the help viewer against the compiled help file that the build places in the program's
 * folder. The tests cover the contents tree, the opening page, every topic page, link clicks with
 * the back button, images and style sheets, Cyrillic glyphs, unreadable or cut files, and the
 * single window kept by showContents. Two further suites test decodeHelpText and parseHelpContents
 * directly. The helpers treeLines and lines flatten a tree into indented strings, so each whole
 * tree is checked with one comparison.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest/QTest>
#include <optional>

#include "app/help/HelpArchive.h"
#include "app/help/HelpContents.h"
#include "app/help/HelpViewer.h"
#include "storage/Cp1251.h"
#include "testkit/TempDir.h"

namespace {

using testkit::TempDir;

// The help file the build compiles into the program's folder.
const QString kHelpFile = QStringLiteral(PUZZLE_CHM_PATH);

// The contents tree as "name" lines, nested entries indented by two spaces a level.
QStringList treeLines(const QTreeWidget& tree) {
    // The iterator visits items depth first, with each parent before its children. The lines
    // therefore come out in reading order, and depth counts the parents above an item. For
    // example, "Уровни сложности" under "Как начать игру" has depth 1 and gets two spaces.
    QStringList lines;
    // QTreeWidgetItemIterator takes a non-const tree, hence the const_cast; the loop only reads
    // items.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) ++depth;
        lines << QString(depth * 2, u' ') + (*it)->text(0);
    }
    return lines;
}

// The middle of the first link to `href` on the page shown, scrolled into view.
std::optional<QPoint> linkPoint(QTextBrowser& view, const QString& href) {
    // Walks every block and every fragment of the shown document. A fragment is a run of one
    // character format, so link text carries its anchorHref. The first fragment with the given
    // href wins.
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href) continue;
            QTextCursor cursor(view.document());
            // Placing the cursor at the middle of the fragment keeps it off the boundary with the
            // neighbouring text. For example, a fragment at position 120 with length 10 gives
            // position 125.
            cursor.setPosition(fragment.position() + fragment.length() / 2);
            view.setTextCursor(cursor);
            // Scrolls the link into view, so the cursor rectangle lies inside the viewport;
            // mouseClick is then sent to that viewport.
            view.ensureCursorVisible();
            return view.cursorRect(cursor).center();
        }
    }
    // No fragment links to href, so the caller's ASSERT stops the test.
    return std::nullopt;
}

// The test literals are UTF-8 source text, so they must be decoded as UTF-8 for Cyrillic to
// compare equal.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TEST(HelpFile, ContentsTreeShowsEveryTopicInRussian) {
    HelpViewer viewer(kHelpFile);
    ASSERT_TRUE(viewer.isOpen());
    EXPECT_EQ(viewer.windowTitle(), text("Справка Vexlo Puzzle"));
    const QStringList expected = {
        text("Vexlo Puzzle"),
        text("Как начать игру"),
        text("  Какие картинки открывает игра"),
        text("  Уровни сложности"),
        text("  Управление мышью"),
        text("  Сцепление деталей"),
        text("  Время и конец игры"),
        text("Сохранение и загрузка"),
        text("Таблица чемпионов"),
        text("Настройки"),
        text("Меню и клавиши"),
    };
    EXPECT_EQ(treeLines(*viewer.contentsTree()), expected);
    // One topic per tree line; the expected list holds 11 lines.
    EXPECT_EQ(viewer.topicCount(), expected.size());
}

TEST(HelpFile, OpensAtTheDefaultTopic) {
    HelpViewer viewer(kHelpFile);
    EXPECT_EQ(viewer.pageTitle(), text("Vexlo Puzzle"));
    EXPECT_TRUE(viewer.pageText().contains(text("соберите картинку из кусочков")));
    // Guards the dereference on the next line.
    ASSERT_NE(viewer.contentsTree()->currentItem(), nullptr);
    EXPECT_EQ(viewer.contentsTree()->currentItem()->text(0), text("Vexlo Puzzle"));
}

// Each entry of the tree opens a page of the file whose title is the entry's name: none of
// them leads to a missing page.
TEST(HelpFile, EveryTopicOpensItsPage) {
    HelpViewer viewer(kHelpFile);
    // setCurrentItem drives the viewer to show the chosen entry's page. SCOPED_TRACE names that
    // entry in any failure, and the 200-character minimum makes a near-empty page fail.
    for (QTreeWidgetItemIterator it(viewer.contentsTree()); *it; ++it) {
        SCOPED_TRACE((*it)->text(0).toStdString());
        viewer.contentsTree()->setCurrentItem(*it);
        EXPECT_EQ(viewer.pageTitle(), (*it)->text(0));
        EXPECT_GT(viewer.pageText().size(), 200);
    }
}

TEST(HelpFile, PagesTellTheGameAsThePlayerSeesIt) {
    HelpViewer viewer(kHelpFile);
    const struct {
        const char* page;
        const char* says;
    } cases[] = {
        {"start.htm", "Новая игра..."},
        {"start.htm", "Перезапуск игры"},
        {"pictures.htm", "PNG"},
        {"pictures.htm", "Уменьшить её до"},
        {"pictures.htm", "Нет"},
        {"levels.htm", "лёгкий"},
        {"mouse.htm", "по часовой стрелке"},
        {"mouse.htm", "Ctrl"},
        {"snapping.htm", "от 1 до 100 пикселей"},
        {"saving.htm", ".pzl"},
        {"champions.htm", "result.txt"},
        {"settings.htm", "Уровень сложности (требуется перезапуск)"},
        {"settings.htm", "Размер (требуется перезапуск)"},
        {"settings.htm", "«12 рядов — 192 детали»"},
        {"champions.htm", "size-records.txt"},
        {"menu.htm", "Ctrl+F4"},
        {"menu.htm", "Ctrl+9"},
    };
    // The cases only use ASCII page names, so Latin-1 conversion is exact; the expected phrase is
    // UTF-8 and goes through text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        viewer.showTopic(QString::fromLatin1(c.page));
        EXPECT_TRUE(viewer.pageText().contains(text(c.says))) << c.says;
    }
}

TEST(HelpFile, LinkBetweenPagesOpensTheLinkedPageAndBackReturns) {
    HelpViewer viewer(kHelpFile);
    // The window must be shown and exposed so the viewport is laid out; otherwise cursorRect and
    // the mouse click would have no real geometry.
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    QTextBrowser& view = *viewer.pageView();

    const std::optional<QPoint> link = linkPoint(view, QStringLiteral("levels.htm"));
    ASSERT_TRUE(link.has_value());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, *link);

    EXPECT_EQ(viewer.pageTitle(), text("Уровни сложности"));
    EXPECT_TRUE(viewer.pageText().contains(text("сложный")));
    // Pages are addressed with the chm scheme plus the page path inside the file.
    EXPECT_EQ(viewer.pageUrl(), QUrl(QStringLiteral("chm:/levels.htm")));
    ASSERT_NE(viewer.contentsTree()->currentItem(), nullptr);
    EXPECT_EQ(viewer.contentsTree()->currentItem()->text(0), text("Уровни сложности"));

    // findChild returns the first QToolButton under the viewer; the test takes that button to be
    // the back button.
    auto* back = viewer.findChild<QToolButton*>();
    ASSERT_NE(back, nullptr);
    // Back becomes enabled only once the click has added a page to the history.
    ASSERT_TRUE(back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(viewer.pageTitle(), text("Vexlo Puzzle"));
}

TEST(HelpFile, PicturesStyleSheetsAndMissingPagesComeThroughTheViewer) {
    HelpViewer viewer(kHelpFile);
    QTextBrowser& view = *viewer.pageView();

    // Relative names are resolved by the viewer inside the help file. Image bytes come back as a
    // byte array, which QImage::fromData decodes; 260 by 130 is the picture's size in the file.
    const QVariant picture = view.loadResource(QTextDocument::ImageResource, QUrl("pieces.png"));
    const QImage image = QImage::fromData(picture.toByteArray());
    EXPECT_EQ(image.size(), QSize(260, 130));

    const QVariant style = view.loadResource(QTextDocument::StyleSheetResource, QUrl("style.css"));
    EXPECT_TRUE(style.toString().contains(QStringLiteral("h1")));

    // A missing image yields an invalid QVariant, while a missing page yields a page that names
    // it.
    EXPECT_FALSE(view.loadResource(QTextDocument::ImageResource, QUrl("none.png")).isValid());
    viewer.showTopic(QStringLiteral("none.htm"));
    EXPECT_TRUE(viewer.pageText().contains(text("Страницы «none.htm» нет в файле справки")));
}

TEST(HelpFile, CyrillicHasGlyphsInTheViewersFonts) {
    HelpViewer viewer(kHelpFile);
    // Both the page font and the tree font are checked, and inFont reports whether each letter has
    // a glyph. The letters chosen are Cyrillic letters with no Latin look-alike, in both cases.
    for (const QFont& font : {viewer.pageView()->font(), viewer.contentsTree()->font()}) {
        const QFontMetrics metrics(font);
        for (const QChar letter : text("ЖжЁёЙйЩщЮюЯя")) {
            EXPECT_TRUE(metrics.inFont(letter)) << font.family().toStdString();
        }
    }
}

// Files the viewer cannot read: the window still opens and names the file it could not open.
TEST(HelpFile, UnreadableFileIsReportedInTheWindow) {
    // Makes garbage, empty and 64-byte cut copies. "missing.chm" is never written, and "" passes
    // whatever folder.file gives for an empty name.
    TempDir folder;
    const std::string realChm = kHelpFile.toStdString();
    const auto realBytes = testkit::readFile(realChm);
    testkit::writeFile(folder.file("garbage.chm"), std::string("это не файл справки\n"));
    testkit::writeFile(folder.file("empty.chm"), std::string());
    testkit::writeFile(folder.file("truncated.chm"),
                       std::vector<std::uint8_t>(realBytes.begin(), realBytes.begin() + 64));
    for (const char* name : {"missing.chm", "garbage.chm", "empty.chm", "truncated.chm", ""}) {
        const QString path = QString::fromStdString(folder.file(name));
        SCOPED_TRACE(path.toStdString());
        HelpViewer viewer(path);
        viewer.show();
        EXPECT_FALSE(viewer.isOpen());
        // Without a readable file, the title falls back to the bare word, and the page names the
        // path that failed.
        EXPECT_EQ(viewer.windowTitle(), text("Справка"));
        EXPECT_EQ(viewer.topicCount(), 0);
        EXPECT_TRUE(viewer.pageText().contains(text("Не удалось открыть файл справки ") + path));
    }
}

// A file cut short still opens, but what it holds reads back as garbage or not at all: the
// window shows what it can and never the garbage.
TEST(HelpFile, DamagedFileShowsNoGarbage) {
    TempDir folder;
    const auto realBytes = testkit::readFile(kHelpFile.toStdString());
    // Two cuts are tested: half the file, and all but its last 100 bytes. Both still count as
    // open, so the file's start must read.
    for (const std::size_t size : {realBytes.size() / 2, realBytes.size() - 100}) {
        SCOPED_TRACE(size);
        const std::string path = folder.file("cut.chm");
        testkit::writeFile(path,
                           std::vector<std::uint8_t>(realBytes.begin(), realBytes.begin() + size));
        HelpViewer viewer(QString::fromStdString(path));
        viewer.show();
        EXPECT_TRUE(viewer.isOpen());
        EXPECT_FALSE(viewer.pageText().isEmpty());
        // A NUL character in the page or tree text would mean undecoded bytes reached the window.
        EXPECT_FALSE(viewer.pageText().contains(QChar(0)));
        for (QTreeWidgetItemIterator it(viewer.contentsTree()); *it; ++it) {
            EXPECT_FALSE((*it)->text(0).contains(QChar(0)));
        }
    }
}

TEST(HelpFile, ShowContentsKeepsOneWindowUntilItIsClosed) {
    // QPointer turns null when the viewer it tracks is deleted. While it is not null, showContents
    // returns the same window.
    QPointer<HelpViewer> kept;
    HelpViewer* first = HelpViewer::showContents(kept, kHelpFile);
    ASSERT_EQ(first, kept.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(HelpViewer::showContents(kept, kHelpFile), first);

    first->close();
    // The test expects close to lead to a deferred deletion. Deferred deletes run only when
    // DeferredDelete events are dispatched, and no event loop runs here, so they are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kept.isNull());

    HelpViewer* second = HelpViewer::showContents(kept, kHelpFile);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->topicCount(), 11);
    // No deferred deletion is dispatched afterwards, so the second window is deleted here.
    delete second;
}

TEST(HelpText, DecodesUtf8AndWindows1251Pages) {
    const QString russian = text("Сцепление деталей");
    // Turns the UTF-8 phrase into Windows-1251 bytes, which are not valid UTF-8 for this text.
    const std::string cp = cp1251::fromUtf8(russian.toStdString());
    const QByteArray legacy(cp.data(), qsizetype(cp.size()));
    // The same bytes, preceded by a meta tag that declares the charset. The tag stays in the
    // decoded text, hence endsWith.
    const QByteArray declared =
        "<meta http-equiv=\"Content-Type\" "
        "content=\"text/html; charset=windows-1251\">" +
        legacy;

    EXPECT_EQ(decodeHelpText(russian.toUtf8()), russian);
    EXPECT_EQ(decodeHelpText(legacy), russian);  // not UTF-8: the Russian code page
    EXPECT_TRUE(decodeHelpText(declared).endsWith(russian));
}

// name becomes the test's suffix through the instantiation's name lambda.
struct ContentsCase {
    const char* name;
    const char* hhc;
    QStringList tree;  // "name=local", nested entries indented by two spaces a level
};

QStringList lines(const std::vector<HelpTopic>& topics, int depth = 0) {
    QStringList out;
    for (const HelpTopic& topic : topics) {
        out << QString(depth * 2, u' ') + topic.name + u'=' + topic.local;
        // Children follow their parent directly at one more level of indent, so the output matches
        // the tree order.
        out << lines(topic.children, depth + 1);
    }
    return out;
}

class HelpContentsParse : public ::testing::TestWithParam<ContentsCase> {};

TEST_P(HelpContentsParse, BuildsTheTree) {
    EXPECT_EQ(lines(parseHelpContents(QString::fromUtf8(GetParam().hhc))), GetParam().tree);
}

// NestedLists: an entry without Local ends in "=", and "#x" stays part of Local. LooseHtml: the
// commented object is skipped; tags, attribute names and the type value match in any case; values
// may be unquoted or single-quoted; &amp; and decimal or hex references decode; stray closing tags
// and an unclosed last object still parse. SiteObjects: the site-properties object and the
// nameless entry are dropped, and of two Name params only the first, "B", is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpContentsParse,
    ::testing::Values(
        ContentsCase{"NestedLists",
                     R"(<UL><LI><OBJECT type="text/sitemap"><param name="Name" value="Игра">
                        <param name="Local" value="a.htm"></OBJECT>
                        <UL><LI><OBJECT type="text/sitemap"><param name="Name" value="Мышь">
                            <param name="Local" value="b.htm#x"></OBJECT>
                          <UL><LI><OBJECT type="text/sitemap"><param name="Name" value="Ctrl">
                              </OBJECT></UL></UL>
                        <LI><OBJECT type="text/sitemap"><param name="Name" value="Меню">
                        <param name="Local" value="c.htm"></OBJECT></UL>)",
                     {"Игра=a.htm", "  Мышь=b.htm#x", "    Ctrl=", "Меню=c.htm"}},
        ContentsCase{"LooseHtml",
                     "<!-- <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"no\"> -->"
                     "<object TYPE=TEXT/SITEMAP><PARAM NAME=name VALUE='A &amp; B'>"
                     "<param name=local value=a.htm></object>"
                     "<ul><li><object type=\"text/sitemap\"><param name=\"Name\" "
                     "value=\"&#1046;&#x416;\"></object></ul></ul></ul>"
                     "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"C\">",
                     {"A & B=a.htm", "ЖЖ=", "C="}},
        ContentsCase{"SiteObjectsAndNamelessEntriesDropped",
                     R"(<OBJECT type="text/site properties"><param name="Name" value="site">
                        </OBJECT><UL><LI><OBJECT type="text/sitemap">
                        <param name="Local" value="x.htm"></OBJECT>
                        <UL><LI><OBJECT type="text/sitemap"><param name="Name" value="B">
                        <param name="Name" value="B2"></OBJECT></UL></UL>)",
                     {"B="}},
        ContentsCase{"Empty", "<HTML><BODY></BODY></HTML>", {}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
