/*
 * Compares only the part a write covers, passing the radio's image first so that its values stand
 * left of the arrow.
 */
#include "tools/support/verify_report.h"

#include "interchange/image_diff.h"
#include "link/radio_session.h"

namespace radiocps {

std::string VerifyDifferencesText(const MemoryImage& file, const MemoryImage& radio) {
    return "radio -> file:\n" +
           FormatDiffText(DiffImages(RadioSession::WrittenPartOf(file, radio), file));
}

}  // namespace radiocps
