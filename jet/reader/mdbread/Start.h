#pragma once
// Where the reader's own start (StartLinux.cpp, StartWindows.cpp) hands its command line over.
#include "AccessFile.h"

#include <string>
#include <vector>

namespace jet {

// The arguments after the program's name, in UTF-8, and again as the system names files.
// The exit status of ReaderExit.h.
int readerMain(const std::vector<std::string>& arguments, const std::vector<NativePath>& files);

}  // namespace jet
