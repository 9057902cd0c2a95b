#include "DataControls.h"

#include "DataControl.h"
#include "DataGrid.h"
#include "LookupCombo.h"
#include "TableDescriptions.h"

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
        if (const core::Result<void> refreshed = dc->refresh(); !refreshed) {
            if (error)
                *error = cannotRead(dc->databaseName(), dc->recordSource(), refreshed.failure());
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
