/*
 * Turns a report file's bytes into a ReportDefinition. loadReportFile checks the path, readability
 * and size before parsing, and reads at most one byte past the bound. parseReportFile hands the
 * bytes to a ReportFileParser made for that one file. The parser decodes the text and requires the
 * magic line before anything else except blanks and comments. It then sends each "key: value"
 * line, by its normalized key, to a reader that fills def_. Readers report failure through
 * setError, which keeps a single Spanish message naming the file and line in error_; parse returns
 * that as the error and, at the end, checks the required keys.
 */
#include "ReportFile.h"

#include "ReportText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <map>

namespace reports {
namespace {

// Compared ignoring case and after simplified(), so "velk  INFORME 1" with extra blanks also
// passes.
const QString magicLine = QStringLiteral("VELK informe 1");

// "Título", "titulo" and "TÍTULO" are the same key: case and accents do not count.
QString normalizedKey(QStringView key)
{
    // Example: " TÍTULO" is trimmed and lowered to "título", whose "í" decomposes into "i" plus a
    // combining accent; dropping non-spacing marks leaves "titulo".
    const QString decomposed = key.trimmed().toString().toLower().normalized(QString::NormalizationForm_D);
    QString plain;
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            plain.append(c);
    return plain;
}

// State lives for one parse: def_ collects the definition, seen_ the single keys already given,
// lineNumber_ the line being read and error_ the last message.
class ReportFileParser {
public:
    explicit ReportFileParser(QString filePath) : filePath_(std::move(filePath)) { def_.filePath = filePath_; }

    core::Result<ReportDefinition> parse(const QByteArray& contents)
    {
        // A refusal while decoding carries its own line, which the message then cites.
        const ReportText decoded = decodeReportText(contents);
        if (decoded.refused)
            return fail(decoded.line, decoded.problem);
        // Lines are split on '\n' only; a trailing '\r' is removed by the trimmed() that follows.
        const QStringList lines = decoded.text.split(u'\n');
        bool sawMagic = false;
        for (int i = 0; i < lines.size(); ++i) {
            // One-based, as messages show it; 0 in setError means the problem belongs to no line.
            const int lineNumber = i + 1;
            const QString line = lines[i].trimmed();
            // Blank lines and lines starting with '#' are skipped both before and after the magic
            // line.
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            if (!sawMagic) {
                if (line.simplified().compare(magicLine, Qt::CaseInsensitive) != 0)
                    return fail(lineNumber, QStringLiteral("no es un informe de VELK: la primera línea debe ser «%1»")
                                                .arg(magicLine));
                sawMagic = true;
                continue;
            }
            // parseLine has already written the message to error_.
            if (!parseLine(line, lineNumber))
                return core::Error{error_};
        }
        // A file holding nothing but blanks and comments ends here.
        if (!sawMagic)
            return fail(0, QStringLiteral("está vacío"));
        // The kind has a default in ReportDefinition but must still be written; the table and
        // title are checked by value, since their readers refuse an empty one.
        if (!seen_.contains(QStringLiteral("tipo")))
            return fail(0, QStringLiteral("le falta la línea «tipo: lista» o «tipo: ficha»"));
        if (def_.table.isEmpty())
            return fail(0, QStringLiteral("le falta la línea «tabla:» con el nombre de la tabla"));
        if (def_.title.isEmpty())
            return fail(0, QStringLiteral("le falta la línea «título:»"));
        if (def_.body.isEmpty())
            return fail(0, QStringLiteral("no dice qué imprimir de cada ficha (líneas «línea:», «texto:»…)"));
        return def_;
    }

private:
    bool parseLine(const QString& line, int lineNumber)
    {
        // Only the first colon splits, so "texto: Observaciones: | Observaciones" gives key
        // "texto" and value "Observaciones: | Observaciones".
        const qsizetype colon = line.indexOf(u':');
        // A line without a colon is all key with an empty value, which is how "raya" and "espacio"
        // are written.
        const QString key = normalizedKey(colon < 0 ? QStringView(line) : QStringView(line).first(colon));
        const QString value = colon < 0 ? QString() : line.sliced(colon + 1).trimmed();
        // Kept in a member because readers receive only the value.
        lineNumber_ = lineNumber;

        using Handler = bool (ReportFileParser::*)(const QString&);
        // Built once; its keys are already normalized, so "Orientación:" finds "orientacion".
        static const std::map<QString, Handler> handlers = {
            {QStringLiteral("tipo"), &ReportFileParser::readKind},
            {QStringLiteral("tabla"), &ReportFileParser::readTable},
            {QStringLiteral("orden"), &ReportFileParser::readOrder},
            {QStringLiteral("papel"), &ReportFileParser::readPaper},
            {QStringLiteral("orientacion"), &ReportFileParser::readOrientation},
            {QStringLiteral("margenes"), &ReportFileParser::readMargins},
            {QStringLiteral("letra"), &ReportFileParser::readFont},
            {QStringLiteral("titulo"), &ReportFileParser::readTitle},
            {QStringLiteral("encabezado"), &ReportFileParser::readHeading},
            {QStringLiteral("linea"), &ReportFileParser::readBodyLine},
            {QStringLiteral("texto"), &ReportFileParser::readBodyText},
            {QStringLiteral("seccion"), &ReportFileParser::readSection},
            {QStringLiteral("raya"), &ReportFileParser::readRule},
            {QStringLiteral("espacio"), &ReportFileParser::readSpace},
        };
        const auto handler = handlers.find(key);
        // Without a colon the whole line is quoted; with one, only the unknown key is.
        if (handler == handlers.end())
            return setError(lineNumber, colon < 0
                                            ? QStringLiteral("no se entiende «%1»; cada línea es «clave: valor»").arg(line)
                                            : QStringLiteral("clave desconocida «%1»").arg(line.first(colon).trimmed()));
        // These keys may appear once; heading and body keys may repeat. A repeat cites the line of
        // the first, taken from seen_.
        static const QStringList singleKeys = {"tipo", "tabla", "orden", "papel", "orientacion", "margenes", "letra", "titulo"};
        if (singleKeys.contains(key)) {
            if (seen_.contains(key))
                return setError(lineNumber, QStringLiteral("«%1» ya se dio en la línea %2")
                                                .arg(line.first(colon).trimmed()).arg(seen_[key]));
            seen_[key] = lineNumber;
        }
        // Calls the matching reader on this parser through its member pointer.
        return (this->*handler->second)(value);
    }

