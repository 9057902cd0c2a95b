#pragma once
// The font table (\fonttbl) and the colour table (\colortbl) of a document.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace rtf {

struct FontEntry {
    QString name;
    int codePage = 0;  // 0: the document's code page
    QFont::StyleHint hint = QFont::AnyStyle;
};

using FontTable = QHash<int, FontEntry>;

// Entry 0 is normally empty: "automatic", the reader's default colour.
using ColorTable = QList<std::optional<QColor>>;

}  // namespace rtf
