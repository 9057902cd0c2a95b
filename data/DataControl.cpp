#include "DataControl.h"

#include "Installation.h"
#include "NavigationButton.h"
#include "Waiting.h"

#include <QDir>
#include <QLabel>

#include <algorithm>

namespace data {

DataControl::DataControl(const QString& name, const QString& recordSource, QWidget* parent)
    : QWidget(parent),
      databaseName_(databasePath()),
      recordSource_(recordSource),
      opener_(&jet::openRecordSource),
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
    connect(first_, &QAbstractButton::clicked, this, &DataControl::moveFirst);
    connect(previous_, &QAbstractButton::clicked, this, &DataControl::movePrevious);
    connect(next_, &QAbstractButton::clicked, this, &DataControl::moveNext);
    connect(last_, &QAbstractButton::clicked, this, &DataControl::moveLast);
    layoutBar();
}

core::Result<void> DataControl::refresh()
{
    // Reading a table can take seconds: the windows paint meanwhile (see Waiting.h).
    core::Result<jet::RecordSet> opened = forms::waitFor(
        [opener = opener_, path = databaseName_, source = recordSource_] { return opener(path, source); });
    if (!opened) {
        if (open_)
            recordSource_ = loadedSource_;  // the source always describes the set shown
        return opened.error();
    }
    set_ = std::move(opened).value();
    loadedSource_ = recordSource_;
    open_ = true;
    position_ = set_.recordCount() > 0 ? 0 : -1;
    emit recordSetChanged();
    emit currentChanged(position_);
    if (position_ >= 0)
        emit repositioned();
    return {};
}

void DataControl::showRecordSet(jet::RecordSet set, const QString& recordSource)
{
    const int shownRow = position_ >= 0 ? set_.tableRow(position_) : -1;
    set_ = std::move(set);
    recordSource_ = loadedSource_ = recordSource;
    open_ = true;
    position_ = set_.recordCount() > 0 ? 0 : -1;
    for (int record = 0; shownRow >= 0 && record < set_.recordCount(); ++record) {
        if (set_.tableRow(record) == shownRow) {
            position_ = record;
            break;
        }
    }
    emit recordSetChanged();
    emit currentChanged(position_);
    if (position_ >= 0)
        emit repositioned();
}

QVariant DataControl::fieldValue(const QString& fieldName) const
{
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
    if (count == 0)
        return;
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
    const int button = std::max(1, std::min({h, 12, w / 5}));
    first_->setGeometry(0, 0, button, h);
    previous_->setGeometry(button, 0, button, h);
    captionLabel_->setGeometry(2 * button, 0, std::max(0, w - 4 * button), h);
    next_->setGeometry(w - 2 * button, 0, button, h);
    last_->setGeometry(w - button, 0, button, h);
}

}  // namespace data
