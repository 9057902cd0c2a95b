// The six windows and every move between them, driven through their buttons.
#include "AppScreens.h"
#include "CatalogScreen.h"
#include "Installation.h"
#include "MessageBox.h"
#include "Screen.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"
#include "Startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>  // mkfifo: named pipes and devices are POSIX file kinds
#endif

using namespace forms;

namespace {
// Gives true only when the file opens and the written count equals the array's size, so a file
// that cannot be created or a short write both come back as false for the caller's QVERIFY.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The sample whose books table definition (page 24) gives the length of "Autores" as 0xFF bytes.
QByteArray withDamagedColumnNames()
{
    // Reads the whole sample into memory; a sample that cannot be opened gives an empty array.
    QFile sample(QStringLiteral(VELK_SAMPLE_DIR "/VELK.mdb"));
    if (!sample.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = sample.readAll();
    constexpr qsizetype kNameLength = 99171;
    // Guard before the write: the 14 bytes starting two past the length byte must be "Autores" as
    // seven 16-bit little-endian characters, or nothing is changed and the result is empty. The
    // explicit size 14 is needed because the literal holds zero bytes and would otherwise end at
    // the first one.
    if (bytes.mid(kNameLength + 2, 14) != QByteArray("A\0u\0t\0o\0r\0e\0s\0", 14))
        return {};
    // The one altered byte makes the stored name length 255, so the names after it are read as
    // running into one another.
    bytes[kNameLength] = char(0xFF);
    return bytes;
}
}  // namespace

// Each slot drives real screens through the shared ScreenRegistry; init puts the registry, the
// message list and the end counter back to a known state before every slot.
class NavigationTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once for all slots: the sample folder is the installation, the screens are defined, and
    // every message the program would show is appended to messages_ for the slots to compare.
    void initTestCase();
    void init();
    void windows_data();
    void windows();
    void coverLeadsToMenuAndFocusesItsFirstButton();
    void creditsOpenOnceAndOutliveTheCover();
    void closingTheCoverKeepsTheCreditsRunning();
    void menuChoicesOpenTheCatalogueScreens_data();
    void menuChoicesOpenTheCatalogueScreens();
    void locationWindowOpensOnceAndCloses();
    void catalogueScreenAlwaysOpensFresh();
    void closingACatalogueScreenEndsTheProgram();
    void menuStaysWhenTheCatalogueCannotOpen_data();
    void menuStaysWhenTheCatalogueCannotOpen();
    void catalogueMissingFromTheInstallationFolderIsToldOnce();

private:
    // Clicks a button of a loaded screen; false when there is no such screen or button.
    [[nodiscard]] bool click(const QString& screen, const QString& control);
    bool loaded(const QString& screen) const { return ScreenRegistry::instance().isLoaded(screen); }
    int ends_ = 0;
    QList<Message> messages_;
};

void NavigationTest::initTestCase()
{
    app::prepareApplication(*qApp);
    // The command line holds only the sample folder, and the choice must let the program go on.
    QVERIFY(app::chooseInstallation(app::readCommandLine({QStringLiteral(VELK_SAMPLE_DIR)})).goOn);
    app::defineScreens();
    setMessageSink([this](const Message& m) { messages_.append(m); });
}

void NavigationTest::init()
{
    // Unloads what the previous slot left, then processes pending events before the counters are
    // reset, so events queued by that unloading cannot count toward the next slot.
    ScreenRegistry::instance().unloadAll();
    QCoreApplication::processEvents();
    ends_ = 0;
    messages_.clear();
    // ends_ counts calls of the registry's end handler; the slots expect it to stay 0, or to reach
    // exactly 1 when they end the program.
    ScreenRegistry::instance().setEndHandler([this] { ++ends_; });
}

// qobject_cast leaves null when the control is missing or is not a button, so the caller's check
// fails instead of crashing. QAbstractButton::click emits its signals before returning, which is
// why callers check the registry right after.
bool NavigationTest::click(const QString& screen, const QString& control)
{
    Screen* s = ScreenRegistry::instance().find(screen);
    auto* button = s ? qobject_cast<QAbstractButton*>(s->control(control)) : nullptr;
    if (!button)
        return false;
    button->click();
    return true;
}

