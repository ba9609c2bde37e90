#pragma once

#include <QString>
#include <vector>

// One entry of a help file's table of contents: the name shown, the page it opens (empty for
// a heading without a page) and the entries nested under it.
struct HelpTopic {
    QString name;
    QString local;
    std::vector<HelpTopic> children;
};

// Reads the table of contents of a help file (.hhc): nested <UL> lists whose <LI> entries hold
// <OBJECT type="text/sitemap"> with <param name="Name" value="..."> and
// <param name="Local" value="...">. A list nests under the entry just before it. Tolerant of
// the loose HTML these files are written in: unclosed <LI>, any letter case, missing quotes;
// entries without a name are dropped.
std::vector<HelpTopic> parseHelpContents(const QString& text);
