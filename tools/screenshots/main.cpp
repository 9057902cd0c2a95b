// Saves a picture of every screen and panel of VELK on the installed library, for a look by eye:
//   velk-screenshots <folder>
// and renders the list and record reports of each catalogue screen to PDF beside them.
#include "AppScreens.h"
#include "CatalogScreen.h"
#include "DataControl.h"
#include "ReportControl.h"
#include "Screen.h"
#include "ScreenRegistry.h"
#include "Startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>

using namespace forms;

namespace {
QString folder;

void save(const QString& screen, const QString& name)
{
    QApplication::processEvents();
    if (Screen* s = ScreenRegistry::instance().find(screen))
        s->grab().save(QDir(folder).filePath(name + ".png"));
}

void click(const QString& screen, const QString& control)
{
    if (Screen* s = ScreenRegistry::instance().find(screen))
        if (auto* b = qobject_cast<QAbstractButton*>(s->control(control)))
            b->click();
}

void catalogue(const QString& screen, const QString& prefix, int record)
{
    auto* s = qobject_cast<catalog::CatalogScreen*>(Show(screen));
    if (!s)
        return;
    save(screen, prefix + "-1-criterios");
    click(screen, "Command4");
    s->control<data::DataControl>("Data1")->moveTo(record);
    save(screen, prefix + "-2-lista");
    auto* report = s->reportControl();
    report->setReportFile(s->profile().listReportFile);
    report->setSelectionFormula(s->vfiltro());
    report->renderToPdf(QDir(folder).filePath(prefix + "-lista.pdf"));
    click(screen, "Command5");
    save(screen, prefix + "-3-ficha");
    report->setReportFile(s->profile().recordReportFile);
    report->setSelectionFormula(s->profile().recordFilterPrefix
                                + s->control<data::DataControl>("Data1")->fieldValue("IdFicha").toString());
    report->renderToPdf(QDir(folder).filePath(prefix + "-ficha.pdf"));
    click(screen, "Command8");
    save("Ubica_Frm", "ubica");
    click("Ubica_Frm", "Command1");
    click(screen, "Command7");
    click(screen, "Command6");
    click(screen, "Command2");
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    app::prepareApplication(application);
    app::defineScreens();
    ScreenRegistry::instance().setEndHandler([] {});
    Show("Portada_Frm");
    save("Portada_Frm", "portada");
    click("Portada_Frm", "Command2");
    save("Creditos_Frm", "creditos");
    click("Creditos_Frm", "Command1");
    click("Portada_Frm", "Command1");
    save("Menu_Frm", "menu-1");
    click("Menu_Frm", "Command4");
    save("Menu_Frm", "menu-2-reconstruccion");
    click("Menu_Frm", "Command6");
    click("Menu_Frm", "Command5");
    save("Menu_Frm", "menu-3-descripcion");
    click("Menu_Frm", "Command7");
    catalogue("Libros_Frm", "libros", 1);
    catalogue("Revistas_Frm", "revistas", 2);
    return 0;
}
