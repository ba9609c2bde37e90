/*
 * Hands the stored bitmap back unchanged, whatever orientation it is given.
 */
#include "platform/Orientation.h"

namespace platform {

Bitmap orientUpright(Bitmap stored, int) {
    return stored;
}

}  // namespace platform
