/*
 * Makes the data controls, grids and lookup combos a layout table asks for, then refreshes every
 * data control of a screen before the screen is used. withDataOpen runs openAll and, on a failure,
 * drops the screen and tells the reader why, except when the reader cancelled the reading.
 */
#include "DataControls.h"

#include "DataControl.h"
#include "DataGrid.h"
#include "Faults.h"
#include "LookupCombo.h"
#include "MessageBox.h"
#include "TableDescriptions.h"

#include <QDir>

namespace data {

QWidget* makeControl(const forms::ControlSpec& spec, QWidget* parent)
{
    switch (spec.kind) {
    case forms::Kind::DataControl: {
        // Carries the design-time record source that openAll reads on the first refresh.
        auto* dc = new DataControl(spec.name, spec.resource, parent);
        dc->setVisible(spec.visible);
        return dc;
    }
    case forms::Kind::Grid:
        // Grids and combos start unbound and show nothing until bound to a data control.
        return new DataGrid(parent);
    case forms::Kind::LookupCombo:
        return new LookupCombo(parent);
    default:
        return nullptr;
    }
}

core::Result<void> openAll(QWidget* screen)
{
    // A missing screen has nothing to open and counts as success.
    if (!screen)
        return {};
    // Searches the screen's whole tree of children, not only its direct children.
    const QList<DataControl*> dataControls = screen->findChildren<DataControl*>();
    for (DataControl* dc : dataControls) {
        // Stops at the first failure; controls refreshed before it stay open with their sets.
        if (const core::Result<void> refreshed = dc->refresh(); !refreshed)
            return core::Error{cannotRead(dc->databaseName(), dc->recordSource(), refreshed.error()),
                               refreshed.error().code};
    }
    return {};
}

core::Result<void> openAll(const forms::Controls& controls)
{
    // The data controls are found through the screen that holds the tabbed controls.
    for (const QPointer<QWidget>& w : controls.tabOrder())
        if (w)
            return openAll(w->window());
    return {};
}

std::unique_ptr<forms::Screen> withDataOpen(std::unique_ptr<forms::Screen> screen, const QString& title)
{
    if (const core::Result<void> opened = openAll(screen->controls()); !opened) {
        // The screen is destroyed before the message shows, so it never appears half-loaded.
        screen.reset();
        // A load the reader cancelled leaves the program as it was: there is nothing to tell.
        if (jet::faultOf(opened.error()) != jet::Fault::Cancelled)
            forms::showMessage(nullptr, {opened.error().message, title, forms::MessageIcon::Critical});
        return nullptr;
    }
    return screen;
}

}  // namespace data
