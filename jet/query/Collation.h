#pragma once
// The engine's order of texts, used by every sort: `order by`, text comparisons in conditions, the
// report's order and a click on a grid heading. It works on texts already folded for matching
// (Fold.h: case and accents ignored) and orders them as a Spanish reader looks them up:
//  - ñ is a letter of its own, after every word spelt with n and before o ("Nuñez" after
//    "Nutria", "Ñúñez" before "Ocampo");
//  - a run of digits compares by its value ("2" before "10", "pág. 9" before "pág. 10"), leading
//    zeros aside;
//  - everything else by the folded text's characters.
// Two texts are equal only when their folded texts are the same, so ties fall back to the folded
// bytes and sorting stays a strict weak order.
#include <string_view>

namespace jet {

// Negative, zero or positive as the folded text a sorts before, with or after b.
int compareFolded(std::string_view a, std::string_view b);

}  // namespace jet
