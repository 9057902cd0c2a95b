/*
 * Opens a data control's record source on a worker thread behind a delayed progress window, keeps
 * the current record and draws the navigation bar. A refresh goes refresh, then readRecordSource,
 * then the opener; refresh repeats the reading after each password the reader types. Every change
 * of set or record emits recordSetChanged, then currentChanged, then repositioned when a record is
 * current, so bound views refill before they move. Once a set is shown, set_, position_,
 * loadedSource_ and open_ change together, so a failed reading leaves all four as they were.
 */
#include "DataControl.h"

#include "FilePasswords.h"
#include "Faults.h"
#include "Installation.h"
#include "NavigationButton.h"
#include "PasswordPrompt.h"
#include "ProgressWindow.h"
#include "TableDescriptions.h"
#include "Waiting.h"

#include <QApplication>
#include <QDir>
#include <QLabel>

#include <algorithm>
#include <optional>

namespace data {

namespace {

// Shared by every data control, so a change through setProgressWindowDelay holds for all later
// refreshes.
std::chrono::milliseconds progressWindowDelay{1000};

forms::Progress readingProgress(const jet::ReadControl& reading, const QString& what)
{
    // Read anew on each poll of the progress window while the worker fills the counts.
    const qint64 done = qint64(reading.rowsRead());
    // Zero or less means the total is not known, and the text then gives only the count read.
    const qint64 total = qint64(reading.announcedRows());
    const QString rows = total > 0 ? QStringLiteral("%L1 de %L2 fichas leídas").arg(done).arg(total)
                                   : QStringLiteral("%L1 fichas leídas").arg(done);
    return {QStringLiteral("Leyendo %1…\n%2").arg(what, rows), done, total};
}

// The progress window stands over the screen once it is shown; over the window the reader is in
// while the screen is still loading.
QWidget* progressParent(QWidget* control)
{
    QWidget* screen = control->window();
    return screen->isVisible() ? screen : QApplication::activeWindow();
}

// The screen's title names the progress window; a screen without a title gets a fixed name
// instead.
QString progressTitle(QWidget* control)
{
    const QString title = control->window()->windowTitle();
    return title.isEmpty() ? QStringLiteral("VELK") : title;
}

}  // namespace

void DataControl::setProgressWindowDelay(std::chrono::milliseconds delay)
{
    progressWindowDelay = delay;
}

// The database path is taken from databasePath() now, so a later change of folder or override does
// not reach a control already made.
DataControl::DataControl(const QString& name, const QString& recordSource, QWidget* parent)
    : QWidget(parent),
      databaseName_(databasePath()),
      recordSource_(recordSource),
      opener_([](const QString& path, const QString& source, jet::ReadControl& reading) {
          // The read control is handed to the engine so the progress window can read its counts
          // and Cancelar can stop it.
          return jet::openRecordSource(path, source, &reading);
      }),
      first_(new NavigationButton(NavigationButton::First, this)),
      previous_(new NavigationButton(NavigationButton::Previous, this)),
      next_(new NavigationButton(NavigationButton::Next, this)),
      last_(new NavigationButton(NavigationButton::Last, this)),
      captionLabel_(new QLabel(name, this))
{
    setObjectName(name);
    setAccessibleName(name);
    captionLabel_->setAlignment(Qt::AlignCenter);
    captionLabel_->setAutoFillBackground(true);
    captionLabel_->setBackgroundRole(QPalette::Base);
    connect(first_, &QAbstractButton::clicked, this, forms::unlessWaiting([this] { moveFirst(); }));
    connect(previous_, &QAbstractButton::clicked, this, forms::unlessWaiting([this] { movePrevious(); }));
    connect(next_, &QAbstractButton::clicked, this, forms::unlessWaiting([this] { moveNext(); }));
    connect(last_, &QAbstractButton::clicked, this, forms::unlessWaiting([this] { moveLast(); }));
    // Lays out the bar at once for the initial size; resizeEvent lays it out again on each later
    // size.
    layoutBar();
}

core::Result<void> DataControl::refresh()
{
    // Loops only while the engine asks for a password: each pass reads again with the password
    // just remembered, so a wrong one prompts again, this time marked as wrong.
    for (;;) {
        const core::Result<void> read = readRecordSource();
        const jet::Fault why = read ? jet::Fault::None : jet::faultOf(read.error());
        if (why != jet::Fault::PasswordNeeded && why != jet::Fault::WrongPassword)
            return read;
        const std::optional<QString> password = askForPassword(window(), databaseName_, why == jet::Fault::WrongPassword);
        // The reader cancelled the prompt, so the password failure itself is returned.
        if (!password)
            return read;
        jet::rememberPassword(databaseName_, *password);
    }
}

core::Result<void> DataControl::readRecordSource()
{
    // Reading a table can take seconds: the windows paint meanwhile (see Waiting.h), and the
    // reader may stop a reading that lasts.
    jet::ReadControl reading;
    // The work lambda fills this; it is dereferenced below, so waitWithProgress must have run the
    // work to its end before it returns.
    std::optional<core::Result<jet::RecordSet>> opened;
    // The opener, path and source are copied into the work, so the worker thread reads none of
    // this control's members; only opened and reading are shared by reference.
    forms::waitWithProgress(
        progressParent(this),
        [&, opener = opener_, path = databaseName_, source = recordSource_] { opened.emplace(opener(path, source, reading)); },
        {progressTitle(this), [&, what = describeRecordSource(recordSource_)] { return readingProgress(reading, what); },
         [&] { reading.cancel(); }, true, progressWindowDelay});
    // On failure set_, position_ and open_ are left untouched and no signal is emitted.
    if (!opened->has_value()) {
        if (open_)
            recordSource_ = loadedSource_;  // the source always describes the set shown
        return opened->error();
    }
    set_ = std::move(*opened).value();
    loadedSource_ = recordSource_;
    open_ = true;
    // An empty set leaves no current record, so repositioned is not emitted below.
    position_ = set_.recordCount() > 0 ? 0 : -1;
    emit recordSetChanged();
    emit currentChanged(position_);
    if (position_ >= 0)
        emit repositioned();
    return {};
}

void DataControl::showRecordSet(jet::RecordSet set, const QString& recordSource)
{
    // Remembered by table row, since record numbers differ between the old and new set.
    const int shownRow = position_ >= 0 ? set_.tableRow(position_) : -1;
    set_ = std::move(set);
    recordSource_ = loadedSource_ = recordSource;
    open_ = true;
    position_ = set_.recordCount() > 0 ? 0 : -1;
    // For example, when record 2 of the old set is table row 7 and the narrowed set holds row 7 as
    // its record 0, position_ becomes 0; when no record has row 7, the first record stays current.
    for (int record = 0; shownRow >= 0 && record < set_.recordCount(); ++record) {
        if (set_.tableRow(record) == shownRow) {
            position_ = record;
            break;
        }
    }
    // Emitted even when the position did not change, since the set behind it did.
    emit recordSetChanged();
    emit currentChanged(position_);
    if (position_ >= 0)
        emit repositioned();
}

// Restores the saved state wholesale without reading the file and emits the same signals as a
// refresh.
void DataControl::showAgain(const Shown& shown)
{
    set_ = shown.set;
    recordSource_ = shown.recordSource;
    loadedSource_ = shown.loadedSource;
    position_ = shown.position;
    open_ = shown.open;
    emit recordSetChanged();
    emit currentChanged(position_);
    if (position_ >= 0)
        emit repositioned();
}

QVariant DataControl::fieldValue(const QString& fieldName) const
{
    // No current record, which is also the case for an empty or unopened set.
    if (position_ < 0)
        return {};
    const int field = set_.fieldIndex(fieldName);
    if (field < 0)
        return {};
    return set_.value(position_, field);
}

void DataControl::moveTo(int position)
{
    const int count = set_.recordCount();
    // On an empty set, no move is made; this also covers moveLast, which asks for -1 then.
    if (count == 0)
        return;
    // For example, with 5 records moveTo(7) goes to 4; moveNext on the last record clamps to that
    // record and is then dropped below without a signal.
    position = std::clamp(position, 0, count - 1);
    if (position == position_)
        return;
    position_ = position;
    emit currentChanged(position_);
    emit repositioned();
}

void DataControl::moveFirst() { moveTo(0); }
void DataControl::movePrevious() { moveTo(position_ - 1); }
void DataControl::moveNext() { moveTo(position_ + 1); }
void DataControl::moveLast() { moveTo(set_.recordCount() - 1); }

void DataControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutBar();
}

void DataControl::layoutBar()
{
    // Buttons keep a narrow, fixed share of the bar; the caption takes what is left between them.
    const int h = height();
    const int w = width();
    // The button width is the bar's height, but at most 12 and at most a fifth of the width, and
    // never under 1. For example, a 100 by 20 bar gives 12-pixel buttons and a 52-pixel caption
    // starting at 24; at 30 wide the buttons are 6.
    const int button = std::max(1, std::min({h, 12, w / 5}));
    first_->setGeometry(0, 0, button, h);
    previous_->setGeometry(button, 0, button, h);
    // The caption's width never goes below zero on a bar narrower than four buttons.
    captionLabel_->setGeometry(2 * button, 0, std::max(0, w - 4 * button), h);
    next_->setGeometry(w - 2 * button, 0, button, h);
    last_->setGeometry(w - button, 0, button, h);
}

}  // namespace data
