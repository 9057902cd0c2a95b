#pragma once
// The cover: the title of the inventory, the owner's name, a picture, the compiler's name, and the
// way on to the menu or the credits.
#include "Screen.h"

class PortadaScreen : public forms::Screen {
    Q_OBJECT
public:
    PortadaScreen();
    static forms::Screen* create() { return new PortadaScreen; }

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();
};
