#include "ReportPreviewWindow.h"

#include "MessageBox.h"
#include "PageCounter.h"
#include "ReportOutput.h"
#include "ReportPageView.h"
#include "ReportRenderer.h"
#include "Waiting.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace reports {

ReportPreviewWindow::ReportPreviewWindow(std::shared_ptr<const PreparedReport> report, const QString& title,
                                         QDate printDate, QWidget* parent)
    : QWidget(parent, Qt::Window), title_(title)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title_);
    view_ = new ReportPageView(this);

    // Every button is a handler: none runs while another handler waits (forms::unlessWaiting).
    auto* tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto button = [&](const QString& text, std::function<void()> handler) {
        tools->addAction(text, this, forms::unlessWaiting(std::move(handler)));
    };
    button(QStringLiteral("Imprimir…"), [this] { printReport(); });
    button(QStringLiteral("Guardar como PDF…"), [this] { saveAsPdf(); });
    tools->addSeparator();
    button(QStringLiteral("Anterior"), [this] { view_->setCurrentPage(view_->currentPage() - 1); });
    button(QStringLiteral("Siguiente"), [this] { view_->setCurrentPage(view_->currentPage() + 1); });
    pageLabel_ = new QLabel(tools);
    pageLabel_->setContentsMargins(8, 0, 8, 0);
    tools->addWidget(pageLabel_);
    connect(view_, &ReportPageView::currentPageChanged, this, &ReportPreviewWindow::showPageNumber);
    tools->addSeparator();
    button(QStringLiteral("Ampliar"), [this] { view_->zoomIn(); });
    button(QStringLiteral("Reducir"), [this] { view_->zoomOut(); });
    button(QStringLiteral("Ancho de página"), [this] { view_->fitToWidth(); });
    tools->addSeparator();
    button(QStringLiteral("Cerrar"), [this] { close(); });
    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(view_);
    layout->addWidget(status_);
    resize(900, 720);
    placeOverParent();
    setReport(std::move(report), printDate);
}

// Centred over the window it opens from, as Qt places it, but within the screen's free area: the
// screens stand in the screen's top-left corner, and Windows puts a window where Qt says, so the
// preview began above and left of the screen's edge, its title bar out of reach.
void ReportPreviewWindow::placeOverParent()
{
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* shownOn = over ? over->screen() : nullptr;
    if (!shownOn)
        return;
    const QRect area = shownOn->availableGeometry();
    QRect place(QPoint(), size());
    place.moveCenter(over->frameGeometry().center());
    place.moveLeft(std::clamp(place.left(), area.left(), std::max(area.left(), area.right() - place.width())));
    place.moveTop(std::clamp(place.top(), area.top(), std::max(area.top(), area.bottom() - place.height())));
    move(place.topLeft());
}

ReportPreviewWindow::~ReportPreviewWindow() = default;

void ReportPreviewWindow::setReport(std::shared_ptr<const PreparedReport> report, QDate printDate)
{
    counter_.reset();  // the pages of the last run are no longer wanted
    report_ = std::move(report);
    printDate_ = printDate;
    renderer_ = std::make_unique<ReportRenderer>(report_, printDate_);
    pagination_ = Pagination();
    view_->setPages(renderer_.get(), &pagination_);
    counter_ = std::make_unique<PageCounter>(report_, printDate_, nullptr);
    connect(counter_.get(), &PageCounter::pagesFound, this, &ReportPreviewWindow::takeFoundPages);
    showPageNumber();
}

void ReportPreviewWindow::takeFoundPages()
{
    bool complete = false;
    const std::vector<FlowPosition> found = counter_->takeFound(complete);
    pagination_.append(found, complete);
    view_->pagesChanged();
    showPageNumber();
    emit pageCountChanged(pagination_.pageCount(), pagination_.complete());
}

void ReportPreviewWindow::showPageNumber()
{
    const QString text = QStringLiteral("Página %1 de %2").arg(view_->currentPage() + 1).arg(pagination_.pageCount());
    pageLabel_->setText(pagination_.complete() ? text : text + QStringLiteral(" (contando…)"));
}

QString ReportPreviewWindow::statusText() const
{
    return status_->currentMessage();
}

QStringList ReportPreviewWindow::pageTexts(int page)
{
    return renderer_->pageTexts(pagination_.start(page), page, pagination_.pageCount());
}

ReportRun ReportPreviewWindow::run() const
{
    return ReportRun{report_, printDate_, title_, pagination_};
}

void ReportPreviewWindow::printReport()
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        forms::showMessage(this, {QStringLiteral("No hay ninguna impresora instalada. Puede guardar el informe como PDF "
                                                 "con «Guardar como PDF…»."),
                                  title_, forms::MessageIcon::Warning});
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter().isNull() ? QPrinterInfo::availablePrinters().first()
                                                             : QPrinterInfo::defaultPrinter(),
                     QPrinter::HighResolution);
    printer.setDocName(title_);
    renderer_->applyPageSetup(&printer);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    switch (printPages(this, run(), printer)) {
    case OutputEnd::Done:
        status_->showMessage(QStringLiteral("Informe enviado a la impresora «%1».").arg(printer.printerName()));
        break;
    case OutputEnd::Cancelled:
        status_->showMessage(QStringLiteral("Impresión cancelada."));
        break;
    case OutputEnd::Failed:
        status_->showMessage(QStringLiteral("No se pudo imprimir el informe."));
        break;
    }
}

void ReportPreviewWindow::saveAsPdf()
{
    const QString suggested = QDir::home().filePath(QFileInfo(report_->definition.filePath).completeBaseName() + ".pdf");
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Guardar el informe como PDF"), suggested,
                                                      QStringLiteral("Documentos PDF (*.pdf)"));
    if (!path.isEmpty())
        savePdfTo(path);
}

bool ReportPreviewWindow::savePdfTo(const QString& pdfPath)
{
    const QString shown = QDir::toNativeSeparators(pdfPath);
    switch (savePdfFile(this, run(), pdfPath)) {
    case OutputEnd::Done:
        status_->showMessage(QStringLiteral("Informe guardado en «%1».").arg(shown));
        return true;
    case OutputEnd::Cancelled:
        status_->showMessage(QStringLiteral("Guardado cancelado: «%1» no se ha escrito ni cambiado.").arg(shown));
        return false;
    case OutputEnd::Failed:
        status_->showMessage(QStringLiteral("No se pudo guardar «%1».").arg(shown));
        return false;
    }
    return false;
}

}  // namespace reports
