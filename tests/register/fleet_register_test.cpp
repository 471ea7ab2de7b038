// The fleet register on SQLite and on a PostgreSQL server of the test's own: the same cases.
#include "register/fleet_register.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdlib>

#include "register/register_schema.h"
#include "tests/register/register_fixture.h"

namespace radiocps {
namespace {

using testing::Engine;
using testing::RegisterTest;

// Checks that sessions and their memory images come back from a FleetRegister as they went in, and
// what remains after a failure, a schema change, two writers at once or a lost server. The cases
// build a SessionRecord with WriteRecord, pass it to record() and compare what the query methods
// return, while Count and Exec go around those methods with plain SQL. A record whose id is 0 is
// inserted and receives its id, so recording the same object again updates that row. Pattern puts
// (a * 7 + seed) mod 256 at address a, so two different seeds give images that differ at each
// address.
MemoryImage Pattern(std::uint8_t seed) {
    MemoryImage image;
    for (int a = 0; a < 0x2000; ++a) image.set(a, std::uint8_t(a * 7 + seed));
    return image;
}

// The seeds choose the image held before the write and the image written; equal seeds give equal
// images. The id is left alone, so the first record() inserts a row, and the result stays
// "running" until a test sets an outcome and records again.
SessionRecord WriteRecord(const std::string& esn, std::uint8_t held, std::uint8_t written) {
    SessionRecord r;
    r.startedUtc = "2026-12-17T10:00:00Z";
    r.facts.command = "write";
    r.facts.port = "1";
    r.facts.device = "/dev/ttyUSB0";
    r.facts.operatorName = "dealer";
    r.facts.bench = "bench-1";
    r.facts.programVersion = "radiocps-cli 1.0";
    r.facts.rosterFile = "units.csv";
    r.facts.rosterSha256 = std::string(64, 'a');
    r.facts.rosterRow = 3;
    r.facts.rosterValues = "dtmf.aniCode=123";
    r.esn = esn;
    r.firmware = "1.0";
    r.hardware = "HW-2";
    r.result = "running";
    r.held = Pattern(held);
    r.written = Pattern(written);
    r.writtenUtc = "2026-12-17T10:00:05Z";
    return r;
}

// Finds the register's own connection by its name, so the count sees exactly what the register
// sees. A query without a row gives -1, which no expected count matches. The table name is pasted
// into the SQL, so pass fixed names only.
int Count(FleetRegister& reg, const char* table) {
    QSqlQuery q(QSqlDatabase::database(QString::fromStdString(reg.connectionName())));
    EXPECT_TRUE(q.exec(QString("SELECT COUNT(*) FROM ") + table));
    return q.next() ? q.value(0).toInt() : -1;
}

// Reports a refused statement as false and leaves the verdict to the caller, hence the ASSERT_TRUE
// around its uses.
bool Exec(FleetRegister& reg, const std::string& statement) {
    QSqlQuery q(QSqlDatabase::database(QString::fromStdString(reg.connectionName())));
    return q.exec(QString::fromStdString(statement));
}

TEST_P(RegisterTest, KeepsASessionWithItsImagesAndReadsItBack) {
    auto reg = open();
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->schemaVersion(), CurrentSchemaVersion());
    // The ESN as the radio sent it: bytes kept, text escaped.
    SessionRecord r = WriteRecord(std::string("SN\x01\xC3", 4), 1, 2);
    ASSERT_EQ(reg->record(r), "");
    // The id has to come back here: it is what makes the second record() finish this row instead
    // of adding another.
    ASSERT_GT(r.id, 0);
    r.result = "ok";
    r.seconds = 12.5;
    ASSERT_EQ(reg->record(r), "");  // the same row, finished

