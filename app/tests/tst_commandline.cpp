// The command line: what it asks for, the installation folder it names for a run (a name not valid
// in the system's encoding included), the refusals (exit status 2, the message on the terminal and
// in a box; on the terminal alone, in Spanish, when there is no display), and the answers to
// --help and --version given by the program itself, which finds its reader relative to where it lies.
#include "CommandLine.h"
#include "Installation.h"
#include "MessageBox.h"
#include "Startup.h"
#include "TableCache.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

#ifdef Q_OS_UNIX  // modes, named pipes and users of the POSIX file system
#include <sys/stat.h>
#include <unistd.h>
#endif

using app::CommandLine;
using Request = app::CommandLine::Request;

namespace {

struct Run {
    int exitStatus = -1;
    QString out;
    QString err;
};

Run runProgram(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(30'000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The program's own first line on standard error (Qt's warnings aside), after which it is ended: a
// refusal that the program then shows in a message box too, where nobody would close it.
QString ownErrorLine(const QStringList& arguments, const QString& workingFolder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));  // the platform comes on the command line
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.setReadChannel(QProcess::StandardError);
    process.start(QStringLiteral(VELK_PROGRAM), arguments);
    QString line;
    while (line.isEmpty() && process.waitForReadyRead(30'000)) {
        while (line.isEmpty() && process.canReadLine()) {
            const QString read = QString::fromUtf8(process.readLine());
            if (read.startsWith(u"velk: "))
                line = read;
        }
    }
    process.kill();
    process.waitForFinished(30'000);
    return line;
}

// The same file under another name: a hard link where the file system allows it (the program is
// large), a copy elsewhere.
bool placeAt(const QString& file, const QString& target)
{
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    std::error_code linkError;
    std::filesystem::create_hard_link(file.toStdU16String(), target.toStdU16String(), linkError);
    return !linkError || QFile::copy(file, target);
}

QString canonical(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).canonicalFilePath());
}

// The names of the program and its reader, with the system's suffix for programs.
const QString kProgramName = QFileInfo(QStringLiteral(VELK_PROGRAM)).fileName();
const QString kReaderName = QFileInfo(QStringLiteral(VELK_READER)).fileName();

#ifdef Q_OS_UNIX
bool setMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The environment of a session without any display: no X server, no Wayland, no platform asked for.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return environment;
}
#endif

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void leavesQtItsOwnOptions_data();
    void leavesQtItsOwnOptions();
    void readsTheRequest_data();
    void readsTheRequest();
    void namedFolderServesTheRun_data();
    void namedFolderServesTheRun();
    void withoutAFolderTheFixedOneServes();
    void refusalEndsWithStatusTwoAndTellsWhy_data();
    void refusalEndsWithStatusTwoAndTellsWhy();
#ifdef Q_OS_UNIX
    void refusalWithoutADisplayIsToldOnTheTerminal_data();
    void refusalWithoutADisplayIsToldOnTheTerminal();
    void folderNamedInAnotherEncodingOpens();
#endif
    void programAnswersHelpAndVersion_data();
    void programAnswersHelpAndVersion();
    void relocatedProgramRunsItsOwnReader();
    void versionFailsWithoutTheReader();

private:
    QTemporaryDir dir_;
    QString catalogueFolder_;  // holds a VELK.mdb
    QString emptyFolder_;
    QList<forms::Message> messages_;
};

void CommandLineTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    catalogueFolder_ = dir_.filePath(QStringLiteral("Mi biblioteca"));
    emptyFolder_ = dir_.filePath(QStringLiteral("vacía"));
    QVERIFY(QDir().mkpath(catalogueFolder_));
    QVERIFY(QDir().mkpath(emptyFolder_));
    QFile catalogue(QDir(catalogueFolder_).filePath(data::kDatabaseFileName));
    QVERIFY(catalogue.open(QIODevice::WriteOnly));
