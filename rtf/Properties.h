#pragma once
// The control words that set character and paragraph properties, applied to group state.
// Each returns false for a word it does not know.
#include "GroupState.h"

#include <QByteArrayView>

namespace rtf {

bool applyCharacterWord(CharState& state, QByteArrayView word, bool hasParam, int param);
bool applyParagraphWord(ParaState& state, QByteArrayView word, bool hasParam, int param);

// What a destination control word does with its group.
enum class DestinationWord { None, Fonts, Colors, Picture, ListText, Transparent, Skip };
DestinationWord lookupDestination(QByteArrayView word);

}  // namespace rtf
