#pragma once
// Every message box and file dialog of the program goes through this interface: the
// application shows real dialogs, tests answer from a script.

#include <optional>
#include <string>

namespace radiocps {

enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Buttons { Ok, OkCancel, RetryCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Retry, Yes, No };

struct Message {
    std::string text;
    // The box's title; none means the program's own title.
    std::optional<std::string> title;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    std::optional<Answer> defaultButton;
};

struct FileDialogRequest {
    std::string presetPath;
    std::string filter;           // "Data File(*.dat)|*.dat"
    bool confirmOverwrite = false;  // save dialogs
    std::string title;              // what the dialog is for; empty: the system's own caption
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual Answer ask(const Message& message) = 0;
    // The chosen path, or none when the dialog was cancelled.
    virtual std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) = 0;

    void inform(const std::string& text, std::optional<std::string> title = std::nullopt) {
        ask({text, std::move(title), Icon::Information, Buttons::Ok, std::nullopt});
    }
    void warn(const std::string& text, std::optional<std::string> title = std::nullopt) {
        ask({text, std::move(title), Icon::Exclamation, Buttons::Ok, std::nullopt});
    }
    void critical(const std::string& text, std::optional<std::string> title = std::nullopt) {
        ask({text, std::move(title), Icon::Critical, Buttons::Ok, std::nullopt});
    }
};

// Answers nothing and shows nothing: for command-line use where messages go elsewhere.
class SilentPrompter : public Prompter {
public:
    Answer ask(const Message&) override { return Answer::Cancel; }
    std::optional<std::string> chooseOpenFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> chooseSaveFile(const FileDialogRequest&) override { return std::nullopt; }
};

}  // namespace radiocps
