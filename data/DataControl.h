#pragma once
// The object through which a screen reads the catalogue: it opens one record source on the
// database as a static, read-only record set, keeps one record current, moves through the set and
// tells its bound views. When shown it is drawn as its navigation bar: first, previous, its
// caption, next, last.
#include "Database.h"
#include "ReadControl.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <chrono>
#include <functional>

class QLabel;

namespace data {

class NavigationButton;

class DataControl : public QWidget {
    Q_OBJECT
public:
    using Opener = std::function<core::Result<jet::RecordSet>(const QString& databasePath, const QString& recordSource,
                                                             jet::ReadControl& reading)>;

    DataControl(const QString& name, const QString& recordSource, QWidget* parent = nullptr);

    // The database file; the installation's VELK.mdb unless set otherwise. Every record set is a
    // read-only snapshot, and a move before the first or past the last record keeps that record.
    QString databaseName() const { return databaseName_; }
    void setDatabaseName(const QString& path) { databaseName_ = path; }

    QString recordSource() const { return recordSource_; }
    void setRecordSource(const QString& source) { recordSource_ = source; }  // for the next refresh

    // Opens the record source (anew, when a set is open), first record current; false with the
    // reason when the engine fails, and then the previous set, current record and record source
    // stay as they were. The engine runs off the GUI thread while the windows paint and the
    // reader's input is dropped (forms::waitFor); a reading of the file that lasts shows a
    // progress window whose "Cancelar" (or closing it) stops the reading, and the refresh then
    // fails with jet::Fault::Cancelled, changing nothing. A catalogue protected with a password
    // is read once the reader types it (PasswordPrompt.h); cancelling that leaves the failure.
    core::Result<void> refresh();
    bool isOpen() const { return open_; }

    // Shows a record set worked out from the table shown (narrowed or put in another order), with
    // the statement that gives it as record source, without reading the file. The record that was
    // current stays current when the new set holds it, else the first is; views follow as after a
    // refresh.
    void showRecordSet(jet::RecordSet set, const QString& recordSource);

    // What the control shows, to be shown again after later refreshes (a step the reader
    // cancelled goes back to where it began).
    struct Shown {
        jet::RecordSet set;
        QString recordSource;
        QString loadedSource;
        int position = -1;
        bool open = false;
    };
    Shown shown() const { return {set_, recordSource_, loadedSource_, position_, open_}; }
    void showAgain(const Shown& shown);

    const jet::RecordSet& recordSet() const { return set_; }
    int recordCount() const { return set_.recordCount(); }
    int absolutePosition() const { return position_; }  // -1 when no record is current
    // The field of the current record; invalid for no value, no record or no such field.
    QVariant fieldValue(const QString& fieldName) const;

    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();
    void moveTo(int position);  // kept within the set

    // Replaces how record sources are opened (tests serve in-memory tables); it is called on a
    // worker thread.
    void setOpener(Opener opener) { opener_ = std::move(opener); }

    // How long a refresh runs before its progress window shows (the tests show it at once).
    static void setProgressWindowDelay(std::chrono::milliseconds delay);

signals:
    // A record became current: after opening or refreshing onto a record, or a move to another.
    void repositioned();
    // A new record set replaced the previous one (views refill).
    void recordSetChanged();
    // The current record changed, also to none (views show the new record).
    void currentChanged(int position);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    core::Result<void> readRecordSource();
    void layoutBar();

    QString databaseName_;
    QString recordSource_;
    QString loadedSource_;
    Opener opener_;
    jet::RecordSet set_;
    int position_ = -1;
    bool open_ = false;
    NavigationButton* first_;
    NavigationButton* previous_;
    NavigationButton* next_;
    NavigationButton* last_;
    QLabel* captionLabel_;
};

}  // namespace data
