#pragma once
// The register's tables, as a list of migrations: migration N takes a register of schema
// version N-1 to version N. A new register runs them all; an older one runs those it lacks;
// a newer one is refused. The statements are written once for both engines: {ID}, {BLOB} and
// {REAL} stand for the few types they spell differently.

#include <string>
#include <vector>

#include "register/register_address.h"

namespace radiocps {

struct Migration {
    int version;
    std::vector<std::string> statements;
};

const std::vector<Migration>& RegisterMigrations();

// The version this program writes: the last migration's.
int CurrentSchemaVersion();

// The statement with the engine's types put in.
std::string ForEngine(const std::string& statement, RegisterEngine engine);

}  // namespace radiocps
