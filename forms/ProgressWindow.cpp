#include "ProgressWindow.h"

#include "Waiting.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <memory>

namespace forms {
namespace {
constexpr int kLookEveryMs = 50;
}  // namespace

ProgressWindow::ProgressWindow(QWidget* parent, ProgressSpec spec)
    // Nothing to resize, minimise or maximise: a title and the close button.
    : QProgressDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      spec_(std::move(spec)),
      text_(new QLabel(this)),
      bar_(new QProgressBar(this))
{
    setWindowTitle(spec_.title);
    setWindowModality(Qt::ApplicationModal);
    // The wait shows the window and ends it: nothing of Qt's own timing, nothing hidden on a cancel.
    setAutoReset(false);
    setAutoClose(false);
    text_->setWordWrap(true);
    text_->setFixedWidth(400);
    setLabel(text_);
    setBar(bar_);
    setCancelButtonText(QStringLiteral("Cancelar"));
    cancelButton_ = findChild<QPushButton*>();
    cancelButton_->setAutoDefault(false);
    cancelButton_->setDefault(false);
    // "Cancelar" cancels, and the dialog stays until the work has ended: Qt's dialog would hide on
    // its canceled(). (It made these connections by name: they are undone by name.)
    disconnect(this, SIGNAL(canceled()), this, SLOT(cancel()));
    disconnect(cancelButton_, SIGNAL(clicked()), this, SIGNAL(canceled()));
    connect(cancelButton_, &QPushButton::clicked, this, &ProgressWindow::cancelWork);
    // Escape is a close request, through the dialog's own key handling (reject()): the shortcut
    // Qt's dialog keeps for it is input the wait drops, as every shortcut of the windows behind.
    for (QShortcut* shortcut : findChildren<QShortcut*>())
        shortcut->setEnabled(false);

    auto* look = new QTimer(this);
    connect(look, &QTimer::timeout, this, &ProgressWindow::showProgress);
    look->start(kLookEveryMs);
    setFixedSize(sizeHint());
    showProgress();
}

void ProgressWindow::showProgress()
{
    if (cancelled_ || !spec_.look)
        return;
    const Progress progress = spec_.look();
    showText(progress.text);
    const auto clamped = [](qint64 n) { return int(std::clamp<qint64>(n, 0, INT_MAX)); };
    bar_->setMaximum(clamped(progress.total));
    bar_->setValue(progress.total > 0 ? clamped(progress.done) : 0);
}

void ProgressWindow::showText(const QString& text)
{
    if (text == labelText())
        return;
    setLabelText(text);
    setFixedSize(sizeHint());  // the text's lines decide the height; the reader resizes nothing
}

void ProgressWindow::reject()
{
    closeRequested();
}

void ProgressWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();  // the wait ends the window, once the work has ended
    closeRequested();
}

void ProgressWindow::closeRequested()
{
    if (spec_.closingCancels)
        cancelWork();
}

void ProgressWindow::cancelWork()
{
    if (cancelled_)
        return;
    cancelled_ = true;
    if (spec_.cancel)
        spec_.cancel();
    showText(QStringLiteral("Cancelando…"));
    cancelButton_->setEnabled(false);
}

void waitWithProgress(QWidget* parent, const std::function<void()>& work, const ProgressSpec& spec)
{
    waitShowing(work, {spec.after, [&] { return std::make_unique<ProgressWindow>(parent, spec); },
                       [](QWidget& window) { static_cast<ProgressWindow&>(window).showProgress(); }});
}

}  // namespace forms