#ifdef Q_OS_UNIX  // named pipes, devices and links are POSIX file kinds
    // Folders whose VELK.mdb is not a file.
    for (const char* name : {"tubería", "carpeta", "dispositivo", "enlace roto"})
        QVERIFY(QDir().mkpath(dir_.filePath(QString::fromUtf8(name))));
    const auto catalogueIn = [&](const char* folder) {
        return QDir(dir_.filePath(QString::fromUtf8(folder))).filePath(data::kDatabaseFileName);
    };
    QCOMPARE(::mkfifo(QFile::encodeName(catalogueIn("tubería")).constData(), 0600), 0);
    QVERIFY(QDir().mkpath(catalogueIn("carpeta")));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), catalogueIn("dispositivo")));
    QVERIFY(QFile::link(dir_.filePath(QStringLiteral("no-está.mdb")), catalogueIn("enlace roto")));
#endif
    forms::setMessageSink([this](const forms::Message& m) { messages_.append(m); });
}

void CommandLineTest::init()
{
    messages_.clear();
}

void CommandLineTest::cleanup()
{
    data::useInstallationFolder(QString());
}

// The program itself, started with Qt's options beside its own: Qt takes its own, and the
// program reads what is left (here a folder that does not exist, refused on the terminal).
void CommandLineTest::leavesQtItsOwnOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("refusal");
    const QString missing = QDir(dir_.path()).filePath(QStringLiteral("no-existe"));
    const QString missingRefused = QStringLiteral("No existe la carpeta «%1».").arg(QDir::toNativeSeparators(missing));
    QTest::newRow("platform and its value") << QStringList{"-platform", "offscreen", missing} << missingRefused;
    QTest::newRow("two dashes, value after =, a flag")
        << QStringList{"-platform", "offscreen", "--style=fusion", "-reverse", missing} << missingRefused;
    QTest::newRow("ours stay") << QStringList{"-platform", "offscreen", "--ayuda", missing}
                               << "La opción «--ayuda» no existe. Pruebe «velk --help».";
    const QString odd = QDir(dir_.path()).filePath(QStringLiteral("-raro"));
    QTest::newRow("after --, a folder that looks like an option")
        << QStringList{"-platform", "offscreen", "--", "-raro"}
        << QStringLiteral("No existe la carpeta «%1».").arg(QDir::toNativeSeparators(odd));
}

void CommandLineTest::leavesQtItsOwnOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, refusal);
    QCOMPARE(ownErrorLine(arguments, dir_.path()), QStringLiteral("velk: %1\n").arg(refusal));
}

void CommandLineTest::readsTheRequest_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("error");
    QTest::newRow("nothing") << QStringList{} << Request::Run << "" << "";
    QTest::newRow("a folder") << QStringList{"/media/libros"} << Request::Run << "/media/libros" << "";
    QTest::newRow("a folder after --") << QStringList{"--", "-raro"} << Request::Run << "-raro" << "";
    QTest::newRow("--help") << QStringList{"--help"} << Request::Help << "" << "";
    QTest::newRow("-h beside a folder") << QStringList{"/media/libros", "-h"} << Request::Help << "" << "";
    QTest::newRow("--version") << QStringList{"--version"} << Request::Version << "" << "";
    QTest::newRow("-V beside a mistake") << QStringList{"--ayuda", "-V"} << Request::Version << "" << "";
    QTest::newRow("help wins over version") << QStringList{"--version", "--help"} << Request::Help << "" << "";
    QTest::newRow("unknown option") << QStringList{"--ayuda"} << Request::Refused << ""
                                    << "la opción «--ayuda» no existe.";
    QTest::newRow("two folders") << QStringList{"/a", "/b"} << Request::Refused << ""
                                 << "sobran argumentos: solo se puede nombrar una carpeta.";
    QTest::newRow("empty folder name") << QStringList{""} << Request::Refused << ""
                                       << "el nombre de la carpeta está vacío.";
}

void CommandLineTest::readsTheRequest()
{
    QFETCH(QStringList, arguments);
    const CommandLine line = app::readCommandLine(arguments);
    QTEST(line.request, "request");
    QTEST(line.folder, "folder");
    QTEST(line.error, "error");
}

void CommandLineTest::namedFolderServesTheRun_data()
{
    QTest::addColumn<bool>("relative");
    QTest::newRow("absolute") << false;
    QTest::newRow("relative to the working folder") << true;
}

