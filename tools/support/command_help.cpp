/*
 * Keeps the command line's commands in one table and both explains and checks them from it, so
 * help and accepted options agree. BuildCommands fills the table with the help of small functions
 * for options and exit codes that several commands share; CliCommands builds it on first use, and
 * lookups hand out pointers into it. Arguments must pass through SplitOptionValues before
 * FindUsageProblem, which knows options by their bare spelling. The Format functions lay the same
 * entries out through WrapText and cut blanks off its indented lines to make room for a label.
 */
#include "tools/support/command_help.h"

#include <algorithm>
#include <sstream>

#include "core/printable_text.h"

namespace radiocps {

namespace {

// Listed by every entry of the table, as FindUsageProblem can refuse the arguments of each. The
// codes 64, 65, 66 and 73 follow the convention of sysexits.h.
const ExitHelp kUsageExit{64, "wrong use of the command line"};

// FindUsageProblem checks the value against "en zh", split at blanks; "en|zh" is what the help
// shows. The two must be changed together.
OptionHelp LangOption(const std::string& text) {
    return {"--lang", "en|zh", ValueKind::Choice, "en zh", "", text};
}

// severalPorts changes the wording alone. Whether a second --port is accepted is read from the
// command's synopsis, which must then contain "--port PORT...", so flag and synopsis have to
// agree.
OptionHelp PortOption(bool severalPorts) {
    return {"--port",
            "PORT",
            ValueKind::Port,
            "",
            "",
            std::string("a port number 1-20 (mapped by [Ports] in Radio.INI) or a device path") +
                (severalPorts ? "; give it once per radio to work with several at the same "
                                "time, each device once only, under whatever name"
                              : "")};
}

// The results as JSON, for scripts.
OptionHelp JsonResultsOption(const char* text) {
    return {"--json", "", ValueKind::None, "", "", text};
}

// The timing and output options every session with a radio takes.
std::vector<OptionHelp> TimingOptions() {
    // The ranges in these texts are told to the user but not checked by FindUsageProblem, which
    // looks into values of kind Choice alone. The order here is the order in the help.
    return {
        {"-q, --quiet", "", ValueKind::None, "", "",
         "no progress lines and no backup lines, a roster's warnings only counted: the result "
         "and errors"},
        {"--interval", "MS", ValueKind::Number, "", "",
         "the receive timer period in milliseconds, 1-32767 (default from Radio.INI)"},
        {"--ticks", "N", ValueKind::Number, "", "",
         "receive ticks tolerated per exchange, 1-32767 (default from Radio.INI)"},
        {"--retries", "N", ValueKind::Number, "", "",
         "how often to retry after \"Connection Fail!\", 0-1000 (default 0)"},
        {"--trace", "", ValueKind::None, "", "", "print the protocol on standard error"},
    };
}

OptionHelp FromOption() {
    return {"--from",
            "FILE.dat",
            ValueKind::File,
            "",
            "dat",
            "the image to start from, whose band limits must match the radio's (default: the "
            "default data file)"};
}

// `more` is joined directly to the last word of the text, so it has to bring its own comma and
// blank, as write's does.
OptionHelp LogOption(const std::string& more = "") {
    return {"--log",
            "FILE.csv",
            ValueKind::Output,
            "",
            "csv",
            "append one row per port: the time of the write (else of the session), port, ESN, "
            "versions, result, seconds, the session in the register, the roster row and the "
            "SHA-256 of the image written (else read)" +
                more};
}

OptionHelp RegisterOption() {
    return {"--register",
            "FILE|URI",
            ValueKind::File,
            "",
            "sqlite",
            "the fleet register: an SQLite file, or a PostgreSQL URI "
            "(postgresql://[USER@]HOST[:PORT]/DB, or postgresql:///DB?host=/socket/folder); "
            "default: RADIOCPS_REGISTER, else Register= in [Options] of Radio.INI, else "
            "register.sqlite in the user's data folder (beside Radio.INI when portable). A "
            "password belongs in ~/.pgpass; it is never printed"};
}

OptionHelp BackupOption(const std::string& text) {
    return {"--backup", "DIR", ValueKind::Folder, "", "", text};
}

// Puts together the exit codes of a command that talks to radios, in ascending order, because the
// help prints them as they stand. With false throughout, read and info get 0, 1, 2, 3, 64, 66 and
// 130; write, with all three flags, gets 5, 6, 7, 9 and 65 besides. The second test of backsUp
// below exists for this order: 9 has to follow 7.
std::vector<ExitHelp> SessionExits(bool verifies, bool backsUp, bool rosters = false) {
    std::vector<ExitHelp> exits = {
        {0, "done on every port"},
        {1,
         "communication failure (\"Connection Fail!\"), or a file or the log cannot be "
         "written"},
        {2,
         "\"Model Error!\" or \"Frequency not match!\": the radio's model or band does not "
         "match the data"},
        {3, "the port cannot be opened"},
    };
    if (verifies) exits.push_back({5, "the radio differs from the file"});
    if (backsUp)
        exits.push_back({6,
                         "the backup could not be saved or recorded in the register; nothing "
                         "was written"});
    if (rosters)
        exits.push_back({7,
                         "the radio is not in the roster, or another radio reports its ESN; "
                         "nothing was written"});
    if (backsUp)
        exits.push_back({9,
                         "the register knows the image was read from a radio of other firmware "
                         "or hardware; nothing was written (see --any-variant)"});
    exits.push_back(kUsageExit);
    if (rosters) exits.push_back({65, "the roster has errors; no radio was touched"});
    exits.push_back({66, rosters ? "the data file or UNITS.csv cannot be read; no radio was touched"
                                 : "the data file cannot be read; no radio was touched"});
    // 130 is 128 plus 2, the number of SIGINT; in the same way SIGTERM, 15, gives 143 and SIGHUP,
    // 1, gives 129.
    exits.push_back({130,
                     "stopped by Ctrl-C (143: by SIGTERM; 129: the terminal was closed, "
                     "SIGHUP); unfinished ports show "
                     "\"cancelled\""});
    return exits;
}

// Copies `more` to the end of `to`. The two must be different vectors, since insert may not be
// given a range out of the vector it grows.
template <typename T>
void Append(std::vector<T>& to, const std::vector<T>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The entries are filled by position, so the order of the strings counts. The synopsis is more
// than help text: FindUsageProblem searches it for "..." to learn which option may be repeated. A
// "\n" in a description starts a new paragraph in FormatCommandHelp. Option and exit texts must
// not be empty: the help cuts the label's length off the front of the wrapped text, and substr
// throws std::out_of_range when the text is shorter than that.
std::vector<CommandHelp> BuildCommands() {
    std::vector<CommandHelp> commands;

    commands.push_back({"export",
                        "FILE.dat [--lang en|zh]",
                        "print the data file as JSON, as the program shows it",
                        "Prints the configuration in the data file as a JSON document, every "
                        "value as the program's windows show it. 'radiocps-cli import' reads "
                        "the same document back.",
                        "dat",
                        {LangOption("the language of the value texts (default: en)")},
                        {{0, "printed"},
                         kUsageExit,
                         {66,
                          "FILE.dat cannot be read or is no "
                          "data file"},
                         {73, "standard output cannot be written"}}});

    // The option is spelt "-o" alone here, as for csv-import and import, so "--output" is unknown
    // to these three. An entry named "-o, --output" takes both.
    commands.push_back(
        {"csv-export",
         "FILE.dat [-o OUT.csv]",
         "the channels as a CSV list",
         "Prints the channels in use as a CSV list, one row per channel.",
         "dat",
         {{"-o", "OUT.csv", ValueKind::Output, "", "csv", "write the list to OUT.csv"}},
         {{0, "done"},
          kUsageExit,
          {66, "FILE.dat cannot be read or is no data file"},
          {73, "OUT.csv (or standard output) cannot be written"}}});

    // --near and --map have the kind None and still take a value, because the checks go by the
    // value's name being non-empty. "--map=Freq=rxFreq" is parted at the first '=' into "--map"
    // and "Freq=rxFreq", so the '=' inside the mapping survives.
    commands.push_back(
        {"csv-import",
         "LIST.csv [--base FILE.dat] [--skip-invalid] [--append | --at N] [--near LAT,LON "
         "[--within KM]] [--map 'Heading=field,...'] [--dry-run] -o OUT.dat",
         "a CSV channel list onto a data file",
         "Applies a channel list onto a data file and writes the result to OUT.dat. The header "
         "line names the list's layout: the common one (Location, Name, Frequency, Duplex, "
         "Offset, Tone, ...), a repeater directory's export (CALLSIGN, DOWNLINK_FREQUENCY, "
         "UPLINK_FREQUENCY, OFFSET, UPLINK_CTCSS, DOWNLINK_CTCSS, NEAR_CITY, LATITUDE, "
         "LONGITUDE), a dealer's table (Channel, Rx freq, Tx freq, Rx tone, Tx tone, Name) or "
         "another memory manager's list (Memory, RX Freq, Shift, TX Shift/Freq, CTCSS/DCS, "
         "Tone/Code, Name, Scan); the layout read is said on stderr, and a header of none is "
         "refused with the layouts' columns. Columns are matched by name in any order, "
         "separated by commas, semicolons (with decimal commas) or tabs. Each row sets the "
         "values it gives of its channel; other channels, and values the list lacks, keep "
         "every bit; a row with an empty frequency deletes its channel. Rows the radio cannot "
         "hold are listed by row with the reason, and a list with them writes nothing unless "
         "--skip-invalid is given. A list without channel numbers (a directory) is appended. "
         "Rows placed beyond channel 199 are listed and left out, never wrapped. LIST.csv may "
         "be - for standard input.",
         "csv",
         {{"--base", "FILE.dat", ValueKind::File, "", "dat",
           "the data file to start from (default: the default data file)"},
          {"--skip-invalid", "", ValueKind::None, "", "", "import the good rows, skip the rest"},
          {"--append", "", ValueKind::None, "", "",
           "put the rows, in order, into the channels after the last one in use"},
          {"--at", "N", ValueKind::Number, "", "",
           "put the rows, in order, into channels N, N+1, ... (0-199)"},
          {"--near", "LAT,LON", ValueKind::None, "", "",
           "only the rows with coordinates, nearest first (great-circle distance from LAT,LON in "
           "decimal degrees, north and east positive); rows without coordinates are listed and "
           "left out"},
          {"--within", "KM", ValueKind::Number, "", "",
           "with --near: only the rows within KM kilometres"},
          {"--map", "'Heading=field,...'", ValueKind::None, "", "",
           "read a list of any header: each named column gives a field (channel, rxFreq, txFreq, "
           "duplex, offset, txTone, rxTone, toneMode, toneCode, name, callSign, city, mode, scan, "
           "skip, power, bcl, muteType, pttId, optSignal, callGroup, scramble, latitude, "
           "longitude); other columns are ignored"},
          {"--dry-run", "", ValueKind::None, "", "",
           "print what would change (channel, field, old, new) and the rows left out, and write "
           "nothing; -o is not needed"},
          {"-o", "OUT.dat", ValueKind::Output, "", "dat", "the data file to write"}},
         {{0, "written (with --dry-run: printed)"},
          kUsageExit,
          {65, "the list has errors; nothing was written"},
          {66, "LIST.csv or the base cannot be read"},
          {73, "OUT.dat (or standard output) cannot be written"}}});

    commands.push_back(
        {"import",
         "CONFIG.json [--base FILE.dat] [--lang en|zh] -o OUT.dat",
         "a JSON configuration onto a data file",
         "Applies a configuration in the JSON form of 'radiocps-cli export' onto a data file "
         "and writes the result to OUT.dat. Every field given is checked and stored as the "
         "program's windows would take it; fields left out keep the base's values. "
         "Frequencies may be texts or numbers, kept exactly as given (to 10 Hz), also off "
         "the radio's channel grid. CONFIG.json may be - for standard input; files over "
         "1 MB are refused.\n"
         "\"unlistedChannels\": \"empty\" (which export prints) makes the channel list whole: "
         "channels it does not give are deleted; it is taken only with a \"channels\" list. "
         "A band change writes the band's default channels and says on stderr, by channel, "
         "what it cleared and set, and names a VFO it leaves outside the new bands.\n"
         "\"identity\" (the radio's ESN) is shown by export but never written by import.",
         "json",
         {{"--base", "FILE.dat", ValueKind::File, "", "dat",
           "the data file to start from (default: the default data file)"},
          LangOption("the language of the value texts (default: en), as export printed them"),
          {"-o", "OUT.dat", ValueKind::Output, "", "dat",
           "the data file to write; it is not written when the document has errors"}},
         {{0, "written"},
          kUsageExit,
          {65,
           "the document has errors, all listed on stderr, each with its JSON path, value "
           "and reason; nothing was written"},
          {66, "CONFIG.json or the base cannot be read"},
          {73, "OUT.dat cannot be written"}}});

    commands.push_back(
        {"schema",
         "",
         "the JSON Schema of the configuration for editors",
         "Prints the JSON Schema (draft 2020-12) of the configuration document that "
         "'radiocps-cli export' prints and 'radiocps-cli import' reads: every key, its type, "
         "the texts each list offers in English and Chinese, what each code and frequency may "
         "hold. An editor given it completes and checks a configuration as it is written; "
         "import still checks what a schema cannot, such as a frequency inside the radio's "
         "bands. The package installs the same schema as "
         "/usr/share/radiocps/configuration.schema.json.",
         "",
         {},
         {{0, "printed"}, kUsageExit, {73, "standard output cannot be written"}}});

    // The codes differ from those of the other commands: 1 says that the files differ and 2 that
    // the comparison failed, as the diff tool does it. A script must not read 1 as a failure here.
    commands.push_back(
        {"diff",
         "A.dat B.dat [--json]",
         "the changed fields, then the changed bytes no field shows",
         "Lists every field that differs between two data files, named as the windows name "
         "it, with A's value and B's, then the changed bytes that no field shows.",
         "dat",
         {{"--json", "", ValueKind::None, "", "", "print the differences as JSON"}},
         {{0, "the files are the same"},
          {1, "the files differ"},
          {2, "a file cannot be read or is no data file, or standard output cannot be written"},
          kUsageExit}});

    commands.push_back(
        {"print",
         "FILE.dat -o SHEET.pdf [--lang en|zh] [--paper a4|letter]",
         "the channel sheet as PDF",
         "Writes the channel sheet of the data file, as the program prints it, to a PDF file.",
         "dat",
         {{"-o, --output", "SHEET.pdf", ValueKind::Output, "", "pdf",
           "the PDF file to write; - writes it to standard output"},
          LangOption("the language of the sheet (default: en)"),
          {"--paper", "a4|letter", ValueKind::Choice, "a4 letter", "",
           "the paper size (default: a4)"}},
         {{0, "written"},
          kUsageExit,
          {66, "FILE.dat cannot be read"},
          {73, "SHEET.pdf (or standard output) cannot be written"}}});

    CommandHelp read{"read",
                     "--port PORT [--port PORT...] [--from FILE.dat] -o OUT.dat [OPTIONS]",
                     "read radios into data files",
                     "Reads the whole memory of the radio into OUT.dat. The image starts as the "
                     "default data file (or --from FILE.dat), whose band limits must match the "
                     "radio's. With several ports all radios are read at the same time, and OUT "
                     "names each file with {port}: -o 'out-{port}.dat'. Output files and the "
                     "log are checked before any radio is touched. Every session is recorded "
                     "in the fleet register with the image read.",
                     "",
                     {},
                     SessionExits(false, false)};
    read.options = {PortOption(true),
                    FromOption(),
                    {"-o, --output", "OUT.dat", ValueKind::Output, "", "dat",
                     "the data file to write; with several ports it holds {port}"},
                    BackupOption("keep every image read in DIR"),
                    LogOption(),
                    RegisterOption()};
    Append(read.options, TimingOptions());
    read.options.push_back(JsonResultsOption(
        "print the result of each port as JSON instead of the table"));
    commands.push_back(read);

    CommandHelp write{"write",
                      "--port PORT [--port PORT...] FILE.dat [--verify] [--roster UNITS.csv "
                      "[--roster-default]] [OPTIONS]",
                      "write a data file to radios",
                      "Writes FILE.dat to the radio, after checking that the radio's band "
                      "matches the file's. With several ports all radios are written at the "
                      "same time.\n"
                      "Each radio is first read, and that backup is recorded in the fleet "
                      "register before anything is sent; a backup that cannot be recorded "
                      "stops the write (exit 6). 'radiocps-cli restore' writes it back. A radio "
                      "is not written an image the register knows was read from a radio of "
                      "other firmware or hardware.",
                      "dat",
                      {},
                      SessionExits(true, true, true)};
    // That --roster-default goes with --roster is told by the text and the synopsis;
    // FindUsageProblem judges options one by one and does not see such combinations.
    write.options = {
        PortOption(true),
        {"--verify", "", ValueKind::None, "", "",
         "read the radio back after writing and compare it with the file"},
        {"--roster", "UNITS.csv", ValueKind::File, "", "csv",
         "each radio gets FILE.dat with its own row of the roster, found by the ESN it reports "
         "or the port it is on (see roster-check --help); a radio without a row is not written; "
         "rows no radio took are listed at the end"},
        {"--roster-default", "", ValueKind::None, "", "",
         "with --roster, a radio without a row gets FILE.dat as it is"},
        BackupOption("keep the backup read before writing in DIR too, and do not write when "
                     "it cannot be saved there"),
        {"--no-backup", "", ValueKind::None, "", "",
         "do not read the radio before writing (the write is still recorded)"},
        {"--any-variant", "", ValueKind::None, "", "",
         "write even an image the register knows was read from a radio of other firmware or "
         "hardware"},
        LogOption(", and with --roster the values each radio was given"),
        RegisterOption()};
    Append(write.options, TimingOptions());
    write.options.push_back(JsonResultsOption(
        "print the result of each port as JSON instead of the table, with the differences"));
    commands.push_back(write);

    CommandHelp verify{"verify",
                       "--port PORT [--port PORT...] FILE.dat [OPTIONS]",
                       "compare radios with a data file",
                       "Reads the radio and prints what differs from FILE.dat, the radio's value "
                       "first (radio -> file), as the program's compare window shows it.",
                       "dat",
                       {},
                       SessionExits(true, false)};
    verify.options = {PortOption(true), BackupOption("keep every image read in DIR"), LogOption(),
                      RegisterOption()};
    Append(verify.options, TimingOptions());
    verify.options.push_back(JsonResultsOption(
        "print the result of each port as JSON instead of the table, with the differences"));
    commands.push_back(verify);

    // The synopsis has no "--port PORT...", here and for restore, so "--port 1 --port 2" is
    // answered with "--port is given twice".
    CommandHelp info{"info",
                     "--port PORT [--from FILE.dat] [OPTIONS]",
                     "the radio's ESN, firmware and hardware versions",
                     "Prints the radio's serial number (ESN), firmware and hardware versions.",
                     "",
                     {},
                     SessionExits(false, false)};
    info.options = {PortOption(false), FromOption(), RegisterOption()};
    Append(info.options, TimingOptions());
    info.options.push_back(JsonResultsOption("print the ESN and versions as JSON"));
    commands.push_back(info);

    CommandHelp restore{
        "restore",
        "--port PORT [--session ID] [OPTIONS]",
        "write back what a radio held before its last write",
        "Finds the radio on PORT in the fleet register by the ESN it reports and writes back "
        "what it held before its last write (the backup recorded by write or restore), or "
        "before session ID ('radiocps-cli history' lists them). A radio whose ESN is not the "
        "session's is refused, and so is a radio that reports no ESN. Like any write, the radio is backed up first and read back "
        "after; the session is recorded as a restore.",
        "",
        {},
        SessionExits(true, true)};
    // Place 6 comes after the codes 0, 1, 2, 3, 5 and 6, so 8 lands just before 9. This rests on
    // what SessionExits(true, true) returns: a code added there ahead of 9 shifts the place.
    restore.exits.insert(restore.exits.begin() + 6,
                         {8, "the radio's ESN is not that of session ID, or it reports none; nothing was "
                             "written"});
    // The shared text of 66 speaks of the data file alone, while restore also depends on the
    // register. The entry is found by its code, so the insertion above does not matter.
    for (ExitHelp& exit : restore.exits)
        if (exit.code == 66)
            exit.text = "the data file or the register cannot be used, or the register holds no "
                        "backup of the radio (or no session ID); nothing was written";
    restore.options = {PortOption(false),
                       FromOption(),
                       {"--session", "ID", ValueKind::Number, "", "",
                        "write back what the radio held before this session"},
                       {"--any-variant", "", ValueKind::None, "", "",
                        "write even an image read from a radio of other firmware or hardware"},
                       BackupOption("keep the backup read before writing in DIR too"),
                       LogOption(),
                       RegisterOption()};
    Append(restore.options, TimingOptions());
    restore.options.push_back(JsonResultsOption(
        "print the result of each port as JSON instead of the table, with the differences"));
    commands.push_back(restore);

    // Two uses share this entry, parted by " | " in the synopsis, but their options are checked as
    // one set: "--session 12 --csv" passes FindUsageProblem. So does any text after --since, whose
    // kind Number is not checked there.
    commands.push_back(
        {"history",
         "[ESN] [--since YYYY-MM-DD] [--json|--csv] | --session ID --held|--written -o FILE.dat",
         "the sessions with radios the fleet register holds",
         "Lists the sessions the fleet register holds, newest first: id, time (UTC), ESN, "
         "command, result, failing phase, bench, operator, roster row and the SHA-256 of the "
         "image held before (read from the radio) and of the image written. ESN keeps one "
         "radio's sessions, as the ESN is printed (bytes other than printable ASCII as \\xHH).\n"
         "With --session ID, writes the image that session read from the radio (--held) or "
         "wrote (--written) to FILE.dat.",
         "",
         {{"--since", "YYYY-MM-DD", ValueKind::Number, "", "", "sessions from that day (UTC) on"},
          {"--json", "", ValueKind::None, "", "", "print the sessions as JSON"},
          {"--csv", "", ValueKind::None, "", "", "print the sessions as CSV"},
          {"--session", "ID", ValueKind::Number, "", "", "the session whose image to write"},
          {"--held", "", ValueKind::None, "", "", "the image the radio held, as the session read it"},
          {"--written", "", ValueKind::None, "", "", "the image the session wrote"},
          {"-o, --output", "FILE.dat", ValueKind::Output, "", "dat", "the data file to write"},
          RegisterOption()},
         {{0, "listed, or written"},
          kUsageExit,
          {66, "the register cannot be used, or holds no such session or image"},
          {73, "FILE.dat cannot be written"}}});

    commands.push_back(
        {"ports",
         "[--lang en|zh] [--json] | --keep N [--device DEVICE]",
         "ports 1-20: device, cable, what the system reports, status",
         "Lists the serial ports 1-20: the device behind each, what the system reports of it "
         "(USB ids, chip, serial number, USB path), whether a cable is present, the cable the "
         "port keeps, and why a port cannot be opened, each with the command that fixes it; "
         "notes on chips and services that may spoil a transfer follow the table.",
         "",
         {LangOption("the language of the table (default: en)"),
          {"--json", "", ValueKind::None, "", "", "print every fact of every port as JSON"},
          {"--keep", "N", ValueKind::Number, "", "",
           "give port N the cable at its device now (or at --device), as choosing the port in "
           "the program does: the port then follows that cable when it is plugged in again"},
          {"--device", "DEVICE", ValueKind::File, "", "", "with --keep: the device of the cable"}},
         {{0, "listed, or the cable kept"},
          kUsageExit,
          {65, "--keep: a device name the settings file cannot hold"},
          {66, "--keep: no serial device there"},
          {73, "--keep: the settings file cannot be written"}}});

    commands.push_back(
        {"roster-check",
         "UNITS.csv [--base FILE.dat]",
         "check a roster without radios",
         "Checks a roster for 'radiocps-cli write --roster' without any radio. A roster has one "
         "row per radio: the first column is esn (the ESN the radio reports) or port (the port "
         "as given to --port); every other column is a field path as 'radiocps-cli diff' "
         "prints it (dtmf.aniCode, fsk.idCode, fiveTone.ids[0].id, channels[5].name), holding "
         "the value as 'radiocps-cli export' prints it. Each row is checked as an import of its "
         "values onto the base would be. Columns of codes of different lengths are warned of: "
         "a spreadsheet drops the leading zeros of codes it reads as numbers, so format code "
         "columns as text. UNITS.csv may be - for standard input.",
         "csv",
         {{"--base", "FILE.dat", ValueKind::File, "", "dat",
           "the data file the rows are applied to (default: the default data file)"}},
         {{0, "the roster can be used (warnings on stderr)"},
          kUsageExit,
          {65, "the roster has errors, each with its row and column on stderr"},
          {66, "UNITS.csv or the base cannot be read"}}});

    commands.push_back({"--settings",
                        "[--json]",
                        "which settings and data files are used",
                        "Prints which settings file, default data file, backups folder and fleet "
                        "register are used.",
                        "",
                        {{"--json", "", ValueKind::None, "", "", "print them as JSON"}},
                        {{0, "printed"}, kUsageExit}});

    // With an empty synopsis the usage line ends after the name, and without options the help
    // leaves out the "options:" part. An argument that starts with '-', other than "-" itself, is
    // then refused as unknown.
    commands.push_back({"--version",
                        "",
                        "the program's version",
                        "Prints the program's version.",
                        "",
                        {},
                        {{0, "printed"}, kUsageExit}});
    return commands;
}

// An empty `value` marks a flag, which takes no argument. SplitOptionValues and FindUsageProblem
// go by the same test, not by `kind`.
std::string OptionLabel(const OptionHelp& option) {
    return option.value.empty() ? option.name : option.name + " " + option.value;
}

}  // namespace

// Built once, even when several threads ask first at the same time, and constant from then on.
// Pointers to commands and options therefore stay valid, which FindUsageProblem needs, as it
// compares options by address.
const std::vector<CommandHelp>& CliCommands() {
    static const std::vector<CommandHelp> commands = BuildCommands();
    return commands;
}

// Compares whole names, case included. For null, SplitOptionValues passes the arguments through
// unchanged, FindUsageProblem finds no problem and the Format functions return an empty text.
const CommandHelp* FindCommandHelp(const std::string& name) {
    for (const CommandHelp& command : CliCommands())
        if (command.name == name) return &command;
    return nullptr;
}

// Parts "--name=value" into two arguments when the command has that option and it takes a value;
// the rest keeps its form and order. For write, "--port=3" "a=b.dat" becomes "--port" "3"
// "a=b.dat", as the file name does not start with "--". A flag stays joined, so FindUsageProblem
// later reports "--verify=yes" as an unknown option.
std::vector<std::string> SplitOptionValues(const std::string& name,
                                           const std::vector<std::string>& args) {
    const CommandHelp* command = FindCommandHelp(name);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The first '=' counts, so later ones stay in the value: "--log=a=b.csv" gives "--log" and
        // "a=b.csv".
        const std::size_t equals = arg.find('=');
        bool split = false;
        if (command && arg.starts_with("--") && equals != std::string::npos)
            for (const OptionHelp& option : command->options) {
                if (option.value.empty()) continue;
                // "-o, --output": each spelling
                for (std::size_t at = 0; at < option.name.size();) {
                    // In "-o, --output" the comma is at 2, which gives "-o", and the next spelling
                    // starts at 4. For the last spelling the comma is npos, and npos - at is still
                    // more than what is left, so substr takes the rest.
                    const std::size_t comma = option.name.find(", ", at);
                    const std::string spelling = option.name.substr(at, comma - at);
                    split = split || spelling == arg.substr(0, equals);
                    at = comma == std::string::npos ? option.name.size() : comma + 2;
                }
            }
        if (split) {
            out.push_back(arg.substr(0, equals));
            // "--log=" gives an empty value. It is kept as an argument of its own, so that the
            // argument after it is not taken for the value.
            out.push_back(arg.substr(equals + 1));
        } else {
            out.push_back(arg);
        }
        // The value of an option is taken as it is, "--log" "--x=y" too.
        if (!split && arg.starts_with("-") && i + 1 < args.size() && command)
            for (const OptionHelp& option : command->options)
                if (!option.value.empty() &&
                    (option.name == arg || option.name.starts_with(arg + ",") ||
                     option.name.ends_with(" " + arg))) {
                    // Moves i past the value, so that the loop does not split it. The break is
                    // needed as well: i + 1 was checked once, and a second match would read a
                    // further argument unchecked.
                    out.push_back(args[++i]);
                    break;
                }
    }
    return out;
}

namespace {

// The option one of whose spellings is `spelling` ("-o" or "--output" of "-o, --output").
const OptionHelp* FindOption(const CommandHelp& command, const std::string& spelling) {
    // The comma and the blank in the comparisons make a spelling match as a whole: "--out" does
    // not find "-o, --output", so options cannot be shortened. A name may hold two spellings at
    // most, since the middle one of three would match neither the start nor the end.
    for (const OptionHelp& option : command.options)
        if (option.name == spelling || option.name.starts_with(spelling + ",") ||
            option.name.ends_with(" " + spelling))
            return &option;
    return nullptr;
}

}  // namespace

// Returns the first problem from left to right, or nullopt when there is none. An unknown command
// gives nullopt too, so the caller has to notice that itself. Numbers, files, the count of
// operands and options that need one another are not examined.
std::optional<std::string> FindUsageProblem(const std::string& name,
                                            const std::vector<std::string>& args) {
    const CommandHelp* command = FindCommandHelp(name);
    if (!command) return std::nullopt;
    // The options with a value met so far. Being pointers into the table, they show "-o a.dat
    // --output b.dat" to be one option given twice although the spellings differ. Flags are not
    // entered and may be repeated.
    std::vector<const OptionHelp*> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A typographic dash, as a word processor makes of "--": name the option meant.
        for (const char* dash : {"\u2010", "\u2011", "\u2012", "\u2013", "\u2014", "\u2015"})
            if (arg.starts_with(dash)) {
                std::string meant = arg.substr(std::string(dash).size());
                // Drops further dashes: '-' and bytes with the top bit set, which in UTF-8 belong
                // to characters beyond ASCII. Two em dashes before "verify" are six bytes; three
                // went above, three go here, and "verify" is left to suggest.
                while (!meant.empty() && (meant.front() == '-' || (meant.front() & 0x80)))
                    meant.erase(0, 1);
                return "unknown option " + QuotedText(arg) + " (a typographic dash: did you mean --" +
                       EscapedText(meant) + "?)";
            }
        // "-" alone names standard input or output; anything else not starting with '-' is an
        // operand.
        if (!arg.starts_with("-") || arg == "-") continue;
        const OptionHelp* option = FindOption(*command, arg);
        if (!option) return "unknown option " + QuotedText(arg);
        if (option->value.empty()) continue;
        // A file option given twice is a mistake, not an override; "--port PORT..." repeats.
        const bool repeats =
            command->synopsis.find(arg + " " + option->value + "...") != std::string::npos;
        if (!repeats && std::find(given.begin(), given.end(), option) != given.end())
            return arg + " is given twice";
        given.push_back(option);
        // The next option is no value: "--log --verify" lacks the log's file.
        if (i + 1 == args.size() || (args[i + 1].starts_with("-") && FindOption(*command, args[i + 1])))
            return arg + " needs a value: " + option->value;
        // Moves i past the value, so that it is not tested as an option in the next round. This
        // lets --near take "-33.9,151.2", which starts with '-' but is no option of the command.
        const std::string& value = args[++i];
        if (option->kind != ValueKind::Choice) continue;
        std::vector<std::string> words;
        std::istringstream in(option->choices);
        for (std::string word; in >> word;) words.push_back(word);
        if (std::find(words.begin(), words.end(), value) != words.end()) continue;
        // Joins the choices for the message: two give "a4 or letter", three would give "a, b or
        // c". The first place is tested before the last, so a single choice gets no " or " in
        // front.
        std::string list;
        for (std::size_t w = 0; w < words.size(); ++w)
            list += (w == 0 ? "" : w + 1 == words.size() ? " or " : ", ") + words[w];
        return arg + " takes " + list + ", not " + QuotedText(value);
    }
    return std::nullopt;
}

