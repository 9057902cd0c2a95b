#include "Startup.h"

#include "BundledFonts.h"
#include "CommandLine.h"
#include "FolderLinks.h"
#include "Installation.h"
#include "MessageBox.h"
#include "SaveTraces.h"
#include "Terminal.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QList>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

StartDecision refuse(const QString& message, Telling telling)
{
    writeToTerminal(stderr, QStringLiteral("velk: %1\n").arg(message));
    const StartDecision refused{false, kExitRefused, message};
    if (telling == Telling::TerminalAndWindow)
        forms::showMessage(nullptr, {refused.message, QStringLiteral("VELK"), forms::MessageIcon::Critical});
    return refused;
}

// A message of Qt's while the application object is being made, for later.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// While the application object is being made: the command line Qt reads, and its messages held.
struct Making {
    int* argc;
    char** argv;
    QList<HeldMessage> held;
};
Making* making = nullptr;

// Qt ends a run it cannot give a platform to (no display) with a fatal message of its own; this
// run ends instead with a Spanish one, and without the warnings that led there.
[[noreturn]] void endWithoutDisplay()
{
    const CommandLine line = readCommandLine(programArguments(*making->argc, making->argv));
    if (chooseInstallation(line, Telling::TerminalOnly).goOn)
        writeToTerminal(stderr, QStringLiteral("velk: %1\n").arg(noDisplayMessage()));
    removeLinksOfThisRun();
    std::_Exit(kExitRefused);  // Qt is half made: nothing of it may run on the way out
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        endWithoutDisplay();
    making->held.append({type, QByteArray(context.category), text});
}

QString sentence(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

}  // namespace

std::optional<int> answerOnTerminal(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine line = readCommandLine(arguments);
    if (line.request == CommandLine::Request::Help) {
        writeToTerminal(stdout, helpText());
        return kExitOk;
    }
    if (line.request == CommandLine::Request::Version) {
        // The reader is looked for relative to this program, which only an application object knows.
        const QCoreApplication application(argc, argv);
        const VersionAnswer answer = versionText();
        writeToTerminal(answer.exitStatus == kExitOk ? stdout : stderr, answer.text);
        return answer.exitStatus;
    }
    return std::nullopt;
}

std::unique_ptr<QApplication> makeApplication(int& argc, char** argv)
{
    Making made{&argc, argv, {}};
    making = &made;
    const QtMessageHandler previous = qInstallMessageHandler(holdMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    making = nullptr;
    for (const HeldMessage& message : made.held)
        qt_message_output(message.type,
                          QMessageLogContext(nullptr, 0, nullptr, message.category.isNull() ? nullptr : message.category.constData()),
                          message.text);
    return application;
}

QString noDisplayMessage()
{
    return QStringLiteral("No hay ninguna pantalla en la que VELK pueda abrir sus ventanas.");
}

void prepareApplication(QApplication& application)
{
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (const core::Result<QStringList> fonts = loadBundledFonts(); !fonts)
        qWarning("%s", qPrintable(fonts.error().message));  // the system's faces serve instead
    QGuiApplication::setDesktopFileName(QStringLiteral(VELK_APP_ID));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    // The program ends when no screen is left, not when the last window closes: a screen may be
    // loaded and hidden.
    application.setQuitOnLastWindowClosed(false);
}

StartDecision chooseInstallation(const CommandLine& line, Telling telling)
{
    data::useInstallationFolder(QString());
    if (line.request == CommandLine::Request::Refused)
        return refuse(sentence(line.error) + QStringLiteral(" Pruebe «velk --help»."), telling);
    if (line.folder.isEmpty())
        return {};
    const QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(line.folder));
    if (const core::Result<void> check = data::checkInstallationFolder(folder); !check)
        return refuse(check.error().message, telling);
    data::useInstallationFolder(folder);
    return {};
}

void removeLeftoversOfEarlierRuns()
{
    reports::removeLeftoversOfSaves();
    removeOldFolderLinks();
}

}  // namespace app
