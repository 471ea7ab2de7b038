#pragma once
// What the program tells the user after a session with the radio: the verify or backup
// problem that stopped it, and the backup file a finished read or write kept.

#include <string>

#include "core/app_context.h"
#include "link/radio_session.h"

namespace radiocps {

// True when the session succeeded. Otherwise shows why, when the engine has not already said
// so ("Model Error!" and a cancel need no second message): a verify names the differing blocks,
// the first differing fields and the backup; a write that lost the radio says in which step
// ("Connection Fail! (while verifying; the write had completed)").
bool ShowSessionProblem(AppContext& context, const RadioSession& session);

// "Backup: <file>" for the first backup the session kept, or why it could not be kept.
std::string SessionCompletionNote(const AppContext& context, const RadioSession& session);

// The blocks of a finished read, committed into the program's image.
inline void CommitRead(MemoryImage& image, const MemoryImage& read) {
    RadioSession::CopyReadBlocks(read, image);
}

}  // namespace radiocps