// One row per window: caption, client size, whether the size is fixed, which frame buttons it has
// and its background colour. The credits row alone is resizable and has neither minimize nor
// close.
void NavigationTest::windows_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<bool>("minimize");
    QTest::addColumn<bool>("close");
    QTest::addColumn<QColor>("back");
    QTest::newRow("cover") << screens::kCover << "Biblioteca personal de Orvendel" << QSize(781, 608) << true << false << true << QColor(0xC0, 0xC0, 0xFF);
    QTest::newRow("menu") << screens::kMenu << "VELK - Menú" << QSize(794, 608) << true << true << true << QColor(0x80, 0x80, 0xFF);
    QTest::newRow("books") << screens::kBooks << "VELK - Libros" << QSize(794, 608) << true << false << true << QColor(0x80, 0x80, 0xFF);
    QTest::newRow("periodicals") << screens::kPeriodicals << "VELK - Revistas" << QSize(794, 608) << true << false << true << QColor(0x80, 0x80, 0xFF);
    QTest::newRow("locations") << screens::kLocationCodes << "VELK - Ubicación actual" << QSize(505, 232) << true << false << true << QColor(0x80, 0x80, 0xFF);
    QTest::newRow("credits") << screens::kCredits << "VELK - Créditos" << QSize(312, 206) << false << false << false << QColor(0xC0, 0xC0, 0xFF);
}

void NavigationTest::windows()
{
    QFETCH(QString, screen);
    // loadScreen is enough here; nothing in these checks needs the window shown.
    Screen* s = loadScreen(screen);
    QVERIFY(s);
    QFETCH(QString, caption);
    QCOMPARE(s->windowTitle(), caption);
    QFETCH(QSize, client);
    QCOMPARE(s->size(), client);
    QFETCH(bool, fixed);
    // Fixed is checked two ways: equal minimum and maximum sizes, and the Windows fixed-size hint
    // just below.
    QCOMPARE(s->minimumSize() == s->maximumSize(), fixed);
    // On Windows a fixed window's frame offers no resizing border.
    QCOMPARE(bool(s->windowFlags() & Qt::MSWindowsFixedSizeDialogHint), fixed);
    QFETCH(bool, minimize);
    QCOMPARE(bool(s->windowFlags() & Qt::WindowMinimizeButtonHint), minimize);
    QFETCH(bool, close);
    QCOMPARE(bool(s->windowFlags() & Qt::WindowCloseButtonHint), close);
    // No window in any row may offer maximizing.
    QVERIFY(!(s->windowFlags() & Qt::WindowMaximizeButtonHint));
    QFETCH(QColor, back);
    QCOMPARE(s->palette().color(QPalette::Window), back);
    // The location and credits windows are skipped: they are not placed at the origin (the credits
    // are centred, as checked elsewhere).
    if (screen != screens::kLocationCodes && screen != screens::kCredits)
        QCOMPARE(s->pos(), QPoint(0, 0));
}

// Focus lands after the window is shown, hence QTRY_COMPARE. Clicking the cover's Command1
// replaces the cover with the menu, and focus then goes to Command2, not Command1.
void NavigationTest::coverLeadsToMenuAndFocusesItsFirstButton()
{
    Screen* cover = showScreen(screens::kCover);
    QVERIFY(QTest::qWaitForWindowExposed(cover));
    QTRY_COMPARE(QApplication::focusWidget(), cover->control("Command1"));
    QVERIFY(click(screens::kCover, "Command1"));
    QVERIFY(!loaded(screens::kCover));
    QVERIFY(loaded(screens::kMenu));
    Screen* menu = ScreenRegistry::instance().find(screens::kMenu);
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    // The periodicals square is the first control of the menu's tab order that takes the focus.
    QTRY_COMPARE(QApplication::focusWidget(), menu->control("Command2"));
    // Lets any end request queued by unloading the cover fire before ends_ is checked.
    QCoreApplication::processEvents();
    QCOMPARE(ends_, 0);
}

