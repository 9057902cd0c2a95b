// Reading the Access fixtures through the reader process: every column, records in file order,
// text as UTF-8, NULL apart from the empty text, long text whole, booleans and numbers typed;
// Jet 3 text in its code page; and the file left exactly as it was.
#include "ReaderFixtures.h"
#include "ReaderProcess.h"
#include "TableCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <filesystem>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace jet;
using namespace readerfixtures;

namespace {

// On failure it logs the reader's message and returns null, so the QVERIFY that follows fails with
// that reason shown in the output.
std::shared_ptr<const Table> load(const QString& path, const QString& table)
{
    core::Result<std::shared_ptr<const Table>> read = loadTable(path, table);
    if (!read) {
        qWarning() << read.error().message;
        return nullptr;
    }
    return read.value();
}

// A linear search on the IdFicha column for the record id, because rows are kept in file order and
// not keyed. Returns -1 if the id is absent.
int rowOf(const Table& table, int id)
{
    const int col = table.columnIndex(u"IdFicha");
    for (int row = 0; row < table.rowCount(); ++row)
        if (table.value(row, col).toLongLong() == id)
            return row;
    return -1;
}

// Reads a cell's UTF-8 bytes by record id and column name, and decodes them for comparison.
QString text(const Table& table, int id, const char16_t* field)
{
    const std::string_view s = table.utf8(rowOf(table, id), table.columnIndex(field));
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

}  // namespace

// Reads the fixtures through loadTable and checks names, order, types, NULLs, text and the file
// itself.
class TestReader : public QObject {
    Q_OBJECT
private:
    // Loaded once in initTestCase and shared by the slots that inspect Libros and Revistas.
    std::shared_ptr<const Table> libros;
    std::shared_ptr<const Table> revistas;

private slots:
    // If either table fails to load, the whole test case stops here, because later slots
    // dereference these pointers.
    void initTestCase()
    {
        libros = load(fixture("velk-sample.mdb"), QStringLiteral("Libros"));
        revistas = load(fixture("velk-sample.mdb"), QStringLiteral("Revistas"));
        QVERIFY(libros && revistas);
    }

    // The names carry accents, blanks and a leading digit. The other file spells one column
    // Artperiódico, and "Art de periódico" must not be found there, which shows the names come
    // from each file.
    void columnsAsTheFileNamesThem()
    {
        QCOMPARE(libros->columnCount(), 30);
        QCOMPARE(libros->columnName(0), QStringLiteral("IdFicha"));
        for (const char16_t* name : {u"Título", u"Colección y Núm", u"1a ed", u"Núm ed", u"Art de periódico", u"Ficha"})
            QVERIFY2(libros->columnIndex(name) >= 0, qPrintable(QString::fromUtf16(name)));
        QCOMPARE(revistas->columnCount(), 32);
        QVERIFY(revistas->columnIndex(u"Año2") >= 0);
        QCOMPARE(revistas->columnName(31), QStringLiteral("Características"));
        const auto other = load(fixture("velk-artperiodico.mdb"), QStringLiteral("Libros"));
        QVERIFY(other);
        QVERIFY(other->columnIndex(u"Artperiódico") >= 0);
        QCOMPARE(other->columnIndex(u"Art de periódico"), -1);
    }

    // The ids in the first rows are not ascending (57, 3, 12...), so the rows must come in the
    // order the file stores them, not sorted by id.
    void recordsInFileOrder()
    {
        QCOMPARE(libros->rowCount(), 66);
        QCOMPARE(revistas->rowCount(), 32);
        const QList<int> librosStart{57, 3, 12, 101, 88};
        for (int i = 0; i < librosStart.size(); ++i)
            QCOMPARE(libros->value(i, 0).toInt(), librosStart[i]);
        const QList<int> revistasStart{404, 17, 63};
        for (int i = 0; i < revistasStart.size(); ++i)
            QCOMPARE(revistas->value(i, 0).toInt(), revistasStart[i]);
    }

    // Integer cells come back as LongLong variants, and Año is a text column even though it holds
    // years.
    void typedValues()
    {
        QCOMPARE(libros->columnType(0), ColumnType::Integer);
        QCOMPARE(libros->value(0, 0).typeId(), QMetaType::LongLong);
        QCOMPARE(libros->columnType(libros->columnIndex(u"Firma")), ColumnType::Bool);
        QCOMPARE(libros->columnType(libros->columnIndex(u"Año")), ColumnType::Text);
        QCOMPARE(libros->columnType(libros->columnIndex(u"Ficha")), ColumnType::Text);
    }

