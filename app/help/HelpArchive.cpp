/*
 * Opens a compiled help file through chmlib and throws PlatformError when chm_open fails. It then
 * reads the #SYSTEM object for the contents file, first page and title, and falls back to the
 * first stored .hhc name when no contents file was recorded. read copies one object whole into
 * memory, files lists the stored names through an enumeration callback, and decodeHelpText chooses
 * the text encoding of page bytes.
 */
#include "app/help/HelpArchive.h"

#include <chm_lib.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include "platform/forms/PlatformError.h"
#include "storage/Cp1251.h"

namespace {

// No page or picture of a help file comes near this; a larger length means a damaged index.
constexpr LONGUINT64 kMaxObjectSize = 64u * 1024 * 1024;

// #SYSTEM records that carry the project options (a null-terminated string each).
constexpr int kSystemContentsFile = 0;
constexpr int kSystemDefaultTopic = 2;
constexpr int kSystemTitle = 3;

QString withLeadingSlash(const QString& name) {
    return name.startsWith(u'/') ? name : QStringLiteral("/") + name;
}

// Enumeration callback; context is the QStringList that files() passes in. The root "/" and
// directory entries ending in '/' are left out.
int collectFile(chmFile*, chmUnitInfo* info, void* context) {
    const QString path = QString::fromUtf8(info->path);
    // Names starting with '#' or '$' are the compiler's own tables.
    if (path.startsWith(u'/') && path.size() > 1 && path[1] != u'#' && path[1] != u'$' &&
        !path.endsWith(u'/')) {
        static_cast<QStringList*>(context)->append(path);
    }
    return CHM_ENUMERATOR_CONTINUE;
}

}  // namespace

// The deleter of file_, so the handle closes with the archive; unique_ptr never calls it for the
// null handle of a failed open.
void HelpArchive::Closer::operator()(chmFile* file) const {
    chm_close(file);
}

HelpArchive::HelpArchive(const QString& path)
    : file_(chm_open(QFile::encodeName(path).constData())) {
    if (!file_) {
        throw platform::PlatformError(
            QStringLiteral("Не удалось открыть файл справки %1").arg(path).toStdString());
    }
    readSystemInfo();
    if (contentsFile_.isEmpty()) {
        for (const QString& name : files()) {
            if (name.endsWith(QStringLiteral(".hhc"), Qt::CaseInsensitive)) {
                contentsFile_ = name;
                break;
            }
        }
    }
}

std::optional<QByteArray> HelpArchive::read(const QString& name) const {
    const QByteArray path = withLeadingSlash(name).toUtf8();
    chmUnitInfo info{};
    // The length is checked before the buffer is allocated, so a damaged index cannot demand more
    // than 64 MiB.
    if (chm_resolve_object(file_.get(), path.constData(), &info) != CHM_RESOLVE_SUCCESS ||
        info.length > kMaxObjectSize) {
        return std::nullopt;
    }
    QByteArray bytes(static_cast<qsizetype>(info.length), Qt::Uninitialized);
    LONGUINT64 done = 0;
    // chm_retrieve_object may return fewer bytes than asked, so the loop continues from offset
    // done; a count of zero or less returns nothing rather than a partial buffer.
    while (done < info.length) {
        const LONGINT64 got = chm_retrieve_object(
            file_.get(), &info, reinterpret_cast<unsigned char*>(bytes.data()) + done, done,
            static_cast<LONGINT64>(info.length - done));
        if (got <= 0) return std::nullopt;
        done += static_cast<LONGUINT64>(got);
    }
    return bytes;
}

QStringList HelpArchive::files() const {
    QStringList names;
    chm_enumerate(file_.get(), CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collectFile, &names);
    return names;
}

// #SYSTEM: a 4-byte version, then records of a 2-byte code, a 2-byte length and the data,
// all little-endian.
void HelpArchive::readSystemInfo() {
    const std::optional<QByteArray> system = read(QStringLiteral("/#SYSTEM"));
    if (!system) return;
    const auto* data = reinterpret_cast<const unsigned char*>(system->constData());
    const qsizetype size = system->size();
    // Skips the 4-byte version, and each record needs its full 4-byte header. A record whose
    // length overruns the data ends the scan, and the values read before it are kept.
    for (qsizetype at = 4; at + 4 <= size;) {
        const int code = data[at] | data[at + 1] << 8;
        const qsizetype length = data[at + 2] | data[at + 3] << 8;
        at += 4;
        if (at + length > size) break;
        QByteArray value(reinterpret_cast<const char*>(data + at), length);
        value.truncate(value.indexOf('\0') < 0 ? length : value.indexOf('\0'));
        const QString text = decodeHelpText(value);
        if (code == kSystemContentsFile) contentsFile_ = withLeadingSlash(text);
        if (code == kSystemDefaultTopic) defaultTopic_ = withLeadingSlash(text);
        if (code == kSystemTitle) title_ = text;
        at += length;
    }
}

QString decodeHelpText(const QByteArray& bytes) {
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([\\w-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString head = QString::fromLatin1(bytes.left(1024));
    // Searches only the first 1024 bytes, read as Latin-1 so that every byte maps to one
    // character; "charset=Windows-1251" there yields "windows-1251".
    const QString declared = charset.match(head).captured(1).toLower();
    const auto fromCp1251 = [&bytes] {
        return QString::fromStdString(cp1251::toUtf8({bytes.constData(), size_t(bytes.size())}));
    };
    if (declared == QStringLiteral("windows-1251") || declared == QStringLiteral("cp1251")) {
        return fromCp1251();
    }
    // Bytes that are not valid UTF-8 are decoded as Windows-1251 instead, whatever other charset
    // was declared.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? fromCp1251() : text;
}
