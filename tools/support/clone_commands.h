#pragma once
// radiocps-cli read | write | info: transfers with the radio on the clone engine, no windows.
//
//   read  --port PORT [--from FILE] -o OUT.dat   full read; the image starts as FILE
//   write --port PORT FILE.dat                    full write of FILE (band checked against it)
//   info  --port PORT [--from FILE]               the radio's ESN, firmware and hardware versions
// Options of all three: --interval MS, --ticks N (defaults from Radio.INI beside the program),
// --retries N (Retry answers to "Connection Fail!", default 0), --trace (protocol on stderr).
//
// Exit codes: 0 success; 1 communication failure (or the output file cannot be written);
// 2 "Model Error!" or "Frequency not match!"; 3 the port cannot be opened; 64 usage.

#include <ostream>
#include <string>
#include <vector>

namespace radiocps {

inline constexpr int kCloneExitOk = 0;
inline constexpr int kCloneExitCommunication = 1;
inline constexpr int kCloneExitMismatch = 2;
inline constexpr int kCloneExitPort = 3;
inline constexpr int kCloneExitUsage = 64;

// Arguments after the command name.
int RunReadCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunWriteCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace radiocps
