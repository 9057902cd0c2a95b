#pragma once
// The cover and menu pictures are built into the program; a static library's resources must be
// registered before the first picture is loaded.
namespace screens {
void registerScreenPictures();
}