    bool readKind(const QString& value)
    {
        // The value is normalized like a key, so "Lista", "LISTA" and " lista " are all accepted.
        const QString kind = normalizedKey(value);
        if (kind == u"lista")
            def_.kind = ReportKind::List;
        else if (kind == u"ficha")
            def_.kind = ReportKind::Sheet;
        else
            return setError(lineNumber_, QStringLiteral("el tipo «%1» no existe; escriba «lista» o «ficha»").arg(value));
        return true;
    }

    bool readTable(const QString& value)
    {
        if (value.isEmpty())
            return setError(lineNumber_, QStringLiteral("falta el nombre de la tabla"));
        def_.table = value;
        return true;
    }

    bool readOrder(const QString& value)
    {
        if (value.isEmpty())
            return setError(lineNumber_, QStringLiteral("falta el campo por el que se ordenan las fichas"));
        def_.orderField = value;
        return true;
    }

    bool readPaper(const QString& value)
    {
        // Spanish and English names are both accepted: "Carta" or "Letter", "Oficio" or "Legal".
        const QString paper = normalizedKey(value);
        if (paper == u"a4")
            def_.page.size = QPageSize::A4;
        else if (paper == u"carta" || paper == u"letter")
            def_.page.size = QPageSize::Letter;
        else if (paper == u"oficio" || paper == u"legal")
            def_.page.size = QPageSize::Legal;
        else
            return setError(lineNumber_, QStringLiteral("el papel «%1» no existe; escriba «A4», «Carta» u «Oficio»").arg(value));
        return true;
    }

    bool readOrientation(const QString& value)
    {
        const QString orientation = normalizedKey(value);
        if (orientation == u"vertical")
            def_.page.orientation = QPageLayout::Portrait;
        else if (orientation == u"horizontal")
            def_.page.orientation = QPageLayout::Landscape;
        else
            return setError(lineNumber_, QStringLiteral("la orientación «%1» no existe; escriba «vertical» u «horizontal»").arg(value));
        return true;
    }

