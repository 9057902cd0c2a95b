#pragma once
// The main menu: the two catalogues, the two documents about the catalogue, and the end of the
// program, on three panels of which one is visible at a time.
#include "Screen.h"

#include <memory>

namespace screens {

class MenuScreen : public forms::Screen {
    Q_OBJECT
public:
    MenuScreen();
    static std::unique_ptr<forms::Screen> create() { return std::make_unique<MenuScreen>(); }

    void load() override;
    void openBooks();
    void openPeriodicals();
    void quitProgram();
    void showReconstruction();
    void showDescription();
    void showMenu();

private:
    void showPanels(bool menu, bool reconstruction, bool description);
};

}  // namespace screens
