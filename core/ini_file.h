#pragma once
// Reading and writing single keys of an INI file, matched as the Windows private-profile
// functions match them: section and key names without regard to letter case or to blanks
// around them. Writing a key rewrites only that key's line (or appends one) and keeps every
// other byte of the file. Files are UTF-8; a byte-order mark is accepted and kept.

#include <string>

namespace radiocps {

// The key's value with blanks around it removed, and the quotes when it is written in a pair
// of single or double quotes; empty when file, section or key is missing.
std::string ReadSetting(const std::string& section, const std::string& key, const std::string& file);

// Creates the file, the section and the key as needed. False when the file cannot be written.
bool WriteSetting(const std::string& section, const std::string& key, const std::string& value,
                  const std::string& file);

// The same on a file's text, for callers that already hold it.
std::string ReadSettingFromText(const std::string& text, const std::string& section,
                                const std::string& key);
std::string WriteSettingToText(const std::string& text, const std::string& section,
                               const std::string& key, const std::string& value);

}  // namespace radiocps