    std::string error;
    auto rows = reg->sessions({}, error);
    ASSERT_TRUE(rows) << error;
    ASSERT_EQ(rows->size(), 1u);
    const RegisterSession& s = rows->front();
    EXPECT_EQ(s.id, r.id);
    // The four bytes in order: S is 53, N is 4e, then 01 and c3. The text form keeps the printable
    // letters and escapes the other two bytes.
    EXPECT_EQ(s.esnHex, "534e01c3");
    EXPECT_EQ(s.esnText, "SN\\x01\\xC3");
    EXPECT_EQ(s.result, "ok");
    EXPECT_EQ(s.seconds, 12.5);
    EXPECT_EQ(s.command, "write");
    EXPECT_EQ(s.operatorName, "dealer");
    EXPECT_EQ(s.bench, "bench-1");
    EXPECT_EQ(s.rosterRow, 3);
    EXPECT_EQ(s.rosterValues, "dtmf.aniCode=123");
    EXPECT_EQ(s.writtenUtc, "2026-12-17T10:00:05Z");
    EXPECT_EQ(s.heldSha256, ImageSha256(Pattern(1)));
    EXPECT_EQ(s.writtenSha256, ImageSha256(Pattern(2)));
    auto held = reg->image(s.heldSha256, error);
    ASSERT_TRUE(held) << error;
    EXPECT_EQ(held->bytes(), Pattern(1).bytes());
    // A digest of the right length that belongs to neither stored image: a missing image is an
    // empty result with a message.
    EXPECT_FALSE(reg->image(std::string(64, '0'), error));
    EXPECT_NE(error.find("holds no image"), std::string::npos) << error;
}

TEST_P(RegisterTest, StoresEachImageOnceAndListsNewestFirst) {
    auto reg = open();
    ASSERT_TRUE(reg);
    // Odd turns go to SN-1 (days 11, 13, 15) and even turns to SN-2 (days 10, 12, 14), so each
    // radio has three sessions and SN-1 has the latest one, the only one that fails.
    for (int i = 0; i < 6; ++i) {
        SessionRecord r = WriteRecord(i % 2 ? "SN-1" : "SN-2", 1, 2);
        r.startedUtc = "2026-12-1" + std::to_string(i) + "T09:00:00Z";
        r.result = i == 5 ? "Connection Fail!" : "ok";
        ASSERT_EQ(reg->record(r), "");
    }
    // Six sessions refer to twelve images, but only the two contents of seeds 1 and 2 are stored.
    EXPECT_EQ(Count(*reg, "images"), 2);
    EXPECT_EQ(Count(*reg, "sessions"), 6);
    std::string error;
    HistoryFilter one;
    one.esn = "SN-1";
    auto rows = reg->sessions(one, error);
    ASSERT_TRUE(rows) << error;
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_GT((*rows)[0].id, (*rows)[1].id);
    EXPECT_GT((*rows)[1].id, (*rows)[2].id);
    HistoryFilter since;
    // A bare date works as a lower bound on the full timestamps and includes its own day: the
    // sessions of the 14th and 15th remain, one from each radio.
    since.since = "2026-12-14";
    rows = reg->sessions(since, error);
    ASSERT_TRUE(rows) << error;
    EXPECT_EQ(rows->size(), 2u);

    auto radios = reg->radios("", error);
    ASSERT_TRUE(radios) << error;
    ASSERT_EQ(radios->size(), 2u);
    EXPECT_EQ((*radios)[0].esnText, "SN-1");
    EXPECT_EQ((*radios)[0].sessions, 3);
    EXPECT_EQ((*radios)[0].lastResult, "Connection Fail!");
    // The filter matches part of an ESN and ignores case, so "n-2" finds SN-2.
    radios = reg->radios("n-2", error);
    ASSERT_TRUE(radios);
    ASSERT_EQ(radios->size(), 1u);
    EXPECT_EQ((*radios)[0].esnText, "SN-2");
}

TEST_P(RegisterTest, FindsTheBackupBeforeARadiosLastWrite) {
    auto reg = open();
    ASSERT_TRUE(reg);
    // Recording order decides the ids, and so which write counts as last. Between the two proper
    // writes lie a read, which wrote nothing, and a write without a held image; neither may be
    // offered as a backup. SN-9 comes last to show that another radio's newer write is ignored.
    SessionRecord first = WriteRecord("SN-1", 1, 2);
    SessionRecord read = WriteRecord("SN-1", 3, 3);
    read.facts.command = "read";
    read.written.reset();
    SessionRecord noBackup = WriteRecord("SN-1", 0, 4);
    noBackup.held.reset();
    SessionRecord second = WriteRecord("SN-1", 2, 5);
    SessionRecord other = WriteRecord("SN-9", 7, 8);
    for (SessionRecord* r : {&first, &read, &noBackup, &second, &other})
        ASSERT_EQ(reg->record(*r), "");
    std::string error;
    // Here 0 means no upper limit, so the newest write with a held image is chosen.
    auto last = reg->lastBackup("SN-1", 0, error);
    ASSERT_TRUE(last) << error;
    EXPECT_EQ(last->id, second.id);
    // A session id as limit is exclusive: starting below second, the search passes over noBackup
    // and read and lands on first.
    last = reg->lastBackup("SN-1", second.id, error);
    ASSERT_TRUE(last) << error;
    EXPECT_EQ(last->id, first.id);
    EXPECT_FALSE(reg->lastBackup("SN-1", first.id, error));
    EXPECT_NE(error.find("no backup of the radio SN-1"), std::string::npos) << error;
    // Only the read session held the seed 3 image, so exactly one reader is expected.
    auto readers = reg->readers(ImageContentSha256(Pattern(3)), error);
    ASSERT_TRUE(readers);
    ASSERT_EQ(readers->size(), 1u);
    EXPECT_EQ(readers->front().id, read.id);
}

TEST_P(RegisterTest, ARecordThatFailsLeavesNothingBehind) {
    auto reg = open();
    ASSERT_TRUE(reg);
    // The session row is refused after its images went in: they must go too.
    ASSERT_TRUE(GetParam() == Engine::Sqlite
                    ? Exec(*reg,
                           "CREATE TRIGGER refuse BEFORE INSERT ON sessions BEGIN "
                           "SELECT RAISE(ABORT, 'refused by the test'); END")
                    : Exec(*reg,
                           "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$BEGIN RAISE EXCEPTION 'refused by the test'; END$$") &&
                          Exec(*reg,
                               "CREATE TRIGGER refuse BEFORE INSERT ON sessions FOR EACH ROW "
                               "EXECUTE FUNCTION refuse()"));
    SessionRecord r = WriteRecord("SN-1", 1, 2);
    const std::string error = reg->record(r);
    EXPECT_NE(error.find("refused by the test"), std::string::npos) << error;
    EXPECT_NE(error.find("cannot be recorded"), std::string::npos) << error;
    // The id must still be 0 after a failure; otherwise the retry below would try to update a row
    // that does not exist.
    EXPECT_EQ(r.id, 0);
    // In SQLite, RAISE(ABORT) undoes only the failing statement and leaves the transaction open,
    // so an empty table here shows that record() rolled the images back itself.
    EXPECT_EQ(Count(*reg, "images"), 0);
    EXPECT_EQ(Count(*reg, "sessions"), 0);
    // The register goes on working once the fault is gone.
    ASSERT_TRUE(Exec(*reg, GetParam() == Engine::Sqlite ? "DROP TRIGGER refuse"
                                                        : "DROP TRIGGER refuse ON sessions"));
    // The same object is used again, so its images, gone with the failed attempt, have to be
    // stored anew.
    EXPECT_EQ(reg->record(r), "");
    EXPECT_EQ(Count(*reg, "sessions"), 1);
}

TEST_P(RegisterTest, AnOlderSchemaIsMigratedAndANewerOneRefused) {
    {
        // The argument stops the migration at version 1. The block closes this register before the
        // next one opens the same address.
        auto old = open(1);
        ASSERT_TRUE(old);
        EXPECT_EQ(old->schemaVersion(), 1);
        // A row as the first schema held it.
        ASSERT_TRUE(Exec(*old,
                         "INSERT INTO sessions (started_utc, esn_hex, esn_text, firmware, "
                         "hardware, port, device, operator, bench, program_version, command, "
                         "result, phase, seconds, roster_file, roster_sha256, roster_row, "
                         "roster_values) VALUES ('2026-01-01T00:00:00Z', '41', 'A', '1.0', "
                         "'1.0', '1', '/dev/ttyUSB0', 'op', 'b', 'v', 'read', 'ok', '', 1.5, "
                         "'', '', 0, '')"));
    }
    {
        auto reg = open();
        ASSERT_TRUE(reg);
        EXPECT_EQ(reg->schemaVersion(), CurrentSchemaVersion());
        std::string error;
        auto rows = reg->sessions({}, error);
        ASSERT_TRUE(rows) << error;
        ASSERT_EQ(rows->size(), 1u);
        EXPECT_EQ(rows->front().esnText, "A");
        // The old row was inserted without naming a source session and must read back as 0.
        EXPECT_EQ(rows->front().sourceSession, 0);
        SessionRecord r = WriteRecord("B", 1, 2);
        EXPECT_EQ(reg->record(r), "");
        // Pretends that a later program has migrated the register, using a version far above the
        // current one.
        ASSERT_TRUE(Exec(*reg, "UPDATE register_info SET value = '99' WHERE name = "
                               "'schema_version'"));
    }
    std::string error;
    EXPECT_FALSE(FleetRegister::Open(address(), error));
    EXPECT_NE(error.find("newer schema (version 99; this program knows up to " +
                         std::to_string(CurrentSchemaVersion())),
              std::string::npos)
        << error;
    EXPECT_NE(error.find(address().display()), std::string::npos) << error;
}

// Run by the test below in processes of their own (disabled in the suite itself).
TEST(RegisterWriter, DISABLED_RecordsSessions) {
    const char* target = std::getenv("RADIOCPS_TEST_WRITER");
    ASSERT_TRUE(target) << "started by TwoProcessesRecordAtOnce";
    std::string error;
    auto address = ParseRegisterAddress(target, error);
    ASSERT_TRUE(address) << error;
    auto reg = FleetRegister::Open(*address, error);
    ASSERT_TRUE(reg) << error;
    // The process id keeps the two writers' ESNs apart, while their images are the same on
    // purpose, so both try to store the same contents.
    const std::string esn = "SN-" + std::to_string(::getpid());
    // Seeds 0 to 39 and 100 to 139 do not overlap, which gives 80 different images over 40
    // sessions.
    for (int i = 0; i < 40; ++i) {
        SessionRecord r = WriteRecord(esn, std::uint8_t(i), std::uint8_t(i + 100));
        ASSERT_EQ(reg->record(r), "");
        r.result = "ok";
        ASSERT_EQ(reg->record(r), "");
    }
}

TEST_P(RegisterTest, TwoProcessesRecordAtOnce) {
    // No register is opened here first, so the writers' own Open calls also compete to set up the
    // schema. Both are started before either is waited for; otherwise they would run one after the
    // other.
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        // Joins error output to standard output, so one readAll() holds whatever a failing writer
        // printed.
        p->setProcessChannelMode(QProcess::MergedChannels);
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("RADIOCPS_TEST_WRITER", QString::fromStdString(text));
        p->setProcessEnvironment(env);
        // Starts this same test program again. The filter alone is not enough, since GoogleTest
        // skips DISABLED_ tests unless told to run them too.
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=RegisterWriter.DISABLED_RecordsSessions",
                  "--gtest_also_run_disabled_tests"});
        writers.push_back(std::move(p));
    }
    for (auto& p : writers) {
        ASSERT_TRUE(p->waitForFinished(120000));
        const std::string output = p->readAll().toStdString();
        EXPECT_EQ(p->exitCode(), 0) << output;
        // SQLite reports a busy database as "locked"; the writers have to wait for each other
        // instead of giving up.
        EXPECT_EQ(output.find("locked"), std::string::npos) << output;
    }
    auto reg = open();
    ASSERT_TRUE(reg);
    std::string error;
    auto rows = reg->sessions({}, error);
    ASSERT_TRUE(rows) << error;
    // Two writers with 40 sessions each. A result of "ok" in each row shows that the finishing
    // record() arrived as well.
    EXPECT_EQ(rows->size(), 80u);
    for (const RegisterSession& s : *rows) EXPECT_EQ(s.result, "ok");
    EXPECT_EQ(Count(*reg, "images"), 80);  // 0-39, 100-139, each once though both wrote them
}

