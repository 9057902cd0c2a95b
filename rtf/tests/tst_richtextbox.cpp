// The rich-text box: its look, the notice for a file it cannot show, reading again from the top,
// a file parsed once per change, and the two documents of the sample installation.
#include "RichTextBox.h"
#include "RtfTestHelpers.h"

#include <QDir>
#include <QScrollBar>
#include <QTextCursor>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <memory>

using namespace rtftest;

// Each test builds its own box on a file. Tests that write files use a temporary folder, so a
// test's files and the stamps the cache sees are its own.
class TestRichTextBox : public QObject {
    Q_OBJECT
private slots:
    void looksLikeTheBoxOfTheMenu();
    void notice_data();
    void notice();
    void documentReplacesTheNoticeOnceTheFileIsThere();
    void loadingAgainStartsFromTheTop();
    void unchangedDocumentIsNotParsedAgain();
    void changedDocumentIsParsedAgain_data();
    void changedDocumentIsParsedAgain();
    void sampleDocuments_data();
    void sampleDocuments();
};

// Checks the box's look both before loading and after, since loading must leave the document's
// default font as the constructor set it.
void TestRichTextBox::looksLikeTheBoxOfTheMenu()
{
    rtf::RichTextBox box(QStringLiteral(VELK_SAMPLE_DIR "/Reconstruccion.rtf"));
    QCOMPARE(box.palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
    QVERIFY(box.isReadOnly());
    QCOMPARE(box.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(box.font().pointSizeF(), 8.25);
    // The first family must be the requested face, with a sans-serif style hint so that a nearby
    // face can stand in for it.
    QCOMPARE(box.font().families().value(0), u"MS Sans Serif"_qs);
    QCOMPARE(box.font().styleHint(), QFont::SansSerif);
    QVERIFY(!box.font().bold() && !box.font().italic());
    QVERIFY(box.loadFile());
    QCOMPARE(box.document()->defaultFont(), rtf::RichTextBox::defaultFont());
}

void TestRichTextBox::notice_data()
{
    QTest::addColumn<QString>("name");
    // A null array leaves the file unwritten. QByteArray("") is not null, so the "empty" row
    // writes a file of zero bytes.
    QTest::addColumn<QByteArray>("content");  // written to the file first, unless null
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << u"Reconstruccion.rtf"_qs << QByteArray() << u"el archivo no existe"_qs;
    QTest::newRow("a folder") << u"carpeta.rtf"_qs << QByteArray() << u"es una carpeta, no un archivo"_qs;
    QTest::newRow("empty") << u"DescripcioBase.rtf"_qs << QByteArray("") << u"el archivo está vacío"_qs;
    QTest::newRow("not RTF") << u"DescripcioBase.rtf"_qs << QByteArray("Texto sin formato") << u"el archivo no está en formato RTF"_qs;
}

// Every row must fail to load and show exactly the prefix, the row's reason and a full stop.
void TestRichTextBox::notice()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    // The "a folder" row creates a directory at the path, so parseFile() reaches its isDir check.
    if (name.startsWith(u"carpeta"))
        QVERIFY(QDir().mkdir(path));
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    rtf::RichTextBox box(path);
    QVERIFY(!box.loadFile());
    const QString shown = box.toPlainText();
    const QString start = u"No se puede leer el documento «"_qs + QDir::toNativeSeparators(path) + u"»: "_qs;
    QCOMPARE(shown, start + reason + u'.');
    // The notice is a single paragraph.
    QCOMPARE(box.document()->blockCount(), 1);
}

// A failed load must not stop a later load of the same box once the file exists.
void TestRichTextBox::documentReplacesTheNoticeOnceTheFileIsThere()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"DescripcioBase.rtf"_qs);
    rtf::RichTextBox box(path);
    QVERIFY(!box.loadFile());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi {\\b Descripci\\'f3n}\\par Texto.\\par}");
    file.close();
    QVERIFY(box.loadFile());
    // \'f3 reaches the text as ó, and each \par ends a paragraph with '\n'.
    QCOMPARE(text(*box.document()), u"Descripción\nTexto.\n"_qs);
    QCOMPARE(charFormatAt(*box.document(), u"Descripción"_qs).fontWeight(), int(QFont::Bold));
}

