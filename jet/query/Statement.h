#pragma once
// A record source, parsed: a bare table name, or a statement of the engine's dialect
//   select * from T [where condition] [order by T.F [asc|desc], ...]
// where a condition combines `T.F like 'text'`, `T.F not like 'text'`, comparisons
// (=, <>, <, >, <=, >=) with a text or a number, `T.F is [not] null`, `and`, `or`, `not` and
// parentheses. Field names are written as the table has them, qualified by the table or not,
// in brackets when they hold blanks.
#include "Result.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace jet {

struct FieldName {
    QString table;  // empty when the name is not qualified
    QString field;
    int position = 0;  // 1-based place in the statement
};

struct Literal {
    bool isNumber = false;
    QString text;  // a text's characters, or a number as written (with its sign)
    double number = 0;
    int position = 0;
};

enum class CompareOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

struct Condition {
    enum class Kind { Like, Compare, IsNull, And, Or, Not };
    Kind kind = Kind::And;
    FieldName field;     // Like, Compare, IsNull
    Literal value;       // Like: the pattern; Compare: the other side
    CompareOp op = CompareOp::Equal;
    bool negated = false;              // `not like`, `is not null`
    std::vector<Condition> children;   // And, Or: two or more; Not: one
};

struct OrderKey {
    FieldName field;
    bool descending = false;
};

struct Statement {
    QString table;
    int tablePosition = 0;
    bool isBareTable = false;
    bool hasCondition = false;
    Condition condition;
    std::vector<OrderKey> orderBy;

    static core::Result<Statement> parse(QStringView recordSource);
};

}  // namespace jet
