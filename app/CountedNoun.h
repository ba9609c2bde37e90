#pragma once

#include <QString>

// A count with its noun in the Russian form the count takes: `one` after 1, 21, 31 ..
// ("деталь"), `few` after 2..4, 22..24 .. ("детали"), `many` after the rest, 11..14 included
// ("деталей"). countedNoun(192, "деталь", "детали", "деталей") is "192 детали".
inline QString countedNoun(int count, const QString& one, const QString& few, const QString& many) {
    const int lastTwo = count % 100, last = count % 10;
    const QString& noun = lastTwo >= 11 && lastTwo <= 14 ? many
                          : last == 1                    ? one
                          : last >= 2 && last <= 4       ? few
                                                         : many;
    return QString::number(count) + QLatin1Char(' ') + noun;
}
