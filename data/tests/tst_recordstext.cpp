// Records taken away from the program: a list saved as CSV reads back, field for field, as a
// spreadsheet reads it (RFC 4180, UTF-8 with a byte-order mark), whatever the fields hold; rows
// copied from a grid are a heading and one line a row, and an HTML table; a list narrowed or
// sorted in the background shows the newest answer and keeps its current record.
#include "BackgroundQuery.h"
#include "DataControl.h"
#include "MemoryTables.h"
#include "RecordSetModel.h"
#include "RecordsText.h"

#include <QSignalSpy>
#include <QTest>

using namespace data;
using data::testing::Field;
using data::testing::makeTable;

namespace {

// Three records chosen to trip an exporter: separators and guillemets in a title, a CR LF, a comma
// and double quotes inside one Ficha, a null Ficha, and a Ficha that starts with a tab. Firma is
// the only Bool column.
std::shared_ptr<const jet::Table> awkwardTable()
{
    return makeTable(QStringLiteral("Libros"),
                     {{"IdFicha", jet::ColumnType::Integer}, {"Título", jet::ColumnType::Text},
                      {"Firma", jet::ColumnType::Bool}, {"Ficha", jet::ColumnType::Text}},
                     {{3, QStringLiteral("Ñandú; «México»"), true, QStringLiteral("una línea\r\notra, con \"comillas\"")},
                      {57, QStringLiteral("L'Esprit des lois"), false, QVariant()},
                      {12, QStringLiteral("sin nada raro"), false, QStringLiteral("\ttabulador al principio")}});
}

// A reader of RFC 4180 text, as a spreadsheet reads it: the fields of each record.
QList<QStringList> readCsv(const QString& text, QChar separator)
{
    // Starts with one open record. Each CR LF outside quotes closes it and opens the next.
    QList<QStringList> records{{}};
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote stands for one literal quote, and the second is
            // skipped.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                // A lone quote ends the quoted stretch. Characters after it join the same field
                // until a separator.
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == separator) {
            records.last() << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            records.last() << field;
            field.clear();
            records.append(QStringList());
            ++i;
        } else {
            field += c;
        }
    }
    // Text that ends in CR LF leaves an empty record after it, which is dropped. For example,
    // "a;b\r\n" gives {{a, b}, {}} and then {{a, b}}.
    if (records.last().isEmpty() && field.isEmpty())
        records.removeLast();
    return records;
}

}  // namespace

