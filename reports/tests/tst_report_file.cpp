// Report files: the four files of the sample installation, what the format accepts, and the
// messages for files that cannot be used.
#include "ReportFile.h"
#include "SheetContents.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace reports;

namespace {

const QByteArray head = "VELK informe 1\ntipo: lista\ntabla: Libros\ntítulo: Catálogo\n";

// Section texts and every part's caption go into one flat list, so a check finds a caption
// wherever it appears in the body.
QStringList captionsOf(const ReportDefinition& def)
{
    QStringList captions;
    for (const BodyItem& item : def.body) {
        if (item.kind == BodyItem::Kind::Section)
            captions << item.text;
        for (const FieldPart& part : item.parts)
            captions << part.caption;
    }
    return captions;
}

// Alternative names are flattened too, so "Art de periódico / Artperiódico" contributes both
// names.
QStringList fieldsOf(const ReportDefinition& def)
{
    QStringList fields;
    for (const BodyItem& item : def.body)
        for (const FieldPart& part : item.parts)
            fields << part.fieldNames;
    return fields;
}

}  // namespace

class ReportFileTest : public QObject {
    Q_OBJECT
private slots:
    void sampleListReports_data();
    void sampleListReports();
    void sampleSheetsShowEveryFieldOfTheRecordSheet_data();
    void sampleSheetsShowEveryFieldOfTheRecordSheet();
    void readsPageAndLetterSettings();
    void keysIgnoreAccentsAndCase();
    void readsBodyItemsInOrder();
    void toleratesWindowsFilesAndOlderEncodings();
    void readsTheEncodingsEditorsSave_data();
    void readsTheEncodingsEditorsSave();
    void refusesMalformedFiles_data();
    void refusesMalformedFiles();
    void refusesMissingAndUnreadableFiles();
};

void ReportFileTest::sampleListReports_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("fields");
    // Both list reports print these nine fields; revistas.rpt adds Año2.
    const QStringList common{"IdFicha", "Autor", "Título", "Lugar", "Editorial", "Año", "Disciplina", "Idioma", "Fuente"};
    QTest::newRow("libros.rpt") << "libros.rpt" << "Libros" << "Catálogo de libros" << common;
    QTest::newRow("revistas.rpt") << "revistas.rpt" << "Revistas" << "Catálogo de publicaciones periódicas"
                                  << (QStringList(common) << "Año2");
}

// Both list reports order by IdFicha.
void ReportFileTest::sampleListReports()
{
    QFETCH(QString, file);
    const auto def = loadReportFile(QDir(VELK_SAMPLE_DIR).filePath(file));
    QVERIFY2(def.has_value(), qPrintable(def.error().message));
    QCOMPARE(def.value().kind, ReportKind::List);
    QTEST(def.value().table, "table");
    QTEST(def.value().title, "title");
    QCOMPARE(def.value().orderField, QStringLiteral("IdFicha"));
    QFETCH(QStringList, fields);
    // Only presence is checked; the order of fields and any extra fields are not.
    for (const QString& field : fields)
        QVERIFY2(fieldsOf(def.value()).contains(field), qPrintable(field));
}

void ReportFileTest::sampleSheetsShowEveryFieldOfTheRecordSheet_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::newRow("FichLibro.rpt") << "FichLibro.rpt" << "Libros";
    QTest::newRow("FichRev.rpt") << "FichRev.rpt" << "Revistas";
}

void ReportFileTest::sampleSheetsShowEveryFieldOfTheRecordSheet()
{
    QFETCH(QString, file);
    QFETCH(QString, table);
    // The sample record sheet's captions and fields, together with whether it has an inventory
    // field, are what the report must show.
    const testing::SheetContents sheet = testing::sampleSheet(table);
    const auto def = loadReportFile(QDir(VELK_SAMPLE_DIR).filePath(file));
    QVERIFY2(def.has_value(), qPrintable(def.error().message));
    QCOMPARE(def.value().kind, ReportKind::Sheet);
    QCOMPARE(def.value().table, table);
    for (const QString& caption : sheet.captions)
        QVERIFY2(captionsOf(def.value()).contains(caption), qPrintable(caption));
    for (const QString& field : sheet.fields)
        QVERIFY2(fieldsOf(def.value()).contains(field), qPrintable(field));
    // Inventario must appear as both a field and a caption exactly when the record sheet has it,
    // and as neither otherwise.
    QCOMPARE(fieldsOf(def.value()).contains("Inventario"), sheet.inventory);
    QCOMPARE(captionsOf(def.value()).contains("Inventario"), sheet.inventory);
    // The books' newspaper column is found under either of the names catalogues give it.
    QCOMPARE(fieldsOf(def.value()).contains("Artperiódico"), table == u"Libros");
}