    // Rows with true are NULL cells and rows with false are empty text, including an empty memo.
    // Both give empty UTF-8, so only the NULL flag and the variant's validity tell them apart.
    void nullApartFromEmpty_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("null");
        QTest::newRow("88 Autor") << 88 << "Autor" << true;
        QTest::newRow("88 Año") << 88 << "Año" << true;
        QTest::newRow("88 Lugar") << 88 << "Lugar" << true;
        QTest::newRow("88 Fuente") << 88 << "Fuente" << true;
        QTest::newRow("163 Autor") << 163 << "Autor" << true;
        QTest::newRow("264 Autor") << 264 << "Autor" << true;
        QTest::newRow("88 Editorial empty") << 88 << "Editorial" << false;
        QTest::newRow("264 Observaciones empty memo") << 264 << "Observaciones" << false;
        QTest::newRow("16 Notas empty") << 16 << "Notas" << false;
    }
    // Checks that isNull, empty UTF-8 and variant validity agree for each cell.
    void nullApartFromEmpty()
    {
        QFETCH(int, id);
        QFETCH(QString, field);
        QFETCH(bool, null);
        const int row = rowOf(*libros, id);
        const int col = libros->columnIndex(field);
        QVERIFY(row >= 0 && col >= 0);
        QCOMPARE(libros->isNull(row, col), null);
        QVERIFY(libros->utf8(row, col).empty());
        QCOMPARE(libros->value(row, col).isValid(), !null);
    }

    // Exact lengths would catch a memo cut short or run long, and the CR LF checks show that line
    // breaks survive across the memo's storage.
    void longTextWhole()
    {
        const QString ficha230 = text(*libros, 230, u"Ficha");
        QCOMPARE(ficha230.size(), 3858);
        QVERIFY(text(*libros, 101, u"Ficha").contains(QStringLiteral("\r\n")));
        QVERIFY(text(*libros, 301, u"Ficha").contains(QStringLiteral("\r\n")));
        QVERIFY(text(*libros, 19, u"Ficha").size() > 2000);
        QCOMPARE(text(*libros, 145, u"Ficha").size(), 1950);
        QCOMPARE(text(*libros, 57, u"Observaciones").size(), 1539);
        QVERIFY(text(*revistas, 71, u"Ficha").size() > 2000);
        QVERIFY(text(*revistas, 63, u"Ficha").contains(QStringLiteral("\r\n")));
    }

    // Œ and U+2014 lie outside Latin-1, and the Greek title must keep at least one Greek-script
    // character, so text must not pass through an 8-bit code page.
    void textBeyondLatin1()
    {
        QVERIFY(text(*libros, 120, u"Título").contains(QStringLiteral("Œ")));
        QCOMPARE(text(*libros, 57, u"Colección y Núm"), QStringLiteral("Œuvres de Montesquieu, t. 1-4"));
        QVERIFY(text(*libros, 57, u"Ficha").contains(QStringLiteral("(Œuvres de Montesquieu, t. 1-4)")));
        QVERIFY(text(*libros, 120, u"Observaciones").contains(QChar(0x2014)));
        const QString greek = text(*libros, 138, u"Título");
        QVERIFY(std::any_of(greek.begin(), greek.end(), [](QChar c) { return c.script() == QChar::Script_Greek; }));
    }

    // The 255-character title must come back at full length, and the punctuation ¿ and # must be
    // kept as written.
    void titles()
    {
        QCOMPARE(text(*libros, 7, u"Título").size(), 255);
        QCOMPARE(text(*libros, 57, u"Título"), QStringLiteral("L'Esprit des lois"));
        QVERIFY(text(*libros, 214, u"Título").startsWith(QStringLiteral("¿Qué es el arte?")));
        QVERIFY(text(*libros, 333, u"Título").contains(QLatin1Char('#')));
    }

