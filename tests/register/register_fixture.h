#pragma once
// The same register tests on both engines: a fresh SQLite file, or a fresh database on a
// PostgreSQL server the test program starts once and stops at its end.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "register/fleet_register.h"
#include "tests/support/postgres_server.h"

namespace radiocps::testing {

enum class Engine { Sqlite, Postgres };

inline std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

// The program's one server; empty problem when it runs.
inline PostgresServer& SharedServer(std::string& problem) {
    static PostgresServer server;
    static const std::string started = server.start();
    // Stopped when the program ends, before the temporary folder is removed.
    struct Stopper : ::testing::Environment {
        void TearDown() override { SharedPostgres().stop(); }
        static PostgresServer& SharedPostgres() { return server; }
    };
    static bool once = (::testing::AddGlobalTestEnvironment(new Stopper), true);
    (void)once;
    problem = started;
    return server;
}

class RegisterTest : public ::testing::TestWithParam<Engine> {
protected:
    QTemporaryDir dir;
    std::string text;  // the register's address as a user gives it

    void SetUp() override {
        static int count = 0;
        if (GetParam() == Engine::Sqlite) {
            text = dir.filePath("fleet/register.sqlite").toStdString();
            return;
        }
        std::string problem;
        PostgresServer& server = SharedServer(problem);
        if (!problem.empty()) GTEST_SKIP() << "no PostgreSQL server: " << problem;
        text = server.createDatabase("fleet" + std::to_string(::getpid()) + "_" +
                                     std::to_string(++count));
    }

    RegisterAddress address() const {
        std::string error;
        auto a = ParseRegisterAddress(text, error);
        EXPECT_TRUE(a) << error;
        return a.value_or(RegisterAddress{});
    }
    std::unique_ptr<FleetRegister> open(int upTo = -1) {
        std::string error;
        auto reg = FleetRegister::Open(address(), error, upTo);
        EXPECT_TRUE(reg) << error;
        return reg;
    }
};

}  // namespace radiocps::testing
