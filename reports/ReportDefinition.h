#pragma once
// A report as its file describes it (see FORMAT.md): the page, the title and heading lines, the
// table and its order, and the body printed for each record.
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

namespace reports {

enum class ReportKind {
    List,   // records follow one another, each kept on one page when it fits
    Sheet,  // each record starts a page of its own
};

// One caption and the field shown after it. A part without field is a fixed text. A field may be
// given under several names (the first that the table has is used), since the same column is
// spelt differently in some catalogue files.
struct FieldPart {
    QString caption;
    QStringList fieldNames;
    bool hasField() const { return !fieldNames.isEmpty(); }
};

struct BodyItem {
    enum class Kind {
        Line,     // parts side by side, wrapped at the page width
        Text,     // caption on a line of its own, then the value as a paragraph that may span pages
        Section,  // a sub-heading
        Rule,     // a thin horizontal line
        Space,    // half a blank line
    };
    Kind kind = Kind::Line;
    QList<FieldPart> parts;  // Line: one or more; Text: exactly one with a field
    QString text;            // Section
    int sourceLine = 0;
};

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{20, 15, 20, 15};  // left, top, right, bottom

    QPageLayout pageLayout() const
    {
        return QPageLayout(QPageSize(size), orientation, marginsMm, QPageLayout::Millimeter);
    }
};

struct ReportDefinition {
    QString filePath;
    ReportKind kind = ReportKind::List;
    QString table;
    QString orderField = QStringLiteral("IdFicha");
    PageSetup page;
    QString title;
    QStringList headings;
    QString fontFamily;     // empty: the usual sans-serif face
    qreal fontPoints = 10;  // body text; title and headings are sized from it
    QList<BodyItem> body;
};

}  // namespace reports
