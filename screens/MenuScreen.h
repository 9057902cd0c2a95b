#pragma once
// The main menu: the two catalogues, the two documents about the catalogue, and the end of the
// program, on three panels of which one is visible at a time.
#include "Screen.h"

class MenuScreen : public forms::Screen {
    Q_OBJECT
public:
    MenuScreen();
    static forms::Screen* create() { return new MenuScreen; }

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();

private:
    void setPanels(bool menu, bool reconstruction, bool description);
};
