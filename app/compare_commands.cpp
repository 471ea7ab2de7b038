/*
 * Compares the open image with a second one and shows the differences in a window. Two free
 * functions only assemble the headings, captions and rows; the class methods get hold of the other
 * image and pass the finished comparison to present.
 */
#include "app/compare_commands.h"

#include "core/data_file.h"
#include "link/radio_session.h"

namespace radiocps {

namespace {
constexpr const char* kOpenFilter = "Data File(*.dat)|*.dat";

std::string thisFileLine(const AppContext& context) {
    return context.pick("This file: ", "本文件：") + context.shownFileName();
}
}  // namespace

Comparison CompareWithFileComparison(const AppContext& context, const MemoryImage& other,
                                     const std::string& otherPath) {
    Comparison c;
    c.title = context.pick("Compare With", "比较");
    c.heading = thisFileLine(context) + "\n" + context.pick("Other file: ", "另一文件：") + otherPath;
    c.sameText = context.pick("The files are the same.", "两个文件相同。");
    c.captions = {context.pick("Field", "字段"), context.pick("This file", "本文件"),
                  context.pick("Other file", "另一文件")};
    // The order of the two images must match the captions above, or values would appear under the
    // wrong column.
    c.rows = DiffTable(context.image, other, context.lang());
    return c;
}

Comparison VerifyComparison(const AppContext& context, const MemoryImage& radio,
                            const std::string& note) {
    Comparison c;
    c.title = context.pick("Verify with Radio", "与对讲机校验");
    c.heading = thisFileLine(context);
    if (!note.empty()) c.heading += "\n" + note;
    c.sameText = context.pick("The radio holds what this file holds.", "对讲机中的数据与本文件相同。");
    c.captions = {context.pick("Field", "字段"), context.pick("Radio", "对讲机"),
                  context.pick("This file", "本文件")};
    const MemoryImage& file = context.image;
    // The order is the reverse of the file comparison: the radio's side comes first, as its
    // captions do.
    c.rows = DiffTable(RadioSession::WrittenPartOf(file, radio), file, context.lang());
    return c;
}

void CompareCommands::CompareWithFile() {
    if (!context_.prompter) return;
    const std::optional<std::string> path =
        context_.prompter->chooseOpenFile(
            {.presetPath = context_.CurrentFileName,
             .filter = kOpenFilter,
             .title = context_.pick("Compare With: choose the other file",
                                    "比较：选择另一个文件")});
    if (!path) return;
    // The file is read into an image of its own, so a failed read leaves the open one as it was.
    MemoryImage other;
    if (std::optional<std::string> error = ReadImageFile(*path, other.bytes(), context_.lang())) {
        context_.critical(*path + "\r\n" + *error);
        return;
    }
    present(CompareWithFileComparison(context_, other, *path));
}

// No file is read here; the name takes the place of the path in the heading.
void CompareCommands::CompareWithImage(const MemoryImage& other, const std::string& name) {
    present(CompareWithFileComparison(context_, other, name));
}

void CompareCommands::ShowVerifyResult(const MemoryImage& radio, const std::string& note) {
    present(VerifyComparison(context_, radio, note));
}

// The window lives only as long as this call, so show must be done with it when it returns. If
// show is empty, nothing is displayed.
void CompareCommands::present(Comparison comparison) {
    frmCompare window(context_, std::move(comparison), parent_);
    if (show) show(window);
}

}  // namespace radiocps
