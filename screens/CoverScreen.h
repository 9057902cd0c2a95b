#pragma once
// The cover: the title of the inventory, the owner's name, a picture, the compiler's name, and the
// way on to the menu or the credits.
#include "Screen.h"

#include <memory>

namespace screens {

class CoverScreen : public forms::Screen {
    Q_OBJECT
public:
    CoverScreen();
    static std::unique_ptr<forms::Screen> create() { return std::make_unique<CoverScreen>(); }

    void load() override;
    void goToMenu();
    void showCredits();
};

}  // namespace screens
