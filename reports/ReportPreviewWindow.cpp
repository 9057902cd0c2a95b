#include "ReportPreviewWindow.h"

#include "MessageBox.h"
#include "ReportPdf.h"
#include "ReportRenderer.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <QVBoxLayout>

namespace reports {

ReportPreviewWindow::ReportPreviewWindow(std::shared_ptr<const PreparedReport> report, const QString& title,
                                         QDate printDate, QWidget* parent)
    : QWidget(parent, Qt::Window),
      report_(std::move(report)),
      title_(title),
      printDate_(printDate),
      previewPrinter_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title_);
    previewPrinter_->setOutputFormat(QPrinter::PdfFormat);  // a preview needs no printer
    ReportRenderer(*report_, printDate_).applyPageSetup(previewPrinter_.get());

    preview_ = new QPrintPreviewWidget(previewPrinter_.get(), this);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, &ReportPreviewWindow::paintPreview);

    auto* tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addAction(QStringLiteral("Imprimir…"), this, &ReportPreviewWindow::printReport);
    tools->addAction(QStringLiteral("Guardar como PDF…"), this, &ReportPreviewWindow::saveAsPdf);
    tools->addSeparator();
    tools->addAction(QStringLiteral("Anterior"), this, [this] { preview_->setCurrentPage(preview_->currentPage() - 1); });
    tools->addAction(QStringLiteral("Siguiente"), this, [this] { preview_->setCurrentPage(preview_->currentPage() + 1); });
    auto* pageLabel = new QLabel(tools);
    pageLabel->setContentsMargins(8, 0, 8, 0);
    tools->addWidget(pageLabel);
    const auto showPage = [this, pageLabel] {
        pageLabel->setText(QStringLiteral("Página %1 de %2").arg(preview_->currentPage()).arg(preview_->pageCount()));
    };
    connect(preview_, &QPrintPreviewWidget::previewChanged, pageLabel, showPage);
    tools->addSeparator();
    tools->addAction(QStringLiteral("Ampliar"), preview_, [this] { preview_->zoomIn(); });
    tools->addAction(QStringLiteral("Reducir"), preview_, [this] { preview_->zoomOut(); });
    tools->addAction(QStringLiteral("Ancho de página"), preview_, &QPrintPreviewWidget::fitToWidth);
    tools->addSeparator();
    tools->addAction(QStringLiteral("Cerrar"), this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(preview_);
    resize(900, 720);
}

ReportPreviewWindow::~ReportPreviewWindow() = default;

int ReportPreviewWindow::pageCount() const
{
    preview_->updatePreview();
    return preview_->pageCount();
}

void ReportPreviewWindow::setReport(std::shared_ptr<const PreparedReport> report, QDate printDate)
{
    report_ = std::move(report);
    printDate_ = printDate;
    ReportRenderer(*report_, printDate_).applyPageSetup(previewPrinter_.get());
    preview_->updatePreview();
    preview_->setCurrentPage(1);
}

void ReportPreviewWindow::paintPreview(QPrinter* printer)
{
    ReportRenderer(*report_, printDate_).render(printer);
}

void ReportPreviewWindow::printReport()
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        warn(QStringLiteral("No hay ninguna impresora instalada. Puede guardar el informe como PDF con «Guardar como PDF…»."));
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter().isNull() ? QPrinterInfo::availablePrinters().first()
                                                             : QPrinterInfo::defaultPrinter(),
                     QPrinter::HighResolution);
    printer.setDocName(title_);
    const ReportRenderer renderer(*report_, printDate_);
    renderer.applyPageSetup(&printer);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (renderer.render(&printer) == 0)
        warn(QStringLiteral("No se pudo imprimir el informe en la impresora «%1».").arg(printer.printerName()));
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
    const core::Result<int> pages = writeReportPdf(*report_, pdfPath, title_, printDate_);
    if (!pages)
        warn(pages.error());
    return pages.ok();
}

void ReportPreviewWindow::warn(const QString& text)
{
    forms::showMessage(this, {text, title_, forms::MessageIcon::Warning});
}

}  // namespace reports
