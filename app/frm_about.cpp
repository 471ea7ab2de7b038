/*
 * Composes the about box's strings from the context's language texts and settings, and shows them
 * in a small fixed dialog. The two composing functions need no widgets; the constructor calls each
 * once, so an open box keeps the texts it was built with.
 */
#include "app/frm_about.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace radiocps {

// The name opens the first line and closes the second; version and date follow a blank line, and
// the text ends with another.
std::string AboutText(const AppContext& c) {
    const std::string& name = c.settings.SoftName;
    const char* br = "\r\n";
    return name + " " + c.text(1323) + br +           //
           c.text(1324) + " " + name + br + br +      //
           c.text(1325) + " " + c.VersionText + br +  //
           c.text(1326) + " " + c.settings.ReleaseDate + br + br;
}

std::string AboutCaption(const AppContext& c) { return c.text(1334) + " " + c.settings.SoftName; }

frmAbout::frmAbout(const AppContext& context, QWidget* parent) : QDialog(parent) {
    setObjectName("frmAbout");
    setWindowIcon(QIcon(":/icons/radiocps.png"));
    setWindowTitle(QString::fromStdString(AboutCaption(context)));

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(":/icons/radiocps.png").pixmap(64, 64));
    icon->setAlignment(Qt::AlignTop);

    lblAbout = new QLabel(this);
    lblAbout->setObjectName("lblAbout");
    // A "<" in the name or version is shown as it stands, not taken for markup.
    lblAbout->setTextFormat(Qt::PlainText);
    // Every line as composed, blank ones and empty name or date included.
    lblAbout->setText(QString::fromStdString(AboutText(context)).replace("\r\n", "\n"));
    lblAbout->setMinimumWidth(260);

    cmdOK = new QPushButton(QString::fromStdString(context.text(1102)), this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);  // Enter; Escape closes the dialog as well
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addWidget(lblAbout, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The dialog keeps to its layout's size hint: longer translations widen it, and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace radiocps
