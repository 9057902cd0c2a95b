#pragma once
// The engine's `like` match: the whole text against the pattern, where `*` is any run of
// characters (the empty run included), `?` any one character, `#` any one digit, `[abc]` one
// character of the list, `[a-z]` one of the range and `[!abc]` one character not in the list.
// Every other character stands for itself; letters compare by the rule of Fold.h.
#include "Result.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <string_view>

namespace jet {

// What makes a pattern malformed, for a caller that explains it in its own words.
struct PatternFault {
    enum class Kind { UnclosedList, ReversedRange };
    Kind kind = Kind::UnclosedList;
    int position = 0;  // 0-based, in characters of the pattern: the `[` left open, or the range's start
    QString range;     // ReversedRange: the range as written, "z-a"
};

// The first fault of the pattern; none when it compiles.
std::optional<PatternFault> findPatternFault(QStringView pattern);
// The fault told in the engine's words: «Patrón no válido «[ab»: falta «]» que cierre …».
QString describePatternFault(QStringView pattern, const PatternFault& fault);

class LikePattern {
public:
    // Refuses a malformed pattern (an unclosed `[`) with a Spanish message.
    static core::Result<LikePattern> compile(QStringView pattern);

    // Text already folded with foldForMatch (as Table::folded gives it).
    bool matchesFolded(std::string_view foldedUtf8) const;
    // Any text: folds it, then matches.
    bool matches(QStringView text) const;

    struct Program;
    // The compiled form, for the engine's whole-column scans (see LikeProgram.h).
    const Program& program() const { return *program_; }

private:
    std::shared_ptr<const Program> program_;
};

}  // namespace jet
