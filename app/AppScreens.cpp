/*
 * Fills the single screen registry with a maker for each of six screen names, so that any of them
 * can later be shown by name; main calls this just before it shows the cover.
 */
#include "AppScreens.h"

#include "CatalogScreen.h"
#include "CoverScreen.h"
#include "CreditsScreen.h"
#include "LocationCodesScreen.h"
#include "MenuScreen.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"

namespace app {

void defineScreens()
{
    auto& registry = forms::ScreenRegistry::instance();
    registry.define(screens::kCover, &screens::CoverScreen::create);
    registry.define(screens::kCredits, &screens::CreditsScreen::create);
    registry.define(screens::kMenu, &screens::MenuScreen::create);
    // Books and periodicals share one catalogue screen class and differ only in which of its two
    // makers is registered.
    registry.define(screens::kBooks, &catalog::CatalogScreen::createBooks);
    registry.define(screens::kPeriodicals, &catalog::CatalogScreen::createPeriodicals);
    registry.define(screens::kLocationCodes, &screens::LocationCodesScreen::create);
}

}  // namespace app
