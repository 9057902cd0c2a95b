#pragma once
// The books screen and the periodicals screen: one kind of screen, two profiles. Three stacked
// panels (criteria, result list, record sheet), the search, the counter and printing.
#include "CatalogProfile.h"
#include "Screen.h"

namespace data {
class DataControl;
}
namespace reports {
class ReportControl;
}

namespace catalog {

class CatalogScreen : public forms::Screen {
    Q_OBJECT
public:
    // Null when the screen's data controls cannot open the catalogue (the reader has been told).
    static forms::Screen* create(const CatalogProfile& profile);
    static forms::Screen* createLibros() { return create(librosProfile()); }
    static forms::Screen* createRevistas() { return create(revistasProfile()); }

    const CatalogProfile& profile() const { return profile_; }
    const QString& vfiltro() const { return vfiltro_; }
    reports::ReportControl* reportControl() const { return CrystalReport1; }

    void Form_Load() override;
    void Command1_Click();  // "Imprimir"
    void Command2_Click();  // "Regresar" on the criteria panel
    void Command3_Click();  // "Limpiar selección"
    void Command4_Click();  // "Realizar consulta"
    void Command5_Click();  // "Ver ficha completa"
    void Command6_Click();  // "Regresar" on the result list
    void Command7_Click();  // "Regresar" on the record sheet
    void Command8_Click();  // "?"
    void Command9_Click();  // "Imprimir ficha"
    void Data1_Reposition();

private:
    explicit CatalogScreen(const CatalogProfile& profile);
    void setPanels(bool criteria, bool list, bool sheet);
    bool refreshData1();
    QString criterionText(const CriterionRow& row) const;
    std::vector<struct CriterionInput> criteriaInputs() const;

    const CatalogProfile& profile_;
    QString vfiltro_;
    data::DataControl* Data1 = nullptr;
    reports::ReportControl* CrystalReport1 = nullptr;
};

}  // namespace catalog