// The credits are opened from the cover, reused on a second click, and kept loaded after the cover
// gives way to the menu; "Terminar" then ends the program once and unloads every screen, credits
// included.
void NavigationTest::creditsOpenOnceAndOutliveTheCover()
{
    showScreen(screens::kCover);
    QVERIFY(click(screens::kCover, "Command2"));
    Screen* credits = ScreenRegistry::instance().find(screens::kCredits);
    QVERIFY(credits);
    QVERIFY(QTest::qWaitForWindowExposed(credits));
    QTRY_COMPARE(QApplication::focusWidget(), credits->control("Command1"));
    // Centred on the display as a whole window, frame included.
    QVERIFY(credits->frameGeometry().size() != credits->size());
    QTRY_COMPARE(credits->frameGeometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    QVERIFY(click(screens::kCover, "Command2"));
    // Same pointer: the second click showed the existing window rather than loading another.
    QCOMPARE(ScreenRegistry::instance().find(screens::kCredits), credits);
    QVERIFY(click(screens::kCover, "Command1"));
    QVERIFY(loaded(screens::kCredits));
    QVERIFY(loaded(screens::kMenu));
    QVERIFY(click(screens::kMenu, "Command3"));  // "Terminar"
    QCOMPARE(ends_, 1);
    QVERIFY(ScreenRegistry::instance().loadedScreens().isEmpty());
}

void NavigationTest::closingTheCoverKeepsTheCreditsRunning()
{
    showScreen(screens::kCover);
    QVERIFY(click(screens::kCover, "Command2"));
    // Closing the cover through its frame unloads it without ending the program, as long as the
    // credits remain.
    ScreenRegistry::instance().find(screens::kCover)->close();
    QCoreApplication::processEvents();
    QVERIFY(!loaded(screens::kCover));
    QCOMPARE(ends_, 0);
    // The credits window has no close button: closing its frame does nothing.
    ScreenRegistry::instance().find(screens::kCredits)->close();
    QVERIFY(loaded(screens::kCredits));
    QVERIFY(click(screens::kCredits, "Command1"));
    // QTRY_COMPARE because the end may arrive from a later event rather than within the click.
    QTRY_COMPARE(ends_, 1);
}

void NavigationTest::menuChoicesOpenTheCatalogueScreens_data()
{
    QTest::addColumn<QString>("square");
    QTest::addColumn<QString>("screen");
    QTest::newRow("books") << "Command1" << screens::kBooks;
    QTest::newRow("periodicals") << "Command2" << screens::kPeriodicals;
}

// Each menu square loads its catalogue screen plus a hidden location window and unloads the menu;
// the screen's Command2 reverses all three.
void NavigationTest::menuChoicesOpenTheCatalogueScreens()
{
    QFETCH(QString, screen);
    showScreen(screens::kMenu);
    QFETCH(QString, square);
    QVERIFY(click(screens::kMenu, square));
    QVERIFY2(messages_.isEmpty(), messages_.isEmpty() ? "" : qPrintable(messages_.first().text));
    QVERIFY(loaded(screen));
    QVERIFY(!loaded(screens::kMenu));
    QVERIFY(loaded(screens::kLocationCodes));
    QVERIFY(!ScreenRegistry::instance().find(screens::kLocationCodes)->isVisible());
    QVERIFY(click(screen, "Command2"));  // "Regresar"
    QVERIFY(loaded(screens::kMenu));
    QVERIFY(!loaded(screen));
    QVERIFY(!loaded(screens::kLocationCodes));
    Screen* menu = ScreenRegistry::instance().find(screens::kMenu);
    // isVisibleTo(menu) tests the frame's own visibility within the menu, whatever the menu
    // window's state.
    QVERIFY(menu->control("Frame1")->isVisibleTo(menu));
    QCoreApplication::processEvents();
    QCOMPARE(ends_, 0);
}

// Opened straight on the books screen, without the menu. "?" shows the location window, a second
// "?" keeps the same object, "Cerrar" unloads it and "?" loads it again.
void NavigationTest::locationWindowOpensOnceAndCloses()
{
    showScreen(screens::kBooks);
    QVERIFY(click(screens::kBooks, "Command8"));  // "?"
    Screen* ubica = ScreenRegistry::instance().find(screens::kLocationCodes);
    QVERIFY(ubica && ubica->isVisible());
    QVERIFY(click(screens::kBooks, "Command8"));
    QCOMPARE(ScreenRegistry::instance().find(screens::kLocationCodes), ubica);
    QVERIFY(click(screens::kLocationCodes, "Command1"));  // "Cerrar"
    QVERIFY(!loaded(screens::kLocationCodes));
    QVERIFY(click(screens::kBooks, "Command8"));
    QVERIFY(loaded(screens::kLocationCodes));
    QVERIFY(click(screens::kLocationCodes, "Command1"));
    QVERIFY(click(screens::kBooks, "Command2"));
    QVERIFY(loaded(screens::kMenu));
    QVERIFY(messages_.isEmpty());
}

// Sets a check box, search text and a search filter, presses further buttons, returns to the menu
// and reopens books; every one of those settings must be back to its starting value.
void NavigationTest::catalogueScreenAlwaysOpensFresh()
{
    showScreen(screens::kMenu);
    QVERIFY(click(screens::kMenu, "Command1"));
    auto* books = qobject_cast<catalog::CatalogScreen*>(ScreenRegistry::instance().find(screens::kBooks));
    QVERIFY(books);
    books->control<QCheckBox>("Check1")->setChecked(true);
    books->control<QLineEdit>("Text1")->setText("a");
    QVERIFY(click(screens::kBooks, "Command4"));
    QVERIFY(!books->lastSearchFilter().isEmpty());
    QVERIFY(click(screens::kBooks, "Command5"));
    QVERIFY(click(screens::kBooks, "Command7"));
    QVERIFY(click(screens::kBooks, "Command6"));
    QVERIFY(click(screens::kBooks, "Command2"));
    QVERIFY(click(screens::kMenu, "Command1"));
    // Fetched again: the earlier pointer belonged to the screen unloaded by "Regresar".
    books = qobject_cast<catalog::CatalogScreen*>(ScreenRegistry::instance().find(screens::kBooks));
    QVERIFY(books);
    QVERIFY(!books->control<QCheckBox>("Check1")->isChecked());
    QVERIFY(books->control<QLineEdit>("Text1")->text().isEmpty());
    QVERIFY(books->lastSearchFilter().isEmpty());
    QVERIFY(books->control("Frame1")->isVisibleTo(books));
    QVERIFY(!books->control("Frame2")->isVisibleTo(books));
}

void NavigationTest::closingACatalogueScreenEndsTheProgram()
{
    showScreen(screens::kPeriodicals);
    QVERIFY(loaded(screens::kLocationCodes));
    ScreenRegistry::instance().find(screens::kPeriodicals)->close();
    // The location window goes at once with the closing; the end itself is awaited with
    // QTRY_COMPARE.
    QVERIFY(!loaded(screens::kLocationCodes));
    QTRY_COMPARE(ends_, 1);
}

// What the reader is told when the catalogue cannot be opened, in the reader's terms: a catalogue
// that is missing, or is no file that can be read, as such alone; else which list could not be
// read, then what is wrong with the file. The menu stays.
void NavigationTest::menuStaysWhenTheCatalogueCannotOpen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("file");  // what stands at VELK.mdb: nothing, a folder, or a fixture
    QTest::addColumn<QString>("message");  // %1: the database path; none: data::catalogueMissing
    QTest::newRow("missing file") << screens::kBooks << "" << QString();
    QTest::newRow("a folder") << screens::kPeriodicals << "folder"
        << "«%1» es una carpeta, no una base de datos de Access.";
    QTest::newRow("damaged file") << screens::kBooks << "damaged"
        << "No se puede leer la lista de lugares de los libros.\n\nEl archivo «%1» no es una base de datos de Access "
           "o está dañado.";
    QTest::newRow("another database") << screens::kPeriodicals << "jet3-nwind.mdb"
        << "No se puede leer la lista de lugares de las publicaciones periódicas.\n\nEl archivo «%1» no la tiene "
           "(CatRev_Lugar): no es el catálogo de la biblioteca o está dañado.";
    QTest::newRow("a named pipe") << screens::kBooks << "pipe"
        << "«%1» no es un archivo, sino una tubería con nombre (FIFO): no puede ser una base de datos de Access.";
    QTest::newRow("a link to a device") << screens::kBooks << "device"
        << "«%1» no es un archivo, sino un dispositivo: no puede ser una base de datos de Access.";
    // The sample with the length of a column's name in the books table's definition overwritten:
    // the names that follow run into one another. The lists read, the books table does not.
    QTest::newRow("damaged column definitions") << screens::kBooks << "damaged columns"
        << "No se puede leer el catálogo de libros.\n\nEl archivo «%1» no es una base de datos de Access o está dañado.";
}

