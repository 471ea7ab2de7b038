// radiocps-cli roster-check and write --roster: per-radio values from a roster, checked before
// any radio is touched, and written to simulated radios on pseudo-terminals.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "core/data_file.h"
#include "tools/support/default_image.h"
#include "tools/support/roster_command.h"

namespace radiocps {
namespace {

struct Files {
    QTemporaryDir dir;
    std::string path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }
    std::string save(const MemoryImage& image, const std::string& name) {
        EXPECT_FALSE(SaveImageFile(image, path(name)).has_value());
        return path(name);
    }
};

TEST(RosterCheckCommand, SaysWhatTheRosterHoldsOrWhereItIsWrong) {
    Files files;
    const std::string base = files.save(BuildDefaultImage(), "base.dat");
    std::ostringstream out, err;
    const std::string good =
        files.write("good.csv", "esn,dtmf.aniCode,fsk.idCode\nSN-1,101,123\nSN-2,102,124\n");
    EXPECT_EQ(RunRosterCheckCommand({good, "--base", base}, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "2 radio(s) by esn, 2 field(s) each: dtmf.aniCode, fsk.idCode\n");

    const std::string bad =
        files.write("bad.csv", "esn,dtmf.aniCode,fsk.idCode\nSN-1,101,123\nSN-2,1x2,12\n");
    err.str({});
    EXPECT_EQ(RunRosterCheckCommand({bad, "--base", base}, out, err), 65);
    EXPECT_NE(err.str().find("row 3, column dtmf.aniCode: \"1x2\""), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("row 3, column fsk.idCode: \"12\""), std::string::npos) << err.str();

    EXPECT_EQ(RunRosterCheckCommand({files.path("none.csv"), "--base", base}, out, err), 66);
    EXPECT_EQ(RunRosterCheckCommand({}, out, err), 64);
}

}  // namespace
}  // namespace radiocps