    // Three records each for signed only, stamped only and both, and one for neither, so each
    // combination of the two yes/no columns is covered.
    void yesNo_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("firma");
        QTest::addColumn<bool>("sello");
        for (int id : {42, 199, 5})
            QTest::addRow("%d signed", id) << id << true << false;
        for (int id : {230, 163, 14})
            QTest::addRow("%d stamped", id) << id << false << true;
        for (int id : {57, 301, 283})
            QTest::addRow("%d both", id) << id << true << true;
        QTest::newRow("3 neither") << 3 << false << false;
    }
    // Yes/no cells must be bool variants, and their UTF-8 form must be "1" or "0".
    void yesNo()
    {
        QFETCH(int, id);
        QFETCH(bool, firma);
        QFETCH(bool, sello);
        const int row = rowOf(*libros, id);
        QCOMPARE(libros->value(row, libros->columnIndex(u"Firma")), QVariant(firma));
        QCOMPARE(libros->value(row, libros->columnIndex(u"Sello")), QVariant(sello));
        QCOMPARE(std::string(libros->utf8(row, libros->columnIndex(u"Firma"))), firma ? "1" : "0");
    }

    // Tables of the empty catalogue must load with zero rows rather than fail.
    void everyTableOfTheCatalogue_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rows");
        const QString sample = fixture("velk-sample.mdb");
        const QString empty = fixture("velk-empty.mdb");
        QTest::newRow("Siglas") << sample << "Siglas" << 16;
        QTest::newRow("CatLib_Lugares") << sample << "CatLib_Lugares" << 13;
        QTest::newRow("CatLib_Disciplina") << sample << "CatLib_Disciplina" << 10;
        QTest::newRow("CatLib_Idioma") << sample << "CatLib_Idioma" << 6;
        QTest::newRow("CatRev_Lugar") << sample << "CatRev_Lugar" << 10;
        QTest::newRow("CatRev_Disciplina") << sample << "CatRev_Disciplina" << 9;
        QTest::newRow("CatRev_Idioma") << sample << "CatRev_Idioma" << 4;
        QTest::newRow("empty Libros") << empty << "Libros" << 0;
        QTest::newRow("empty Revistas") << empty << "Revistas" << 0;
        QTest::newRow("empty Siglas") << empty << "Siglas" << 0;
    }
    // Loads each table by name and checks its reported name and row count.
    void everyTableOfTheCatalogue()
    {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(int, rows);
        const auto t = load(file, table);
        QVERIFY(t);
        QCOMPARE(t->name(), table);
        QCOMPARE(t->rowCount(), rows);
    }

    // Column 0 holds the codes. One long name contains a double quote, which must survive
    // unescaped.
    void siglas()
    {
        const auto siglas = load(fixture("velk-sample.mdb"), QStringLiteral("Siglas"));
        QVERIFY(siglas);
        QStringList codes;
        for (int row = 0; row < siglas->rowCount(); ++row)
            codes << siglas->value(row, 0).toString();
        QVERIFY(codes.contains(QStringLiteral("BnF")));
        QVERIFY(codes.contains(QStringLiteral("CONDUMEX")));
        const int bpej = int(codes.indexOf(QStringLiteral("BPEJ")));
        QVERIFY(bpej >= 0);
        QVERIFY(siglas->value(bpej, siglas->columnIndex(u"Nombre largo")).toString().contains(QLatin1Char('"')));
    }

    // A lower-case request finds the table, but the name reported is the file's own spelling.
    void tableNamesIgnoreCase()
    {
        const auto t = load(fixture("velk-sample.mdb"), QStringLiteral("libros"));
        QVERIFY(t);
        QCOMPARE(t->name(), QStringLiteral("Libros"));
        QCOMPARE(t->rowCount(), 66);
    }

    // Jet 3 stores 8-bit text, so accented city names, company names and the table name Umsätze
    // are correct only if decoded in the file's code page.
    void jet3TextInItsCodePage()
    {
        const QString nwind = fixture("jet3-nwind.mdb");
        const auto customers = load(nwind, QStringLiteral("Customers"));
        QVERIFY(customers);
        QCOMPARE(customers->rowCount(), 91);
        QStringList cities, names;
        for (int row = 0; row < customers->rowCount(); ++row) {
            cities << customers->value(row, customers->columnIndex(u"City")).toString();
            names << customers->value(row, customers->columnIndex(u"CompanyName")).toString();
        }
        QVERIFY(cities.contains(QStringLiteral("México D.F.")));
        QVERIFY(names.contains(QStringLiteral("Antonio Moreno Taquería")));

        const auto sales = load(nwind, QStringLiteral("Umsätze"));
        QVERIFY(sales);
        QCOMPARE(sales->name(), QStringLiteral("Umsätze"));
        QCOMPARE(sales->rowCount(), 830);
    }

    // Dates come back in the same text form as in the appendDateTime tests, and Freight is read as
    // a Real with value 12.75.
    void jet3Types()
    {
        const QString nwind = fixture("jet3-nwind.mdb");
        const auto orders = load(nwind, QStringLiteral("Orders"));
        QVERIFY(orders);
        const int date = orders->columnIndex(u"OrderDate");
        QCOMPARE(orders->columnType(date), ColumnType::DateTime);
        QCOMPARE(orders->value(0, date).toString(), QStringLiteral("1994-11-16 00:00:00"));
        const int freight = orders->columnIndex(u"Freight");
        QCOMPARE(orders->columnType(freight), ColumnType::Real);
        QCOMPARE(orders->value(0, freight).toDouble(), 12.75);
        const auto details = load(nwind, QStringLiteral("Order Details"));
        QVERIFY(details);
        QCOMPARE(details->columnType(details->columnIndex(u"Quantity")), ColumnType::Integer);
    }

    // The catalogue is found and read whatever the names of the folders that lead to it; on Windows
    // the Greek name is one that the Western ANSI code page cannot spell.
    void folderOfAnyNameReads_data()
    {
        QTest::addColumn<QString>("folder");
        // mkpath creates every level, so this row tests nested folders with blanks and ñ.
        QTest::newRow("Spanish, with blanks") << QStringLiteral("Archivos de programa/VELK/Ñandú");
        QTest::newRow("Greek") << QStringLiteral("Βιβλιοθήκη");
    }
    // The copy must give the same rows and titles, row by row, as the fixture read from its own
    // path.
    void folderOfAnyNameReads()
    {
        QFETCH(QString, folder);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(folder));
        const QString copy = QDir(dir.filePath(folder)).filePath(QStringLiteral("VELK.mdb"));
        QVERIFY(QFile::copy(fixture("velk-sample.mdb"), copy));
        const auto read = loadTable(copy, QStringLiteral("Libros"));
        QVERIFY2(read.has_value(), qPrintable(read.error().message));
        QCOMPARE(read.value()->rowCount(), libros->rowCount());
        const int title = libros->columnIndex(u"Título");
        for (int row = 0; row < libros->rowCount(); ++row)
            QCOMPARE(read.value()->value(row, title), libros->value(row, title));
    }

    // The copy is writable by its owner, so only the unchanged hash, size and write time show that
    // reading changed nothing, including a failed read.
    void fileLeftUntouched()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString copy = dir.filePath(QStringLiteral("VELK.mdb"));
        QVERIFY(QFile::copy(fixture("velk-sample.mdb"), copy));
        QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
        const std::filesystem::path file(copy.toStdU16String());
        const auto sizeBefore = std::filesystem::file_size(file);
        const auto timeBefore = std::filesystem::last_write_time(file);
        const QByteArray hash = sha256(copy);
        for (const char* t : {"Libros", "Revistas", "Siglas", "CatLib_Lugares", "CatRev_Idioma"})
            QVERIFY(loadTable(copy, QString::fromUtf8(t)).has_value());
        // A missing table fails, and even that attempt must leave the file alone.
        QVERIFY(!loadTable(copy, QStringLiteral("NoExiste")).has_value());
        QCOMPARE(sha256(copy), hash);
        QCOMPARE(std::filesystem::file_size(file), sizeBefore);
        QVERIFY(std::filesystem::last_write_time(file) == timeBefore);  // to the file system's own precision
    }

    // A file nobody may write reads: the reader asks for reading only. Root may write any file,
    // so as root the reader runs as the unprivileged user "nobody", for whom the mode holds.
    void fileThatNobodyMayWriteReads()
    {
        QTemporaryDir dir;
        // Others may enter and list the folder but not write in it, so the "nobody" user can reach
        // the copy.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadOther | QFile::ExeOther));
        const QString copy = dir.filePath(QStringLiteral("VELK.mdb"));
        QVERIFY(QFile::copy(fixture("velk-sample.mdb"), copy));
        // The copy is readable by everyone and writable by no one, so opening it for writing would
        // fail.
        QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        ReaderProcess reader;
        // The reader program is expected beside the test binary.
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/velk-mdbread");
        reader.setCommand(program);
#ifdef Q_OS_UNIX
        // When running as root, setpriv relaunches the reader as nobody/nogroup with no
        // supplementary groups, so the read-only mode takes effect.
        if (::geteuid() == 0)
            reader.setCommand(QStringLiteral("setpriv"), {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                                          QStringLiteral("--clear-groups"), QStringLiteral("--"), program});
#endif
        // The 32 rows match the Revistas count checked against the fixture.
        const auto read = reader.readTable(copy, QStringLiteral("Revistas"));
        QVERIFY2(read.has_value(), qPrintable(read.error().message));
        QCOMPARE(read.value()->rowCount(), 32);
    }
};

QTEST_GUILESS_MAIN(TestReader)
#include "tst_reader.moc"
