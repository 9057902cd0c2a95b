#pragma once
// A folder named on the command line whose name is not valid in the system's encoding (a name
// in Latin-1 on a UTF-8 system) cannot be reached through Qt, which turns its bad bytes into
// replacement characters. Such a folder is reached through a link of a valid name: made in a
// private folder of the system's temporary folder for the run, and removed when the run ends. A
// run that was killed leaves its link; the next start removes links more than a day old. Windows
// names any folder in UTF-16, and needs no link (FolderLinksWindows.cpp).
#include <QString>

namespace app {

// The argument as a name Qt can use: itself when it is valid, else a link to the folder it
// names (when there is one: else the name as best it decodes, for the messages).
QString usableName(const char* argument);

// Removes the links this run made, before an end that runs no destructor.
void removeLinksOfThisRun();

// Removes the links of runs that ended more than a day ago without removing their own.
void removeOldFolderLinks();

}  // namespace app
