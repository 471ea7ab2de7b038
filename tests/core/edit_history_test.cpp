/*
 * Checks undo and redo of image changes. An ImageEdit spans a scope: what changed in the image
 * between its construction and its destruction becomes one labelled step in the context's history,
 * and nothing is recorded if no byte changed. ApplyImage makes a step from a whole new image at
 * once. Undo and redo then move the image between the recorded states, and a new change drops the
 * steps that could have been redone.
 */
#include "core/edit_history.h"

#include <gtest/gtest.h>

#include <random>

#include "core/app_context.h"

namespace radiocps {
namespace {

MemoryImage::Bytes Random(unsigned seed) {
    std::mt19937 rng(seed);
    MemoryImage::Bytes bytes;
    for (auto& b : bytes) b = std::uint8_t(rng());
    return bytes;
}

const EditLabel kLabel{"Channel 5 RX Freq", "信道 5 接收频率"};

TEST(EditHistoryTest, UndoAndRedoPutBackEveryByteOfScatteredChanges) {
    AppContext context;
    context.image.bytes() = Random(1);
    context.image.TakeSnapshot();
    const MemoryImage::Bytes original = context.image.bytes();

    // states[k] is the image after k steps, with the original at index 0, so undoing step k must
    // lead to states[k].
    std::vector<MemoryImage::Bytes> states{original};
    for (int step = 0; step < 3; ++step) {
        // Lives until the end of the loop body, so each pass records one step.
        ImageEdit edit(context, {"step " + std::to_string(step), "步骤"});
        // First byte, last byte, a long run and single bits far apart.
        context.image.set(0, std::uint8_t(context.image.at(0) ^ 0x01));
        context.image.set(0x1FFF, std::uint8_t(context.image.at(0x1FFF) + 1));
        // The run starts one byte later on each pass and overlaps the one before, so undoing a
        // step must bring back the previous step's values, not the original ones.
        for (std::size_t a = 0x100 + step; a < 0x180; ++a) context.image.set(a, std::uint8_t(step));
        context.image.set(0x0E20 + step, std::uint8_t(context.image.at(0x0E20 + step) ^ 0x80));
        states.push_back(context.image.bytes());
    }
    ASSERT_TRUE(context.history.canUndo());
    EXPECT_EQ(context.history.undoLabel()->english, "step 2");

    for (int k = 2; k >= 0; --k) {
        ASSERT_TRUE(context.history.undo(context.image));
        EXPECT_EQ(context.image.bytes(), states[std::size_t(k)]) << "after undoing step " << k;
    }
    EXPECT_FALSE(context.image.IsModified()) << "undone to the saved state: unmodified again";
    EXPECT_FALSE(context.history.undo(context.image));
    EXPECT_EQ(context.history.redoLabel()->english, "step 0");

    for (int k = 1; k <= 3; ++k) {
        ASSERT_TRUE(context.history.redo(context.image));
        EXPECT_EQ(context.image.bytes(), states[std::size_t(k)]);
    }
    EXPECT_FALSE(context.history.canRedo());
}

TEST(EditHistoryTest, NestedEditsAreOneStepAndNoChangeIsNoStep) {
    AppContext context;
    // Counts listener calls; the nested pair below must cause a single one.
    int told = 0;
    context.history.setListener([&] { ++told; });
    {
        ImageEdit outer(context, kLabel);
        context.image.set(10, 1);
        {
            ImageEdit inner(context, {"inner", "内"});
            context.image.set(20, 2);
        }
        EXPECT_FALSE(context.history.canUndo()) << "the inner edit must not record on its own";
        EXPECT_FALSE(context.history.undo(context.image)) << "no undo in the middle of an edit";
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(context.history.undoLabel()->text(kChinese), "信道 5 接收频率");
    {
        ImageEdit nothing(context, {"nothing", "无"});
        context.image.set(30, context.image.at(30));
    }
    EXPECT_EQ(context.history.undoLabel()->english, "Channel 5 RX Freq");

    context.history.undo(context.image);
    EXPECT_EQ(context.image.at(10), 0);
    EXPECT_EQ(context.image.at(20), 0);
    // A new change forgets what was undone.
    EXPECT_TRUE(ApplyImage(context, Random(2), {"Import", "导入"}));
    EXPECT_FALSE(context.history.canRedo());
    // The same bytes a second time change nothing, so no step is added and the single undo below
    // leads back to the all-zero image.
    EXPECT_FALSE(ApplyImage(context, Random(2), {"Import", "导入"}));
    context.history.undo(context.image);
    EXPECT_EQ(context.image.bytes(), MemoryImage::Bytes{});

    context.history.clear();
    EXPECT_FALSE(context.history.canUndo());
    EXPECT_FALSE(context.history.canRedo());
}

TEST(EditHistoryTest, KeepsTheNewestStepsWhenFull) {
    AppContext context;
    for (std::size_t k = 0; k < EditHistory::kMaxSteps + 5; ++k) {
        ImageEdit edit(context, {std::to_string(k), ""});
        // Adding 1 makes sure the byte changes, since an edit without a change is not recorded.
        context.image.set(k % 4000, std::uint8_t(context.image.at(k % 4000) + 1));
    }
    std::size_t undone = 0;
    while (context.history.undo(context.image)) ++undone;
    EXPECT_EQ(undone, EditHistory::kMaxSteps);
    // kMaxSteps + 5 steps were made, so labels 0 to 4 were dropped and the oldest step still held
    // is 5.
    EXPECT_EQ(context.history.redoLabel()->english, "5");
}

}  // namespace
}  // namespace radiocps
