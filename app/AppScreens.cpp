#include "AppScreens.h"

#include "CatalogScreen.h"
#include "CreditosScreen.h"
#include "MenuScreen.h"
#include "PortadaScreen.h"
#include "ScreenRegistry.h"
#include "UbicaScreen.h"

namespace app {

void defineScreens()
{
    auto& screens = forms::ScreenRegistry::instance();
    screens.define("Portada_Frm", &PortadaScreen::create);
    screens.define("Creditos_Frm", &CreditosScreen::create);
    screens.define("Menu_Frm", &MenuScreen::create);
    screens.define("Libros_Frm", &catalog::CatalogScreen::createLibros);
    screens.define("Revistas_Frm", &catalog::CatalogScreen::createRevistas);
    screens.define("Ubica_Frm", &UbicaScreen::create);
}

}  // namespace app
