#pragma once
// The credits: who captured the database and who built the interface.
#include "Screen.h"

#include <memory>

namespace screens {

class CreditsScreen : public forms::Screen {
    Q_OBJECT
public:
    CreditsScreen();
    static std::unique_ptr<forms::Screen> create() { return std::make_unique<CreditsScreen>(); }

    void closeCredits();
};

}  // namespace screens
