/*
 * Builds the help window for a compiled help archive: a contents tree beside a text browser that
 * takes every page, style sheet and picture from the archive through chm: URLs. The constructor
 * lays out and wires the widgets, then openFile hands the archive to the page view, which owns it,
 * fills the tree from the contents file and shows the default topic or else the first tree entry.
 * The tree and the page follow each other: choosing an entry sets the page, and a page change
 * selects its entry with the tree's signals blocked. Failures show an HTML message page in place
 * of a page.
 */
#include "app/help/HelpViewer.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "app/help/HelpArchive.h"
#include "platform/forms/PlatformError.h"

namespace {

const QString kScheme = QStringLiteral("chm");
// Item data role holding an entry's chm: URL; heading entries with no page carry none.
constexpr int kPathRole = Qt::UserRole;

// Pages are addressed as chm:/name.htm, so that links between them resolve like any URL.
QUrl archiveUrl(const QString& local) {
    // Resolving against "chm:/" gives "levels.htm" the URL chm:/levels.htm and keeps a fragment,
    // so "start.htm#end" becomes chm:/start.htm#end.
    QUrl root;
    root.setScheme(kScheme);
    root.setPath(QStringLiteral("/"));
    return root.resolved(QUrl(local));
}

// The name of the stored file a URL points at, fragment dropped: "/levels.htm".
QString archivePath(const QUrl& url) {
    // cleanPath folds dot segments: a URL path "sub/../levels.htm" gives "/levels.htm". An empty
    // path gives "/".
    return QDir::cleanPath(QStringLiteral("/") + url.path());
}

QString messagePage(const QString& title, const QString& text, const QString& hint = {}) {
    // Every part is HTML-escaped, so an error text cannot add markup; the title goes into both
    // <title> and the heading, so documentTitle reads it.
    return QStringLiteral(
               "<html><head><title>%1</title></head><body><h2>%1</h2>"
               "<p>%2</p><p>%3</p></body></html>")
        .arg(title.toHtmlEscaped(), text.toHtmlEscaped(), hint.toHtmlEscaped());
}

// Pages and contents never hold a NUL byte; a damaged file can read back as runs of them.
bool isText(const QByteArray& bytes) {
    return !bytes.contains('\0');
}

}  // namespace

// The page side of the window: a text browser whose pages, style sheets and pictures all come
// from the help file. It owns the file, so the file lives exactly as long as its reader.
class HelpPageView : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // Replacing the archive destroys the previous one.
    void setArchive(std::unique_ptr<HelpArchive> archive) { archive_ = std::move(archive); }
    const HelpArchive* archive() const { return archive_.get(); }

    // Each resource the browser asks for comes from the archive, never from disk; with no archive
    // the browser gets nothing.
    QVariant loadResource(int type, const QUrl& name) override {
        if (!archive_) return {};
        // Before any page is shown the source is empty, so relative names resolve against chm:/.
        const QUrl base = source().isEmpty() ? archiveUrl(QString()) : source();
        const QString path = archivePath(name.isRelative() ? base.resolved(name) : name);
        const std::optional<QByteArray> bytes = archive_->read(path);
        if (!bytes) {
            // A missing picture or style sheet returns nothing and is simply left out; only a
            // missing page gets a message page. path.mid(1) drops the leading slash.
            if (type != QTextDocument::HtmlResource) return {};
            return messagePage(
                QStringLiteral("Страница не найдена"),
                QStringLiteral("Страницы «%1» нет в файле справки.").arg(path.mid(1)));
        }
        if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource) {
            // A text resource holding a NUL byte is taken as damaged: a page is replaced by a
            // message, a style sheet is dropped.
            if (!isText(*bytes)) {
                if (type != QTextDocument::HtmlResource) return {};
                return messagePage(
                    QStringLiteral("Страница повреждена"),
                    QStringLiteral("Страница «%1» в файле справки повреждена.").arg(path.mid(1)));
            }
            return decodeHelpText(*bytes);
        }
        // Pictures and any other kinds go back as the stored bytes, undecoded.
        return *bytes;
    }

private:
    std::unique_ptr<HelpArchive> archive_;
};

// Qt::Window makes it a top-level window even when it has a parent.
HelpViewer::HelpViewer(const QString& chmPath, QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Справка"));
    resize(780, 560);

    back_ = new QToolButton(this);
    back_->setText(QStringLiteral("Назад"));
    // Both buttons stay disabled until the browser's history signals enable them.
    back_->setEnabled(false);
    forward_ = new QToolButton(this);
    forward_->setText(QStringLiteral("Вперёд"));
    forward_->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch();

    auto* splitter = new QSplitter(this);
    contents_ = new QTreeWidget(splitter);
    contents_->setHeaderHidden(true);
    contents_->header()->setStretchLastSection(true);
    pages_ = new HelpPageView(splitter);
    // Links stay in this browser instead of going to the desktop's URL handler.
    pages_->setOpenExternalLinks(false);
    splitter->addWidget(contents_);
    splitter->addWidget(pages_);
    // The tree keeps its width on resize; the page takes all extra room.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 550});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    connect(back_, &QToolButton::clicked, pages_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, pages_, &QTextBrowser::forward);
    connect(pages_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(pages_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    connect(pages_, &QTextBrowser::sourceChanged, this, &HelpViewer::selectTopicOf);
    // Headings without a page leave the page as it is. Setting the source fires sourceChanged,
    // whose selectTopicOf finds the entry already current and does nothing more.
    connect(contents_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && !item->data(0, kPathRole).toString().isEmpty()) {
            pages_->setSource(item->data(0, kPathRole).toUrl());
        }
    });

    // Opened only after the wiring, so the first page's sourceChanged already selects its tree
    // entry.
    openFile(chmPath);
}

