/*
 * Keeps undo and redo stacks of changed byte runs. begin copies the image; the matching end
 * compares that copy with the image as it then stands and lets record push the difference as a
 * step. undo and redo write a step's old or new bytes and move it to the other stack. A depth
 * counter folds nested edits into the outermost, whose label names the step, and ImageEdit ties
 * the pair to a scope.
 */
#include "core/edit_history.h"

#include "core/app_context.h"

namespace radiocps {

bool EditHistory::record(const Bytes& before, const Bytes& after, EditLabel label,
                         std::vector<int> placesBefore, std::vector<int> placesAfter) {
    Step step{std::move(label), {}, std::move(placesBefore), std::move(placesAfter)};
    for (std::size_t a = 0; a < before.size();) {
        if (before[a] == after[a]) {
            ++a;
            continue;
        }
        // Neighbouring changes share a run: differences at addresses 16, 17 and 20 make two runs,
        // of two bytes and one.
        Run run;
        run.address = a;
        for (; a < before.size() && before[a] != after[a]; ++a) {
            run.before.push_back(before[a]);
            run.after.push_back(after[a]);
        }
        step.runs.push_back(std::move(run));
    }
    // Leaving before redo_ is cleared lets an edit that changed nothing keep the steps that can be
    // redone.
    if (step.runs.empty()) return false;
    undo_.push_back(std::move(step));
    if (undo_.size() > kMaxSteps) undo_.pop_front();
    redo_.clear();
    notify();
    return true;
}

void EditHistory::begin(const MemoryImage& image, EditLabel label) {
    if (depth_++ > 0) return;
    before_ = image.bytes();
    pending_ = std::move(label);
    pendingBefore_.clear();
    pendingAfter_.clear();
}

void EditHistory::notePlaces(std::vector<int> before, std::vector<int> after) {
    // A later call replaces an earlier one, nested edits included, so the last places noted before
    // the outermost end are recorded.
    if (depth_ == 0) return;
    pendingBefore_ = std::move(before);
    pendingAfter_ = std::move(after);
}

bool EditHistory::end(const MemoryImage& image) {
    if (depth_ == 0 || --depth_ > 0) return false;
    return record(before_, image.bytes(), std::move(pending_), std::move(pendingBefore_),
                  std::move(pendingAfter_));
}

bool EditHistory::undo(MemoryImage& image) {
    // Refused inside an open edit, whose closing comparison would otherwise record the restored
    // bytes as a new change.
    if (undo_.empty() || depth_ > 0) return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    for (const Run& run : step.runs)
        for (std::size_t k = 0; k < run.before.size(); ++k)
            image.set(run.address + k, run.before[k]);
    // Copied before the step is moved away on the next line.
    lastPlaces_ = step.placesBefore;
    redo_.push_back(std::move(step));
    notify();
    return true;
}

bool EditHistory::redo(MemoryImage& image) {
    if (redo_.empty() || depth_ > 0) return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    for (const Run& run : step.runs)
        for (std::size_t k = 0; k < run.after.size(); ++k) image.set(run.address + k, run.after[k]);
    lastPlaces_ = step.placesAfter;
    undo_.push_back(std::move(step));
    notify();
    return true;
}

// An open edit stays open: depth and the kept copy are untouched.
void EditHistory::clear() {
    undo_.clear();
    redo_.clear();
    lastPlaces_.clear();
    notify();
}

ImageEdit::ImageEdit(AppContext& context, EditLabel label) : context_(context) {
    context_.history.begin(context_.image, std::move(label));
}

ImageEdit::~ImageEdit() { context_.history.end(context_.image); }

bool ApplyImage(AppContext& context, const MemoryImage::Bytes& bytes, EditLabel label) {
    ImageEdit edit(context, std::move(label));
    // Returning here still runs the destructor of edit, which closes the bracket.
    if (context.image.bytes() == bytes) return false;
    context.image.bytes() = bytes;
    return true;
}

}  // namespace radiocps
