/*
 * Keeps sessions and their images in an SQL database, SQLite or PostgreSQL, and answers questions
 * about them. Open makes a named Qt connection, sets it up for the engine and migrates the schema
 * before it hands the object out; the other methods look that connection up by name. A record goes
 * in as one transaction, with images kept under their hashes. The session queries pass through
 * select(), which reads rows by column position. Errors travel as text for the caller to show.
 */
#include "register/fleet_register.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <atomic>

#include "core/printable_text.h"
#include "register/register_schema.h"

namespace radiocps {

namespace {

// Qt keeps connections in a process-wide table by name, and adding a name again replaces the one
// there; the counter gives each register its own.
std::atomic<int> connectionCount{0};

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QVariant& value) { return value.toString().toStdString(); }

std::string Hex(const std::string& bytes) {
    return QByteArray(bytes.data(), qsizetype(bytes.size())).toHex().toStdString();
}

// SessionFrom reads by position, so a column put anywhere but at the end shifts the indexes after
// it. held_content_sha256 is searched by readers() but not read back.
const char* kColumns =
    "id, started_utc, esn_hex, esn_text, firmware, hardware, port, device, operator, bench, "
    "program_version, command, result, phase, seconds, roster_file, roster_sha256, roster_row, "
    "roster_values, held_sha256, written_sha256, source_session, written_utc";

RegisterSession SessionFrom(const QSqlQuery& q) {
    RegisterSession s;
    s.id = q.value(0).toLongLong();
    s.startedUtc = S(q.value(1));
    s.esnHex = S(q.value(2));
    s.esnText = S(q.value(3));
    s.firmware = S(q.value(4));
    s.hardware = S(q.value(5));
    s.port = S(q.value(6));
    s.device = S(q.value(7));
    s.operatorName = S(q.value(8));
    s.bench = S(q.value(9));
    s.programVersion = S(q.value(10));
    s.command = S(q.value(11));
    s.result = S(q.value(12));
    s.phase = S(q.value(13));
    s.seconds = q.value(14).toDouble();
    s.rosterFile = S(q.value(15));
    s.rosterSha256 = S(q.value(16));
    s.rosterRow = q.value(17).toInt();
    s.rosterValues = S(q.value(18));
    s.heldSha256 = S(q.value(19));
    s.writtenSha256 = S(q.value(20));
    s.sourceSession = q.value(21).toLongLong();
    s.writtenUtc = S(q.value(22));
    return s;
}

std::string ErrorText(const QSqlError& error) {
    std::string text = error.databaseText().trimmed().toStdString();
    if (text.empty()) text = error.driverText().trimmed().toStdString();
    if (text.empty()) text = error.text().trimmed().toStdString();
    return text.empty() ? "unknown error" : text;
}

}  // namespace

std::string NewerSchemaMessage(const std::string& display, int found, int known) {
    return "the register " + display + " is of a newer schema (version " +
           std::to_string(found) + "; this program knows up to " + std::to_string(known) +
           "): use a newer radiocps, or another register";
}

FleetRegister::FleetRegister(RegisterAddress address, std::string connection)
    : address_(std::move(address)), connection_(std::move(connection)) {}