void CommandLineTest::namedFolderServesTheRun()
{
    QFETCH(bool, relative);
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path()));
    const QString named = relative ? QDir(dir_.path()).relativeFilePath(catalogueFolder_) : catalogueFolder_;
    const app::StartDecision start = app::chooseInstallation(app::readCommandLine({named}));
    QVERIFY(QDir::setCurrent(working));
    QVERIFY(start.goOn);
    QVERIFY(messages_.isEmpty());
    QCOMPARE(data::installationFolder(), catalogueFolder_ + u'/');
    QCOMPARE(data::databasePath(), QDir(catalogueFolder_).filePath(QStringLiteral("VELK.mdb")));
    QCOMPARE(data::installedFile(QStringLiteral("libros.rpt")), QDir(catalogueFolder_).filePath(QStringLiteral("libros.rpt")));
}

void CommandLineTest::withoutAFolderTheFixedOneServes()
{
    data::useInstallationFolder(catalogueFolder_);  // as a previous run in this process left it
    const app::StartDecision start = app::chooseInstallation(app::readCommandLine({}));
    QVERIFY(start.goOn);
    QCOMPARE(data::installationFolder(), data::fixedInstallationFolder());
    QCOMPARE(QDir::cleanPath(data::fixedInstallationFolder()), QDir::cleanPath(QStringLiteral(VELK_INSTALL_DIR)));
}

void CommandLineTest::refusalEndsWithStatusTwoAndTellsWhy_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString missing = dir_.filePath(QStringLiteral("no-existe"));
    const QString file = QDir(catalogueFolder_).filePath(QStringLiteral("VELK.mdb"));
    QTest::newRow("folder missing") << QStringList{missing}
                                    << QStringLiteral("No existe la carpeta «%1».").arg(QDir::toNativeSeparators(missing));
    QTest::newRow("folder without the catalogue")
        << QStringList{emptyFolder_}
        << QStringLiteral("La carpeta «%1» no contiene el catálogo VELK.mdb.").arg(QDir::toNativeSeparators(emptyFolder_));
    QTest::newRow("the catalogue named instead of its folder")
        << QStringList{file} << QStringLiteral("«%1» es un archivo, no una carpeta.").arg(QDir::toNativeSeparators(file));
#ifdef Q_OS_UNIX  // named pipes, devices and links are POSIX file kinds
    const auto catalogueIn = [&](const char* folder) {
        return QDir::toNativeSeparators(QDir(dir_.filePath(QString::fromUtf8(folder))).filePath(data::kDatabaseFileName));
    };
    QTest::newRow("the catalogue is a named pipe")
        << QStringList{dir_.filePath(QStringLiteral("tubería"))}
        << QStringLiteral("El catálogo «%1» no es un archivo, sino una tubería con nombre (FIFO).").arg(catalogueIn("tubería"));
    QTest::newRow("the catalogue is a folder")
        << QStringList{dir_.filePath(QStringLiteral("carpeta"))}
        << QStringLiteral("El catálogo «%1» no es un archivo, sino una carpeta.").arg(catalogueIn("carpeta"));
    QTest::newRow("the catalogue is a link to a device")
        << QStringList{dir_.filePath(QStringLiteral("dispositivo"))}
        << QStringLiteral("El catálogo «%1» no es un archivo, sino un dispositivo.").arg(catalogueIn("dispositivo"));
    QTest::newRow("the catalogue is a link leading nowhere")
        << QStringList{dir_.filePath(QStringLiteral("enlace roto"))}
        << QStringLiteral("El catálogo «%1» es un enlace a «%2», que no existe.")
               .arg(catalogueIn("enlace roto"), QDir::toNativeSeparators(dir_.filePath(QStringLiteral("no-está.mdb"))));
#endif
    QTest::newRow("unknown option") << QStringList{"--carpeta", catalogueFolder_}
                                    << "La opción «--carpeta» no existe. Pruebe «velk --help».";
    QTest::newRow("two folders") << QStringList{catalogueFolder_, catalogueFolder_}
                                 << "Sobran argumentos: solo se puede nombrar una carpeta. Pruebe «velk --help».";
}

