#include "PdfJoin.h"

#include <QIODevice>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <vector>

namespace reports {
namespace {

struct PdfObject {
    int number;
    qint64 offset;
    qint64 end;  // where the next object (or the cross-reference table) starts
};

struct Part {
    QIODevice* file = nullptr;
    qint64 table = 0;               // where the cross-reference table starts
    std::vector<PdfObject> objects;  // in the order they lie in the file
    int catalogue = -1;
    int information = -1;
    int pageTree = -1;
    std::vector<int> pages;
    int pageCount = 0;
    std::map<int, int> numbers;  // the part's object numbers, numbered anew
    QString tag;                 // six capital letters before the names of the part's fonts
};

core::Error refused(const QString& why)
{
    return core::Error{QStringLiteral("las partes del documento no se pudieron reunir (%1)").arg(why)};
}

QByteArray readSpan(QIODevice& file, qint64 from, qint64 to)
{
    if (!file.seek(from))
        return {};
    return file.read(to - from);
}

// The object number of a reference "key N 0 R", -1 when there is none.
int referenceAfter(const QByteArray& text, const char* key)
{
    const QRegularExpression reference(QRegularExpression::escape(QString::fromLatin1(key)) + QStringLiteral("\\s+(\\d+)\\s+0\\s+R"));
    const QRegularExpressionMatch match = reference.match(QString::fromLatin1(text));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

const PdfObject* findObject(const Part& part, int number)
{
    const auto found = std::find_if(part.objects.begin(), part.objects.end(), [&](const PdfObject& o) { return o.number == number; });
    return found == part.objects.end() ? nullptr : &*found;
}

QByteArray objectText(const Part& part, int number)
{
    const PdfObject* object = findObject(part, number);
    return object ? readSpan(*part.file, object->offset, object->end) : QByteArray();
}

core::Result<void> readCrossReferences(Part& part)
{
    QIODevice& file = *part.file;
    const qint64 size = file.size();
    const QByteArray tail = readSpan(file, std::max<qint64>(0, size - 1024), size);
    const qsizetype start = tail.lastIndexOf("startxref");
    if (start < 0)
        return refused(QStringLiteral("no se halla la tabla de referencias"));
    bool number = false;
    part.table = tail.mid(start + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&number);
    const QList<QByteArray> lines = readSpan(file, part.table, size).split('\n');
    if (!number || lines.value(0).trimmed() != "xref")
        return refused(QStringLiteral("la tabla de referencias no es la esperada"));
    qsizetype line = 1;
    while (line < lines.size() && !lines[line].trimmed().startsWith("trailer")) {
        const QList<QByteArray> section = lines[line++].trimmed().split(' ');
        const int first = section.value(0).toInt();
        const int count = section.value(1).toInt();
        for (int entry = 0; entry < count; ++entry, ++line) {
            const QList<QByteArray> fields = lines.value(line).trimmed().split(' ');
            if (fields.size() != 3)
                return refused(QStringLiteral("la tabla de referencias no es la esperada"));
            if (fields[2] == "n")
                part.objects.push_back(PdfObject{first + entry, fields[0].toLongLong(), 0});
        }
    }
    const QByteArray trailer = lines.mid(line).join('\n');
    if (trailer.contains("/Prev") || trailer.contains("/XRefStm"))
        return refused(QStringLiteral("el documento tiene más de una tabla de referencias"));
    part.catalogue = referenceAfter(trailer, "/Root");
    part.information = referenceAfter(trailer, "/Info");
    std::sort(part.objects.begin(), part.objects.end(), [](const PdfObject& a, const PdfObject& b) { return a.offset < b.offset; });
    for (std::size_t i = 0; i < part.objects.size(); ++i)
        part.objects[i].end = i + 1 < part.objects.size() ? part.objects[i + 1].offset : part.table;
    return {};
}

core::Result<void> readPageTree(Part& part)
{
    part.pageTree = referenceAfter(objectText(part, part.catalogue), "/Pages");
    const QByteArray tree = objectText(part, part.pageTree);
    static const QRegularExpression kids(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]"));
    static const QRegularExpression count(QStringLiteral("/Count\\s+(\\d+)"));
    static const QRegularExpression reference(QStringLiteral("(\\d+)\\s+0\\s+R"));
    const QString text = QString::fromLatin1(tree);
    const QRegularExpressionMatch kidList = kids.match(text);
    const QRegularExpressionMatch pageCount = count.match(text);
    if (!kidList.hasMatch() || !pageCount.hasMatch())
        return refused(QStringLiteral("no se halla el árbol de páginas"));
    for (auto it = reference.globalMatch(kidList.captured(1)); it.hasNext();)
        part.pages.push_back(it.next().captured(1).toInt());
    part.pageCount = pageCount.captured(1).toInt();
    for (int page : part.pages)
        if (!findObject(part, page))
            return refused(QStringLiteral("falta una página"));
    return {};
}

// Numbers every object that the joined file keeps, from 1, in the order they are written. The
// page trees of all the parts become one, the first part's; the catalogue and the information
// of the other parts are left out.
int numberObjects(std::vector<Part>& parts)
{
    int next = 1;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        Part& part = parts[p];
        for (const PdfObject& object : part.objects) {
            if (object.number == part.pageTree)
                part.numbers[object.number] = p == 0 ? next++ : parts[0].numbers.at(parts[0].pageTree);
            else if (p == 0 || (object.number != part.catalogue && object.number != part.information))
                part.numbers[object.number] = next++;
        }
    }
    return next;
}

// The object's text before its stream, if it has one, with every object number made new. Fonts
// take the part's tag before their names, since each part embeds a subset of its own of a font
// under the same name, and a reader may take two fonts of one name for one.
core::Result<QByteArray> renumbered(const QByteArray& head, const Part& part)
{
    static const QRegularExpression reference(QStringLiteral("\\b(\\d+)(\\s+0\\s+(R|obj))\\b"));
    static const QRegularExpression fontName(QStringLiteral("(/(FontName|BaseFont)\\s*/)([A-Z]{6}\\+)?"));
    const QString text = QString::fromLatin1(head);
    QString out;
    out.reserve(text.size() + 16);
    qsizetype copied = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const auto found = part.numbers.find(match.captured(1).toInt());
        if (found == part.numbers.end())
            return refused(QStringLiteral("un objeto remite a otro que no se guarda"));
        out += QStringView(text).mid(copied, match.capturedStart(1) - copied);
        out += QString::number(found->second) + match.captured(2);
        copied = match.capturedEnd(0);
    }
    out += QStringView(text).mid(copied);
    if (head.contains("/Font"))
        out.replace(fontName, QStringLiteral("\\1") + part.tag + u'+');
    return out.toLatin1();
}

// The joined page tree: the first part's, numbered anew, holding the pages of every part.
QByteArray joinedPageTree(const QByteArray& tree, const std::vector<Part>& parts)
{
    QByteArray kids;
    int count = 0;
    for (const Part& part : parts) {
        for (int page : part.pages)
            kids += QByteArray::number(part.numbers.at(page)) + " 0 R\n";
        count += part.pageCount;
    }
    QString text = QString::fromLatin1(tree);
    static const QRegularExpression kidList(QStringLiteral("(/Kids\\s*\\[)[^\\]]*\\]"));
    static const QRegularExpression pageCount(QStringLiteral("/Count\\s+\\d+"));
    text.replace(kidList, QStringLiteral("\\1\n") + QString::fromLatin1(kids) + u']');
    text.replace(pageCount, QStringLiteral("/Count %1").arg(count));
    return text.toLatin1();
}

class Output {
public:
    explicit Output(QIODevice& device) : device_(device) {}
    bool write(const QByteArray& bytes)
    {
        position_ += bytes.size();
        return device_.write(bytes) == bytes.size();
    }
    qint64 position() const { return position_; }

private:
    QIODevice& device_;
    qint64 position_ = 0;
};

core::Result<void> writeObject(Output& out, const std::vector<Part>& parts, const Part& part, const PdfObject& object,
                               std::vector<qint64>& offsets)
{
    const int number = part.numbers.at(object.number);
    if (offsets[std::size_t(number)] >= 0)
        return {};  // a page tree already written
    QByteArray text = readSpan(*part.file, object.offset, object.end);
    if (text.size() != object.end - object.offset)
        return refused(QStringLiteral("no se puede leer una parte"));
    // The stream, if any, starts after the dictionary's "stream" line and is copied as it is.
    const qsizetype stream = text.indexOf("stream\n");
    const qsizetype headEnd = stream < 0 ? text.size() : stream + 7;
    const core::Result<QByteArray> head = renumbered(text.left(headEnd), part);
    if (!head)
        return core::Error{head.error()};
    offsets[std::size_t(number)] = out.position();
    const QByteArray written = object.number == part.pageTree ? joinedPageTree(head.value(), parts) : head.value();
    if (!out.write(written) || !out.write(text.mid(headEnd)))
        return refused(QStringLiteral("no se puede escribir el documento"));
    return {};
}

}  // namespace

