/*
 * Holds the menus, the tool bar and the tree band as one constant table, and turns its entries
 * into captions. A caller walks the entries from ToolLayout in order and passes each one to
 * ToolCaption with a language. A caption comes either from the string table, by a non-zero number,
 * or from the two texts in the entry itself. A submenu entry names the band it opens, and later
 * entries join that band by using the same name. No language is remembered here, so a caller asks
 * again for each caption when the language changes.
 */
#include "app/tool_layout.h"

#include "core/string_table.h"
#include "editors/channels/channel_edit_labels.h"

namespace radiocps {

namespace {

using K = ToolKind;
namespace b = bands;
namespace ct = channel_table;

// Tools whose caption the main window sets itself (the edit menu) carry those captions here
// too, so a freshly loaded layout already reads right.
constexpr ToolEntry kLayout[] = {
    {b::kMenuBar, "miFileMenu", K::Submenu, 1000, nullptr, nullptr, nullptr, b::kFile},
    {b::kMenuBar, "miEditMenu", K::Submenu, 1009, nullptr, nullptr, nullptr, b::kEdit},
    {b::kMenuBar, "miProgramMenu", K::Submenu, 1015, nullptr, nullptr, nullptr, b::kProgram},
    {b::kMenuBar, "miViewMenu", K::Submenu, 0, "&View", "视图(&V)", nullptr, b::kView},
    {b::kMenuBar, "miSetupMenu", K::Submenu, 1021, nullptr, nullptr, nullptr, b::kSetup},
    {b::kMenuBar, "miHelpMenu", K::Submenu, 1024, nullptr, nullptr, nullptr, b::kHelp},

    {b::kFile, "miNew", K::Command, 1001, nullptr, nullptr, ":/icons/new.png", nullptr, "Ctrl+N"},
    {b::kFile, "miOpen", K::Command, 1002, nullptr, nullptr, ":/icons/open.png", nullptr, "Ctrl+O", true},
    {b::kFile, "miOpenBackup", K::Command, 0, "Open &Backup", "打开备份(&B)", nullptr, nullptr, nullptr, true},
    {b::kFile, "miRecentMenu", K::Submenu, 0, "Recent &Files", "最近的文件(&F)", nullptr, b::kRecent},
    {b::kFile, "miCompare", K::Command, 0, "Compare &With", "比较(&W)", nullptr, nullptr, nullptr, true},
    {b::kFile, "miSave", K::Command, 1003, nullptr, nullptr, ":/icons/save.png", nullptr, "Ctrl+S", true},
    {b::kFile, "", K::Separator, 0, nullptr, nullptr, nullptr, nullptr},
    {b::kFile, "miImportMenu", K::Submenu, 0, "&Import", "导入(&I)", nullptr, b::kImport},
    {b::kFile, "miExportMenu", K::Submenu, 0, "&Export", "导出(&E)", nullptr, b::kExport},
    {b::kFile, "", K::Separator, 0, nullptr, nullptr, nullptr, nullptr},
    {b::kFile, "miPrint", K::Command, 1005, nullptr, nullptr, ":/icons/print.png", nullptr, "Ctrl+P", true},
    {b::kFile, "miPrintPreview", K::Command, 0, "Print Pre&view", "打印预览(&V)", nullptr, nullptr},
    {b::kFile, "miExportPdf", K::Command, 0, "Export P&DF", "导出 PDF(&D)", nullptr, nullptr, nullptr, true},
    {b::kFile, "", K::Separator, 0, nullptr, nullptr, nullptr, nullptr},
    {b::kFile, "miExit", K::Command, 1006, nullptr, nullptr, nullptr, nullptr, "Ctrl+Q"},

    {b::kImport, "miImportChannelsCsv", K::Command, 0, "Channels (CSV)…", "信道 (CSV)…", nullptr, nullptr},
    {b::kImport, "miImportJson", K::Command, 0, "Configuration (JSON)…", "配置 (JSON)…", nullptr, nullptr},
    {b::kExport, "miExportChannelsCsv", K::Command, 0, "Channels (CSV)…", "信道 (CSV)…", nullptr, nullptr},
    {b::kExport, "miExportJson", K::Command, 0, "Configuration (JSON)…", "配置 (JSON)…", nullptr, nullptr},

    {b::kEdit, "miUndo", K::Command, 0, ct::kUndoText.english, ct::kUndoText.chinese, nullptr,
     nullptr},
    {b::kEdit, "miRedo", K::Command, 0, ct::kRedoText.english, ct::kRedoText.chinese, nullptr,
     nullptr},
    {b::kEdit, "", K::Separator, 0, nullptr, nullptr, nullptr, nullptr},
    {b::kEdit, "miCut", K::Command, 0, ct::kCutText.english, ct::kCutText.chinese, nullptr, nullptr},
    {b::kEdit, "miCopy", K::Command, 0, ct::kCopyText.english, ct::kCopyText.chinese, nullptr,
     nullptr},
    {b::kEdit, "miPaste", K::Command, 0, ct::kPasteText.english, ct::kPasteText.chinese, nullptr,
     nullptr},
    {b::kEdit, "miClearChannels", K::Command, 0, ct::kClearText.english, ct::kClearText.chinese,
     nullptr, nullptr},
    {b::kEdit, "", K::Separator, 0, nullptr, nullptr, nullptr, nullptr},
    {b::kEdit, "miInsertChannel", K::Command, 0, ct::kInsertText.english, ct::kInsertText.chinese,
     nullptr, nullptr},
    {b::kEdit, "miRemoveChannels", K::Command, 0, ct::kRemoveText.english,
     ct::kRemoveText.chinese, nullptr, nullptr},
    {b::kEdit, "miMoveUp", K::Command, 0, ct::kMoveUpText.english, ct::kMoveUpText.chinese,
     nullptr, nullptr},
    {b::kEdit, "miMoveDown", K::Command, 0, ct::kMoveDownText.english, ct::kMoveDownText.chinese,
     nullptr, nullptr},
    {b::kEdit, "miSortChannels", K::Command, 0, ct::kSortText.english, ct::kSortText.chinese,
     nullptr, nullptr},
    {b::kEdit, "", K::Separator, 0, nullptr, nullptr, nullptr, nullptr},
    {b::kEdit, "miChannel", K::Command, 0, "Channel Information(&C)", "信道信息(&C)", nullptr,
     nullptr},
    {b::kEdit, "miCommonSet", K::Command, 0, "Optional Features(&O)", "可选功能(&O)", nullptr,
     nullptr, nullptr, true},
    {b::kEdit, "", K::Separator, 0, nullptr, nullptr, nullptr, nullptr},
    {b::kEdit, "miDTMF", K::Command, 1012, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {b::kEdit, "miMSK", K::Command, 0, "FSK", "FSK", nullptr, nullptr, nullptr, true},
    {b::kEdit, "mi2Tone", K::Command, 0, "2-Tone", "两音", nullptr, nullptr, nullptr, true},
    {b::kEdit, "mi5Tone", K::Command, 0, "5-Tone", "五音", nullptr, nullptr, nullptr, true},
    {b::kEdit, "", K::Separator, 0, nullptr, nullptr, nullptr, nullptr},
    {b::kEdit, "miRadio", K::Command, 0, "Radio(&R)", "收音机(&R)", nullptr, nullptr, nullptr, true},
    {b::kEdit, "miAM", K::Command, 0, "AM", "AM", nullptr, nullptr, nullptr, true},
    {b::kEdit, "miMessage", K::Command, 0, "Embedded Message(&E)", "嵌入信息(&E)", nullptr,
     nullptr, nullptr, true},
    {b::kEdit, "", K::Separator, 0, nullptr, nullptr, nullptr, nullptr},
    {b::kEdit, "miBatch", K::Command, 0, "Batch Edit(&B)", "信道批量编辑(&B)", nullptr, nullptr, nullptr,
     true},

    {b::kProgram, "miRead", K::Command, 1016, nullptr, nullptr, ":/icons/read.png", nullptr},
    {b::kProgram, "miWrite", K::Command, 1017, nullptr, nullptr, ":/icons/write.png", nullptr},
    {b::kProgram, "miVerify", K::Command, 0, "&Verify with Radio", "与对讲机校验(&V)", nullptr, nullptr},
    {b::kProgram, "", K::Separator, 0, nullptr, nullptr, nullptr, nullptr},
    {b::kProgram, "miBench", K::Command, 0, "Programming &Bench", "批量编程台(&B)", nullptr, nullptr,
     nullptr, true},
    {b::kProgram, "miHistory", K::Command, 0, "Radio &History", "对讲机历史(&H)", nullptr, nullptr,
     nullptr, true},

    {b::kView, "miTreeView", K::Toggle, 0, "Navigation &Tree", "导航树(&T)", nullptr, nullptr},
    {b::kView, "miToolBar", K::Toggle, 0, "Tool &Bar", "工具栏(&B)", nullptr, nullptr},
    {b::kView, "miStatusBar", K::Toggle, 0, "&Status Bar", "状态栏(&S)", nullptr, nullptr},

    {b::kSetup, "miComPort", K::Command, 1022, nullptr, nullptr, nullptr, nullptr, nullptr, true},
    {b::kSetup, "miLanguageSetup", K::Submenu, 1023, nullptr, nullptr, nullptr, b::kLanguage},
    {b::kSetup, "miVerifyAfterWrite", K::Toggle, 0, "&Verify after writing", "写入后校验(&V)",
     nullptr, nullptr},
    {b::kSetup, "miBackupBeforeWrite", K::Toggle, 0, "Back up the radio &before writing",
     "写入前备份对讲机(&B)", nullptr, nullptr},
    {b::kLanguage, "miEnglish", K::Toggle, 0, "English", "English", nullptr, nullptr},
    {b::kLanguage, "miChinese", K::Toggle, 0, "中文", "中文", nullptr, nullptr},

    {b::kHelp, "miAbout", K::Command, 1026, nullptr, nullptr, nullptr, nullptr},

    {b::kToolBar, "miNew", K::Command, 1027, nullptr, nullptr, ":/icons/new.png", nullptr},
    {b::kToolBar, "miOpen", K::Command, 1028, nullptr, nullptr, ":/icons/open.png", nullptr},
    {b::kToolBar, "miSave", K::Command, 1029, nullptr, nullptr, ":/icons/save.png", nullptr},
    {b::kToolBar, "", K::Separator, 0, nullptr, nullptr, nullptr, nullptr},
    {b::kToolBar, "miPrint", K::Command, 1030, nullptr, nullptr, ":/icons/print.png", nullptr},
    {b::kToolBar, "", K::Separator, 0, nullptr, nullptr, nullptr, nullptr},
    {b::kToolBar, "miRead", K::Command, 1031, nullptr, nullptr, ":/icons/read.png", nullptr},
    {b::kToolBar, "miWrite", K::Command, 1032, nullptr, nullptr, ":/icons/write.png", nullptr},

    {b::kTree, "frmTreeView", K::HostedWindow, 0, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

// The span refers to the constant array, which lives for the whole run, so callers may keep
// pointers to its entries. The order is part of the contract: ToolPack builds its menus in one
// pass, so miImportMenu in band miFile has to come before miImportJson in band miImport, or the
// menu would not exist when its tool is added. A name alone does not identify a tool, since miSave
// stands in both the File menu and the tool bar; band and name together do. Separators have an
// empty name and cannot be told apart by it.
std::span<const ToolEntry> ToolLayout() { return kLayout; }

// A non-zero text number wins over the entry's own texts. miNew has number 1001 and null texts, so
// its caption is loaded from the string table; miOpenBackup has number 0, so language 0 picks
// "Open &Backup" and the ending makes it "Open &Backup…". The ampersand stays in the result,
// because Qt reads it as the mark of the access key.
std::string ToolCaption(const ToolEntry& tool, int lang) {
    // Null texts become empty strings before the pick, so an entry with number 0 and no texts,
    // such as a separator or frmTreeView, gives an empty caption rather than a null pointer in a
    // string.
    std::string caption =
        tool.textNumber != 0
            ? LoadText(lang, tool.textNumber)
            : Pick(lang, tool.english ? tool.english : "", tool.chinese ? tool.chinese : "");
    // The ending is added after the caption is found, so it serves both sources: miOpen with its
    // number and miCompare with its own texts. An entry whose text already ends in "…", such as
    // miImportJson, must leave asksMore false or the mark would appear twice.
    return tool.asksMore ? caption + kEllipsis : caption;
}

// Titles belong to the band itself, not to a tool in it; ToolPack asks for them again at each
// LoadLayout so that they follow the language.
std::string BandCaption(const std::string& band, int lang) {
    // The band is a std::string, so this compares the characters and not the pointers; upper and
    // lower case must match.
    if (band == bands::kTree) return Pick(lang, "Navigation", "导航");
    if (band == bands::kToolBar) return Pick(lang, "Tool Bar", "工具栏");
    // Menu bands and unknown names end here with an empty title. The text a user sees for a menu
    // such as miFile is the caption of the submenu entry that opens it, miFileMenu, which comes
    // from ToolCaption.
    return {};
}

}  // namespace radiocps
