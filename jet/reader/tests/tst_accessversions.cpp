// Files written by Access 97 to 2019 (testdata/peer), read through the real reader process and the
// wire format: the values Access stored, of the kinds newer versions keep (calculated columns,
// "Date/Time Extended", replication IDs, multi-value and attachment columns, encrypted files),
// typed as what they are and ordered by the engine as their kind is; and the files and tables that
// are not what a catalogue is, each told for what it is.
#include "Database.h"
#include "FilePasswords.h"
#include "Faults.h"
#include "ProtectedCopies.h"
#include "ReaderFixtures.h"
#include "ReaderProcess.h"
#include "TableCache.h"

#include <QDir>
#include <QTest>

#include <algorithm>

using namespace jet;
using namespace readerfixtures;

// Checks the reader against files from several Access versions: each test names a fixture under
// the peer folder, reads a table through loadTable or a new ReaderProcess, and compares row
// counts, column names, types, values or the error that came back. Data-driven tests fill rows in
// their _data slot, and the slot of the same name fetches them with QFETCH. Remembered passwords
// outlive a single test, so cleanup forgets those of the encrypted fixtures and databasePassword
// forgets its own scratch file's before each row. The two metatype declarations let ColumnType and
// Fault be columns of test data.
Q_DECLARE_METATYPE(jet::ColumnType)
Q_DECLARE_METATYPE(jet::Fault)

