#pragma once
// The credits: who captured the database and who built the interface.
#include "Screen.h"

class CreditosScreen : public forms::Screen {
    Q_OBJECT
public:
    CreditosScreen();
    static forms::Screen* create() { return new CreditosScreen; }

    void Command1_Click();
};
