#pragma once
// The books screen and the periodicals screen: one kind of screen, two profiles. Three stacked
// panels (criteria, result list, record sheet), the search, the counter and printing.
#include "CatalogProfile.h"
#include "DataControl.h"
#include "Screen.h"

#include <QPointer>

#include <memory>

namespace reports {
class ReportControl;
}

namespace catalog {

struct CriterionInput;
class ResultListTools;
class ShownSelection;

class CatalogScreen : public forms::Screen {
    Q_OBJECT
public:
    // Null when the screen's data controls cannot open the catalogue (the reader has been told).
    static std::unique_ptr<forms::Screen> create(const CatalogProfile& profile);
    static std::unique_ptr<forms::Screen> createBooks() { return create(booksProfile()); }
    static std::unique_ptr<forms::Screen> createPeriodicals() { return create(periodicalsProfile()); }

    const CatalogProfile& profile() const { return profile_; }
    // The report filter of the last search; empty until the first search.
    const QString& lastSearchFilter() const { return lastSearchFilter_; }
    reports::ReportControl* reportControl() const { return reportControl_; }
    ResultListTools* listTools() const { return listTools_; }
    ShownSelection* shownSelection() const { return shown_; }

    void load() override;
    void search();             // "Realizar consulta"
    void clearCriteria();      // "Limpiar selección"
    void returnToMenu();       // "Regresar" on the criteria panel
    void showSheet();          // "Ver ficha completa"
    void showCriteria();       // "Regresar" on the result list
    void showList();           // "Regresar" on the record sheet
    void showLocationCodes();  // "?"
    void printSelection();     // "Imprimir"
    void printRecord();        // "Imprimir ficha"
    void showPosition();       // the counter, whenever a record becomes current

private:
    // The three stacked panels; exactly one is shown at a time.
    enum class Panel { Criteria, List, Sheet };

    explicit CatalogScreen(const CatalogProfile& profile);
    void showPanel(Panel shown);
    bool refreshSelection(const data::DataControl::Shown& before);
    QString criterionText(const CriterionRow& row) const;
    std::vector<CriterionInput> criteriaInputs() const;

    const CatalogProfile& profile_;
    QString lastSearchFilter_;
    QPointer<data::DataControl> selection_;  // Data1: the whole table, or the last search's records
    reports::ReportControl* reportControl_ = nullptr;  // a child of the screen
    ShownSelection* shown_ = nullptr;                  // the list as narrowed and sorted; a child
    ResultListTools* listTools_ = nullptr;             // a child of the screen
};

}  // namespace catalog
