#pragma once

#include <QString>

// The application title: the caption of plain message boxes and of error boxes.
inline const QString kApplicationTitle = QStringLiteral("VexloPuzzle");
