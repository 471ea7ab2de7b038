// Which register a command uses, and how its address is read and printed.
#include "register/register_address.h"

#include <gtest/gtest.h>

namespace radiocps {
namespace {

// Checks how text becomes a RegisterAddress and which of several sources supplies it.
// ParseRegisterAddress turns a path or URI into fields, and display() turns those back into text
// that leaves the password out. ChooseRegister takes the first source that is not empty and can
// report where it came from. Failures come back as an empty result with a message, which must not
// reveal the password either.
TEST(RegisterAddress, ReadsFilesAndPostgresUris) {
    struct Case {
        std::string text;
        RegisterEngine engine;
        std::string user, host, database;
        // Stays 0 when the address gives no port.
        int port;
        std::string shown;
    };
    // Host and port may also come from the query, as with /run/pg and 5544. The brackets around
    // ::1 are not part of the host, but display() puts them back.
    const Case cases[] = {
        {"/data/fleet.sqlite", RegisterEngine::Sqlite, "", "", "", 0, "/data/fleet.sqlite"},
        {"postgresql://shop@db.example:5433/fleet", RegisterEngine::Postgres, "shop",
         "db.example", "fleet", 5433, "postgresql://shop@db.example:5433/fleet"},
        {"postgres://db/fleet", RegisterEngine::Postgres, "", "db", "fleet", 0,
         "postgresql://db/fleet"},
        // The password is used but never shown.
        {"postgresql://shop:s%40cret@db/fleet", RegisterEngine::Postgres, "shop", "db", "fleet",
         0, "postgresql://shop@db/fleet"},
        {"postgresql:///fleet?host=/run/pg&port=5544", RegisterEngine::Postgres, "", "/run/pg",
         "fleet", 5544, "postgresql:///fleet?host=/run/pg&port=5544"},
        {"postgresql://[::1]:5432/fleet?sslmode=require&password=x", RegisterEngine::Postgres, "",
         "::1", "fleet", 5432, "postgresql://[::1]:5432/fleet?sslmode=require"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto a = ParseRegisterAddress(c.text, error);
        ASSERT_TRUE(a) << c.text << ": " << error;
        EXPECT_EQ(a->engine, c.engine) << c.text;
        EXPECT_EQ(a->user, c.user) << c.text;
        EXPECT_EQ(a->host, c.host) << c.text;
        EXPECT_EQ(a->database, c.database) << c.text;
        EXPECT_EQ(a->port, c.port) << c.text;
        EXPECT_EQ(a->display(), c.shown) << c.text;
    }
    std::string error;
    auto secret = ParseRegisterAddress("postgresql://shop:s%40cret@db/fleet", error);
    // The password is percent-decoded, so %40 arrives as @.
    EXPECT_EQ(secret->password, "s@cret");
}

// Among the refused texts are a port above 65535, a URI without a database, an option without a
// value, a bad percent escape and another scheme, which must not pass for a file name. Five of the
// seven carry the password pw, so the last check has something to find.
TEST(RegisterAddress, RefusesBrokenUrisWithoutShowingThePassword) {
    for (const std::string text :
         {"postgresql://u:pw@db:99999/fleet", "postgresql://u:pw@db", "postgresql://u:pw@db/x?a",
          "postgresql://u:pw@db/x?opt=a;b", "postgresql://u:pw@db/%zz", "mysql://db/fleet", ""}) {
        std::string error;
        EXPECT_FALSE(ParseRegisterAddress(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(error.find("pw"), std::string::npos) << error;
    }
}

TEST(RegisterAddress, OptionThenEnvironmentThenSettingsThenDefault) {
    // In order of precedence: option, environment, settings and the folder for the default file.
    // Clearing them one by one lets the next show through.
    RegisterSources s{"opt.sqlite", "env.sqlite", "ini.sqlite", "/home/u/.local/share/radiocps"};
    std::string error, from;
    EXPECT_EQ(ChooseRegister(s, error, &from)->file, "opt.sqlite");
    EXPECT_EQ(from, "--register");
    s.option.clear();
    EXPECT_EQ(ChooseRegister(s, error, &from)->file, "env.sqlite");
    EXPECT_EQ(from, "RADIOCPS_REGISTER");
    s.environment.clear();
    EXPECT_EQ(ChooseRegister(s, error, &from)->file, "ini.sqlite");
    s.settings.clear();
    EXPECT_EQ(ChooseRegister(s, error, &from)->file,
              "/home/u/.local/share/radiocps/register.sqlite");
    EXPECT_EQ(from, "default");
    // Radio.INI never holds a password.
    s.settings = "postgresql://shop:pw@db/fleet";
    // Option and environment are still empty, so the settings value is the one judged. The message
    // points to ~/.pgpass as the place for the password.
    EXPECT_FALSE(ChooseRegister(s, error));
    EXPECT_NE(error.find("~/.pgpass"), std::string::npos) << error;
    EXPECT_EQ(error.find("pw@"), std::string::npos) << error;
}

}  // namespace
}  // namespace radiocps