void CommandLineTest::refusalEndsWithStatusTwoAndTellsWhy()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const app::StartDecision start = app::chooseInstallation(app::readCommandLine(arguments));
    QVERIFY(!start.goOn);
    QCOMPARE(start.exitStatus, 2);
    QCOMPARE(start.message, message);
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_[0].text, message);
    QCOMPARE(messages_[0].title, QStringLiteral("VELK"));
    QCOMPARE(messages_[0].icon, forms::MessageIcon::Critical);
    QCOMPARE(data::installationFolder(), data::fixedInstallationFolder());
}

#ifdef Q_OS_UNIX  // displays, file modes, other users and names in bytes are POSIX matters
// Without a display the refusal is the Spanish message on standard error alone and exit status 2,
// the program making no window; with nothing to refuse, the same tells that there is no display
// (where Qt would end it in English, and abort). A folder the reader may not
// enter, and a catalogue the reader may not read, are tried as a user who may not: a run as root
// may read anything.
void CommandLineTest::refusalWithoutADisplayIsToldOnTheTerminal_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("message");  // %1: the folder, %2: its catalogue
    QTest::newRow("folder missing") << "missing" << "No existe la carpeta «%1».";
    QTest::newRow("folder without the catalogue") << "empty" << "La carpeta «%1» no contiene el catálogo VELK.mdb.";
    QTest::newRow("the catalogue is a named pipe") << "pipe" << "El catálogo «%2» no es un archivo, sino una tubería con nombre (FIFO).";
    QTest::newRow("folder the reader may not enter") << "closed folder"
                                                     << "No se puede leer la carpeta «%1»: no tiene permiso para entrar en ella.";
    QTest::newRow("catalogue the reader may not read") << "closed catalogue"
                                                       << "No se puede leer el catálogo «%2»: no tiene permiso para leerlo.";
    QTest::newRow("a catalogue to read, and no display for the X platform asked for") << "fine" << app::noDisplayMessage();
}

void CommandLineTest::refusalWithoutADisplayIsToldOnTheTerminal()
{
    QFETCH(QString, situation);
    // A place any user may enter, with the program in it.
    QTemporaryDir place;
    QVERIFY(setMode(place.path(), 0755));
    const QString program = place.filePath(QStringLiteral("velk"));
    QVERIFY(QFile::copy(QStringLiteral(VELK_PROGRAM), program));
    QVERIFY(setMode(program, 0755));
    const QString folder = place.filePath(QStringLiteral("biblioteca"));
    const QString catalogue = QDir(folder).filePath(data::kDatabaseFileName);
    if (situation != u"missing")
        QVERIFY(QDir().mkpath(folder) && setMode(folder, 0755));
    if (situation == u"pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(catalogue).constData(), 0600), 0);
    if (situation.startsWith(u"closed") || situation == u"fine") {
        QVERIFY(QFile::copy(QStringLiteral(VELK_SAMPLE_DIR "/VELK.mdb"), catalogue));
        QVERIFY(setMode(catalogue, situation == u"closed catalogue" ? 0 : situation == u"fine" ? 0644 : 0600));
        if (situation == u"closed folder")
            QVERIFY(setMode(folder, 0));
    }
    // Root may read anything: the run is then made as a user who may not.
    QString run = program;
    QStringList arguments{folder};
    if (::geteuid() == 0) {
        run = QStringLiteral("setpriv");
        arguments = QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", program, folder};
    }
    QProcessEnvironment environment = withoutDisplay();
    if (situation == u"fine")
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const Run ran = runProgram(run, arguments, environment);
    if (situation == u"closed folder")
        QVERIFY(setMode(folder, 0755));  // for the temporary folder's removal
    QFETCH(QString, message);
    message.replace(QStringLiteral("%1"), QDir::toNativeSeparators(folder)).replace(QStringLiteral("%2"), QDir::toNativeSeparators(catalogue));
    QCOMPARE(ran.err, QStringLiteral("velk: %1\n").arg(message));
    QCOMPARE(ran.out, QString());
    QCOMPARE(ran.exitStatus, 2);
}

// A folder whose name is in Latin-1 on a UTF-8 system ("Biblioteca é" with the single byte E9):
// the program opens it all the same, and reads its catalogue.
void CommandLineTest::folderNamedInAnotherEncodingOpens()
{
    const QByteArray name = QFile::encodeName(dir_.path()) + "/Biblioteca \xE9";
    QVERIFY(QDir().mkpath(dir_.filePath(QStringLiteral("preparada"))));
    QVERIFY(QFile::copy(QStringLiteral(VELK_SAMPLE_DIR "/VELK.mdb"), dir_.filePath(QStringLiteral("preparada/VELK.mdb"))));
    QCOMPARE(::rename(QFile::encodeName(dir_.filePath(QStringLiteral("preparada"))).constData(), name.constData()), 0);

    QByteArray programName("velk");
    QByteArray folderName = name;
    char* argv[] = {programName.data(), folderName.data()};
    const QStringList arguments = app::programArguments(2, argv);
    QCOMPARE(arguments.size(), 1);
    const app::StartDecision start = app::chooseInstallation(app::readCommandLine(arguments));
    QVERIFY2(start.goOn, qPrintable(start.message));
    QVERIFY(messages_.isEmpty());
    const auto books = jet::loadTable(data::databasePath(), QStringLiteral("Libros"));
    // Qt cannot name what is inside the folder: it goes as it came.
    const bool removed = ::unlink((name + "/VELK.mdb").constData()) == 0 && ::rmdir(name.constData()) == 0;
    QVERIFY2(books.has_value(), qPrintable(books.error().message));
    QCOMPARE(books.value()->rowCount(), 66);
    QVERIFY(removed);
}
#endif

void CommandLineTest::programAnswersHelpAndVersion_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("out");
    QTest::newRow("--help") << "--help" << app::helpText();
    QTest::newRow("-h") << "-h" << app::helpText();
    const QString version = QStringLiteral("VELK " VELK_VERSION "\nLector de archivos de Access: %1 (velk-mdbread " VELK_VERSION ")\n")
                                .arg(canonical(QStringLiteral(VELK_READER)));
    QTest::newRow("--version") << "--version" << version;
    QTest::newRow("-V") << "-V" << version;
}