void ReportFileTest::readsPageAndLetterSettings()
{
    // Numbers take a decimal comma: "12,5" is 12.5. The font value's last word is the size, so
    // "DejaVu Serif 11,5" keeps a two-word family.
    const auto def = parseReportFile(head + "papel: Carta\norientación: horizontal\nmárgenes: 10 12,5 14 16\n"
                                            "letra: DejaVu Serif 11,5\nlínea: Autor: | Autor\n",
                                     "x.rpt");
    QVERIFY2(def.has_value(), qPrintable(def.error().message));
    QCOMPARE(def.value().page.size, QPageSize::Letter);
    QCOMPARE(def.value().page.orientation, QPageLayout::Landscape);
    QCOMPARE(def.value().page.marginsMm, QMarginsF(10, 12.5, 14, 16));
    QCOMPARE(def.value().fontFamily, QStringLiteral("DejaVu Serif"));
    QCOMPARE(def.value().fontPoints, 11.5);

    // A single margin applies to all four sides. Paper and orientation left out default to A4 and
    // portrait.
    const auto defaults = parseReportFile(head + "márgenes: 8\nlínea: Autor: | Autor\n", "x.rpt");
    QVERIFY2(defaults.has_value(), qPrintable(defaults.error().message));
    QCOMPARE(defaults.value().page.size, QPageSize::A4);
    QCOMPARE(defaults.value().page.orientation, QPageLayout::Portrait);
    QCOMPARE(defaults.value().page.marginsMm, QMarginsF(8, 8, 8, 8));
}

void ReportFileTest::keysIgnoreAccentsAndCase()
{
    // Keys match without accents and in any case ("titulo", "Orientacion", "SECCIÓN"), and the
    // value "Ficha" still selects a sheet.
    const auto def = parseReportFile("VELK informe 1\nTIPO: Ficha\nTabla: Revistas\ntitulo: Sin acentos\n"
                                     "Orientacion: Vertical\nlinea: Autor: | Autor\nSECCIÓN: Otra\n",
                                     "x.rpt");
    QVERIFY2(def.has_value(), qPrintable(def.error().message));
    QCOMPARE(def.value().kind, ReportKind::Sheet);
    QCOMPARE(def.value().table, QStringLiteral("Revistas"));
    QCOMPARE(def.value().title, QStringLiteral("Sin acentos"));
    // The body has two items, the linea and the section; settings such as orientation do not count
    // as items.
    QCOMPARE(def.value().body.size(), 2);
}

void ReportFileTest::readsBodyItemsInOrder()
{
    const auto def = parseReportFile(head + "encabezado: Primera\nencabezado: Segunda\n"
                                            "línea: N° ficha: | IdFicha ; Colocación original: ; Librero | Librero ;\n"
                                            "texto: Observaciones: | Observaciones\n"
                                            "sección: Características del libro:\n"
                                            "raya\nespacio\n"
                                            "línea: Artículo en periódico: | Art de periódico / Artperiódico\n",
                                     "x.rpt");
    QVERIFY2(def.has_value(), qPrintable(def.error().message));
    const ReportDefinition& d = def.value();
    QCOMPARE(d.headings, QStringList({"Primera", "Segunda"}));
    QCOMPARE(d.body.size(), 6);
    QCOMPARE(d.body[0].kind, BodyItem::Kind::Line);
    QCOMPARE(d.body[0].sourceLine, 7);
    // ';' separates parts, and the trailing ';' adds no empty part, leaving three.
    QCOMPARE(d.body[0].parts.size(), 3);
    QCOMPARE(d.body[0].parts[0].caption, QStringLiteral("N° ficha:"));
    QCOMPARE(d.body[0].parts[0].fieldNames, QStringList{"IdFicha"});
    QCOMPARE(d.body[0].parts[1].caption, QStringLiteral("Colocación original:"));
    // A part without '|' has a caption and no field.
    QVERIFY(!d.body[0].parts[1].hasField());
    QCOMPARE(d.body[1].kind, BodyItem::Kind::Text);
    QCOMPARE(d.body[1].parts[0].fieldNames, QStringList{"Observaciones"});
    QCOMPARE(d.body[2].kind, BodyItem::Kind::Section);
    QCOMPARE(d.body[2].text, QStringLiteral("Características del libro:"));
    QCOMPARE(d.body[3].kind, BodyItem::Kind::Rule);
    QCOMPARE(d.body[4].kind, BodyItem::Kind::Space);
    // '/' separates alternative names for one field.
    QCOMPARE(d.body[5].parts[0].fieldNames, QStringList({"Art de periódico", "Artperiódico"}));
}

