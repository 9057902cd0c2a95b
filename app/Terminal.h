#pragma once
// Text for the terminal VELK was started from: the answers to --help and --version on standard
// output, refusals on standard error. TerminalPosix.cpp writes in the system's encoding;
// TerminalWindows.cpp borrows the console of the program that started VELK (a windowed program
// has none of its own), or writes UTF-8 into a pipe or a file.
#include <QString>

#include <cstdio>

namespace app {

void writeToTerminal(std::FILE* stream, const QString& text);

}  // namespace app
