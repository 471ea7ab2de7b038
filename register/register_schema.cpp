#include "register/register_schema.h"

namespace radiocps {

const std::vector<Migration>& RegisterMigrations() {
    static const std::vector<Migration> migrations = {
        {1,
         {"CREATE TABLE register_info (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
          // Each image once, by the SHA-256 of its 8192 bytes.
          "CREATE TABLE images (sha256 TEXT PRIMARY KEY, bytes {BLOB} NOT NULL)",
          // One row per session with a radio; esn_hex keeps the bytes the radio reported,
          // esn_text the same escaped as the command line prints it.
          "CREATE TABLE sessions (id {ID}, started_utc TEXT NOT NULL, esn_hex TEXT NOT NULL, "
          "esn_text TEXT NOT NULL, firmware TEXT NOT NULL, hardware TEXT NOT NULL, "
          "port TEXT NOT NULL, device TEXT NOT NULL, operator TEXT NOT NULL, "
          "bench TEXT NOT NULL, program_version TEXT NOT NULL, command TEXT NOT NULL, "
          "result TEXT NOT NULL, phase TEXT NOT NULL, seconds {REAL} NOT NULL, "
          "roster_file TEXT NOT NULL, roster_sha256 TEXT NOT NULL, roster_row INTEGER NOT NULL, "
          "roster_values TEXT NOT NULL, held_sha256 TEXT REFERENCES images (sha256), "
          "written_sha256 TEXT REFERENCES images (sha256))",
          "CREATE INDEX sessions_by_esn ON sessions (esn_text, id)"}},
        {2,
         {// A restore names the session whose held image it wrote back.
          "ALTER TABLE sessions ADD COLUMN source_session BIGINT NOT NULL DEFAULT 0",
          // When the write began: the time a log row of the radio names.
          "ALTER TABLE sessions ADD COLUMN written_utc TEXT NOT NULL DEFAULT ''",
          // What the held image holds, its identity left out: what a file saved from it holds.
          "ALTER TABLE sessions ADD COLUMN held_content_sha256 TEXT NOT NULL DEFAULT ''",
          "CREATE INDEX sessions_by_content ON sessions (held_content_sha256)",
          "CREATE INDEX sessions_by_time ON sessions (started_utc)"}},
    };
    return migrations;
}

int CurrentSchemaVersion() { return RegisterMigrations().back().version; }

std::string ForEngine(const std::string& statement, RegisterEngine engine) {
    const bool pg = engine == RegisterEngine::Postgres;
    const std::pair<const char*, const char*> types[] = {
        {"{ID}", pg ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"{BLOB}", pg ? "BYTEA" : "BLOB"},
        {"{REAL}", pg ? "DOUBLE PRECISION" : "REAL"},
    };
    std::string text = statement;
    for (const auto& [token, type] : types)
        for (std::size_t at; (at = text.find(token)) != std::string::npos;)
            text.replace(at, std::string(token).size(), type);
    return text;
}

}  // namespace radiocps
