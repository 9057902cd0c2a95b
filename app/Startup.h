#pragma once
class QApplication;

namespace app {
// The program's look and language: the Fusion style and Qt's own texts in Spanish.
void prepareApplication(QApplication& application);
}