void CommandLineTest::programAnswersHelpAndVersion()
{
    QFETCH(QString, argument);
    const Run run = runProgram(QStringLiteral(VELK_PROGRAM), {argument});
    QCOMPARE(run.err, QString());
    QTEST(run.out, "out");
    QCOMPARE(run.exitStatus, 0);
}

// Laid out as the package installs it: bin/velk and its reader among its private files (beside
// it on Windows).
void CommandLineTest::relocatedProgramRunsItsOwnReader()
{
    QTemporaryDir tree(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../velk-relocated-XXXXXX")));
    QVERIFY(tree.isValid());
    const QString program = tree.filePath(QStringLiteral("bin/") + kProgramName);
    const QString reader = QDir::cleanPath(tree.filePath(QStringLiteral("bin/" VELK_READER_FROM_PROGRAM "/") + kReaderName));
#ifndef Q_OS_WIN
    QVERIFY(reader != tree.filePath(QStringLiteral("bin/") + kReaderName));
#endif
    QVERIFY(placeAt(QStringLiteral(VELK_PROGRAM), program));
    QVERIFY(placeAt(QStringLiteral(VELK_READER), reader));
    const Run run = runProgram(program, {QStringLiteral("--version")});
    QCOMPARE(run.out, QStringLiteral("VELK " VELK_VERSION "\nLector de archivos de Access: %1 (velk-mdbread " VELK_VERSION ")\n")
                          .arg(canonical(reader)));
    QCOMPARE(run.exitStatus, 0);
}

void CommandLineTest::versionFailsWithoutTheReader()
{
    QTemporaryDir tree(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../velk-alone-XXXXXX")));
    QVERIFY(tree.isValid());
    const QString program = tree.filePath(kProgramName);
    QVERIFY(placeAt(QStringLiteral(VELK_PROGRAM), program));
    const Run run = runProgram(program, {QStringLiteral("--version")});
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, QStringLiteral("VELK " VELK_VERSION "\nNo se puede iniciar el lector de bases de datos de Access («%1»).\n")
                          .arg(QDir::toNativeSeparators(QFileInfo(tree.path()).canonicalFilePath() + u'/' + kReaderName)));
    QCOMPARE(run.exitStatus, 1);
}

QTEST_MAIN(CommandLineTest)
#include "tst_commandline.moc"
