// libFuzzer target: any bytes as a record source (parsed, bound to a small table and run) and
// as a `like` pattern (compiled and matched against fixed texts, against itself, and over a
// whole column, where the column scan must agree with row-by-row matching).
#include "Fold.h"
#include "Like.h"
#include "LikeScan.h"
#include "Query.h"
#include "Statement.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::vector<std::optional<std::string>> kTexts = {
    "Historia de México", "1805", "L'Esprit des lois", std::nullopt, "", "Œuvres", "año niño", "ΣΊΣΥΦΟΣ",
    "a*b?c#d[e]f", "n\xCC\x83", "bad\xFF\xC3", "1890?", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "-3.5", "s.f."};

std::shared_ptr<const jet::Table> table()
{
    static const std::shared_ptr<const jet::Table> t = [] {
        const std::pair<const char*, jet::ColumnType> spec[] = {
            {"IdFicha", jet::ColumnType::Integer}, {"Autor", jet::ColumnType::Text},
            {"Año", jet::ColumnType::Text},        {"Firma", jet::ColumnType::Bool},
            {"a", jet::ColumnType::Real},          {"1a ed", jet::ColumnType::Text}};
        std::vector<jet::Column> cols;
        for (const auto& [name, type] : spec) {
            jet::Column c;
            c.name = QString::fromUtf8(name);
            c.type = type;
            for (std::size_t row = 0; row < kTexts.size(); ++row) {
                const auto& cell = kTexts[(row * 7 + std::size_t(cols.size())) % kTexts.size()];
                if (type == jet::ColumnType::Integer)
                    c.cells.append(std::to_string(row * 37 % 11));
                else if (type == jet::ColumnType::Bool)
                    c.cells.append(row % 2 ? "1" : "0");
                else if (cell)
                    c.cells.append(*cell);
                else
                    c.cells.appendNull();
            }
            cols.push_back(std::move(c));
        }
        return std::make_shared<const jet::Table>(QStringLiteral("T"), std::move(cols));
    }();
    return t;
}

void runStatement(const QString& source)
{
    const auto st = jet::Statement::parse(source);
    if (!st || st.value().isBareTable)
        return;
    const auto query = jet::Query::prepare(st.value(), table());
    if (!query)
        return;
    const auto rows = query.value().run();
    for (int row : *rows)
        if (row < 0 || row >= table()->rowCount())
            std::abort();
}

void runPattern(const QString& pattern, const std::string& bytes)
{
    const auto compiled = jet::LikePattern::compile(pattern);
    if (!compiled)
        return;
    const jet::LikePattern& like = compiled.value();
    for (const auto& text : kTexts)
        if (text)
            (void)like.matchesFolded(jet::foldForMatch(*text));
    (void)like.matchesFolded(jet::foldForMatch(bytes));
    const jet::TextColumn& folded = table()->folded(1);
    const jet::RowBits bits = jet::rowsMatching(like.program(), folded);
    for (std::size_t row = 0; row < folded.size(); ++row)
        if (bits.test(row) != (!folded.isNull(row) && like.matchesFolded(folded.text(row))))
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    // Folding twice changes nothing (for well-formed text: dropping an accent between two stray
    // bytes may join them into a new sequence, which is harmless as text and pattern are folded
    // once each).
    const std::string once = jet::foldForMatch(bytes);
    if (text.toUtf8().toStdString() == bytes && jet::foldForMatch(once) != once)
        std::abort();
    runStatement(text);
    runStatement(QStringLiteral("select * from T where ") + text);
    runPattern(text, bytes);
    return 0;
}
