#pragma once
// radiocps-cli read | write | verify | info: sessions with radios on the clone engine, no
// windows. Every --port may be given more than once (read, write, verify): one session per
// port, all at the same time on one event loop.
//
//   read   --port PORT... [--from FILE] -o OUT.dat   full read; the image starts as FILE; with
//                                                    several ports OUT holds "{port}"
//   write  --port PORT... FILE.dat [--verify]        full write of FILE (band checked against it);
//                                                    --verify reads it back and compares
//   verify --port PORT... FILE.dat                   reads the radio and compares it with FILE
//   info   --port PORT [--from FILE]                 the radio's ESN, firmware and hardware
//   versions
//   restore --port PORT [--session ID]               writes back what the radio held before its
//                                                    last write (or before session ID), found
//                                                    in the register by the radio's ESN
// Every session is recorded in the fleet register (--register, see register_address.h). A
// write reads the radio first and records that backup before anything is sent (--no-backup:
// not), and stops when it cannot. It refuses an image the register knows was read from a
// radio of other versions (--any-variant: writes it anyway).
// Options: --backup DIR (read, verify: keep what was read there; write: keep the backup
// there too, and stop when it cannot be saved), --log FILE.csv (append
// the result rows), --roster UNITS.csv (write: each radio the file with its own row, found by
// its ESN or port; --roster-default: the file for radios without one), --interval MS, --ticks N
// (defaults from Radio.INI beside the program),
// --retries N (Retry answers to "Connection Fail!", default 0), --trace (protocol on stderr).
//
// A port is one device however it is spelt: the same device twice is a usage error. The output
// files and the log are checked before any radio is touched. Ctrl-C or SIGTERM stops every
// session as Cancel does; the table and the log rows still follow.
//
// Exit codes: 0 success (every port); 1 communication failure, or the output file or the log
// cannot be written; 2 "Model Error!" or "Frequency not match!"; 3 the port cannot be opened;
// 5 the radio differs from the file; 6 the backup could not be saved (nothing written); 7 the
// radio is not in the roster, or another radio reports its ESN (nothing written); 8 restore: the radio is not the session's; 9
// the image was read from a radio of other versions (nothing written); 65 the roster has errors, 66 it cannot be read
// (no radio touched); 64 usage; 128 + the signal when stopped by one (130 for Ctrl-C). With
// several ports the code is that of the first port, in argument order, that failed.

#include <ostream>
#include <string>
#include <vector>

namespace radiocps {

inline constexpr int kCloneExitOk = 0;
inline constexpr int kCloneExitCommunication = 1;
inline constexpr int kCloneExitFile = 1;
inline constexpr int kCloneExitMismatch = 2;
inline constexpr int kCloneExitPort = 3;
inline constexpr int kCloneExitDifferent = 5;
inline constexpr int kCloneExitBackup = 6;
inline constexpr int kCloneExitNotInRoster = 7;
inline constexpr int kCloneExitOtherRadio = 8;  // restore: the radio is not the session's
inline constexpr int kCloneExitVariant = 9;     // the image was read from another variant
inline constexpr int kCloneExitNoBackup = 66;   // restore: the register has nothing to write
inline constexpr int kCloneExitRoster = 65;
inline constexpr int kCloneExitInput = 66;  // the data file (or roster) cannot be read
inline constexpr int kCloneExitUsage = 64;
inline constexpr int kCloneExitSignal = 128;  // plus the signal's number

// Arguments after the command name.
int RunReadCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunWriteCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunVerifyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunRestoreCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace radiocps
