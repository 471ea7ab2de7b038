// Entry point of the test programs that need widgets: they run offscreen.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test records its sessions with radios in a fresh register of its own (unless it names
// one), so that no test sees another's history and none writes into the user's.
class FreshRegister : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        qputenv("RADIOCPS_REGISTER",
                folder_.filePath(QString("register-%1.sqlite").arg(++count_)).toUtf8());
    }

private:
    QTemporaryDir folder_;
    int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRegister);
    return RUN_ALL_TESTS();
}
