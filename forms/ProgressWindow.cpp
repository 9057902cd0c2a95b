#include "ProgressWindow.h"

#include "Waiting.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <memory>

namespace forms {
namespace {
constexpr int kLookEveryMs = 50;
}  // namespace

ProgressWindow::ProgressWindow(QWidget* parent, ProgressSpec spec)
    : QDialog(parent),
      spec_(std::move(spec)),
      text_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      cancelButton_(new QPushButton(QStringLiteral("Cancelar"), this))
{
    setWindowTitle(spec_.title);
    setWindowModality(Qt::ApplicationModal);
    // Nothing to resize, minimise or maximise: a title and the close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    text_->setWordWrap(true);
    text_->setFixedWidth(400);
    cancelButton_->setAutoDefault(false);
    cancelButton_->setDefault(false);
    connect(cancelButton_, &QPushButton::clicked, this, &ProgressWindow::cancelWork);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addLayout(buttons);

    auto* look = new QTimer(this);
    connect(look, &QTimer::timeout, this, &ProgressWindow::showProgress);
    look->start(kLookEveryMs);
    showProgress();
}

void ProgressWindow::showProgress()
{
    if (cancelled_ || !spec_.look)
        return;
    const Progress progress = spec_.look();
    text_->setText(progress.text);
    const auto clamped = [](qint64 n) { return int(std::clamp<qint64>(n, 0, INT_MAX)); };
    bar_->setMaximum(clamped(progress.total));
    bar_->setValue(progress.total > 0 ? clamped(progress.done) : 0);
}

void ProgressWindow::reject()
{
    if (spec_.closingCancels)
        cancelWork();
}

void ProgressWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();  // the wait ends the window, once the work has ended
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
    text_->setText(QStringLiteral("Cancelando…"));
    cancelButton_->setEnabled(false);
}

void waitWithProgress(QWidget* parent, const std::function<void()>& work, const ProgressSpec& spec)
{
    waitShowing(work, {spec.after, [&] { return std::make_unique<ProgressWindow>(parent, spec); },
                       [](QWidget& window) { static_cast<ProgressWindow&>(window).showProgress(); }});
}

}  // namespace forms