void ReportFileTest::toleratesWindowsFilesAndOlderEncodings()
{
    // Starts with a UTF-8 byte-order mark and a comment line before the required first line.
    QByteArray windows = "\xEF\xBB\xBF# comentario\r\n" + head + "línea: Año: | Año\r\n";
    // The first replace turns the existing "\r\n" into "\r\r\n", and the second folds that back,
    // so every line ends in exactly one "\r\n".
    windows.replace("\n", "\r\n").replace("\r\r\n", "\r\n");
    const auto utf8 = parseReportFile(windows, "x.rpt");
    QVERIFY2(utf8.has_value(), qPrintable(utf8.error().message));
    QCOMPARE(utf8.value().body[0].parts[0].fieldNames, QStringList{"Año"});
    QCOMPARE(utf8.value().title, QStringLiteral("Catálogo"));

    // Without a byte-order mark, the Latin-1 bytes for á and í are not valid UTF-8, so the file is
    // read in the single-byte code page and gives the same title.
    const QByteArray latin1 = QStringLiteral("VELK informe 1\ntipo: lista\ntabla: Libros\ntítulo: Catálogo\n"
                                             "línea: Año: | Año\n").toLatin1();
    const auto older = parseReportFile(latin1, "x.rpt");
    QVERIFY2(older.has_value(), qPrintable(older.error().message));
    QCOMPARE(older.value().title, QStringLiteral("Catálogo"));
    QCOMPARE(older.value().body[0].parts[0].fieldNames, QStringList{"Año"});
}

// The same report as Notepad saves it ("UTF-8", "Unicode", "Unicode big endian", "ANSI"): the
// title has characters of each kind (accents, typographic quotes and dash, the euro sign, and one
// beyond the first 65,536 characters, which UTF-16 writes in two halves).
void ReportFileTest::readsTheEncodingsEditorsSave_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("title");
    // 𝄞 lies outside the first 65,536 characters, so in UTF-16 it takes two code units.
    const QString withEverything = QStringLiteral("Catálogo – «Libros» “raros” 5 € 𝄞");
    // Lines end in "\r\n", as Notepad writes them.
    const auto report = [](const QString& title) {
        return QStringLiteral("VELK informe 1\r\ntipo: lista\r\ntabla: Libros\r\ntítulo: %1\r\nlínea: Año: | Año\r\n").arg(title);
    };
    const QString text = report(withEverything);
    QTest::newRow("UTF-8 with its mark") << "\xEF\xBB\xBF" + text.toUtf8() << withEverything;
    // Each byte string starts with its byte-order mark: FF FE for little-endian and FE FF for
    // big-endian.
    QByteArray littleEndian("\xFF\xFE"), bigEndian("\xFE\xFF");
    // A QString iterates over UTF-16 code units, so 𝄞 yields its two halves and each unit is
    // written as two bytes in the chosen order.
    for (const QChar c : text) {
        littleEndian += char(c.unicode() & 0xFF);
        littleEndian += char(c.unicode() >> 8);
        bigEndian += char(c.unicode() >> 8);
        bigEndian += char(c.unicode() & 0xFF);
    }
    QTest::newRow("UTF-16, little-endian (Notepad's Unicode)") << littleEndian << withEverything;
    QTest::newRow("UTF-16, big-endian") << bigEndian << withEverything;
    // "Catálogo – “raros” 5 €" in the Western code page: E1 for á, 96 for the dash, 93 and 94 for
    // the quotes, 80 for the euro; the keys' accents as Latin-1 writes them.
    QByteArray western = report(QStringLiteral("@")).toLatin1();
    // The title is inserted after toLatin1 because the dash, the quotes and the euro lie outside
    // Latin-1 and would not survive the conversion.
    western.replace("@", "Cat\xE1logo \x96 \x93raros\x94 5 \x80");
    QTest::newRow("Windows-1252") << western << QStringLiteral("Catálogo – “raros” 5 €");
}