namespace {

// Path of a fixture in the peer subfolder: peer("x.accdb") gives fixture("peer/x.accdb"). The
// std::string joins the two parts because fixture takes a C string.
QString peer(const char* name)
{
    return fixture((std::string("peer/") + name).c_str());
}

// Reads a table with loadTable. On failure it logs the error's message and returns null, so a
// test's QVERIFY on the result fails with the reason already in the log.
std::shared_ptr<const Table> load(const QString& path, const QString& table)
{
    const auto read = loadTable(path, table);
    if (!read) {
        qWarning() << read.error().message;
        return nullptr;
    }
    return read.value();
}

// A cell's stored UTF-8 as a QString; the view's size is passed because a string_view need not end
// in a zero.
QString stored(const Table& table, int row, int col)
{
    const std::string_view text = table.utf8(row, col);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace

// Qt Test runs each private slot as a test.
class TestAccessVersions : public QObject {
    Q_OBJECT
private:
    // Holds the scratch copies written by databasePassword and newerVersionOfAccess; the folder
    // and its files go when the test object is destroyed.
    QTemporaryDir dir;

private slots:
    // Qt Test calls this after each test. Forgetting the three encrypted fixtures' passwords keeps
    // one remembered by an encrypted-file test from reaching a later test.
    void cleanup()
    {
        for (const char* file : {"db2007-enc.accdb", "db2007-oldenc.accdb", "db2013-enc.accdb"})
            forgetPassword(peer(file));
    }

    // One cell of a table as Access stored it. A number is compared as the number it is; a text, a
    // date or a number kept exact as its whole text; "null" is a cell with no value.
    void valuesAccessStored_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("column");
        QTest::addColumn<ColumnType>("type");
        QTest::addColumn<QVariant>("value");
        const QString calc = peer("calcFieldTestV2010.accdb");
        // The row's tag names its case. The expected QVariant's type picks the comparison made in
        // valuesAccessStored, and an invalid QVariant means the cell must be null.
        const auto add = [](const char* name, const QString& file, const char* table, int row, const char* column,
                            ColumnType type, const QVariant& value) {
            QTest::newRow(name) << file << QString::fromUtf8(table) << row << QString::fromUtf8(column) << type << value;
        };
        add("calculated text", calc, "Table1", 0, "LastFirst", ColumnType::Text, QStringLiteral("Wayne, Bruce"));
        add("calculated memo", calc, "Table1", 0, "AllNames", ColumnType::Text, QStringLiteral("Wayne, Bruce=Wayne, Bruce"));
        add("calculated long", calc, "Table1", 0, "LastFirstLen", ColumnType::Integer, 12);
        // Compared as doubles: 83333.3333 is turned into a double on both sides, and QCOMPARE
        // compares doubles fuzzily.
        add("calculated money", calc, "Table1", 0, "MonthlySalary", ColumnType::Real, 83333.3333);
        add("calculated decimal", calc, "Table1", 0, "WeeklySalary", ColumnType::Real, 19230.7692307692);
        add("calculated money whole", calc, "Table1", 0, "SalaryTest", ColumnType::Real, 1000000.0);
        add("calculated yes", calc, "Table1", 0, "IsRich", ColumnType::Bool, true);
        add("calculated yes, constant", calc, "Table1", 0, "BoolTest", ColumnType::Bool, true);
        add("calculated decimal of a decimal", calc, "Table1", 0, "DecimalTest", ColumnType::Real, 50.325);
        add("calculated single", calc, "Table1", 0, "FloatTest", ColumnType::Real, 2583.2092);
        // Given as text, not as a double: 29 significant digits are more than a double keeps, so
        // the stored text must match digit for digit.
        add("calculated decimal, 29 digits", calc, "Table1", 0, "BigNumTest", ColumnType::Real,
            QStringLiteral("56505085819.424791296572280180"));
        add("calculated text, row 2", calc, "Table1", 1, "LastFirst", ColumnType::Text, QStringLiteral("Simpson, Bart"));
        add("calculated long, row 2", calc, "Table1", 1, "LastFirstLen", ColumnType::Integer, 13);
        add("calculated money, negative", calc, "Table1", 1, "MonthlySalary", ColumnType::Real, -0.0833);
        add("calculated money, -1", calc, "Table1", 1, "SalaryTest", ColumnType::Real, -1.0);
        add("calculated no", calc, "Table1", 1, "IsRich", ColumnType::Bool, false);
        add("calculated decimal, negative", calc, "Table1", 1, "DecimalTest", ColumnType::Real, -36.2222);
        add("calculated single, small", calc, "Table1", 1, "FloatTest", ColumnType::Real, 0.0035889593);

        const QString dates = peer("extDateTestV2019.accdb");
        const char* const days[] = {"2020-06-17 00:00:00", "2021-06-14 00:00:00", "2021-06-14 12:45:00",
                                    "2021-06-14 01:45:00", nullptr};
        // The fifth entry of days is null, so row 5 expects both date columns to be null; rows 1
        // to 4 expect the same text in both columns.
        for (int row = 0; row < 5; ++row) {
            const QVariant day = days[row] ? QVariant(QString::fromUtf8(days[row])) : QVariant();
            add(qPrintable(QStringLiteral("extended date, row %1").arg(row + 1)), dates, "Table1", row, "DateExt",
                ColumnType::DateTime, day);
            add(qPrintable(QStringLiteral("calculated date, row %1").arg(row + 1)), dates, "Table1", row, "DateNormalCalc",
                ColumnType::DateTime, day);
        }
        // Row 6 tells the two kinds apart: the extended column keeps seven digits of fractions of
        // a second, and the plain one stops at whole seconds.
        add("extended date to the tick", dates, "Table1", 5, "DateExt", ColumnType::DateTime,
            QStringLiteral("2021-06-14 22:45:12.3456789"));
        add("plain date of the same time", dates, "Table1", 5, "DateNormalCalc", ColumnType::DateTime,
            QStringLiteral("2021-06-14 22:45:12"));

        add("replication ID", peer("testIndexCodesV1997.mdb"), "Table13", 0, "data", ColumnType::Text,
            QStringLiteral("{8E39276A-BCA8-4AC4-891E-49911D8438DD}"));
        add("OLE object, named", fixture("jet3-nwind.mdb"), "Categories", 0, "Picture", ColumnType::Text,
            QStringLiteral("(objeto OLE)"));

        const QString complex = peer("complexDataTestV2010.accdb");
        // Multiple values and attachment names are expected joined by "; " in one text; a null
        // entry means a row with none, expected as a null cell.
        const char* const multiple[] = {nullptr, "value1; value4", "value1; value2; value3; value4", nullptr};
        const char* const attached[] = {nullptr, "test_data.txt; test_data2.txt", nullptr, "test_data2.txt"};
        const char* const memo[] = {nullptr, "row2-memo", "row3-memo-again", "row4-memo"};
        for (int row = 0; row < 4; ++row) {
            const auto text = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
            add(qPrintable(QStringLiteral("multiple values, row %1").arg(row + 1)), complex, "Table1", row,
                "multi-value-data", ColumnType::Text, text(multiple[row]));
            add(qPrintable(QStringLiteral("attachments, row %1").arg(row + 1)), complex, "Table1", row, "attach-data",
                ColumnType::Text, text(attached[row]));
            add(qPrintable(QStringLiteral("memo with its versions, row %1").arg(row + 1)), complex, "Table1", row,
                "append-memo-data", ColumnType::Text, text(memo[row]));
        }
    }
    void valuesAccessStored()
    {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(int, row);
        QFETCH(QString, column);
        QFETCH(ColumnType, type);
        QFETCH(QVariant, value);
        // Each row loads its table again; a missing column's name is shown in the failure.
        const auto read = load(file, table);
        QVERIFY(read);
        const int col = read->columnIndex(column);
        QVERIFY2(col >= 0, qPrintable(column));
        QVERIFY(row < read->rowCount());
        QCOMPARE(read->columnType(col), type);
        // On an unexpected non-null, the failure message shows the text the reader stored.
        if (!value.isValid()) {
            QVERIFY2(read->isNull(row, col), qPrintable(stored(*read, row, col)));
            return;
        }
        QVERIFY(!read->isNull(row, col));
        // The expected type chooses the check: a QString against the stored UTF-8, a Bool against
        // value() as a QVariant, anything else as doubles. For example, 12 and value()'s 12 both
        // become 12.0.
        if (value.typeId() == QMetaType::QString)
            QCOMPARE(stored(*read, row, col), value.toString());
        else if (value.typeId() == QMetaType::Bool)
            QCOMPARE(read->value(row, col), value);
        else
            QCOMPARE(read->value(row, col).toDouble(), value.toDouble());
    }

    // What Access shows of those tables, and no more: every row, and no column for a memo's
    // hidden version history.
    void rowsAndColumns_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("calculated") << peer("calcFieldTestV2010.accdb") << "Table1" << 4
                                    << QStringList{"ID",           "FirstName",  "LastName",    "LastFirst",  "City",
                                                   "LastFirstLen", "Salary",     "MonthlySalary", "IsRich",   "AllNames",
                                                   "WeeklySalary", "SalaryTest", "BoolTest",    "Popularity", "DecimalTest",
                                                   "FloatTest",    "BigNumTest"};
        QTest::newRow("multiple values") << peer("complexDataTestV2010.accdb") << "Table1" << 4
                                         << QStringList{"id", "memo-data", "append-memo-data", "multi-value-data",
                                                        "attach-data"};
        QTest::newRow("replication IDs") << peer("testIndexCodesV1997.mdb") << "Table13" << 20
                                         << QStringList{"name", "data"};
    }
    void rowsAndColumns()
    {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(int, rows);
        QFETCH(QStringList, columns);
        const auto read = load(file, table);
        QVERIFY(read);
        // Both the count and the order of the names must match, so an extra column, such as one
        // for a memo's version history, makes the lists differ.
        QCOMPARE(read->rowCount(), rows);
        QStringList names;
        for (int col = 0; col < read->columnCount(); ++col)
            names << read->columnName(col);
        QCOMPARE(names, columns);
    }