// Each row puts its kind of file at VELK.mdb, points the program at it, and expects exactly one
// message with the menu still loaded and neither the catalogue screen nor the location window.
void NavigationTest::menuStaysWhenTheCatalogueCannotOpen()
{
    QFETCH(QString, screen);
    QFETCH(QString, file);
    QFETCH(QString, message);
    QTemporaryDir folder;
    // The temporary folder and whatever was made in it (pipe and link included) are removed when
    // it goes out of scope.
    const QString database = folder.filePath("VELK.mdb");
    if (file == "folder")
        QVERIFY(QDir().mkpath(database));
    else if (file == "damaged")
        QVERIFY(writeFile(database, QByteArray(8192, 'x')));
#ifdef Q_OS_UNIX
    else if (file == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(database).constData(), 0600), 0);
    else if (file == "device")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), database));
#else
    else if (file == "pipe" || file == "device")
        QSKIP("Named pipes and devices in a folder are kinds of file of POSIX systems, not of Windows");
#endif
    else if (file == "damaged columns")
        QVERIFY(writeFile(database, withDamagedColumnNames()));
    else if (!file.isEmpty())
        QVERIFY(QFile::copy(QStringLiteral(VELK_TESTDATA "/") + file, database));
    // The override covers only the click; it is cleared at once afterwards.
    data::setDatabasePathForTests(database);
    showScreen(screens::kMenu);
    QVERIFY(click(screens::kMenu, screen == screens::kBooks ? "Command1" : "Command2"));
    // Cleared before any check, because a failing QCOMPARE returns from the slot at once and would
    // leave the override in force for later slots.
    data::setDatabasePathForTests(QString());
    QCOMPARE(messages_.size(), 1);
    // The missing-file row gives a null message, which selects data::catalogueMissing; any other
    // fills %1 with the path in native separators, e.g. backslashes on Windows.
    QCOMPARE(messages_[0].text, message.isNull() ? data::catalogueMissing(database)
                                                 : message.arg(QDir::toNativeSeparators(database)));
    QVERIFY(loaded(screens::kMenu));
    QVERIFY(!loaded(screen));
    QVERIFY(!loaded(screens::kLocationCodes));
    QCoreApplication::processEvents();
    QCOMPARE(ends_, 0);
}