void ReportFileTest::readsTheEncodingsEditorsSave()
{
    // Every row expects the same title and the same first field, whatever the bytes' encoding.
    QFETCH(QByteArray, contents);
    const auto def = parseReportFile(contents, "x.rpt");
    QVERIFY2(def.has_value(), qPrintable(def.error().message));
    QTEST(def.value().title, "title");
    QCOMPARE(def.value().body[0].parts[0].fieldNames, QStringList{"Año"});
}

void ReportFileTest::refusesMalformedFiles_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("line");  // 0: the message names no line
    QTest::addColumn<QString>("problem");
    const QByteArray body = "línea: Autor: | Autor\n";

    // Comments and blank lines do not count, so a file holding only them is empty.
    QTest::newRow("empty") << QByteArray("# solo un comentario\n\n") << 0 << "está vacío";
    QTest::newRow("no first line") << QByteArray("tipo: lista\n") << 1 << "la primera línea debe ser «VELK informe 1»";
    // Ten bytes given explicitly, since the zeros would otherwise end the literal early.
    QTest::newRow("another program's binary file") << QByteArray("\xD0\xCF\x11\xE0\0\0\0rpt", 10) << 0 << "archivo binario";
    QTest::newRow("unknown key") << head + "color: rojo\n" + body << 5 << "clave desconocida «color»";
    QTest::newRow("line without key") << head + "Autor\n" + body << 5 << "cada línea es «clave: valor»";
    QTest::newRow("table twice") << head + "tabla: Revistas\n" + body << 5 << "ya se dio en la línea 3";
    QTest::newRow("unknown kind") << QByteArray("VELK informe 1\ntipo: tabla\n") << 2 << "«lista» o «ficha»";
    QTest::newRow("unknown paper") << head + "papel: A5\n" + body << 5 << "«A4», «Carta» u «Oficio»";
    QTest::newRow("unknown orientation") << head + "orientación: diagonal\n" + body << 5 << "«vertical» u «horizontal»";
    QTest::newRow("margin not a number") << head + "márgenes: 2 cm\n" + body << 5 << "«cm» no es un margen válido";
    // One margin or four are accepted, as readsPageAndLetterSettings shows; three are refused.
    QTest::newRow("three margins") << head + "márgenes: 1 2 3\n" + body << 5 << "cuatro";
    QTest::newRow("font without size") << head + "letra: Arial\n" + body << 5 << "tamaño en puntos";
    QTest::newRow("field name missing") << head + "línea: Autor: |\n" << 5 << "falta el nombre del campo";
    // The trailing '/' leaves an empty alternative, which is refused like a missing name.
    QTest::newRow("empty alternative") << head + "línea: Autor: | Autor /\n" << 5 << "falta el nombre del campo";
    QTest::newRow("text without field") << head + "texto: Observaciones:\n" << 5 << "«texto:» lleva un rótulo y un campo";
    QTest::newRow("rule with a value") << head + "raya: doble\n" << 5 << "«raya» no lleva nada detrás";
    // Both parts are empty, so the line has nothing to print.
    QTest::newRow("empty line item") << head + "línea: ; ;\n" << 5 << "no tiene nada que imprimir";
    // A missing key can only be noticed once every line has been read, so these messages name no
    // line.
    QTest::newRow("no kind") << QByteArray("VELK informe 1\ntabla: Libros\ntítulo: T\n") + body << 0 << "«tipo: lista»";
    QTest::newRow("no table") << QByteArray("VELK informe 1\ntipo: lista\ntítulo: T\n") + body << 0 << "«tabla:»";
    QTest::newRow("no title") << QByteArray("VELK informe 1\ntipo: lista\ntabla: Libros\n") + body << 0 << "«título:»";
    QTest::newRow("no body") << head << 0 << "qué imprimir";
    // One bad byte in a UTF-8 file (an «é» of another code page) is named with its line, rather
    // than the whole file read in the wrong characters.
    QTest::newRow("UTF-8 with one bad byte") << head + "línea: Caf\xE9: | Autor\n" << 5
                                             << "el archivo está en UTF-8, pero esta línea tiene un byte (0xE9) que no forma "
                                                "ningún carácter; guárdelo de nuevo como UTF-8";
    QTest::newRow("UTF-8 with its mark and one bad byte") << QByteArray("\xEF\xBB\xBFVELK informe 1\ntipo: lista\n\xE9\n") << 3
                                                          << "el archivo está en UTF-8, pero esta línea tiene un byte (0xE9)";
    QTest::newRow("none of the encodings") << QByteArray("VELK informe 1\ntipo: lista\ntítulo: Cat\xE1logo\x81\n").replace("í", "\xED") << 3
                                           << "el texto no está en UTF-8, UTF-16 ni Windows-1252: el byte 0x81 no es ningún carácter";
    QTest::newRow("UTF-16 cut in the middle of a character") << QByteArray("\xFF\xFEV\0E\0\n\0L", 9) << 2
                                                              << "el texto UTF-16 acaba en medio de un carácter";
    QTest::newRow("UTF-16 with half a character") << QByteArray("\xFF\xFEV\0\n\0\n\0\x00\xD8V\0", 12) << 3
                                                  << "el texto UTF-16 tiene medio carácter suelto";
}

