#pragma once
// Undo and redo of changes to the image. A step is the bytes one change replaced: for each
// run of changed addresses the bytes before and after, so undo and redo put back every byte
// exactly (derived bits, maps and names included) and an image undone to its saved state
// compares equal to the snapshot again.
//
// Every change goes through one door:
//
//   {
//       ImageEdit edit(context, EditLabel{"Channel 5 RX Freq", "信道 5 接收频率"});
//       ... change context.image, reload the views that rewrite bytes while loading ...
//   }   // the bytes that differ now are one step
//
// Edits nest: only the outermost one records, so a command made of smaller commands is one
// step. A change that turns out to change nothing records nothing.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/memory_image.h"

namespace radiocps {

struct AppContext;

// What a step is called in the Edit menu, in both languages.
struct EditLabel {
    std::string english;
    std::string chinese;
    const std::string& text(int lang) const { return lang == 1 ? chinese : english; }
};

class EditHistory {
public:
    using Bytes = MemoryImage::Bytes;

    // One run of changed addresses.
    struct Run {
        std::size_t address = 0;
        std::vector<std::uint8_t> before;
        std::vector<std::uint8_t> after;
    };
    struct Step {
        EditLabel label;
        std::vector<Run> runs;
        // Where the changed items sit in their view before and after the change (the channel
        // table's rows), so that undo and redo can show them; empty when nobody said.
        std::vector<int> placesBefore, placesAfter;
    };

    // Records the change from `before` to `after` as one step and forgets what was undone.
    // Nothing is recorded when the two are equal. True when a step was recorded.
    bool record(const Bytes& before, const Bytes& after, EditLabel label,
                std::vector<int> placesBefore = {}, std::vector<int> placesAfter = {});

    // Brackets a change: begin keeps a copy of the image, the matching end records what
    // differs. Nested brackets fold into the outermost one.
    void begin(const MemoryImage& image, EditLabel label);
    bool end(const MemoryImage& image);
    bool isRecording() const { return depth_ > 0; }
    // While a change is being recorded: where its items were before it and are after it.
    void notePlaces(std::vector<int> before, std::vector<int> after);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // The step the next undo or redo would take back or do again; null when there is none.
    const EditLabel* undoLabel() const { return undo_.empty() ? nullptr : &undo_.back().label; }
    const EditLabel* redoLabel() const { return redo_.empty() ? nullptr : &redo_.back().label; }

    // Puts the bytes of the last step back (undo) or writes them again (redo). False when
    // there was nothing to do, or while a change is being recorded.
    bool undo(MemoryImage& image);
    bool redo(MemoryImage& image);
    // Where the items of the step last undone or redone now sit (its places before the change
    // after an undo, after it after a redo).
    const std::vector<int>& lastPlaces() const { return lastPlaces_; }

    // Opening a file, New and a read from the radio start a new history.
    void clear();

    // Told after every recorded step, undo, redo and clear (the menu follows it).
    void setListener(std::function<void()> listener) { listener_ = std::move(listener); }

    // The oldest steps are dropped beyond this many.
    static constexpr std::size_t kMaxSteps = 1000;

private:
    void notify() const {
        if (listener_) listener_();
    }

    std::deque<Step> undo_;
    std::vector<Step> redo_;
    int depth_ = 0;
    Bytes before_{};
    EditLabel pending_;
    std::vector<int> pendingBefore_, pendingAfter_;
    std::vector<int> lastPlaces_;
    std::function<void()> listener_;
};

// The history of a context, bracketing one change for as long as it lives.
class ImageEdit {
public:
    ImageEdit(AppContext& context, EditLabel label);
    ~ImageEdit();
    ImageEdit(const ImageEdit&) = delete;
    ImageEdit& operator=(const ImageEdit&) = delete;

private:
    AppContext& context_;
};

// Replaces the whole image with `bytes` as one step (an import); true when anything changed.
bool ApplyImage(AppContext& context, const MemoryImage::Bytes& bytes, EditLabel label);

}  // namespace radiocps