// The handle lives in an inner block because removeDatabase expects no QSqlDatabase of that name
// to be in use. The `false` keeps the lookup from opening a connection just to close it.
FleetRegister::~FleetRegister() {
    {
        QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(Q(connection_));
}

std::string FleetRegister::problem(const std::string& what, const std::string& detail) const {
    return "the register " + address_.display() + ": " + what + ": " + detail;
}

std::unique_ptr<FleetRegister> FleetRegister::Open(const RegisterAddress& address,
                                                   std::string& error, int upToVersion) {
    const bool sqlite = address.engine == RegisterEngine::Sqlite;
    const QString driver = sqlite ? "QSQLITE" : "QPSQL";
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        error = std::string("the register ") + address.display() + ": the Qt SQL driver " +
                driver.toStdString() + " is not installed (Debian: " +
                (sqlite ? "libqt6sql6-sqlite" : "libqt6sql6-psql") + ")";
        return nullptr;
    }
    const std::string name = "radiocps-register-" + std::to_string(++connectionCount);
    // Made before any handle: on an early return below the handle goes first and then this object,
    // whose destructor takes the connection out of Qt's table.
    std::unique_ptr<FleetRegister> reg(new FleetRegister(address, name));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, Q(name));
        if (sqlite) {
            const QFileInfo file(Q(address.file));
            if (file.isDir()) {
                error = reg->problem("cannot be opened", "it is a folder");
                return nullptr;
            }
            if (!QDir().mkpath(file.absolutePath())) {
                error = reg->problem("cannot be made", "its folder cannot be made");
                return nullptr;
            }
            db.setDatabaseName(Q(address.file));
            // A second program recording at the same time waits for the first.
            db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=30000");
        } else {
            db.setDatabaseName(Q(address.database));
            if (!address.host.empty()) db.setHostName(Q(address.host));
            if (address.port) db.setPort(address.port);
            if (!address.user.empty()) db.setUserName(Q(address.user));
            if (!address.password.empty()) db.setPassword(Q(address.password));
            QStringList options{"connect_timeout=10"};
            for (const auto& [key, value] : address.options) options << Q(key + "=" + value);
            db.setConnectOptions(options.join(';'));
        }
        if (!db.open()) {
            error = reg->problem("cannot be opened", ErrorText(db.lastError()));
            return nullptr;
        }
        if (sqlite) {
            // Both have to run outside a transaction: inside one, foreign_keys does nothing and
            // the change to WAL fails. foreign_keys belongs to the connection, not the file, so it
            // is set at each open. Under WAL, readers go on while one program writes.
            for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON"}) {
                QSqlQuery q(db);
                if (!q.exec(pragma)) {
                    error = reg->problem("cannot be used", ErrorText(q.lastError()));
                    return nullptr;
                }
            }
        }
    }
    if (std::string problem = reg->migrate(upToVersion); !problem.empty()) {
        error = problem;
        return nullptr;
    }
    return reg;
}

// Brings the schema from the version found up to `target` in one transaction. The version is read
// only once the lock is held, so a program that waited sees what the other did. Both engines can
// roll back table changes, so a failed step does not leave a half-migrated schema. A target below
// the version found changes nothing.
std::string FleetRegister::migrate(int upToVersion) {
    QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
    const bool sqlite = address_.engine == RegisterEngine::Sqlite;
    const int target = upToVersion < 0 ? CurrentSchemaVersion() : upToVersion;
    QSqlQuery q(db);
    // One program migrates at a time; the others wait and find the work done.
    if (!q.exec(sqlite ? "BEGIN IMMEDIATE" : "BEGIN"))
        return problem("cannot be used", ErrorText(q.lastError()));
    auto fail = [&](const std::string& what, const QSqlError& e) {
        const std::string text = problem(what, ErrorText(e));
        QSqlQuery(db).exec("ROLLBACK");
        return text;
    };
    // PostgreSQL's BEGIN locks nothing, so the waiting happens here; the lock ends with the
    // transaction. The key must be the same in every program that migrates a register, or two
    // could do so at once.
    if (!sqlite && !q.exec("SELECT pg_advisory_xact_lock(727274)"))
        return fail("cannot be used", q.lastError());
    int found = 0;
    const QStringList tables = db.tables();
    if (tables.contains("register_info")) {
        q.prepare("SELECT value FROM register_info WHERE name = ?");
        q.addBindValue(QString("schema_version"));
        if (!q.exec()) return fail("cannot be read", q.lastError());
        if (q.next()) found = q.value(0).toInt();
        if (found < 1) {
            QSqlQuery(db).exec("ROLLBACK");
            return problem("is no register", "it holds no schema version");
        }
    } else if (tables.contains("sessions") || tables.contains("images")) {
        QSqlQuery(db).exec("ROLLBACK");
        return problem("is no register", "it holds other tables of those names");
    }
    // Compared with what the program knows, not with `target`, so a register already past a lower
    // target still opens.
    if (found > CurrentSchemaVersion()) {
        QSqlQuery(db).exec("ROLLBACK");
        return NewerSchemaMessage(address_.display(), found, CurrentSchemaVersion());
    }
    // `found` moves up with each step, so the list has to be in rising order. From version 1 with
    // target 3, steps 2 and 3 run. In an empty database step 1 must make register_info itself, as
    // the version row is inserted right after it; later steps update that row.
    for (const Migration& m : RegisterMigrations()) {
        if (m.version <= found || m.version > target) continue;
        for (const std::string& statement : m.statements)
            if (!q.exec(Q(ForEngine(statement, address_.engine))))
                return fail("cannot be brought to schema version " + std::to_string(m.version),
                            q.lastError());
        q.prepare(found == 0 && m.version == 1
                      ? "INSERT INTO register_info (value, name) VALUES (?, ?)"
                      : "UPDATE register_info SET value = ? WHERE name = ?");
        q.addBindValue(QString::number(m.version));
        q.addBindValue(QString("schema_version"));
        if (!q.exec()) return fail("cannot keep its schema version", q.lastError());
        found = m.version;
    }
    if (!q.exec("COMMIT")) return fail("cannot be used", q.lastError());
    version_ = found;
    return {};
}

