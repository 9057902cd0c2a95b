// RTF written by LibreOffice, AbiWord and pandoc from one small document: its text, accents,
// emphasis, alignment, list items, table cells and picture must survive the reader.
#include "RtfReader.h"
#include "RtfTestHelpers.h"

#include <QFile>
#include <QtTest>

using namespace rtftest;

// Every test reads the fixture table built by addFixtures, so each one runs once per word
// processor file.
class TestRtfWordProcessors : public QObject {
    Q_OBJECT
private slots:
    void textAndAccents_data() { addFixtures(); }
    void textAndAccents();
    void headingIsLargeAndBold_data() { addFixtures(); }
    void headingIsLargeAndBold();
    void emphasis_data() { addFixtures(); }
    void emphasis();
    void alignment_data() { addFixtures(); }
    void alignment();
    void listItems_data() { addFixtures(); }
    void listItems();
    void tableCells_data() { addFixtures(); }
    void tableCells();
    void picture_data() { addFixtures(); }
    void picture();

private:
    static void addFixtures();
    // Reads the row's file into the document; the reason when it cannot.
    static core::Result<void> load(QTextDocument& document);
};

// The three rows hold what each file is expected to show. AbiWord's five empty labels mean its
// items are only checked for a tab before them, and pandoc's false "aligned" skips the centred and
// right-aligned checks.
void TestRtfWordProcessors::addFixtures()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("accented");
    QTest::addColumn<QString>("bold");
    QTest::addColumn<QString>("italic");
    QTest::addColumn<bool>("aligned");        // has the centred and right-aligned paragraphs
    QTest::addColumn<QStringList>("listItems");
    QTest::addColumn<QStringList>("labels");   // the label of each item, empty if none
    QTest::addColumn<QString>("lastCell");

    const QStringList libreItems{u"Libros antiguos"_qs, u"Revistas ilustradas"_qs,
                                 u"Periódicos de provincia"_qs, u"Inventario de Marvessa"_qs,
                                 u"Captura de la base"_qs};
    QTest::newRow("LibreOffice")
        << u"libreoffice-muestra.rtf"_qs << u"Reconstrucción del catálogo"_qs
        << u"acentos ñ á é í ó ú ü Ñ ¿qué? ¡sí!"_qs << u"negrita"_qs << u"cursiva"_qs << true
        << libreItems << QStringList{u"•"_qs, u"•"_qs, u"•"_qs, u"1."_qs, u"2."_qs}
        << u"Biblioteca de Catalunya"_qs;
    QTest::newRow("AbiWord")
        << u"abiword-muestra.rtf"_qs << u"Reconstrucción del catálogo"_qs
        << u"acentos ñ á é í ó ú ü Ñ ¿qué? ¡sí!"_qs << u"negrita"_qs << u"cursiva"_qs << true
        << libreItems << QStringList(5) << u"Biblioteca de Catalunya"_qs;
    QTest::newRow("pandoc")
        << u"pandoc-muestra.rtf"_qs << u"Catálogo de la biblioteca"_qs
        << u"con acentos: año, niño, pequeña, canción, pingüino, ÁÉÍÓÚ Ñ ¿qué? ¡sí!"_qs
        << u"negritas"_qs << u"cursivas"_qs << false
        << QStringList{u"Libros del siglo XVIII"_qs, u"Revistas y periódicos"_qs, u"Manuscritos de Marvessa"_qs}
        << QStringList{u"•"_qs, u"•"_qs, u"•"_qs} << u"Archivo General de la Nación"_qs;
}

// Uses QFETCH, so it can only be called from a data-driven test function while a row is current.
// The file is looked up under the directory given by VELK_TESTDATA, and a file that cannot be
// opened becomes an error instead of an empty document.
core::Result<void> TestRtfWordProcessors::load(QTextDocument& document)
{
    QFETCH(QString, file);
    QFile rtf(QStringLiteral(VELK_TESTDATA "/rtf/") + file);
    if (!rtf.open(QIODevice::ReadOnly))
        return core::Error{QStringLiteral("cannot open ") + rtf.fileName()};
    return rtf::read(rtf.readAll(), document);
}

void TestRtfWordProcessors::textAndAccents()
{
    QFETCH(QString, heading);
    QFETCH(QString, accented);
    QTextDocument document;
    const auto loaded = load(document);
    // The error message is used as the failure text, so a missing file or a rejected document
    // reports why.
    QVERIFY2(loaded.has_value(), qPrintable(loaded.error().message));
    const QString shown = text(document);
    QVERIFY2(shown.startsWith(heading), qPrintable(shown.left(60)));
    QVERIFY2(shown.contains(accented), qPrintable(shown));
    // U+FFFD anywhere in the text would mean a character that failed to decode.
    QVERIFY(!shown.contains(u"\uFFFD"_qs));
}

