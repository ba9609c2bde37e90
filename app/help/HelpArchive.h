#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct chmFile;

// A compiled help file (.chm), read through chmlib. Holds the file open for its lifetime.
class HelpArchive {
public:
    // Throws platform::PlatformError with the player's message when the file cannot be opened
    // or is not a compiled help file.
    explicit HelpArchive(const QString& path);

    // The bytes of one stored file, named with or without its leading '/'
    // ("index.htm", "/index.htm"); nothing when the archive has no such file or it cannot
    // be read whole.
    std::optional<QByteArray> read(const QString& name) const;

    // The names of the stored pages and pictures, each with its leading '/'; the archive's
    // own bookkeeping objects ("#SYSTEM", "::DataSpace/...") left out.
    QStringList files() const;

    // From the project options the compiler stored: the table of contents, the page to show
    // first and the title; empty when not stored. The contents file falls back to the first
    // stored .hhc.
    const QString& contentsFile() const { return contentsFile_; }
    const QString& defaultTopic() const { return defaultTopic_; }
    const QString& title() const { return title_; }

private:
    struct Closer {
        void operator()(chmFile* file) const;
    };

    void readSystemInfo();

    std::unique_ptr<chmFile, Closer> file_;
    QString contentsFile_;
    QString defaultTopic_;
    QString title_;
};

// The text of a help page or contents file: the charset its <meta> names, UTF-8 when the bytes
// are well-formed UTF-8, Windows-1251 otherwise (the code page of Russian help files).
QString decodeHelpText(const QByteArray& bytes);