// SQLite's failures return at once; any PostgreSQL failure gets the second try, not just a lost
// connection. A failed try leaves the id as it was, so a new session is inserted again, not
// updated. If both fail, the first error is reported.
std::string FleetRegister::record(SessionRecord& record) {
    std::string error = recordOnce(record);
    if (error.empty() || address_.engine != RegisterEngine::Postgres) return error;
    // A server that was restarted: one more try on a new connection.
    QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
    db.close();
    if (!db.open()) return error;
    const std::string again = recordOnce(record);
    return again.empty() ? again : error;
}

// Writes the images, then the session row that names them. An UPDATE sets the columns anew from
// the record, so recording a session again needs its images again: without `held`, the row's
// held_sha256 becomes NULL.
std::string FleetRegister::recordOnce(SessionRecord& r) {
    QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
    const bool sqlite = address_.engine == RegisterEngine::Sqlite;
    QSqlQuery q(db);
    // IMMEDIATE asks for SQLite's write lock here, where the busy timeout covers the wait, and not
    // halfway through at the first INSERT.
    if (!q.exec(sqlite ? "BEGIN IMMEDIATE" : "BEGIN"))
        return problem("the session cannot be recorded", ErrorText(q.lastError()));
    auto fail = [&](const QSqlError& e) {
        const std::string text = problem("the session cannot be recorded", ErrorText(e));
        QSqlQuery(db).exec("ROLLBACK");
        return text;
    };
    std::string held, written;
    // The hash is the key, so equal images of two radios share one row. In PostgreSQL a
    // duplicate-key error would spoil the whole transaction, which DO NOTHING avoids.
    for (auto [image, sha] : {std::pair{&r.held, &held}, std::pair{&r.written, &written}}) {
        if (!*image) continue;
        *sha = ImageSha256(**image);
        q.prepare(
            "INSERT INTO images (sha256, bytes) VALUES (?, ?) ON CONFLICT (sha256) DO NOTHING");
        q.addBindValue(Q(*sha));
        q.addBindValue(QByteArray(reinterpret_cast<const char*>((*image)->bytes().data()),
                                  qsizetype((*image)->size())));
        if (!q.exec()) return fail(q.lastError());
    }
    const bool insert = r.id == 0;
    // Both texts name the columns in the same order, so the bindings below serve either; the
    // UPDATE takes the id as one more at the end.
    q.prepare(insert
                  ? "INSERT INTO sessions (started_utc, esn_hex, esn_text, firmware, hardware, "
                    "port, device, operator, bench, program_version, command, result, phase, "
                    "seconds, roster_file, roster_sha256, roster_row, roster_values, held_sha256, "
                    "written_sha256, source_session, written_utc, held_content_sha256) VALUES (?, "
                    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"
                  : "UPDATE sessions SET started_utc = ?, esn_hex = ?, esn_text = ?, "
                    "firmware = ?, hardware = ?, port = ?, device = ?, operator = ?, bench = ?, "
                    "program_version = ?, command = ?, result = ?, phase = ?, seconds = ?, "
                    "roster_file = ?, roster_sha256 = ?, roster_row = ?, roster_values = ?, "
                    "held_sha256 = ?, written_sha256 = ?, source_session = ?, written_utc = ?, "
                    "held_content_sha256 = ? WHERE id = ?");
    const SessionFacts& f = r.facts;
    q.addBindValue(Q(r.startedUtc));
    // esn_hex keeps the exact bytes ("A1" becomes "4131"); esn_text after it holds the
    // PrintableText form, which the searches use.
    q.addBindValue(Q(Hex(r.esn)));
    for (const std::string* text : std::initializer_list<const std::string*>{&r.esn, &r.firmware, &r.hardware, &f.port, &f.device,
                                    &f.operatorName, &f.bench, &f.programVersion, &f.command,
                                    &r.result, &r.phase})
        q.addBindValue(Q(PrintableText(*text)));
    q.addBindValue(r.seconds);
    q.addBindValue(Q(f.rosterFile));
    q.addBindValue(Q(f.rosterSha256));
    q.addBindValue(f.rosterRow);
    q.addBindValue(Q(f.rosterValues));
    // NULL, not empty text, marks an absent image: lastBackup() asks for held_sha256 IS NOT NULL,
    // which an empty text would pass.
    q.addBindValue(held.empty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(Q(held)));
    q.addBindValue(written.empty() ? QVariant(QMetaType(QMetaType::QString))
                                   : QVariant(Q(written)));
    q.addBindValue(qlonglong(f.sourceSession));
    q.addBindValue(Q(r.writtenUtc));
    q.addBindValue(Q(r.held ? ImageContentSha256(*r.held) : std::string()));
    if (!insert) q.addBindValue(qlonglong(r.id));
    if (!q.exec()) return fail(q.lastError());
    std::int64_t id = r.id;
    if (insert) {
        if (!q.next()) return fail(q.lastError());
        id = q.value(0).toLongLong();
    }
    // Ends the INSERT with its RETURNING row before COMMIT, which SQLite refuses while a writing
    // statement is unfinished.
    q.finish();
    if (!q.exec("COMMIT")) return fail(q.lastError());
    // Set only after COMMIT: an id left behind by a rolled back insert would make the next record
    // update a row that is not there.
    r.id = id;
    return {};
}

