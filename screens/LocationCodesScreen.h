#pragma once
// The legend of the location codes: every code of table Siglas with its long name, in a grid
// driven by the window's own data control. Loaded hidden with each catalogue screen and shown by
// the "?" of its record sheet.
#include "Screen.h"

#include <memory>

namespace screens {

class LocationCodesScreen : public forms::Screen {
    Q_OBJECT
public:
    LocationCodesScreen();
    // Null, after telling the reader why, when the codes cannot be read from the database.
    static std::unique_ptr<forms::Screen> create();

    void closeWindow();
};

}  // namespace screens
