#pragma once
// Where the program's save dialogs ("Guardar como PDF…", "Exportar…") open: in the folder last
// saved in during this run, else in the reader's documents folder, where people keep their files
// (the home folder when the system has none). The folder is not kept from one run to the next.
#include <QString>

namespace forms {

QString saveDialogFolder();
// A file was saved: the next dialog opens in its folder.
void rememberSaveFolder(const QString& savedFile);

}  // namespace forms