core::Result<void> joinPdfParts(const QList<QIODevice*>& files, QIODevice& device)
{
    if (files.isEmpty())
        return refused(QStringLiteral("no hay partes"));
    std::vector<Part> parts(std::size_t(files.size()));
    for (std::size_t p = 0; p < parts.size(); ++p) {
        parts[p].file = files[qsizetype(p)];
        parts[p].tag = QStringLiteral("VELK") + QChar(char16_t(u'A' + p / 26)) + QChar(char16_t(u'A' + p % 26));
        if (const core::Result<void> read = readCrossReferences(parts[p]); !read)
            return read;
        if (const core::Result<void> read = readPageTree(parts[p]); !read)
            return read;
        if (parts[p].objects.empty() || !findObject(parts[p], parts[p].pageTree))
            return refused(QStringLiteral("una parte está vacía"));
    }
    const int size = numberObjects(parts);
    const Part& first = parts.front();

    Output out(device);
    std::vector<qint64> offsets(std::size_t(size), -1);
    if (!out.write(readSpan(*first.file, 0, first.objects.front().offset)))  // the header
        return refused(QStringLiteral("no se puede escribir el documento"));
    for (const Part& part : parts)
        for (const PdfObject& object : part.objects)
            if (part.numbers.count(object.number))
                if (const core::Result<void> written = writeObject(out, parts, part, object, offsets); !written)
                    return written;

    const qint64 table = out.position();
    QByteArray tail = "xref\n0 " + QByteArray::number(size) + "\n0000000000 65535 f \n";
    for (int number = 1; number < size; ++number)
        tail += QByteArray::number(offsets[std::size_t(number)]).rightJustified(10, '0') + " 00000 n \n";
    tail += "trailer\n<<\n/Size " + QByteArray::number(size) + "\n/Root " + QByteArray::number(first.numbers.at(first.catalogue))
            + " 0 R\n";
    if (first.numbers.count(first.information))
        tail += "/Info " + QByteArray::number(first.numbers.at(first.information)) + " 0 R\n";
    tail += ">>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    if (!out.write(tail))
        return refused(QStringLiteral("no se puede escribir el documento"));
    return {};
}

}  // namespace reports