// Help has to be the sole argument. In "--port 3 --help" it is not, and FindUsageProblem then
// reports --help as an unknown option, as no entry of the table lists it.
bool AsksForHelp(const std::vector<std::string>& args) {
    return args.size() == 1 && (args[0] == "--help" || args[0] == "-h");
}

// Breaks text at blanks into lines of at most `width` bytes, the indent counted in, and ends each
// with a newline. Runs of blanks become one, and a "\n" in the text is kept as a break. The first
// line is indented too, which the Format functions rely on when they put a label in place of those
// blanks.
std::string WrapText(const std::string& text, std::size_t indent, std::size_t width) {
    std::string wrapped;
    std::istringstream paragraphs(text);
    std::string paragraph;
    // An empty text gives no line at all, not even the indent, while an empty paragraph inside a
    // text gives a line of blanks.
    while (std::getline(paragraphs, paragraph)) {
        std::istringstream words(paragraph);
        std::string word, line;
        while (words >> word) {
            // With indent 4 and width 20, "alpha beta" takes "gamma" as well, since 4 + 10 + 1 + 5
            // is just 20; the next word starts a new line. The test for an empty line lets a word
            // longer than the width stand alone and stick out, with no blank line before it.
            if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
                wrapped += std::string(indent, ' ') + line + "\n";
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        wrapped += std::string(indent, ' ') + line + "\n";
    }
    return wrapped;
}

std::string FormatCommandUsage(const std::string& name) {
    const CommandHelp* command = FindCommandHelp(name);
    if (!command) return {};
    std::string usage = "usage: radiocps-cli " + command->name;
    if (!command->synopsis.empty()) usage += " " + command->synopsis;
    return usage + "\n";
}

// Joins the usage line, the description, the options if there are any, and the exit codes. An
// unknown command gives an empty text.
std::string FormatCommandHelp(const std::string& name) {
    const CommandHelp* command = FindCommandHelp(name);
    if (!command) return {};
    std::string help = FormatCommandUsage(name);
    // WrapText would break at "\n" too, but without a blank line between the paragraphs; parting
    // them here makes room for one.
    std::istringstream paragraphs(command->description);
    for (std::string paragraph; std::getline(paragraphs, paragraph);)
        help += "\n" + WrapText(paragraph, 0);
    if (!command->options.empty()) {
        help += "\noptions:\n";
        std::size_t column = 0;
        for (const OptionHelp& option : command->options)
            column = std::max(column, OptionLabel(option).size());
        // Two blanks go before the label and two after it. The limit of 20 keeps one long label
        // from pushing all texts to the right: in history the longest, "-o, --output FILE.dat",
        // has 21 characters, so the column is 24 and not 25.
        column = std::min<std::size_t>(column, 20) + 4;
        for (const OptionHelp& option : command->options) {
            const std::string label = "  " + OptionLabel(option);
            // The wrapped text starts with `column` blanks. Dropping as many as the label is long
            // lets the label take their place, with at least two blanks left between. A longer
            // label gets its own line and the text follows below, in the same column.
            const std::string text = WrapText(option.text, column);
            if (label.size() + 2 <= column)
                help += label + text.substr(label.size());
            else
                help += label + "\n" + text;
        }
    }
    help += "\nexit status:\n";
    for (const ExitHelp& exit : command->exits) {
        // With an indent of 7 the texts line up for codes of one to three digits: "  0" replaces
        // three blanks and leaves four, "  130" replaces five and leaves two.
        const std::string code = "  " + std::to_string(exit.code);
        help += code + WrapText(exit.text, 7).substr(code.size());
    }
    return help;
}

// Lists the commands in the order of `names`, which the caller chooses, and closes with a line for
// --help. The column starts from the length of "--help", because that line is there whatever the
// names are.
std::string FormatCommandList(const std::vector<std::string>& names) {
    std::string list =
        "usage: radiocps-cli COMMAND [OPTIONS]\n"
        "       radiocps-cli COMMAND --help   everything about one command\n"
        "\n"
        "commands:\n";
    std::size_t column = std::string("--help").size();
    for (const std::string& name : names) column = std::max(column, name.size());
    column += 4;  // two blanks before the name, two after the longest
    auto line = [column](const std::string& name, const std::string& summary) {
        const std::string label = "  " + name;
        return label + WrapText(summary, column).substr(label.size());
    };
    for (const std::string& name : names) {
        const CommandHelp* command = FindCommandHelp(name);
        // One name that is not in the table empties the whole list, not just its own line.
        if (!command) return {};
        list += line(command->name, command->summary);
    }
    return list + line("--help", "this text");
}

}  // namespace radiocps
