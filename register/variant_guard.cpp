/*
 * Asks the register who has read an image of this content and compares their versions with those
 * of the radio about to be written.
 */
#include "register/variant_guard.h"

#include "core/printable_text.h"

namespace radiocps {

std::optional<VariantMismatch> FindVariantMismatch(FleetRegister& reg, const MemoryImage& image,
                                                   const std::string& firmware,
                                                   const std::string& hardware, int lang) {
    std::string error;
    const auto readers = reg.readers(ImageContentSha256(image), error);
    if (!readers) return std::nullopt;
    // The sessions' versions are compared as printable text, so the radio's raw strings are
    // converted first.
    const std::string fw = PrintableText(firmware), hw = PrintableText(hardware);
    const RegisterSession* other = nullptr;
    for (const RegisterSession& r : *readers) {
        // One read from a radio with both versions equal clears the image, wherever it stands in
        // the list, so the loop cannot stop at the first mismatch. That first one is kept for the
        // message. When the list is empty, nothing is kept and there is no mismatch to report.
        if (r.firmware == fw && r.hardware == hw) return std::nullopt;
        if (!other) other = &r;
    }
    if (!other) return std::nullopt;
    const RegisterSession& r = *other;
    const std::string id = std::to_string(r.id);
    std::string message =
        lang ? "该映像读自对讲机 " + r.esnText + "（固件 " + r.firmware + "，硬件 " + r.hardware +
                   "，会话 " + id + "）；本对讲机为固件 " + fw + "，硬件 " + hw
             : "the image was read from the radio " + r.esnText + " with firmware " + r.firmware +
                   ", hardware " + r.hardware + " (session " + id +
                   "); this radio has firmware " + fw + ", hardware " + hw;
    return VariantMismatch{r, message};
}

}  // namespace radiocps
