#pragma once
// The arrangement of the menus, the tool bar, the status bar and the tree band: which named
// tool sits in which named band, in order, with its caption in either language and its icon.

#include <span>
#include <string>

namespace radiocps {

// What ends the caption of a command that opens a window asking for more.
inline constexpr const char* kEllipsis = "…";

namespace bands {
inline constexpr const char* kMenuBar = "Menu Bar";
inline constexpr const char* kToolBar = "ToolBar";
inline constexpr const char* kStatusBar = "StatusBar";
inline constexpr const char* kTree = "BandTree";
inline constexpr const char* kFile = "miFile";
inline constexpr const char* kRecent = "miRecent";  // File > Recent Files, filled by the window
inline constexpr const char* kImport = "miImport";
inline constexpr const char* kExport = "miExport";
inline constexpr const char* kEdit = "miEdit";
inline constexpr const char* kProgram = "miProgram";
inline constexpr const char* kView = "miView";
inline constexpr const char* kSetup = "miSetup";
inline constexpr const char* kLanguage = "miLanguage";
inline constexpr const char* kHelp = "miHelp";
}  // namespace bands

enum class ToolKind {
    Command,  // a menu item or tool button
    Toggle,   // a command with a check mark
    Submenu,  // opens the band named by `opens`
    Separator,
    HostedWindow  // the band's window (the tree)
};

struct ToolEntry {
    const char* band;
    const char* name;
    ToolKind kind;
    int textNumber;       // caption from the string table, or 0
    const char* english;  // caption when textNumber is 0
    const char* chinese;
    const char* icon;            // resource path, or nullptr
    const char* opens;           // Submenu: the band it opens
    const char* keys = nullptr;  // the menu item's shortcut ("Ctrl+O"), or nullptr
    bool asksMore = false;       // opens a window that asks for more: the caption ends in "…"
};

// Every tool in band order; submenus come before the bands they open.
std::span<const ToolEntry> ToolLayout();

// The tool's caption in a language (0 English, 1 Chinese), "…" included.
std::string ToolCaption(const ToolEntry& tool, int lang);

// Band captions for the bands that show one (the tree band's title).
std::string BandCaption(const std::string& band, int lang);

}  // namespace radiocps
