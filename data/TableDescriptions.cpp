#include "TableDescriptions.h"

#include "Faults.h"
#include "Statement.h"

#include <QDir>
#include <QHash>

namespace data {

QString describeTable(const QString& table)
{
    static const QHash<QString, QString> descriptions{
        {QStringLiteral("libros"), QStringLiteral("el catálogo de libros")},
        {QStringLiteral("revistas"), QStringLiteral("el catálogo de publicaciones periódicas")},
        {QStringLiteral("catlib_lugares"), QStringLiteral("la lista de lugares de los libros")},
        {QStringLiteral("catlib_disciplina"), QStringLiteral("la lista de materias de los libros")},
        {QStringLiteral("catlib_idioma"), QStringLiteral("la lista de idiomas de los libros")},
        {QStringLiteral("catrev_lugar"), QStringLiteral("la lista de lugares de las publicaciones periódicas")},
        {QStringLiteral("catrev_disciplina"), QStringLiteral("la lista de materias de las publicaciones periódicas")},
        {QStringLiteral("catrev_idioma"), QStringLiteral("la lista de idiomas de las publicaciones periódicas")},
        {QStringLiteral("siglas"), QStringLiteral("la lista de códigos de ubicación")},
    };
    return descriptions.value(table.toLower(), QStringLiteral("la tabla «%1»").arg(table));
}

QString describeRecordSource(const QString& recordSource)
{
    const auto statement = jet::Statement::parse(recordSource);
    return describeTable(statement ? statement.value().table : recordSource.trimmed());
}

QString cannotRead(const QString& databasePath, const QString& recordSource, const core::Error& failure)
{
    const QString what = describeRecordSource(recordSource);
    QString reason = failure.message;
    if (jet::faultOf(failure) == jet::Fault::NoSuchTable) {
        const auto statement = jet::Statement::parse(recordSource);
        reason = QStringLiteral("El archivo «%1» no la tiene (%2): no es el catálogo de la biblioteca o está dañado.")
                     .arg(QDir::toNativeSeparators(databasePath), statement ? statement.value().table : recordSource);
    }
    return QStringLiteral("No se puede leer %1.\n\n%2").arg(what, reason);
}

}  // namespace data