// `where` and `tail` go into the SQL as they are, so the callers here build them from fixed text
// and numbers and pass search texts in `values`, one for each "?" in order. An empty `where` takes
// all sessions.
std::optional<std::vector<RegisterSession>> FleetRegister::select(
    const std::string& where, const std::vector<std::string>& values, const std::string& tail,
    std::string& error) {
    QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(Q(std::string("SELECT ") + kColumns + " FROM sessions" +
                (where.empty() ? "" : " WHERE " + where) + " " + tail));
    for (const std::string& value : values) q.addBindValue(Q(value));
    if (!q.exec()) {
        error = problem("cannot be read", ErrorText(q.lastError()));
        return std::nullopt;
    }
    std::vector<RegisterSession> rows;
    while (q.next()) rows.push_back(SessionFrom(q));
    // next() returns false both at the end and on an error; this keeps a list cut short from being
    // given out as the whole.
    if (q.lastError().isValid()) {
        error = problem("cannot be read", ErrorText(q.lastError()));
        return std::nullopt;
    }
    return rows;
}

std::optional<std::vector<RegisterSession>> FleetRegister::sessions(const HistoryFilter& filter,
                                                                    std::string& error) {
    // Conditions and values grow together, so each "?" meets its own value. The ESN is compared
    // whole with esn_text. `since` is bound as text: stamps like "2026-12-17T16:00:11Z" sort by
    // time that way, so "2026-12-17" takes in that whole day. A limit of 0 means none.
    std::vector<std::string> conditions, values;
    if (!filter.esn.empty()) {
        conditions.push_back("esn_text = ?");
        values.push_back(filter.esn);
    }
    if (!filter.since.empty()) {
        conditions.push_back("started_utc >= ?");
        values.push_back(filter.since);
    }
    std::string where;
    for (const std::string& c : conditions) where += (where.empty() ? "" : " AND ") + c;
    std::string tail = "ORDER BY id DESC";
    if (filter.limit) tail += " LIMIT " + std::to_string(filter.limit);
    return select(where, values, tail, error);
}

