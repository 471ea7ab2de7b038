#pragma once
// What a command that talks to radios or to the register needs first: a Qt application (the
// serial port and Qt SQL need one; the command line has none of its own) and the program's
// settings as the command line sees them.

#include <QCoreApplication>
#include <memory>
#include <string>

#include "core/app_context.h"

namespace radiocps {

// A Qt application for the command's run; none when one is running already (tests).
std::unique_ptr<QCoreApplication> StartCommandApplication();

// The settings file found as the program finds it, read; messages in English, the program
// named radiocps-cli.
void LoadCommandLineSettings(AppContext& context);

// The default data file as the program finds it: beside the program in a portable copy, the
// installed one (/usr/share/radiocps) otherwise.
std::string StandardDefaultDataFile();

}  // namespace radiocps
