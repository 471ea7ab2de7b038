#pragma once
// Qt's own windows and buttons (file and print dialogs, the standard buttons of message boxes)
// in the program's language, from the translations Qt ships with the system.

namespace radiocps {

// Makes Qt's texts follow `lang` (0 English, 1 Chinese); the previous language's are dropped.
// False when Qt's Chinese translations are not installed: Qt's windows then stay English.
bool UseQtTranslations(int lang);

}  // namespace radiocps