void ReportFileTest::refusesMalformedFiles()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, line);
    QFETCH(QString, problem);
    // The path only appears in messages; it is converted with toNativeSeparators on both sides of
    // the comparison.
    const QString path = QStringLiteral("/instalación/VELK/FichLibro.rpt");
    const auto def = parseReportFile(contents, path);
    QVERIFY(!def.has_value());
    // A positive line selects the "línea N" form, and 0 selects the form without a line.
    const QString expectedStart = line > 0
                                      ? QStringLiteral("El archivo de informe «%1» no es válido, línea %2: ").arg(QDir::toNativeSeparators(path)).arg(line)
                                      : QStringLiteral("El archivo de informe «%1» no es válido: ").arg(QDir::toNativeSeparators(path));
    QVERIFY2(def.error().message.startsWith(expectedStart), qPrintable(def.error().message));
    QVERIFY2(def.error().message.contains(problem), qPrintable(def.error().message));
}

void ReportFileTest::refusesMissingAndUnreadableFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath("FichLibro.rpt");
    // A missing file gets an exact message with the path in native separators.
    auto def = loadReportFile(missing);
    QVERIFY(!def.has_value());
    QCOMPARE(def.error().message, QStringLiteral("No se encuentra el archivo de informe «%1».").arg(QDir::toNativeSeparators(missing)));

    // The names keep their case as the file system does: on Linux a file of another case is
    // another file, on Windows the same one.
    QFile lower(dir.filePath("fichlibro.rpt"));
    QVERIFY(lower.open(QIODevice::WriteOnly));
    lower.write(head + "línea: Autor: | Autor\n");
    lower.close();
#ifdef Q_OS_WIN
    QVERIFY(loadReportFile(missing).has_value());
#else
    QVERIFY(!loadReportFile(missing).has_value());
#endif
    QVERIFY(loadReportFile(lower.fileName()).has_value());

    // A folder named like a report exists but cannot be read as a file.
    QVERIFY(QDir(dir.path()).mkdir("carpeta.rpt"));
    def = loadReportFile(dir.filePath("carpeta.rpt"));
    QVERIFY(!def.has_value());
    QVERIFY2(def.error().message.startsWith(QStringLiteral("No se puede leer el archivo de informe «%1»").arg(QDir::toNativeSeparators(dir.filePath("carpeta.rpt")))),
             qPrintable(def.error().message));

    // A file far larger than any report is refused before it is read.
    QFile huge(dir.filePath("enorme.rpt"));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    QVERIFY(huge.write(head + "línea: Autor: | Autor\n") > 0);
    // 50 << 20 is 52,428,800 bytes. The size alone gets the file refused, with the message
    // tooBigText builds.
    QVERIFY(huge.resize(qint64(50) << 20));
    huge.close();
    def = loadReportFile(huge.fileName());
    QVERIFY(!def.has_value());
    QCOMPARE(def.error().message, tooBigText(huge.fileName(), qint64(50) << 20));
    // At exactly kMostReportFileBytes the file passes the size check and is parsed; the zeros that
    // pad it make it invalid.
    QVERIFY(QFile::resize(huge.fileName(), kMostReportFileBytes));
    const auto atTheBound = loadReportFile(huge.fileName());  // read, and found malformed for its zeros
    QVERIFY(!atTheBound.has_value());
    QVERIFY2(atTheBound.error().message.contains(QStringLiteral("no es válido")), qPrintable(atTheBound.error().message));

    // Runs only where clearing the permissions really stops this process from opening the file,
    // which is not so on every system or for every user.
    if (lower.setPermissions(QFileDevice::Permissions{}) && !lower.open(QIODevice::ReadOnly)) {
        def = loadReportFile(lower.fileName());
        QVERIFY(!def.has_value());
        QVERIFY2(def.error().message.contains("no hay permiso para leerlo"), qPrintable(def.error().message));
    }
}

QTEST_GUILESS_MAIN(ReportFileTest)
#include "tst_report_file.moc"
