#include <gtest/gtest.h>

#include "app/board/PieceImageCache.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/ImageControl.h"

namespace {

// Each game shows other pieces: the cache may hold only the images that can still be shown as
// they are, or every restart adds to it.
TEST(PieceImageCache, LetsGoOfTheImagesOfHiddenPiecesAndOfChangedPictures) {
    platform::ImageControl kept("Image0"), hidden("Image1"), changed("Image2");
    PieceImageCache cache;
    for (platform::ImageControl* piece : {&kept, &hidden, &changed}) {
        piece->setPicture(platform::Bitmap(3, 2, 0x112233));
        piece->setVisible(true);
        cache.imageFor(*piece);
    }
    hidden.setVisible(false);
    changed.setPicture(platform::Bitmap(3, 2, 0x445566));
    cache.dropStale();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.imageFor(changed).pixel(0, 0), 0xFF445566u);
    EXPECT_EQ(cache.imageFor(kept).pixel(0, 0), 0xFF112233u);
}

}  // namespace
