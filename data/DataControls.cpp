#include "DataControls.h"

#include "DataControl.h"
#include "DataGrid.h"
#include "LookupCombo.h"

#include <QDir>

namespace data {

QWidget* makeControl(const forms::ControlSpec& spec, QWidget* parent)
{
    switch (spec.kind) {
    case forms::Kind::DataControl: {
        auto* dc = new DataControl(spec.name, spec.resource, parent);
        dc->setVisible(spec.visible);
        return dc;
    }
    case forms::Kind::Grid:
        return new DataGrid(parent);
    case forms::Kind::LookupCombo:
        return new LookupCombo(parent);
    default:
        return nullptr;
    }
}

bool openAll(QWidget* screen, QString* error)
{
    if (!screen)
        return true;
    const QList<DataControl*> dataControls = screen->findChildren<DataControl*>();
    for (DataControl* dc : dataControls) {
        QString reason;
        if (!dc->refresh(&reason)) {
            if (error)
                *error = QStringLiteral("No se pudo abrir «%1» en la base de datos %2.\n\n%3")
                             .arg(dc->recordSource(), QDir::toNativeSeparators(dc->databaseName()), reason);
            return false;
        }
    }
    return true;
}

bool openAll(const forms::Controls& controls, QString* error)
{
    // The data controls are found through the screen that holds the tabbed controls.
    for (const QPointer<QWidget>& w : controls.tabOrder())
        if (w)
            return openAll(w->window(), error);
    return true;
}

}  // namespace data
