// Saves a picture of every screen and panel of VELK on an installed library, for a look by eye:
//   velk-screenshots <folder> [installation folder]
// with the preview of each catalogue screen's list report, and renders its list and record reports
// to PDF beside them.
#include "AppScreens.h"
#include "BundledFonts.h"
#include "CatalogScreen.h"
#include "DataControl.h"
#include "ReportControl.h"
#include "ReportPreviewWindow.h"
#include "Screen.h"
#include "Installation.h"
#include "ScreenNames.h"
#include "ScreenRegistry.h"
#include "Startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>

using namespace forms;

namespace {
// Set by main before any picture is taken; every PNG and PDF is written into this folder.
QString folder;

// Pending events are handled first so the grab shows the effect of the last click; if the screen
// is not loaded, nothing is saved.
void save(const QString& screen, const QString& name)
{
    QApplication::processEvents();
    if (Screen* s = ScreenRegistry::instance().find(screen))
        s->grab().save(QDir(folder).filePath(name + ".png"));
}

// Does nothing when the screen is not loaded or the control is not a button, so a skipped step
// only leaves its picture out.
void click(const QString& screen, const QString& control)
{
    if (Screen* s = ScreenRegistry::instance().find(screen))
        if (auto* b = qobject_cast<QAbstractButton*>(s->control(control)))
            b->click();
}

// Walks one catalogue screen in a fixed order: the list must be filled before moveTo, and the
// record report reads IdFicha from the record moved to.
void catalogue(const QString& screen, const QString& prefix, int record)
{
    auto* s = qobject_cast<catalog::CatalogScreen*>(showScreen(screen));
    if (!s)
        return;
    save(screen, prefix + "-1-criterios");
    click(screen, "Command4");
    s->control<data::DataControl>("Data1")->moveTo(record);
    save(screen, prefix + "-2-lista");
    auto* report = s->reportControl();
    click(screen, "Command1");  // "Imprimir": the preview window
    if (reports::ReportPreviewWindow* preview = report->preview()) {
        // Waits on new events rather than spinning, so the picture is taken only once the preview
        // has counted all its pages.
        while (!preview->pageCountFinal())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
        preview->grab().save(QDir(folder).filePath(prefix + "-vista-previa.png"));
        preview->close();
    }
    // The list report is set again with the screen's last search filter, so the PDF holds the same
    // records as the list.
    report->setReportFile(data::installedFile(s->profile().listReport));
    report->setSelectionFormula(s->lastSearchFilter());
    report->renderToPdf(QDir(folder).filePath(prefix + "-lista.pdf"));
    click(screen, "Command5");
    save(screen, prefix + "-3-ficha");
    report->setReportFile(data::installedFile(s->profile().recordReport));
    // The filter is the profile's prefix followed by the current record's IdFicha, so only that
    // one record is rendered.
    report->setSelectionFormula(s->profile().recordFilterPrefix
                                + s->control<data::DataControl>("Data1")->fieldValue("IdFicha").toString());
    report->renderToPdf(QDir(folder).filePath(prefix + "-ficha.pdf"));
    click(screen, "Command8");
    save(screens::kLocationCodes, "ubica");
    click(screens::kLocationCodes, "Command1");
    click(screen, "Command7");
    click(screen, "Command6");
    click(screen, "Command2");
}
}  // namespace

int main(int argc, char** argv)
{
    app::chooseFontEngine();  // as velk does
    QApplication application(argc, argv);
    // With no argument the pictures go to the current directory; mkpath also creates any missing
    // parent folders.
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    app::prepareApplication(application);
    // Arguments after the output folder go to the installation choice; exit code 2 when it says
    // not to go on.
    if (!app::chooseInstallation(app::readCommandLine(application.arguments().mid(2))).goOn)
        return 2;
    app::defineScreens();
    ScreenRegistry::instance().setEndHandler([] {});
    showScreen(screens::kCover);
    save(screens::kCover, "portada");
    click(screens::kCover, "Command2");
    save(screens::kCredits, "creditos");
    click(screens::kCredits, "Command1");
    click(screens::kCover, "Command1");
    save(screens::kMenu, "menu-1");
    click(screens::kMenu, "Command4");
    save(screens::kMenu, "menu-2-reconstruccion");
    click(screens::kMenu, "Command6");
    click(screens::kMenu, "Command5");
    save(screens::kMenu, "menu-3-descripcion");
    click(screens::kMenu, "Command7");
    // The record moved to before the record pictures: position 1 for books, 2 for periodicals.
    catalogue(screens::kBooks, "libros", 1);
    catalogue(screens::kPeriodicals, "revistas", 2);
    return 0;
}
