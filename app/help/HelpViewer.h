#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include "app/help/HelpContents.h"

class HelpPageView;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The help window: the table of contents of a compiled help file (.chm) on the left, its pages
// on the right, with working links between them. A plain top-level window, not modal. A file
// that cannot be opened does not stop it: the window opens and says so.
class HelpViewer : public QWidget {
    Q_OBJECT

public:
    explicit HelpViewer(const QString& chmPath, QWidget* parent = nullptr);
    ~HelpViewer() override;

    // What the help command does: shows the viewer held in `viewer`, first creating it for
    // `chmPath` when there is none, and brings it to the front. The viewer deletes itself when
    // closed, which clears `viewer`; the next call opens the file afresh.
    static HelpViewer* showContents(QPointer<HelpViewer>& viewer, const QString& chmPath,
                                    QWidget* parent = nullptr);

    // Shows a page of the file by its name in the file ("levels.htm", "start.htm#end").
    void showTopic(const QString& local);

    bool isOpen() const;        // the file was opened
    int topicCount() const;     // entries of the contents tree, nested ones included
    QString pageTitle() const;  // the <title> of the page shown
    QString pageText() const;   // the page shown, as plain text
    QUrl pageUrl() const;       // the page shown, as "chm:/name.htm"
    QTreeWidget* contentsTree() const { return contents_; }
    QTextBrowser* pageView() const;

private:
    void openFile(const QString& chmPath);
    void fillContents(const std::vector<HelpTopic>& topics, QTreeWidgetItem* parent);
    void selectTopicOf(const QUrl& url);
    void showMessage(const QString& html);

    QTreeWidget* contents_ = nullptr;
    HelpPageView* pages_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
};