// The installation folder holds everything but the catalogue (its owner took the sample away
// before putting their own there): each catalogue screen says once where the catalogue must be,
// with the system's separators, and the menu stays.
void NavigationTest::catalogueMissingFromTheInstallationFolderIsToldOnce()
{
    QTemporaryDir folder;
    const QDir sample(QStringLiteral(VELK_SAMPLE_DIR));
    for (const QString& name : sample.entryList(QDir::Files))
        if (name != data::kDatabaseFileName)
            QVERIFY(QFile::copy(sample.filePath(name), folder.filePath(name)));
    data::useInstallationFolder(folder.path());
    // The guard also runs when a check fails and returns early, so later slots find the sample
    // folder again.
    const auto restore = qScopeGuard([] { data::useInstallationFolder(QStringLiteral(VELK_SAMPLE_DIR)); });
    const QString catalogue = QDir(folder.path()).filePath(QStringLiteral("VELK.mdb"));
    for (const char* square : {"Command1", "Command2"}) {
        // Cleared on each pass, so the count of one belongs to that square alone.
        messages_.clear();
        showScreen(screens::kMenu);
        QVERIFY(click(screens::kMenu, square));
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0].text, data::catalogueMissing(catalogue));
        // The path must appear between « and » with the system's separators.
        QVERIFY(messages_[0].text.contains(u'«' + QDir::toNativeSeparators(catalogue) + u'»'));
        QVERIFY(loaded(screens::kMenu));
        QVERIFY(!loaded(screens::kBooks) && !loaded(screens::kPeriodicals));
    }
}

// Creates the application object and runs every private slot, each after init, with the _data rows
// feeding the slot of the same name.
QTEST_MAIN(NavigationTest)
#include "tst_navigation.moc"
