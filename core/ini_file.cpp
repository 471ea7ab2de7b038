/*
 * Reads and changes single settings in INI text, leaving the other lines byte for byte as they
 * stand. splitLines gives offsets into the text, sectionOf and keyOf classify each line, and both
 * the reader and the writer walk the lines with an in-section flag. The writer splices its line
 * into a copy of the text, so comments, order and blank lines survive. ReadSetting and
 * WriteSetting add the file access around these two text functions.
 */
#include "core/ini_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "core/atomic_file.h"

namespace radiocps {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool sameName(std::string_view a, std::string_view b) {
    a = trim(a);
    b = trim(b);
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, which a plain char above
               // 0x7F may be; hence the cast.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

struct Line {
    std::size_t begin;  // offset of the line's first character in the text
    std::size_t end;    // offset just past the line's content (before any line break)
    std::size_t next;   // offset of the next line
};

// Offsets rather than copies let the writer cut the text at exact places. "a=1\r\nb" gives {0, 3,
// 5} and {5, 6, 6}: the carriage return lies outside the content, and a last line without a break
// has next equal to the text's size.
std::vector<Line> splitLines(const std::string& text, std::size_t start) {
    std::vector<Line> lines;
    std::size_t pos = start;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::size_t next = nl == std::string::npos ? text.size() : nl + 1;
        std::size_t end = nl == std::string::npos ? text.size() : nl;
        if (end > pos && text[end - 1] == '\r') --end;
        lines.push_back({pos, end, next});
        pos = next;
    }
    return lines;
}

// The section name of a "[name]" line, or none.
std::optional<std::string_view> sectionOf(std::string_view line) {
    line = trim(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    // Text after the first closing bracket is ignored, so "[Port] x" names Port.
    auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return line.substr(1, close - 1);
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// Splits at the first equals sign, so "a=b=c" has key "a" and value "b=c". The key keeps its
// blanks because sameName trims both sides. Both views point into the caller's text and must not
// outlive it.
std::optional<KeyLine> keyOf(std::string_view line) {
    std::string_view t = trim(line);
    if (t.empty() || t.front() == ';') return std::nullopt;
    auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return KeyLine{line.substr(0, eq), trim(line.substr(eq + 1))};
}

// A byte order mark left in place would stand before the first line's '[' and hide that section
// header.
std::size_t bodyStart(const std::string& text) {
    return text.compare(0, kBom.size(), kBom) == 0 ? kBom.size() : 0;
}

// A value written in single or double quotes is read without them, as the platform's
// profile functions read it.
std::string_view unquote(std::string_view value) {
    // The length test keeps a lone quote character, which is its own front and back, from being
    // taken for a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string stripNul(std::string_view value) {
    std::string out;
    for (char c : value)
        if (c != '\0') out += c;
    return out;
}

// None means the file could not be opened; an empty file gives an empty string.
std::optional<std::string> readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

// The first matching key wins. A missing key and an empty value both give an empty string, so
// callers cannot tell them apart.
std::string ReadSettingFromText(const std::string& text, const std::string& section,
                                const std::string& key) {
    bool inSection = false;
    for (const Line& l : splitLines(text, bodyStart(text))) {
        std::string_view line(text.data() + l.begin, l.end - l.begin);
        if (auto s = sectionOf(line)) {
            inSection = sameName(*s, section);
            continue;
        }
        if (!inSection) continue;
        if (auto k = keyOf(line); k && sameName(k->key, key)) return stripNul(unquote(k->value));
    }
    return {};
}

std::string WriteSettingToText(const std::string& text, const std::string& section,
                               const std::string& key, const std::string& value) {
    // A single CRLF anywhere makes added lines end in CRLF; otherwise, and for empty text, they
    // end in a plain newline.
    const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    const std::string keyLine = std::string(trim(key)) + "=" + value;
    bool inSection = false;
    std::optional<std::size_t> sectionEnd;  // where a new key of the section would go
    for (const Line& l : splitLines(text, bodyStart(text))) {
        std::string_view line(text.data() + l.begin, l.end - l.begin);
        if (auto s = sectionOf(line)) {
            // The next header ends the search, so a key is replaced or added in the first section
            // of that name.
            if (inSection) break;
            inSection = sameName(*s, section);
            // A section without keys takes the new one directly below its header.
            if (inSection) sectionEnd = l.next;
            continue;
        }
        if (!inSection) continue;
        if (auto k = keyOf(line)) {
            if (sameName(k->key, key)) {
                std::string out = text.substr(0, l.begin);
                out += keyLine;
                // Resuming at end rather than next keeps the line's own break. Everything before
                // that break is replaced, including the old spelling of the key.
                out += text.substr(l.end);
                return out;
            }
        }
        // Blank lines do not move the insertion point, so a new key stays above the gap before the
        // next section: in "[A]\nx=1\n\n[B]\n" it goes in at offset 8, right after x=1.
        if (!trim(line).empty()) sectionEnd = l.next;
    }
    if (sectionEnd) {
        std::string out = text.substr(0, *sectionEnd);
        // The section's last line may end without a line break.
        if (!out.empty() && out.back() != '\n') out += eol;
        out += keyLine + eol;
        out += text.substr(*sectionEnd);
        return out;
    }
    // No such section exists, so header and key are appended at the end of the text.
    std::string out = text;
    if (!out.empty() && out.back() != '\n') out += eol;
    out += "[" + section + "]" + eol + keyLine + eol;
    return out;
}

std::string ReadSetting(const std::string& section, const std::string& key, const std::string& file) {
    auto text = readFile(file);
    return text ? ReadSettingFromText(*text, section, key) : std::string();
}

bool WriteSetting(const std::string& section, const std::string& key, const std::string& value,
                  const std::string& file) {
    // A file that does not exist yet counts as empty text, so the result is just the section and
    // its key.
    std::string text = readFile(file).value_or(std::string());
    std::string updated = WriteSettingToText(text, section, key, value);
    // Storing a line that is already there, character for character, succeeds without rewriting
    // the file.
    if (updated == text && std::filesystem::exists(file)) return true;
    // The settings file is replaced whole, so a failed write (a full disk) keeps the old one.
    return !WriteFileAtomically(file, updated.data(), updated.size());
}

}  // namespace radiocps
