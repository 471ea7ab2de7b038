/*
 * Opens the fleet register, runs its history window modally and, when the user picks a session's
 * image, puts that image in place of the edited one.
 */
#include "app/history_commands.h"

#include "app/file_commands.h"
#include "app/frm_radio_history.h"
#include "register/register_use.h"

namespace radiocps {

bool OpenSessionImage(AppContext& context, const MemoryImage& image,
                      const std::function<void()>& presentImage) {
    if (!OfferToSave(context)) return false;
    context.image.bytes() = image.bytes();
    // Set before presentImage, which may show the file name.
    context.CurrentFileName = kUntitled;
    presentImage();
    return true;
}

void ShowRadioHistory(AppContext& context, QWidget* parent,
                      const std::function<void()>& presentImage,
                      const std::function<void(const MemoryImage&, const std::string&)>& compare,
                      const std::function<void(std::int64_t)>& restore) {
    std::string error;
    const auto reg = OpenRegister(context, "", error);
    // Declared before the window, which borrows *reg, and so destroyed after it.
    if (!reg) {
        context.warn(error);
        return;
    }
    frmRadioHistory window(context, *reg, parent);
    window.openImage = [&](const MemoryImage& image, const std::string&) {
        // When the user keeps the open file, the history window stays open.
        if (OpenSessionImage(context, image, presentImage)) window.accept();
    };
    window.compareImage = compare;
    window.restoreToRadio = restore;
    window.exec();
}

}  // namespace radiocps
