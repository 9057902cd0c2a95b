#pragma once
// A parsed statement bound to a decoded table: its field names resolved and its patterns
// compiled (where the errors are found), then run to give the table rows it selects, in order.
//
// Conditions follow the engine's three-valued logic: a field with no value satisfies no
// comparison and no `like`, and `not` of such an unknown stays unknown. A comparison is numeric
// when the field is numeric and the other side a number, else it compares folded texts by the
// engine's collation (Collation.h). A number is matched by `like` through its decimal text.
//
// The operands of an `and` are decided one after the other, each only on the rows the ones
// before it left; an `or` of one `*text*` over every text column of the table (a search in all
// the fields of a record) is one search through the table's search text.
#include "Like.h"
#include "RowBits.h"
#include "Result.h"
#include "Statement.h"
#include "Table.h"

#include <memory>
#include <string>
#include <vector>

namespace jet {

class Query {
public:
    static core::Result<Query> prepare(const Statement& statement, std::shared_ptr<const Table> table);

    // The selected rows of the table, sorted stably by the order keys (file order without them).
    // `within`, when given, holds every row the statement can select (a list already narrowed by
    // a wider condition): only those are looked at.
    std::shared_ptr<const std::vector<int>> run(const RowBits* within = nullptr) const;

    struct Node {
        Condition::Kind kind = Condition::Kind::And;
        int column = -1;
        bool negated = false;
        CompareOp op = CompareOp::Equal;
        bool numeric = false;  // compare numbers rather than folded texts
        double number = 0;
        std::string foldedText;
        std::shared_ptr<LikePattern> pattern;
        std::vector<Node> children;
        // Or: the same `*text*` in every text column of the table, looked for in the table's
        // search text at once (the text is the pattern's).
        bool inAnyTextColumn = false;
    };
    using Key = Table::OrderKey;

private:
    std::shared_ptr<const Table> table_;
    bool hasCondition_ = false;
    Node condition_;
    std::vector<Key> keys_;
};

}  // namespace jet
