#pragma once

#include <QString>
#include <string>

// The engine keeps its texts in UTF-8.
inline QString qs(const std::string& text) {
    return QString::fromStdString(text);
}
inline std::string ss(const QString& text) {
    return text.toStdString();
}
