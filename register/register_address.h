#pragma once
// Where the fleet register lives, and which one a command uses.
//
// A register is an SQLite file or a PostgreSQL database named by a libpq connection URI
// ("postgresql://[USER@]HOST[:PORT]/DB", "postgresql:///DB?host=/socket/folder&port=N"). The
// first of these names it: --register on the command line, the environment variable
// RADIOCPS_REGISTER, Register= in [Options] of Radio.INI, else "register.sqlite" in the
// user's data folder (beside Radio.INI when the program runs portable). A password is taken
// from libpq's password or service file; one given in a URI is used but never printed, and
// Radio.INI may not hold one.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app_context.h"

namespace radiocps {

inline constexpr const char* kRegisterEnvironment = "RADIOCPS_REGISTER";
inline constexpr const char* kRegisterKey = "Register";
inline constexpr const char* kRegisterFileName = "register.sqlite";

enum class RegisterEngine { Sqlite, Postgres };

struct RegisterAddress {
    RegisterEngine engine = RegisterEngine::Sqlite;
    std::string file;  // SQLite
    // PostgreSQL, as the URI gave them (empty: libpq's default).
    std::string user, password, host, database;
    int port = 0;
    std::vector<std::pair<std::string, std::string>> options;  // other URI parameters

    // The file, or the URI without its password.
    std::string display() const;
};

// The address a text names. nullopt and `error` set when it is no usable address.
std::optional<RegisterAddress> ParseRegisterAddress(const std::string& text, std::string& error);

// What may name the register, in the order they are looked at.
struct RegisterSources {
    std::string option;       // --register
    std::string environment;  // RADIOCPS_REGISTER
    std::string settings;     // Register= in Radio.INI
    std::string defaultFolder;
};

// The address the sources name; `from` tells which one ("--register", "RADIOCPS_REGISTER",
// "Radio.INI", "default").
std::optional<RegisterAddress> ChooseRegister(const RegisterSources& sources, std::string& error,
                                              std::string* from = nullptr);

// The sources of this process: the option given, the environment, the context's Radio.INI,
// and the folder the context's settings mode keeps data in.
RegisterSources StandardRegisterSources(const AppContext& context, const std::string& option);

}  // namespace radiocps
