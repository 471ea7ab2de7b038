// The programming bench over a fixture tree with every kind of blocker: each port's status is
// the short cause, and the list below and its tooltip the port list's own wording with the fix
// and every note, in both languages.
// With RADIOCPS_SCREENSHOTS set to a folder the bench is shown and saved there as a picture
// (bench-blockers-en.png, bench-blockers-zh.png).
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

#include "app/frm_bench.h"
#include "link/port_names.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/shop_tree.h"

namespace radiocps {
namespace {

TEST(BenchBlockers, EachPortSaysWhatStandsInTheWayAsThePortListDoes) {
    testing::Shop shop;
    for (int lang : {kEnglish, kChinese}) {
        testing::Shell shell("[Setup]\nSoftName=radiocps\nLang=" + std::to_string(lang) +
                             "\nPort=1\n[Ports]\n");
        frmBench window(shell.context);
        // As the bench lists them: every port that is there.
        std::vector<PortRow> rows;
        for (int port = kFirstPort; port <= kLastPort; ++port) {
            const PortFacts facts = shop.probe()(port, DefaultPortDevice(port));
            if (facts.open != PortOpen::Missing) rows.push_back(DescribePort(facts, lang));
        }
        window.ShowPorts(rows);
        ASSERT_EQ(window.grid->rowCount(), 6);
        for (int r = 0; r < 6; ++r) {
            const PortRow& row = rows[std::size_t(r)];
            EXPECT_EQ(window.grid->item(r, frmBench::kStatus)->text().toStdString(), row.cause);
            const std::string tip = window.grid->item(r, frmBench::kStatus)->toolTip().toStdString();
            const std::string listed = window.txtAdvice->toPlainText().toStdString();
            for (const std::string& line : row.advice) {
                EXPECT_NE(tip.find(line), std::string::npos) << line;
                EXPECT_NE(listed.find(row.name + ": " + line), std::string::npos) << line;
            }
        }
        EXPECT_NE(window.txtAdvice->toPlainText().toStdString().find(
                      lang == kEnglish
                          ? "Com 4: busy: another program has it: a radiocps session (PID 4242)"
                          : "Com 4: 忙：另一个程序正在使用：radiocps 的另一个会话（PID 4242）"),
                  std::string::npos);
        if (const QByteArray folder = qgetenv("RADIOCPS_SCREENSHOTS"); !folder.isEmpty()) {
            window.resize(1360, 560);
            window.show();
            QTest::qWait(400);
            window.grab().save(QString::fromUtf8(folder) +
                               (lang == kEnglish ? "/bench-blockers-en.png"
                                                 : "/bench-blockers-zh.png"));
            if (qEnvironmentVariableIsSet("RADIOCPS_SCREENSHOT_PAUSE")) QTest::qWait(4000);
        }
    }
}

}  // namespace
}  // namespace radiocps
