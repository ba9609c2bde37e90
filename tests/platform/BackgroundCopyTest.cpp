// What keeping a game on another thread rests on: a copy of an image control keeps the picture
// it was made with whatever the original does next, and the thread that writes runs only the
// latest of the jobs that waited for it.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/forms/ImageControl.h"
#include "platform/system/LatestJobThread.h"

namespace {

using platform::Bitmap;
using platform::ImageControl;
using platform::Pixel;

TEST(ImageControlCopy, KeepsItsPictureWhateverTheOriginalDoesNext) {
    ImageControl original("Image7");
    original.setLeft(12);
    original.setTop(-3);
    original.setTag(8);
    original.setTransparent(true);
    original.setPicture(Bitmap(3, 2, 0x112233));
    ImageControl copy;
    copy.copyFrom(original);
    EXPECT_EQ(copy.name(), "Image7");
    EXPECT_EQ(copy.bounds(), original.bounds());
    EXPECT_EQ(copy.tag(), 8);
    EXPECT_TRUE(copy.transparent());
    EXPECT_EQ(&copy.picture(), &original.picture()) << "the pixels are shared, not copied";

    // Edited in place, replaced, taken away: the copy still has the picture of its moment.
    original.editPicture().setPixel(0, 0, 0x445566);
    EXPECT_EQ(copy.picture(), Bitmap(3, 2, 0x112233));
    EXPECT_EQ(original.picture().pixel(0, 0), 0x445566u);
    original.setPicture(Bitmap(1, 1, 0));
    original.clearPicture();
    EXPECT_EQ(copy.picture(), Bitmap(3, 2, 0x112233));
    EXPECT_TRUE(copy.hasPicture());

    // And the other way round: the copy's edits stay its own.
    ImageControl second;
    second.copyFrom(copy);
    second.editPicture().setPixel(1, 1, 0);
    EXPECT_EQ(copy.picture(), Bitmap(3, 2, 0x112233));

    // A picture no copy shares any more is edited where it is.
    ImageControl alone;
    alone.setPicture(Bitmap(2, 2, 0));
    const Pixel* pixels = alone.picture().pixels().data();
    {
        ImageControl gone;
        gone.copyFrom(alone);
    }
    EXPECT_EQ(alone.editPicture().pixels().data(), pixels);
}

TEST(LatestJobThread, RunsTheLatestOfTheJobsThatWaitedAndTellsTheRunningOneToStop) {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false, released = false, sawCancel = false;
    std::vector<std::string> ran;
    {
        platform::LatestJobThread thread;
        thread.post([&](const std::atomic<bool>& cancelled) {
            std::unique_lock lock(mutex);
            started = true;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
            sawCancel = cancelled;
            ran.push_back("first");
        });
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return started; });
        }
        for (const char* name : {"second", "third", "fourth"})
            thread.post([&ran, name](const std::atomic<bool>&) { ran.push_back(name); });
        thread.cancelRunning();
        {
            const std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        thread.waitIdle();
        EXPECT_EQ(ran, (std::vector<std::string>{"first", "fourth"}));
        EXPECT_TRUE(sawCancel);

        // A job that waits when the thread ends is run first.
        thread.post([&](const std::atomic<bool>& cancelled) {
            ran.push_back(cancelled ? "cancelled" : "last");
        });
    }
    EXPECT_EQ(ran.back(), "last");
}

}  // namespace