    bool readMargins(const QString& value)
    {
        // Blanks separate the numbers and a comma may be the decimal mark: "20 15,5 20 15" gives
        // left 20, top 15.5, right 20, bottom 15. Two or three numbers are refused.
        const QStringList words = value.split(u' ', Qt::SkipEmptyParts);
        QList<qreal> mm;
        for (const QString& word : words) {
            bool ok = false;
            const qreal number = QString(word).replace(u',', u'.').toDouble(&ok);
            // Each margin must lie between 0 and 100 mm, both included.
            if (!ok || number < 0 || number > 100)
                return setError(lineNumber_, QStringLiteral("«%1» no es un margen válido (milímetros, de 0 a 100)").arg(word));
            mm << number;
        }
        if (mm.size() == 1)
            def_.page.marginsMm = QMarginsF(mm[0], mm[0], mm[0], mm[0]);
        else if (mm.size() == 4)
            def_.page.marginsMm = QMarginsF(mm[0], mm[1], mm[2], mm[3]);
        else
            return setError(lineNumber_, QStringLiteral("escriba un margen para todos los lados o cuatro: izquierdo, superior, derecho e inferior"));
        return true;
    }

    bool readFont(const QString& value)
    {
        // The size is the word after the last blank: "Liberation Sans 10" gives family "Liberation
        // Sans" and 10 points. "10" alone leaves the family empty (the usual face). An empty value
        // fails as a number.
        const qsizetype lastBlank = value.lastIndexOf(u' ');
        const QString sizeText = value.sliced(lastBlank + 1);
        bool ok = false;
        const qreal points = QString(sizeText).replace(u',', u'.').toDouble(&ok);
        if (!ok || points < 5 || points > 30)
            return setError(lineNumber_, QStringLiteral("la letra se escribe como familia y tamaño en puntos (de 5 a 30), como «Liberation Sans 10»"));
        def_.fontFamily = lastBlank < 0 ? QString() : value.first(lastBlank).trimmed();
        def_.fontPoints = points;
        return true;
    }

    bool readTitle(const QString& value)
    {
        if (value.isEmpty())
            return setError(lineNumber_, QStringLiteral("el título está vacío"));
        def_.title = value;
        return true;
    }

    bool readHeading(const QString& value)
    {
        // Headings may repeat and are kept in file order; an empty value is kept as an empty
        // heading.
        def_.headings << value;
        return true;
    }

    bool readBodyLine(const QString& value)
    {
        // Parts are separated by ';' and empty pieces are skipped: "Autor | Autor; ; Año | Año"
        // gives two parts.
        BodyItem item{BodyItem::Kind::Line, {}, {}, lineNumber_};
        for (const QString& piece : value.split(u';')) {
            if (piece.trimmed().isEmpty())
                continue;
            FieldPart part;
            if (!readPart(piece, part))
                return false;
            item.parts << part;
        }
        if (item.parts.isEmpty())
            return setError(lineNumber_, QStringLiteral("la línea no tiene nada que imprimir"));
        def_.body << item;
        return true;
    }

    bool readBodyText(const QString& value)
    {
        FieldPart part;
        if (!readPart(value, part))
            return false;
        // readPart runs first, so a missing name after '|' reports that message rather than this
        // one.
        if (!part.hasField() || value.contains(u';'))
            return setError(lineNumber_, QStringLiteral("«texto:» lleva un rótulo y un campo, como «texto: Observaciones: | Observaciones»"));
        def_.body << BodyItem{BodyItem::Kind::Text, {part}, {}, lineNumber_};
        return true;
    }

    bool readSection(const QString& value)
    {
        if (value.isEmpty())
            return setError(lineNumber_, QStringLiteral("la sección no tiene texto"));
        def_.body << BodyItem{BodyItem::Kind::Section, {}, value, lineNumber_};
        return true;
    }

    bool readRule(const QString& value)
    {
        if (!value.isEmpty())
            return setError(lineNumber_, QStringLiteral("«raya» no lleva nada detrás"));
        def_.body << BodyItem{BodyItem::Kind::Rule, {}, {}, lineNumber_};
        return true;
    }