HelpViewer::~HelpViewer() = default;

HelpViewer* HelpViewer::showContents(QPointer<HelpViewer>& viewer, const QString& chmPath,
                                     QWidget* parent) {
    // The pointer is null both the first time and after WA_DeleteOnClose has deleted a closed
    // viewer.
    if (!viewer) {
        viewer = new HelpViewer(chmPath, parent);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
    }
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

void HelpViewer::openFile(const QString& chmPath) {
    try {
        // On failure the archive stays null, so isOpen is false and the window shows only the
        // message.
        pages_->setArchive(std::make_unique<HelpArchive>(chmPath));
    } catch (const platform::PlatformError& error) {
        contents_->hide();
        showMessage(messagePage(QStringLiteral("Справка недоступна"),
                                QString::fromStdString(error.what()),
                                QStringLiteral("Файл справки должен лежать в папке программы, "
                                               "рядом с её исполняемым файлом.")));
        return;
    }
    const HelpArchive& archive = *pages_->archive();
    if (!archive.title().isEmpty()) setWindowTitle(archive.title());

    // A contents file that is missing or holds a NUL byte leaves the tree empty.
    if (const auto hhc = archive.read(archive.contentsFile()); hhc && isText(*hhc)) {
        fillContents(parseHelpContents(decodeHelpText(*hhc)), nullptr);
    }
    // An empty tree is hidden; expandAll shows nested entries at once.
    contents_->setVisible(contents_->topLevelItemCount() > 0);
    contents_->expandAll();

    QString first = archive.defaultTopic();
    // Falls back to the first entry with a page in tree order; the loop stops as soon as one is
    // found. Its path "/levels.htm" resolves in showTopic back to chm:/levels.htm.
    for (QTreeWidgetItemIterator it(contents_); first.isEmpty() && *it; ++it) {
        first = (*it)->data(0, kPathRole).toUrl().path();
    }
    // With no page at all the window stays open with a message.
    if (first.isEmpty()) {
        showMessage(messagePage(QStringLiteral("Справка пуста"),
                                QStringLiteral("В файле справки %1 нет страниц.").arg(chmPath)));
        return;
    }
    showTopic(first);
}

// Depth-first, keeping the file's order; each topic's children nest under its item.
void HelpViewer::fillContents(const std::vector<HelpTopic>& topics, QTreeWidgetItem* parent) {
    for (const HelpTopic& topic : topics) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(contents_);
        item->setText(0, topic.name);
        if (!topic.local.isEmpty()) item->setData(0, kPathRole, archiveUrl(topic.local));
        fillContents(topic.children, item);
    }
}

void HelpViewer::showTopic(const QString& local) {
    pages_->setSource(archiveUrl(local));
}

// Follows the page shown in the tree, whether it came from the tree, a link or the history.
void HelpViewer::selectTopicOf(const QUrl& url) {
    // Entries are matched by path alone, case-insensitively, so chm:/Levels.htm#end selects the
    // entry for chm:/levels.htm; the first match in tree order wins, and with none the selection
    // stays as it was.
    const QString path = archivePath(url);
    for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
        const QUrl topic = (*it)->data(0, kPathRole).toUrl();
        if (!topic.isEmpty() && archivePath(topic).compare(path, Qt::CaseInsensitive) == 0) {
            if (contents_->currentItem() != *it) {
                // Without the blocker currentItemChanged would call setSource again for the page
                // just shown.
                const QSignalBlocker quiet(contents_);
                contents_->setCurrentItem(*it);
            }
            return;
        }
    }
}

void HelpViewer::showMessage(const QString& html) {
    pages_->setHtml(html);
}

bool HelpViewer::isOpen() const {
    // True only once an archive was made.
    return pages_->archive() != nullptr;
}

int HelpViewer::topicCount() const {
    int count = 0;
    // Counts every item, headings and nested entries included.
    for (QTreeWidgetItemIterator it(contents_); *it; ++it) ++count;
    return count;
}

QString HelpViewer::pageTitle() const {
    return pages_->documentTitle();
}

QString HelpViewer::pageText() const {
    return pages_->toPlainText();
}

QUrl HelpViewer::pageUrl() const {
    return pages_->source();
}

QTextBrowser* HelpViewer::pageView() const {
    return pages_;
}