void TestRtfWordProcessors::headingIsLargeAndBold()
{
    QFETCH(QString, heading);
    QFETCH(QString, accented);
    QTextDocument document;
    const auto loaded = load(document);
    QVERIFY2(loaded.has_value(), qPrintable(loaded.error().message));
    const QTextCharFormat title = charFormatAt(document, heading);
    const QTextCharFormat body = charFormatAt(document, accented);
    QCOMPARE(title.fontWeight(), int(QFont::Bold));
    // The heading must be at least 16 points and larger than the body text.
    QVERIFY2(title.fontPointSize() >= 16, qPrintable(QString::number(title.fontPointSize())));
    QCOMPARE(body.fontWeight(), int(QFont::Normal));
    QVERIFY(body.fontPointSize() < title.fontPointSize());
}

void TestRtfWordProcessors::emphasis()
{
    QFETCH(QString, bold);
    QFETCH(QString, italic);
    QTextDocument document;
    const auto loaded = load(document);
    QVERIFY2(loaded.has_value(), qPrintable(loaded.error().message));
    QCOMPARE(charFormatAt(document, bold).fontWeight(), int(QFont::Bold));
    QVERIFY(!charFormatAt(document, bold).fontItalic());
    QVERIFY(charFormatAt(document, italic).fontItalic());
    QCOMPARE(charFormatAt(document, italic).fontWeight(), int(QFont::Normal));
}

void TestRtfWordProcessors::alignment()
{
    QFETCH(bool, aligned);
    QFETCH(QString, accented);
    QTextDocument document;
    const auto loaded = load(document);
    QVERIFY2(loaded.has_value(), qPrintable(loaded.error().message));
    // The body paragraph must come out left-aligned in every file.
    QCOMPARE(blockFormatAt(document, accented).alignment(), Qt::AlignLeft);
    if (!aligned)
        return;
    QCOMPARE(blockFormatAt(document, u"Párrafo centrado"_qs).alignment(), Qt::AlignHCenter);
    QCOMPARE(blockFormatAt(document, u"Párrafo a la derecha"_qs).alignment(), Qt::AlignRight);
}

void TestRtfWordProcessors::listItems()
{
    QFETCH(QStringList, listItems);
    QFETCH(QStringList, labels);
    QTextDocument document;
    const auto loaded = load(document);
    QVERIFY2(loaded.has_value(), qPrintable(loaded.error().message));
    // Items are found by their text, and in every row the label list is as long as the item list.
    for (qsizetype i = 0; i < listItems.size(); ++i) {
        const QTextCursor at = cursorAt(document, listItems[i]);
        QVERIFY2(!at.isNull(), qPrintable(listItems[i]));
        const QString paragraph = at.block().text();
        // The label and a tab before the item, and the item's text indented.
        if (labels[i].isEmpty())
            QVERIFY2(paragraph.endsWith(listItems[i]) && paragraph.contains(u'\t'), qPrintable(paragraph));
        else
            QCOMPARE(paragraph, labels[i] + u'\t' + listItems[i]);
        // A positive left margin with a negative first-line indent is a hanging indent, which
        // places the label to the left of the item text.
        QVERIFY(at.blockFormat().leftMargin() > 0);
        QVERIFY(at.blockFormat().textIndent() < 0);
    }
}

void TestRtfWordProcessors::tableCells()
{
    QFETCH(QString, lastCell);
    QTextDocument document;
    const auto loaded = load(document);
    QVERIFY2(loaded.has_value(), qPrintable(loaded.error().message));
    const QList<QTextTable*> found = rtftest::tables(document);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0]->rows(), 3);
    QCOMPARE(found[0]->columns(), 2);
    QCOMPARE(cellText(found[0], 0, 0), u"Sigla"_qs);
    QCOMPARE(cellText(found[0], 0, 1), u"Nombre largo"_qs);
    // The text of the last row's second cell differs per file and comes from the fixture.
    QCOMPARE(cellText(found[0], 2, 1), lastCell);
}

void TestRtfWordProcessors::picture()
{
    QTextDocument document;
    const auto loaded = load(document);
    QVERIFY2(loaded.has_value(), qPrintable(loaded.error().message));
    const QList<QTextImageFormat> found = images(document);
    QCOMPARE(found.size(), 1);
    const QImage image = document.resource(QTextDocument::ImageResource, QUrl(found[0].name())).value<QImage>();
    // The picture must decode at its stored 32 by 20 pixels, while its shown width only has to lie
    // between 20 and 60.
    QCOMPARE(image.size(), QSize(32, 20));
    QVERIFY(found[0].width() > 20 && found[0].width() < 60);
}

QTEST_MAIN(TestRtfWordProcessors)
#include "tst_rtfwordprocessors.moc"