void TestRichTextBox::loadingAgainStartsFromTheTop()
{
    rtf::RichTextBox box(QStringLiteral(VELK_SAMPLE_DIR "/DescripcioBase.rtf"));
    // 10935 / 15 = 729 and 7215 / 15 = 481, which is 15 twips to a pixel.
    box.resize(729, 481);  // the menu's box: 10935 x 7215 twips
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(box.loadFile());
    QScrollBar* scroll = box.verticalScrollBar();
    // Scrolling only proves something if the document is taller than the box.
    QVERIFY2(scroll->maximum() > 0, "the document is longer than the box");
    scroll->setValue(scroll->maximum());
    QVERIFY(scroll->value() > 0);
    // The second load of the same unchanged file must still scroll back to the top.
    QVERIFY(box.loadFile());
    QCOMPARE(scroll->value(), 0);
}

namespace {

// A fixed modification time lets two writes share a time, so a test can change only the size or
// only the identity.
const QDateTime kSomeTime(QDate(2024, 3, 1), QTime(12, 0));

// Success needs the file opened, every byte written and the time set.
bool writeDocument(const QString& path, const QByteArray& rtf, const QDateTime& modified = kSomeTime)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(rtf) == rtf.size()
        && file.setFileTime(modified, QFileDevice::FileModificationTime);
}

// A mark put into a box's document after loading: only that parsed document holds it, so a box
// that shows it did not parse the file again.
const QString kMark = u"[marca] "_qs;
// Changes the shown document in memory only. The file on disk does not change.
void mark(rtf::RichTextBox& box)
{
    QTextCursor(box.document()).insertText(kMark);
}
bool showsMark(const rtf::RichTextBox& box)
{
    return text(*box.document()).startsWith(kMark);
}

}  // namespace

// The cache must give back the same document both to a new box and to a box that loads again.
void TestRichTextBox::unchangedDocumentIsNotParsedAgain()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Reconstruccion.rtf"_qs);
    QVERIFY(writeDocument(path, "{\\rtf1\\ansi Primera versi\\'f3n.\\par}"));
    // Held in a unique_ptr so that it can be destroyed partway through the test.
    auto first = std::make_unique<rtf::RichTextBox>(path);
    QVERIFY(first->loadFile());
    mark(*first);
    // The menu loaded again: a new box on the same file, and the old one loading again.
    rtf::RichTextBox second(path);
    QVERIFY(second.loadFile());
    QVERIFY(showsMark(second));
    QVERIFY(first->loadFile());
    QVERIFY(showsMark(*first));
    // The document outlives the box that parsed it.
    first.reset();
    rtf::RichTextBox third(path);
    QVERIFY(third.loadFile());
    // The mark is still in the text, so third got the document first parsed rather than a fresh
    // parse.
    QCOMPARE(text(*third.document()), kMark + u"Primera versión.\n"_qs);
}

void TestRichTextBox::changedDocumentIsParsedAgain_data()
{
    QTest::addColumn<QString>("change");
    // Each row changes the file in only one way: its time, its size or its identity.
    QTest::newRow("rewritten, same size, later") << "rewritten";
    QTest::newRow("longer, same time") << "longer";
    QTest::newRow("replaced, same size and time") << "replaced";
}

