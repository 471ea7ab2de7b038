#pragma once
// The port dialog: twenty options "Com 1" to "Com 20", each enabled only when its device can be
// opened right now, with the device as its tooltip. OK stores the chosen number in the
// setting Port (written to Radio.INI when the program ends); Cancel changes nothing.

#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>

class QPushButton;
class QRadioButton;

namespace radiocps {

struct AppContext;

class frmPort : public QDialog {
    Q_OBJECT
public:
    // Opens and closes a device; none when it passed, else why it failed.
    using Probe = std::function<std::optional<std::string>(const std::string& device)>;

    explicit frmPort(AppContext& context, QWidget* parent = nullptr);
    frmPort(AppContext& context, Probe probe, QWidget* parent = nullptr);

    std::array<QRadioButton*, 20> optPort{};
    std::array<QPushButton*, 2> Command1{};  // OK, Cancel

private:
    void onOk();

    AppContext& context_;
};

}  // namespace radiocps
