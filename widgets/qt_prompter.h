#pragma once
// The prompter of the running program: message boxes and file dialogs.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/prompter.h"

namespace radiocps {

class QtPrompter : public Prompter {
public:
    // programTitle: the title of boxes that have none of their own.
    explicit QtPrompter(QString programTitle, QWidget* parent = nullptr);

    // Boxes sit over the active modal dialog, else the active window, else this widget.
    void setParentWidget(QWidget* parent) { parent_ = parent; }

    Answer ask(const Message& message) override;
    std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) override;

private:
    QWidget* owner() const;

    QString programTitle_;
    QPointer<QWidget> parent_;
};

// "Data File(*.dat)|*.dat|All(*.*)|*.*" as a Qt name filter list ("Data File(*.dat);;...").
QString QtFileFilter(const std::string& filter);

// Message texts use CR LF line breaks; Qt draws a plain LF.
QString QtMessageText(const std::string& text);

}  // namespace radiocps