// After each change, both a new box and the box holding the marked document must show the new text
// without the mark.
void TestRichTextBox::changedDocumentIsParsedAgain()
{
    QFETCH(QString, change);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"DescripcioBase.rtf"_qs);
    QVERIFY(writeDocument(path, "{\\rtf1\\ansi Primera.\\par}"));
    rtf::RichTextBox first(path);
    QVERIFY(first.loadFile());
    mark(first);

    QString expected = u"Segunda.\n"_qs;
    if (change == u"rewritten") {
        // "Primera." and "Segunda." are both 8 bytes, so only the time, two seconds later,
        // differs.
        QVERIFY(writeDocument(path, "{\\rtf1\\ansi Segunda.\\par}", kSomeTime.addSecs(2)));
    } else if (change == u"longer") {
        // The write keeps kSomeTime, so only the size differs.
        QVERIFY(writeDocument(path, "{\\rtf1\\ansi Segunda, m\\'e1s larga.\\par}"));
        expected = u"Segunda, más larga.\n"_qs;
    } else {
        // Another file put in its place, as a save does: only its identity differs.
        const QString fresh = folder.filePath(u"nuevo.rtf"_qs);
        QVERIFY(writeDocument(fresh, "{\\rtf1\\ansi Segunda.\\par}"));
        std::error_code error;
        // The rename replaces the file that already exists at path.
        std::filesystem::rename(fresh.toStdU16String(), path.toStdU16String(), error);  // replaces on Windows too
        QVERIFY2(!error, error.message().c_str());
    }
    rtf::RichTextBox second(path);
    QVERIFY(second.loadFile());
    QCOMPARE(text(*second.document()), expected);
    // The changed stamp makes this box drop the marked document and show the new text.
    QVERIFY(first.loadFile());
    QCOMPARE(text(*first.document()), expected);
}

// Each row lists headings that must each fill a whole paragraph, the expected number of top-level
// tables, and phrases that must appear somewhere in the text.
void TestRichTextBox::sampleDocuments_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<int>("tableCount");
    QTest::addColumn<QStringList>("phrases");

    QTest::newRow("Reconstruccion.rtf")
        << u"Reconstruccion.rtf"_qs
        << QStringList{u"Reconstrucción de la biblioteca de Orvendel"_qs, u"1. El inventario de Marvessa"_qs,
                       u"2. La dispersión de la colección"_qs, u"3. La localización de los ejemplares"_qs,
                       u"4. La captura de la base de datos"_qs}
        << 1 << QStringList{u"•\tel sello ovalado"_qs, u"Inventario de Marvessa"_qs, u"1931–1947"_qs};
    QTest::newRow("DescripcioBase.rtf")
        << u"DescripcioBase.rtf"_qs
        << QStringList{u"Descripción de la base de datos"_qs, u"Los dos catálogos"_qs, u"Los campos principales"_qs,
                       u"Las siglas de ubicación"_qs, u"Cómo consultar el catálogo"_qs}
        << 2
        << QStringList{u"Publicaciones periódicas"_qs, u"Revistas"_qs, u"Siglas"_qs, u"Año2"_qs,
                       u"1.\tEn el menú"_qs, u"Realizar consulta"_qs, u"Ver ficha completa"_qs,
                       u"Imprimir ficha"_qs, u"No existen fichas para esta selección"_qs};
}

void TestRichTextBox::sampleDocuments()
{
    QFETCH(QString, file);
    QFETCH(QStringList, headings);
    QFETCH(int, tableCount);
    QFETCH(QStringList, phrases);
    rtf::RichTextBox box(QStringLiteral(VELK_SAMPLE_DIR "/") + file);
    QVERIFY(box.loadFile());
    QTextDocument& document = *box.document();
    // Parsed on another thread, the document belongs to the GUI thread that shows it.
    QCOMPARE(document.thread(), box.thread());
    for (const QString& heading : headings) {
        const QTextCursor at = cursorAt(document, heading);
        QVERIFY2(!at.isNull(), qPrintable(heading));
        QCOMPARE(at.block().text(), heading);
        QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
        // Headings must be bold and at least 13 points.
        QVERIFY(at.charFormat().fontPointSize() >= 13);
    }
    // Only the first heading, the title, must be centred.
    QCOMPARE(cursorAt(document, headings.first()).blockFormat().alignment(), Qt::AlignHCenter);
    QCOMPARE(rtftest::tables(document).size(), tableCount);
    const QString shown = text(document);
    for (const QString& phrase : phrases)
        QVERIFY2(shown.contains(phrase), qPrintable(phrase));
    // No backslash or brace may be left over from the RTF, and there must be no U+FFFD, which
    // would mark a byte that failed to decode.
    QVERIFY(!shown.contains(u'\\') && !shown.contains(u'{') && !shown.contains(u'\uFFFD'));
}

QTEST_MAIN(TestRichTextBox)
#include "tst_richtextbox.moc"
