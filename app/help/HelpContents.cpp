/*
 * Parses an .hhc table of contents with a small tag scanner rather than an HTML parser. readTag
 * splits one tag into a lower-cased name and attribute pairs. parseHelpContents walks the tags in
 * order: it opens and closes nesting on <ul>, starts an entry at each sitemap <object> and fills
 * the entry's name and page from <param> tags. Text between tags is skipped, and <li> plays no
 * part.
 */
#include "app/help/HelpContents.h"

#include <optional>
#include <utility>

namespace {

// One scanned tag. A comment yields an empty name, which no branch of parseHelpContents matches.
struct Tag {
    QString name;  // lower case; empty for a comment
    bool closing = false;
    std::vector<std::pair<QString, QString>> attributes;  // names in lower case

    QString attribute(const QString& key) const {
        for (const auto& [attributeName, value] : attributes) {
            if (attributeName == key) return value;
        }
        return {};
    }
};

// Replaces the named entities it knows and decimal or hex numeric references. Anything else is
// copied through one character at a time: an unknown name, an '&' with no ';' within 10
// characters, or a code of zero or beyond U+10FFFF. So "&#x41;" gives "A" while "&copy;" stays as
// written.
QString decodeEntities(const QString& value) {
    if (!value.contains(u'&')) return value;
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const qsizetype end = value[i] == u'&' ? value.indexOf(u';', i) : -1;
        if (end < 0 || end - i > 10) {
            out += value[i];
            continue;
        }
        const QString entity = value.mid(i + 1, end - i - 1);
        char32_t code = 0;
        if (entity == QStringLiteral("amp"))
            code = u'&';
        else if (entity == QStringLiteral("lt"))
            code = u'<';
        else if (entity == QStringLiteral("gt"))
            code = u'>';
        else if (entity == QStringLiteral("quot"))
            code = u'"';
        else if (entity == QStringLiteral("apos"))
            code = u'\'';
        else if (entity == QStringLiteral("nbsp"))
            code = 0xA0;
        else if (entity.startsWith(QStringLiteral("#x"), Qt::CaseInsensitive))
            code = entity.mid(2).toUInt(nullptr, 16);
        else if (entity.startsWith(u'#'))
            code = entity.mid(1).toUInt();
        if (code == 0 || code > 0x10FFFF) {
            out += value[i];
            continue;
        }
        out += QString::fromUcs4(&code, 1);
        i = end;
    }
    return out;
}

bool isSpace(QChar c) {
    return c.isSpace();
}

// Reads the tag or comment that starts at text[at] == '<'; returns the index just after it.
qsizetype readTag(const QString& text, qsizetype at, Tag& tag) {
    const qsizetype size = text.size();
    // A comment runs to the next "-->"; an unterminated one consumes the rest of the text.
    if (QStringView(text).sliced(at).startsWith(QStringLiteral("<!--"))) {
        const qsizetype end = text.indexOf(QStringLiteral("-->"), at + 4);
        return end < 0 ? size : end + 3;
    }
    qsizetype i = at + 1;
    if (i < size && text[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < size && !isSpace(text[i]) && text[i] != u'>' && text[i] != u'/') ++i;
    tag.name = text.mid(nameStart, i - nameStart).toLower();
    while (i < size) {
        while (i < size && (isSpace(text[i]) || text[i] == u'/')) ++i;
        if (i >= size || text[i] == u'>') break;
        const qsizetype keyStart = i;
        while (i < size && !isSpace(text[i]) && text[i] != u'=' && text[i] != u'>') ++i;
        QString key = text.mid(keyStart, i - keyStart).toLower();
        while (i < size && isSpace(text[i])) ++i;
        QString value;
        if (i < size && text[i] == u'=') {
            ++i;
            while (i < size && isSpace(text[i])) ++i;
            if (i < size && (text[i] == u'"' || text[i] == u'\'')) {
                const QChar quote = text[i];
                // An unclosed quote takes the value to the end of the text.
                const qsizetype end = text.indexOf(quote, i + 1);
                const qsizetype stop = end < 0 ? size : end;
                value = text.mid(i + 1, stop - i - 1);
                i = end < 0 ? size : end + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < size && !isSpace(text[i]) && text[i] != u'>') ++i;
                value = text.mid(valueStart, i - valueStart);
            }
        }
        // A key without '=' is kept with an empty value; every value is entity-decoded and
        // trimmed.
        tag.attributes.emplace_back(std::move(key), decodeEntities(value).trimmed());
    }
    return i < size ? i + 1 : size;
}

}  // namespace

std::vector<HelpTopic> parseHelpContents(const QString& text) {
    std::vector<HelpTopic> roots;
    // The lists being filled, innermost last. A list holds pointers into the one before it,
    // which gets no new entries while a deeper list is open, so the pointers stay valid.
    std::vector<std::vector<HelpTopic>*> lists{&roots};
    // Counts the open <ul> tags apart from lists, because the outermost list pushes nothing. So
    // roots stays the first element of lists, and a stray </ul> with no list open is ignored.
    int openLists = 0;
    std::optional<HelpTopic> entry;

    // An entry is kept only when a Name param gave it a name, and it goes into the innermost open
    // list.
    const auto finishEntry = [&] {
        if (entry && !entry->name.isEmpty()) lists.back()->push_back(std::move(*entry));
        entry.reset();
    };

    for (qsizetype at = text.indexOf(u'<'); at >= 0;) {
        Tag tag;
        const qsizetype next = readTag(text, at, tag);
        if (tag.name == QStringLiteral("ul")) {
            finishEntry();
            if (!tag.closing) {
                // The outermost list is the top level; a nested one belongs to the entry
                // before it, or to the same level when there is none.
                if (openLists > 0) {
                    std::vector<HelpTopic>* current = lists.back();
                    // An entry A followed by a nested <ul> holding B puts B in A's children. When
                    // the current list is empty, the same pointer is pushed again, so the matching
                    // pop keeps the depth in step.
                    lists.push_back(current->empty() ? current : &current->back().children);
                }
                ++openLists;
            } else if (openLists > 0) {
                if (openLists > 1) lists.pop_back();
                --openLists;
            }
        } else if (tag.name == QStringLiteral("object")) {
            finishEntry();
            if (!tag.closing &&
                tag.attribute(QStringLiteral("type"))
                        .compare(QStringLiteral("text/sitemap"), Qt::CaseInsensitive) == 0) {
                entry.emplace();
            }
        } else if (tag.name == QStringLiteral("param") && entry) {
            const QString key = tag.attribute(QStringLiteral("name")).toLower();
            const QString value = tag.attribute(QStringLiteral("value"));
            // The first Name and the first Local param win; later ones are ignored.
            if (key == QStringLiteral("name") && entry->name.isEmpty()) entry->name = value;
            if (key == QStringLiteral("local") && entry->local.isEmpty()) entry->local = value;
        }
        // When the tag ran to the end of the text, next equals its size and the loop stops.
        at = next < text.size() ? text.indexOf(u'<', next) : -1;
    }
    // An entry still open at the end of the text, with no later <ul> or <object> to finish it, is
    // kept here.
    finishEntry();
    return roots;
}
