#pragma once
// The one rule by which the engine compares letters in `like`:
//  - case is ignored, for all of Unicode (simple case folding);
//  - accents are ignored: a letter and the same letter with diacritics match (á = a, ü = u,
//    ç = c, "mexico" finds "México");
//  - except ñ, which stays apart from n, as Spanish sorts and reads it.
// Both the field text and the pattern go through foldForMatch before they are compared.
#include <string>
#include <string_view>

namespace jet {

// Appends the folded form of a UTF-8 text to out. Invalid UTF-8 bytes pass through unchanged.
void foldForMatch(std::string_view utf8, std::string& out);
std::string foldForMatch(std::string_view utf8);

}  // namespace jet