    // A multi-value or attachment column is text: "Buscar en todo" looks through its values.
    void hiddenValuesSearchedAsText()
    {
        const auto read = load(peer("complexDataTestV2010.accdb"), QStringLiteral("Table1"));
        QVERIFY(read);
        // Both hidden-value columns must be among textColumns.
        const std::vector<int>& texts = read->textColumns();
        for (const char16_t* column : {u"multi-value-data", u"attach-data"})
            QVERIFY(std::find(texts.begin(), texts.end(), read->columnIndex(column)) != texts.end());
        // searchText rows count from zero. Row 2 is the third row: its multi-value cell "value1;
        // value2; value3; value4" is the only one holding value3. Row 3 is the fourth, whose
        // attachment is test_data2.txt.
        const std::string_view row3 = read->searchText().text(2);
        QVERIFY(row3.find("value3") != std::string_view::npos);
        const std::string_view row4 = read->searchText().text(3);
        QVERIFY(row4.find("test_data2.txt") != std::string_view::npos);
    }

    // The engine orders the new kinds as their kind: dates by time to the tick, calculated numbers by
    // value, yes before no; and a multi-value column is text a search looks through.
    void orderedAsTheirKind_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("keys");
        // Worked order: the like filter drops the 2020 date of row 1 and the null of row 5.
        // Descending by time then gives 22:45:12.3456789, 12:45, 01:45 and 00:00 of 2021-06-14,
        // the dates of rows 6, 3, 4 and 2 above.
        QTest::newRow("extended dates")
            << peer("extDateTestV2019.accdb") << "Select * from Table1 where Table1.DateExt like '2021*' order by Table1.DateExt desc"
            << "ID" << QStringList{"6", "3", "4", "2"};
        // Ascending by MonthlySalary, read through LastFirstLen: Simpson, Bart (13) with -0.0833
        // comes first, and Wayne, Bruce (12) with 83333.3333 comes last.
        QTest::newRow("calculated money")
            << peer("calcFieldTestV2010.accdb") << "Select * from Table1 order by Table1.MonthlySalary" << "LastFirstLen"
            << QStringList{"13", "9", "10", "12"};
        // Only row 3's multi-value cell holds value2, so the like search over that column returns
        // that row alone.
        QTest::newRow("values looked through")
            << peer("complexDataTestV2010.accdb") << "Select * from Table1 where Table1.[multi-value-data] like '*value2*'"
            << "id" << QStringList{"row3"};
    }
    void orderedAsTheirKind()
    {
        QFETCH(QString, file);
        QFETCH(QString, statement);
        QFETCH(QString, key);
        QFETCH(QStringList, keys);
        // The key column's text is collected record by record, so the comparison checks both which
        // records came back and their order.
        const auto set = openRecordSource(file, statement);
        QVERIFY2(set.has_value(), qPrintable(set.error().message));
        QStringList got;
        for (int record = 0; record < set.value().recordCount(); ++record)
            got << set.value().text(record, set.value().fieldIndex(key));
        QCOMPARE(got, keys);
    }

    // Catalogues encrypted by Access 2007 and later open with their password, deciphered in the
    // confined reader.
    void encryptedWithItsPassword_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("agile, Access 2007") << peer("db2007-enc.accdb") << "Test123" << "Table1" << QStringList{"foo"};
        QTest::newRow("RC4 CryptoAPI, Access 2007") << peer("db2007-oldenc.accdb") << "Test123" << "Table1"
                                                    << QStringList{"foo"};
        QTest::newRow("agile AES, Access 2013") << peer("db2013-enc.accdb") << "1234" << "Customers"
                                                << QStringList{"Test", "Test2", "a", "", "c", "d", "f"};
    }
    void encryptedWithItsPassword()
    {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QFETCH(QString, table);
        QFETCH(QStringList, texts);
        // The password is remembered before the read, so the reader process that a new
        // ReaderProcess starts can decipher the file.
        rememberPassword(file, password);
        const auto read = ReaderProcess().readTable(file, table);
        QVERIFY2(read.has_value(), qPrintable(read.error().message));
        const Table& t = *read.value();
        // IDs must run 1, 2, 3 and so on. An empty expected text stands for a null Field1: the
        // fourth row of the Access 2013 file must read as null with empty text.
        QCOMPARE(t.rowCount(), texts.size());
        const int id = t.columnIndex(u"ID"), field = t.columnIndex(u"Field1");
        for (int row = 0; row < t.rowCount(); ++row) {
            QCOMPARE(t.value(row, id).toLongLong(), row + 1);
            QCOMPARE(stored(t, row, field), texts[row]);
            QCOMPARE(t.isNull(row, field), texts[row].isEmpty());
        }
    }

    // Without a password, or with a wrong one (then forgotten), the file is named as protected.
    void encryptedWithoutItsPassword_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        QTest::addColumn<Fault>("fault");
        for (const char* name : {"db2007-enc.accdb", "db2007-oldenc.accdb", "db2013-enc.accdb"}) {
            // A null QString means no password is remembered. For the 2007 files the wrong
            // password differs from the right one only by case.
            QTest::addRow("%s, none", name) << peer(name) << QString() << Fault::PasswordNeeded;
            QTest::addRow("%s, wrong", name) << peer(name) << "test123" << Fault::WrongPassword;
        }
    }
    void encryptedWithoutItsPassword()
    {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QFETCH(Fault, fault);
        // isNull, not isEmpty, tells the row without a password from the row with a wrong one.
        if (!password.isNull())
            rememberPassword(file, password);
        const auto read = ReaderProcess().readTable(file, QStringLiteral("Table1"));
        QVERIFY(!read.has_value());
        // Both the fault kind and the exact message must match what ReaderProcess gives for this
        // file.
        QCOMPARE(faultOf(read.error()), fault);
        const core::Error expected =
            fault == Fault::PasswordNeeded ? ReaderProcess::passwordNeeded(file) : ReaderProcess::wrongPassword(file);
        QCOMPARE(read.error().message, expected.message);
        // After the failed read no password is left for the file, so a wrong one is not kept for
        // the next attempt.
        QVERIFY(!passwordFor(file));
    }

    // The database password of Jet 4 and Jet 3: asked for, refused when wrong (case counts), and
    // the table read with the right one.
    void databasePassword_data()
    {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");
        // A rows value of -1 marks a case that must fail, and a null typed password means none was
        // given. The wrong Jet 4 password differs only in case, the wrong Jet 3 one by a trailing
        // space.
        QTest::newRow("Jet 4, none") << "velk-sample.mdb" << "Libros" << QStringLiteral("Cervantes1605") << QString() << -1;
        QTest::newRow("Jet 4, wrong case") << "velk-sample.mdb" << "Libros" << QStringLiteral("Cervantes1605")
                                           << QStringLiteral("cervantes1605") << -1;
        QTest::newRow("Jet 4, right") << "velk-sample.mdb" << "Libros" << QStringLiteral("Cervantes1605")
                                      << QStringLiteral("Cervantes1605") << 66;
        // Only Jet 4 gets a password beyond Latin-1: withDatabasePassword stores a Jet 4 password
        // as UTF-16 and a Jet 3 one as Latin-1.
        QTest::newRow("Jet 4, beyond Latin-1") << "velk-sample.mdb" << "Siglas" << QStringLiteral("Œuvres—ñ")
                                               << QStringLiteral("Œuvres—ñ") << 16;
        QTest::newRow("Jet 3, none") << "jet3-nwind.mdb" << "Customers" << QStringLiteral("Quijote") << QString() << -1;
        QTest::newRow("Jet 3, wrong") << "jet3-nwind.mdb" << "Customers" << QStringLiteral("Quijote")
                                      << QStringLiteral("Quijote ") << -1;
        QTest::newRow("Jet 3, right") << "jet3-nwind.mdb" << "Customers" << QStringLiteral("Quijote")
                                      << QStringLiteral("Quijote") << 91;
    }
    void databasePassword()
    {
        QFETCH(QString, fixtureName);
        QFETCH(QString, table);
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(int, rows);
        // The copy is built fresh for each row, with the row's password; empty bytes mean it could
        // not be made.
        const QByteArray bytes = protectedcopies::withDatabasePassword(contents(fixture(qPrintable(fixtureName))), password);
        QVERIFY(!bytes.isEmpty());
        // Every row writes to this same non-ASCII path, and cleanup does not cover it, so its
        // remembered password is forgotten before the row's typed one is set.
        const QString path = dir.filePath(QStringLiteral("con-contraseña.mdb"));
        QVERIFY(writeFile(path, bytes));
        forgetPassword(path);
        if (!typed.isNull())
            rememberPassword(path, typed);
        const auto read = ReaderProcess().readTable(path, table);
        if (rows >= 0) {
            QVERIFY2(read.has_value(), qPrintable(read.error().message));
            QCOMPARE(read.value()->rowCount(), rows);
            return;
        }
        QVERIFY(!read.has_value());
        // Whether a password was typed decides the expected error, and both its message and its
        // code must match.
        const core::Error expected = typed.isNull() ? ReaderProcess::passwordNeeded(path) : ReaderProcess::wrongPassword(path);
        QCOMPARE(read.error().message, expected.message);
        QCOMPARE(read.error().code, expected.code);
    }

    void newerVersionOfAccess()
    {
        const QString path = dir.filePath(QStringLiteral("nuevo.accdb"));
        // A 2019 file with its version byte changed by ofNewerVersion must fail with NewerFormat
        // and a message naming the copy's path.
        QVERIFY(writeFile(path, protectedcopies::ofNewerVersion(contents(peer("extDateTestV2019.accdb")))));
        const auto read = loadTable(path, QStringLiteral("Table1"));
        QVERIFY(!read.has_value());
        QCOMPARE(read.error().message, ReaderProcess::newerFormat(path).message);
        QCOMPARE(faultOf(read.error()), Fault::NewerFormat);
    }

    void linkedTable()
    {
        const QString file = peer("linkerTestV2007.accdb");
        // table2 links to Table1 of another file. The error must name that file and that table,
        // and the message must include the linked file's name.
        const auto read = loadTable(file, QStringLiteral("table2"));
        QVERIFY(!read.has_value());
        QCOMPARE(faultOf(read.error()), Fault::LinkedTable);
        QCOMPARE(read.error().message,
                 ReaderProcess::linkedTable(file, QStringLiteral("table2"), QStringLiteral("Z:\\jackcess_test\\linkeeTest.accdb"),
                                            QStringLiteral("Table1"))
                     .message);
        QVERIFY(read.error().message.contains(QStringLiteral("linkeeTest.accdb")));
        // The failure stays with the linked table: Table1 of the same file still loads.
        QVERIFY(load(file, QStringLiteral("Table1")));
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The moc include is needed because this
// file defines the Q_OBJECT class.
QTEST_GUILESS_MAIN(TestAccessVersions)
#include "tst_accessversions.moc"