class RecordsTextTest : public QObject {
    Q_OBJECT
private slots:
    void csvReadsBackFieldForField_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::newRow("semicolon") << QChar(u';');
        QTest::newRow("comma") << QChar(u',');
    }
    void csvReadsBackFieldForField()
    {
        QFETCH(QChar, separator);
        const jet::RecordSet set(awkwardTable(), nullptr);
        const QByteArray bytes = csvFile(set, separator);
        // The UTF-8 byte-order mark must lead the file. It is cut off with mid(3) before decoding.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> records = readCsv(QString::fromUtf8(bytes.mid(3)), separator);
        // One heading row and then one row per record, so an embedded CR LF must not have split a
        // record.
        QCOMPARE(records.size(), set.recordCount() + 1);
        QCOMPARE(records.first(), (QStringList{"IdFicha", "Título", "Firma", "Ficha"}));
        for (int record = 0; record < set.recordCount(); ++record) {
            QStringList expected;
            for (int field = 0; field < set.fieldCount(); ++field)
                expected << (field == 2 ? (set.value(record, field).toBool() ? "Verdadero" : "Falso") : set.text(record, field));
            QCOMPARE(records[record + 1], expected);
        }
    }

    void separatorFollowsTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QChar>("separator");
        QTest::newRow("Spain") << "es_ES" << QChar(u';');
        // Mexico uses a comma while Spain uses a semicolon, so the separator follows the country
        // and not the language.
        QTest::newRow("Mexico") << "es_MX" << QChar(u',');
        QTest::newRow("United States") << "en_US" << QChar(u',');
        QTest::newRow("Germany") << "de_DE" << QChar(u';');
    }
    void separatorFollowsTheLocale()
    {
        QFETCH(QString, locale);
        QTEST(csvSeparator(QLocale(locale)), "separator");
    }

    void copiedRowsAreATable()
    {
        RecordSetModel model;
        model.setColumns({{"N°", "IdFicha", {}, 600}, {"Título", "Título", {}, 2000}, {"Ficha", "Ficha", {}, 2000}});
        model.setRecordSet(jet::RecordSet(awkwardTable(), nullptr));
        // Rows 0 and 2 are copied and IdFicha 57 is skipped. The headings come from the model's
        // columns ("N°"), not from the field names.
        const ClipboardText text = gridRowsText(model, {0, 2});
        // In plain text, the CR LF becomes two spaces and the tab becomes one space. This keeps
        // each record on one line and its columns apart, while the quotes stay as typed.
        QCOMPARE(text.plain, QStringLiteral("N°\tTítulo\tFicha\n"
                                            "3\tÑandú; «México»\tuna línea  otra, con \"comillas\"\n"
                                            "12\tsin nada raro\t tabulador al principio\n"));
        QVERIFY(text.html.contains(QStringLiteral("<tr><th>N°</th><th>Título</th><th>Ficha</th></tr>")));
        // In HTML the quotes are escaped, and a line break becomes <br> with the CR kept before
        // it.
        QVERIFY(text.html.contains(QStringLiteral("<td>una línea\r<br>otra, con &quot;comillas&quot;</td>")));
    }

    // Three statements asked while the first runs: the first's answer and the middle one are
    // dropped, the newest is answered, once.
    void backgroundQueryAnswersOnlyTheNewest()
    {
        const auto table = awkwardTable();
        QStringList answered;
        QList<int> counts;
        BackgroundQuery query([&](const QString& statement, const core::Result<jet::RecordSet>& records) {
            answered << statement;
            // A failed result is counted as -1.
            counts << (records ? records.value().recordCount() : -1);
        });
        query.run(QStringLiteral("select * from Libros where Título like '*a*'"), table);
        query.run(QStringLiteral("select * from Libros where Título like '*e*'"), table);
        query.run(QStringLiteral("select * from Libros where Título like '*ñ*'"), table);
        // The query is still busy straight after the calls. QTRY_VERIFY then polls until it
        // finishes.
        QVERIFY(query.busy());
        QTRY_VERIFY(!query.busy());
        QCOMPARE(answered, QStringList{"select * from Libros where Título like '*ñ*'"});
        // Only "Ñandú; «México»" can match '*ñ*', and it matches through a capital Ñ. So the count
        // of 1 also shows that the match ignores case.
        QCOMPARE(counts, QList<int>{1});
    }

    // A set worked out from the one shown replaces it without a read; the current record stays
    // current where the new set holds it.
    void shownSetKeepsTheCurrentRecord()
    {
        DataControl control(QStringLiteral("Data1"), QStringLiteral("Libros"));
        data::testing::MemoryDatabase db;
        db.add(awkwardTable());
        control.setOpener(db.opener());
        QVERIFY(control.refresh());
        // The table's order is 3, 57, 12, so position 2 is IdFicha 12.
        control.moveTo(2);  // IdFicha 12
        QSignalSpy moved(&control, &DataControl::repositioned);
        const auto sorted = jet::runStatement(jet::Statement::parse(u"select * from Libros order by IdFicha desc").value(),
                                              control.recordSet().sharedTable());
        // Sorted descending, the order is 57, 12, 3. The current record 12 moves to position 1
        // with one repositioned signal.
        control.showRecordSet(sorted.value(), QStringLiteral("select * from Libros order by IdFicha desc"));
        QCOMPARE(control.fieldValue(QStringLiteral("IdFicha")).toInt(), 12);
        QCOMPARE(control.absolutePosition(), 1);
        QCOMPARE(control.recordSource(), QStringLiteral("select * from Libros order by IdFicha desc"));
        QCOMPARE(moved.count(), 1);
        const auto without = jet::runStatement(jet::Statement::parse(u"select * from Libros where IdFicha <> 12").value(),
                                               control.recordSet().sharedTable());
        // Without 12 the set is 3, 57. The current record is gone, so the control falls to
        // position 0.
        control.showRecordSet(without.value(), QStringLiteral("…"));
        QCOMPARE(control.absolutePosition(), 0);
    }
};

QTEST_MAIN(RecordsTextTest)
#include "tst_recordstext.moc"
