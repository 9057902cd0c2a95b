#pragma once
// The names by which handlers load, show and unload the program's six screens. They live here,
// below every screen, so that each screen can name the others without knowing them.
#include <QString>

namespace screens {

inline const QString kCover = QStringLiteral("Portada_Frm");
inline const QString kCredits = QStringLiteral("Creditos_Frm");
inline const QString kMenu = QStringLiteral("Menu_Frm");
inline const QString kBooks = QStringLiteral("Libros_Frm");
inline const QString kPeriodicals = QStringLiteral("Revistas_Frm");
inline const QString kLocationCodes = QStringLiteral("Ubica_Frm");

}  // namespace screens