// A shared server that goes away mid-bench: the record says so (nothing kept), and once the
// server is back the next record reaches it on a new connection.
TEST(PostgresRegisterFaults, AServerGoingAwayIsAMessageAndItsReturnIsUsed) {
    std::string problem;
    testing::PostgresServer& server = testing::SharedServer(problem);
    if (!problem.empty()) GTEST_SKIP() << "no PostgreSQL server: " << problem;
    const std::string uri = server.createDatabase("gone" + std::to_string(::getpid()));
    std::string error;
    auto reg = FleetRegister::Open(*ParseRegisterAddress(uri, error), error);
    ASSERT_TRUE(reg) << error;
    SessionRecord first = WriteRecord("SN-1", 1, 2);
    ASSERT_EQ(reg->record(first), "");

    ASSERT_EQ(server.pause(), "");
    SessionRecord second = WriteRecord("SN-2", 3, 4);
    error = reg->record(second);
    // Resumed before anything is asserted, because a failed ASSERT leaves the test and would keep
    // the shared server paused for later tests.
    const std::string resumed = server.resume();
    ASSERT_EQ(resumed, "");
    EXPECT_NE(error.find("the session cannot be recorded"), std::string::npos) << error;
    EXPECT_EQ(second.id, 0);

    // Goes through the same register object without a new Open. The two rows below show that the
    // failed attempt left none of its own.
    EXPECT_EQ(reg->record(second), "");
    EXPECT_GT(second.id, first.id);
    auto rows = reg->sessions({}, error);
    ASSERT_TRUE(rows) << error;
    EXPECT_EQ(rows->size(), 2u);
}

// EngineName makes the engine part of each test's name. Without a PostgreSQL server SetUp skips
// that half, and the SQLite half still runs.
INSTANTIATE_TEST_SUITE_P(Engines, RegisterTest,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         testing::EngineName);

}  // namespace
}  // namespace radiocps
