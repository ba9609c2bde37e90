#pragma once

#include <QIcon>

// The program's icon, a jigsaw piece, in every size drawn for it (16 to 256 pixels). It comes
// from the program's resources and is made once, on first use.
const QIcon& programIcon();