    bool readSpace(const QString& value)
    {
        if (!value.isEmpty())
            return setError(lineNumber_, QStringLiteral("«espacio» no lleva nada detrás"));
        def_.body << BodyItem{BodyItem::Kind::Space, {}, {}, lineNumber_};
        return true;
    }

    // "Caption | Field" or "Caption | Name one / Name two" or a fixed "Caption".
    bool readPart(const QString& piece, FieldPart& part)
    {
        // Splits at the first '|'. "Autor | Autor / Autores" gives caption "Autor" and names
        // ["Autor", "Autores"]; with no '|' the part is fixed text with no names.
        const qsizetype bar = piece.indexOf(u'|');
        part.caption = (bar < 0 ? piece : piece.first(bar)).trimmed();
        if (bar < 0)
            return true;
        // An empty name, as in "Autor |" or "Autor | A //", is refused.
        for (const QString& name : piece.sliced(bar + 1).split(u'/')) {
            if (name.trimmed().isEmpty())
                return setError(lineNumber_, QStringLiteral("falta el nombre del campo después de «|» en «%1»").arg(piece.trimmed()));
            part.fieldNames << name.trimmed();
        }
        return true;
    }

    bool setError(int lineNumber, const QString& problem)
    {
        // Only the first message is ever returned, because every caller stops as soon as a reader
        // returns false.
        error_ = lineNumber > 0
                     ? QStringLiteral("El archivo de informe «%1» no es válido, línea %2: %3.").arg(shownPath(filePath_)).arg(lineNumber).arg(problem)
                     : QStringLiteral("El archivo de informe «%1» no es válido: %2.").arg(shownPath(filePath_), problem);
        return false;
    }

    core::Result<ReportDefinition> fail(int lineNumber, const QString& problem)
    {
        setError(lineNumber, problem);
        return core::Error{error_};
    }

    QString filePath_;
    ReportDefinition def_;
    std::map<QString, int> seen_;
    int lineNumber_ = 0;
    QString error_;
};

}  // namespace

core::Result<ReportDefinition> parseReportFile(const QByteArray& contents, const QString& filePath)
{
    return ReportFileParser(filePath).parse(contents);
}

core::Result<ReportDefinition> loadReportFile(const QString& filePath)
{
    const QFileInfo info(filePath);
    // An empty path is answered before any file check is made.
    if (filePath.isEmpty())
        return core::Error{QStringLiteral("No se ha indicado el archivo de informe.")};
    if (!info.exists())
        return core::Error{QStringLiteral("No se encuentra el archivo de informe «%1».").arg(shownPath(filePath))};
    QFile file(filePath);
    // The reason chosen, in order: the path is a folder, reading is not permitted, or QFile's own
    // error text.
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return core::Error{QStringLiteral("No se puede leer el archivo de informe «%1»: %2.")
                              .arg(shownPath(filePath), info.isDir() ? QStringLiteral("es una carpeta")
                                             : !info.isReadable() ? QStringLiteral("no hay permiso para leerlo")
                                                                  : file.errorString())};
    // Refused from its size on disk, before anything is read.
    if (info.size() > kMostReportFileBytes)
        return core::Error{tooBigText(filePath, info.size())};
    const QByteArray contents = file.read(kMostReportFileBytes + 1);  // a file that grew meanwhile stops there
    if (contents.size() > kMostReportFileBytes)
        return core::Error{tooBigText(filePath, contents.size())};
    return parseReportFile(contents, filePath);
}

QString tooBigText(const QString& filePath, qint64 bytes)
{
    // The system locale formats both sizes: the file's with one decimal, the bound with none.
    const QLocale locale;
    return QStringLiteral("El archivo de informe «%1» es demasiado grande (%2): un archivo de informe ocupa como mucho %3. "
                          "Compruebe que es el archivo de informe de VELK.")
        .arg(shownPath(filePath), locale.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat),
             locale.formattedDataSize(kMostReportFileBytes, 0, QLocale::DataSizeTraditionalFormat));
}

QString shownPath(const QString& filePath)
{
    return QDir::toNativeSeparators(filePath);
}

}  // namespace reports
