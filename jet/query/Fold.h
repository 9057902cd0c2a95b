#pragma once
// The one rule by which the engine compares letters in `like`:
//  - case is ignored, for all of Unicode (simple case folding);
//  - accents are ignored: a letter and the same letter with diacritics match (á = a, ü = u,
//    ç = c, "mexico" finds "México");
//  - except ñ, which stays apart from n, as Spanish sorts and reads it.
// In detail: simple Unicode case folding; then a letter whose canonical decomposition is a base
// letter plus combining accents becomes its base letter (Hangul and other scripts whose
// decompositions are not accents stay whole); combining accents standing alone are dropped,
// except a combining tilde after n, which makes ñ; letters with no decomposition that readers
// take for plain ones are spelled out: æ → ae, œ → oe, ß → ss, ø → o, ł → l, đ → d, ħ → h,
// ŧ → t, ı → i, ĳ → ij (so `?` matches one letter of "oe", not the whole of œ).
// Both the field text and the pattern go through foldForMatch before they are compared.
#include <string>
#include <string_view>

namespace jet {

// Appends the folded form of a UTF-8 text to out. Invalid UTF-8 bytes pass through unchanged.
void foldForMatch(std::string_view utf8, std::string& out);
std::string foldForMatch(std::string_view utf8);

}  // namespace jet