std::optional<RegisterSession> FleetRegister::session(std::int64_t id, std::string& error) {
    auto rows = select("id = ?", {std::to_string(id)}, "", error);
    if (!rows) return std::nullopt;
    if (rows->empty()) {
        error = "the register " + address_.display() + " holds no session " + std::to_string(id);
        return std::nullopt;
    }
    return rows->front();
}

// Finds the newest image held from a write or restore session; a plain read holds one too but does
// not count. With `before` 42 only ids up to 41 are looked at, and 0 sets no bound.
std::optional<RegisterSession> FleetRegister::lastBackup(const std::string& esnText,
                                                         std::int64_t before,
                                                         std::string& error) {
    std::string where =
        "esn_text = ? AND held_sha256 IS NOT NULL AND command IN ('write', 'restore')";
    std::vector<std::string> values{esnText};
    if (before) {
        where += " AND id < ?";
        values.push_back(std::to_string(before));
    }
    auto rows = select(where, values, "ORDER BY id DESC LIMIT 1", error);
    if (!rows) return std::nullopt;
    if (rows->empty()) {
        error = "the register " + address_.display() + " holds no backup of the radio " +
                esnText + " made before a write";
        return std::nullopt;
    }
    return rows->front();
}

// Expects a hash from ImageContentSha256, without the identity blocks, and not the key of the
// images table.
std::optional<std::vector<RegisterSession>> FleetRegister::readers(const std::string& sha256,
                                                                   std::string& error) {
    return select("held_content_sha256 = ? AND command = 'read'", {sha256}, "ORDER BY id DESC",
                  error);
}

std::optional<MemoryImage> FleetRegister::image(const std::string& sha256, std::string& error) {
    QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
    QSqlQuery q(db);
    q.prepare("SELECT bytes FROM images WHERE sha256 = ?");
    q.addBindValue(Q(sha256));
    if (!q.exec()) {
        error = problem("cannot be read", ErrorText(q.lastError()));
        return std::nullopt;
    }
    if (!q.next()) {
        error = "the register " + address_.display() + " holds no image " + sha256;
        return std::nullopt;
    }
    const QByteArray bytes = q.value(0).toByteArray();
    MemoryImage image;
    // The size comes first, as the copy below fills an image of fixed size and a longer value
    // would run past its end.
    if (std::size_t(bytes.size()) != image.size()) {
        error = problem("is damaged", "the image " + sha256 + " holds " +
                                          std::to_string(bytes.size()) + " bytes");
        return std::nullopt;
    }
    std::copy(bytes.begin(), bytes.end(), image.bytes().begin());
    // Hashed again, so bytes that no longer fit their key are reported and not returned.
    if (ImageSha256(image) != sha256) {
        error = problem("is damaged", "the image " + sha256 + " does not match its hash");
        return std::nullopt;
    }
    return image;
}

// The inner query finds each ESN's highest id and its count, and the join picks that one row. The
// filter acts on the ESN, which a radio's sessions share, so the count stays whole. LOWER on both
// sides is for PostgreSQL, whose LIKE heeds case.
std::optional<std::vector<RadioSummary>> FleetRegister::radios(const std::string& filter,
                                                               std::string& error) {
    QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The newest session of each radio, with the count of its sessions.
    q.prepare(
        "SELECT s.esn_text, s.started_utc, s.result, c.n FROM sessions s JOIN (SELECT esn_text, "
        "MAX(id) AS last, COUNT(*) AS n FROM sessions WHERE LOWER(esn_text) LIKE LOWER(?) GROUP BY esn_text) "
        "c ON s.id = c.last ORDER BY s.id DESC");
    // The filter may stand anywhere in the ESN: "12" gives "%12%", and an empty one "%%", which
    // matches any text. A % or _ in it becomes _, which matches any one character.
    std::string pattern = "%";
    for (char c : filter) pattern += (c == '%' || c == '_') ? std::string(1, '_') : std::string(1, c);
    q.addBindValue(Q(pattern + "%"));
    if (!q.exec()) {
        error = problem("cannot be read", ErrorText(q.lastError()));
        return std::nullopt;
    }
    std::vector<RadioSummary> radios;
    while (q.next())
        radios.push_back({S(q.value(0)), S(q.value(1)), S(q.value(2)), q.value(3).toInt()});
    return radios;
}

}  // namespace radiocps
