#pragma once
// File > Compare With… and the result of Program > Verify with Radio: both show the
// differences between two images in the compare window.

#include <functional>
#include <string>

#include "app/frm_compare.h"
#include "core/app_context.h"

class QWidget;

namespace radiocps {

// The open image against another data file, its values first.
Comparison CompareWithFileComparison(const AppContext& context, const MemoryImage& other,
                                     const std::string& otherPath);
// The radio against the open image over the blocks a write covers, the radio's values first;
// `note` (the backup kept) goes under the heading.
Comparison VerifyComparison(const AppContext& context, const MemoryImage& radio,
                            const std::string& note);

class CompareCommands {
public:
    CompareCommands(AppContext& context, QWidget* parent) : context_(context), parent_(parent) {}

    // Asks for a data file and shows how it differs from the open image. A file that cannot be
    // read is named with the reason; nothing changes either way.
    void CompareWithFile();
    void ShowVerifyResult(const MemoryImage& radio, const std::string& note);
    // How `other` (named `name`: a session of the register) differs from the open image.
    void CompareWithImage(const MemoryImage& other, const std::string& name);

    // How the window is shown: modal, unless a test looks at it instead.
    std::function<void(frmCompare&)> show = [](frmCompare& window) { window.exec(); };

private:
    void present(Comparison comparison);

    AppContext& context_;
    QWidget* parent_;
};

}  // namespace radiocps
