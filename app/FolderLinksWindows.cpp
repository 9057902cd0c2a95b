// Windows names any folder in UTF-16: no link is ever made.
#include "FolderLinks.h"

namespace app {

void removeLinksOfThisRun() {}

void removeOldFolderLinks() {}

}  // namespace app
