#pragma once
// The about box: the software's name, version and release date in the current language.

#include <QDialog>
#include <string>

#include "core/app_context.h"

class QLabel;
class QPushButton;

namespace radiocps {

// The about text, lines joined by CR LF.
std::string AboutText(const AppContext& context);
// "About" and the software's name.
std::string AboutCaption(const AppContext& context);

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(const AppContext& context, QWidget* parent = nullptr);

    QLabel* lblAbout = nullptr;
    QPushButton* cmdOK = nullptr;
};

}  // namespace radiocps
