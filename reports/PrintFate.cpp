/*
 * Turns what became of a print into the Spanish texts the reader sees. refused maps each Refusal
 * to a Refused fate whose reason is a bare clause, and printMessageText sets that clause after the
 * printer's name. printStatusText gives the single line for the foot of the preview.
 * printMessageText gives the message that must be read, empty when the print went or was
 * cancelled. The service-down sentence and the advice to save as PDF are shared, so every text
 * that leaves the reader without a printer words them alike.
 */
#include "PrintFate.h"

namespace reports {
namespace {

// Closes every text that leaves no way to print, offering the PDF route instead.
const QString kSaveInstead = QStringLiteral("Puede guardar el informe como PDF con «Guardar como PDF…».");

// Returned without a full stop, so that one caller can follow it with a colon and the other with a
// comma.
QString serviceDown()
{
    return QStringLiteral("El servicio de impresión del sistema no está en marcha");
}

}  // namespace

// Each reason starts in lower case and has no full stop, because printMessageText writes it after
// "no ha aceptado el informe: " and adds the stop itself.
JobFate refused(Refusal why)
{
    switch (why) {
    case Refusal::NotAccepting:
        return {JobFate::Kind::Refused, QStringLiteral("no admite trabajos en este momento (quien administra las impresoras "
                                                       "la ha puesto a rechazarlos)")};
    case Refusal::NotInstalled:
        return {JobFate::Kind::Refused, QStringLiteral("ya no está instalada en el sistema")};
    case Refusal::NoPermission:
        return {JobFate::Kind::Refused, QStringLiteral("no tiene permiso para imprimir en ella")};
    case Refusal::OverLimit:
        return {JobFate::Kind::Refused, QStringLiteral("se ha llegado al límite de lo que puede imprimir en ella")};
    case Refusal::FormatNotTaken:
        return {JobFate::Kind::Refused, QStringLiteral("no admite documentos PDF")};
    case Refusal::TooBig:
        return {JobFate::Kind::Refused, QStringLiteral("el informe es demasiado grande para ella")};
    // SettingsNotTaken falls through to the text after the switch, which also answers for any
    // value outside the enumeration.
    case Refusal::SettingsNotTaken:
        break;
    }
    return {JobFate::Kind::Refused, QStringLiteral("no admite alguno de los ajustes elegidos en el diálogo de impresión")};
}

QString printStatusText(const JobFate& fate, const QString& printer)
{
    switch (fate.kind) {
    case JobFate::Kind::Sent:
        return QStringLiteral("Informe enviado a la impresora «%1».").arg(printer);
    case JobFate::Kind::Waiting:
        return QStringLiteral("Informe en la cola de la impresora «%1», que está detenida.").arg(printer);
    case JobFate::Kind::Cancelled:
        return QStringLiteral("Impresión cancelada: no se ha enviado nada a la impresora «%1».").arg(printer);
    // These three kinds share one status line, since their cause is told in printMessageText.
    case JobFate::Kind::Refused:
    case JobFate::Kind::ServiceDown:
    case JobFate::Kind::Failed:
        break;
    }
    return QStringLiteral("No se ha impreso el informe: no ha llegado a la impresora «%1».").arg(printer);
}

QString printMessageText(const JobFate& fate, const QString& printer)
{
    switch (fate.kind) {
    case JobFate::Kind::Sent:
    // A sent or cancelled print already has its status line, and no message is needed.
    case JobFate::Kind::Cancelled:
        return {};
    case JobFate::Kind::Waiting:
        return QStringLiteral("La impresora «%1» está detenida. El informe espera en su cola y se imprimirá cuando "
                              "vuelva a estar en marcha.")
            .arg(printer);
    case JobFate::Kind::Refused:
        // With the reason "no admite documentos PDF" this reads "La impresora «X» no ha aceptado
        // el informe: no admite documentos PDF. No se ha impreso nada."
        return QStringLiteral("La impresora «%1» no ha aceptado el informe: %2. No se ha impreso nada.")
            .arg(printer, fate.reason);
    case JobFate::Kind::ServiceDown:
        // ServiceDown carries no reason, so the text is built only from the shared sentences.
        return QStringLiteral("%1: el informe no se ha enviado a la impresora «%2». %3").arg(serviceDown(), printer, kSaveInstead);
    case JobFate::Kind::Failed:
        break;
    }
    // Failed, and any kind not listed, takes fate.reason as a clause without a full stop.
    return QStringLiteral("No se pudo enviar el informe a la impresora «%1»: %2.").arg(printer, fate.reason);
}

QString notAPageListText(const QString& typed)
{
    return QStringLiteral("«%1» no es una lista de páginas: escriba páginas y tramos separados por comas, como «1-3, 5».")
        .arg(typed);
}

QString noPrinterText(bool serviceRunning)
{
    // The flag tells a print service that does not answer apart from a machine with no printer
    // installed.
    if (!serviceRunning)
        return QStringLiteral("%1, así que no se puede imprimir. %2").arg(serviceDown(), kSaveInstead);
    return QStringLiteral("No hay ninguna impresora instalada. %1").arg(kSaveInstead);
}

}  // namespace reports
