#include "ReportPreviewWindow.h"

#include "MessageBox.h"
#include "PageCounter.h"
#include "PrintPlan.h"
#include "PrintService.h"
#include "ReportOutput.h"
#include "ReportPageView.h"
#include "ReportProgress.h"
#include "ReportRenderer.h"
#include "SaveDialogFolder.h"
#include "Waiting.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace reports {
namespace {

// What the reader typed in the dialog's free "Páginas" field when the dialog did not make pages of
// it (the field is Qt's own, on the systems whose dialog has it); a null text otherwise.
QString unreadPageList(const QPrintDialog& dialog)
{
    const auto* chosen = dialog.findChild<const QRadioButton*>(QStringLiteral("pagesRadioButton"));
    const auto* field = dialog.findChild<const QLineEdit*>(QStringLiteral("pagesLineEdit"));
    if (!chosen || !field || !chosen->isChecked() || dialog.printer()->printRange() == QPrinter::PageRange)
        return {};
    return field->text();
}

}  // namespace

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
    layOutOn(QPageLayout());
}

// Lays the report out on `page` (the report file's own when not valid), from its first page.
void ReportPreviewWindow::layOutOn(const QPageLayout& page)
{
    counter_.reset();
    renderer_ = std::make_unique<ReportRenderer>(report_, printDate_, page);
    pagination_ = Pagination();
    view_->setPages(renderer_.get(), &pagination_);
    counter_ = std::make_unique<PageCounter>(report_, printDate_, renderer_->pageLayout(), nullptr);
    connect(counter_.get(), &PageCounter::pagesFound, this, &ReportPreviewWindow::takeFoundPages);
    showPageNumber();
    emit pageCountChanged(pagination_.pageCount(), pagination_.complete());
}

QPageLayout ReportPreviewWindow::pageLayout() const
{
    return renderer_->pageLayout();
}

// Waits for the count of pages, with a progress window and "Cancelar" if it lasts; false when the
// reader cancelled it.
bool ReportPreviewWindow::countAllPages()
{
    if (pagination_.complete())
        return true;
    WorkMonitor monitor;
    Pagination pages = pagination_;
    bool counted = false;
    runWithProgress(this, {title_, QString()}, monitor, [&, report = report_, page = pageLayout()] {
        counted = ReportRenderer(report, printDate_, page).findAllPages(pages, monitor);
    });
    if (!counted)
        return false;
    counter_.reset();  // the rest of its count is known
    pagination_ = std::move(pages);
    view_->pagesChanged();
    showPageNumber();
    emit pageCountChanged(pagination_.pageCount(), pagination_.complete());
    return true;
}

void ReportPreviewWindow::takeFoundPages()
{
    if (!counter_)
        return;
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
    return ReportRun{report_, printDate_, title_, pagination_, 0, pageLayout()};
}

void ReportPreviewWindow::printReport()
{
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        forms::showMessage(this, {noPrinterText(printServiceRunning()), title_, forms::MessageIcon::Warning});
        return;
    }
    if (!countAllPages()) {
        status_->showMessage(QStringLiteral("Impresión cancelada."));
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter().isNull() ? QPrinterInfo::availablePrinters().first()
                                                             : QPrinterInfo::defaultPrinter(),
                     QPrinter::HighResolution);
    printer.setDocName(title_);
    printer.setPageLayout(pageLayout());
    // Qt 6.4's dialog takes a list typed in its free "Páginas" field only when the printer already
    // has pages chosen (it checks those, not the list): every page is, which "Todas" clears.
    QPageRanges everyPage;
    everyPage.addRange(1, pagination_.pageCount());
    printer.setPageRanges(everyPage);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    // A file is saved with "Guardar como PDF…", which never leaves half a file behind.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setMinMax(1, pagination_.pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const QString list = unreadPageList(dialog); !list.isNull()) {
        forms::showMessage(this, {notAPageListText(list), title_, forms::MessageIcon::Warning});
        return;
    }
    printOn(printer);
}

void ReportPreviewWindow::printOn(QPrinter& printer)
{
    const PrintPlan plan = planPrint(*report_, printDate_, printer.pageLayout());
    if (!plan.page.isEquivalentTo(pageLayout()))
        layOutOn(plan.page);
    const JobFate fate = printPages(this, run(), printer, plan.placement);
    status_->showMessage(printStatusText(fate, printer.printerName()));
    const QString message = printMessageText(fate, printer.printerName());
    if (!message.isEmpty())
        forms::showMessage(this, {message, title_,
                                  fate.kind == JobFate::Kind::Waiting ? forms::MessageIcon::None : forms::MessageIcon::Warning});
}

void ReportPreviewWindow::saveAsPdf()
{
    const QString suggested =
        QDir(forms::saveDialogFolder()).filePath(QFileInfo(report_->definition.filePath).completeBaseName() + ".pdf");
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
        forms::rememberSaveFolder(pdfPath);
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
