#pragma once
// What became of a print, as the system's print service tells it, and how the reader is told.
// "Enviado" only ever means that the print service took the job.
#include <QString>

namespace reports {

struct JobFate {
    enum class Kind {
        Sent,         // the print service took the job for the printer
        Waiting,      // it took it, but the printer is stopped: the job waits in its queue
        Refused,      // the printer did not take the job
        ServiceDown,  // the print service is not running: nothing reached it
        Failed,       // the job could not be made or handed over
        Cancelled,    // the reader cancelled: nothing was sent, or what was sent was withdrawn
    };
    Kind kind = Kind::Failed;
    QString reason;  // Refused, Failed: why, in the reader's terms, as a clause without a full stop
};

// Why a printer did not take a job.
enum class Refusal {
    NotAccepting,      // set to refuse jobs by whoever looks after the printers
    NotInstalled,      // removed meanwhile
    NoPermission,
    OverLimit,         // the reader's quota
    FormatNotTaken,
    TooBig,
    SettingsNotTaken,  // a setting chosen in the print dialog
};
JobFate refused(Refusal why);

// The line at the foot of the preview once the print has ended.
QString printStatusText(const JobFate& fate, const QString& printer);
// The message the reader must read (a job that waits, or one that did not go); empty otherwise.
QString printMessageText(const JobFate& fate, const QString& printer);

// A list typed in the print dialog's "Páginas" field that is not one.
QString notAPageListText(const QString& typed);

// Why there is nothing to print on: no printer installed, or a print service that is not running.
QString noPrinterText(bool serviceRunning);

}  // namespace reports
