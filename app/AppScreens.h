#pragma once
// Tells the screen registry how to make each of the six screens.
namespace app {
void defineScreens();
}
