#include "PdfJoin.h"

#include <QIODevice>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace reports {
namespace {

constexpr qsizetype kWriteAtOnce = 1 << 16;

struct PdfObject {
    int number;
    qint64 offset;
    qint64 end;  // where the next object (or the cross-reference table) starts
};

struct Part {
    QIODevice* file = nullptr;
    qint64 table = 0;               // where the cross-reference table starts
    std::vector<PdfObject> objects;  // in the order they lie in the file
    std::vector<int> byNumber;       // object number: its place in `objects`, or -1
    int catalogue = -1;
    int information = -1;
    int pageTree = -1;
    std::vector<int> pages;
    int pageCount = 0;
    std::vector<int> numbers;    // object number: its number in the joined file, or -1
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
    const int at = number >= 0 && std::size_t(number) < part.byNumber.size() ? part.byNumber[std::size_t(number)] : -1;
    return at < 0 ? nullptr : &part.objects[std::size_t(at)];
}

// The object's number in the joined file, or -1 when the joined file leaves it out.
int newNumber(const Part& part, int number)
{
    return number >= 0 && std::size_t(number) < part.numbers.size() ? part.numbers[std::size_t(number)] : -1;
}

// Reads one line after another out of a text, without copying it.
class Lines {
public:
    explicit Lines(const QByteArray& text) : text_(text) {}
    bool atEnd() const { return at_ >= text_.size(); }
    QByteArrayView next()
    {
        const qsizetype end = text_.indexOf('\n', at_);
        const QByteArrayView line = QByteArrayView(text_).sliced(at_, (end < 0 ? text_.size() : end) - at_);
        at_ = end < 0 ? text_.size() : end + 1;
        return line.trimmed();
    }
    QByteArray rest() const { return text_.mid(at_); }

private:
    const QByteArray& text_;
    qsizetype at_ = 0;
};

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
    const core::Error unexpected = refused(QStringLiteral("la tabla de referencias no es la esperada"));
    const QByteArray table = readSpan(file, part.table, size);
    Lines lines(table);
    if (!number || lines.next() != "xref")
        return unexpected;
    QByteArrayView line = lines.next();
    while (!line.startsWith("trailer")) {
        const qsizetype gap = line.indexOf(' ');
        const int first = line.first(std::max<qsizetype>(gap, 0)).toInt();
        const int count = line.sliced(gap + 1).toInt();
        if (gap < 0 || first < 0 || count < 0)
            return unexpected;
        for (int entry = 0; entry < count; ++entry) {
            // "oooooooooo ggggg n": where the object starts, its generation, in use or free
            const QByteArrayView fields = lines.next();
            if (fields.size() != 18 || lines.atEnd())
                return unexpected;
            if (fields.endsWith('n'))
                part.objects.push_back(PdfObject{first + entry, fields.first(10).toLongLong(), 0});
        }
        if (lines.atEnd())
            return unexpected;
        line = lines.next();
    }
    const QByteArray trailer = line.toByteArray() + '\n' + lines.rest();
    if (trailer.contains("/Prev") || trailer.contains("/XRefStm"))
        return refused(QStringLiteral("el documento tiene más de una tabla de referencias"));
    part.catalogue = referenceAfter(trailer, "/Root");
    part.information = referenceAfter(trailer, "/Info");
    std::sort(part.objects.begin(), part.objects.end(), [](const PdfObject& a, const PdfObject& b) { return a.offset < b.offset; });
    int highest = 0;
    for (const PdfObject& object : part.objects)
        highest = std::max(highest, object.number);
    if (std::size_t(highest) > 4 * part.objects.size() + 16)  // numbers far apart: not written by QPdfWriter
        return unexpected;
    part.byNumber.assign(std::size_t(highest) + 1, -1);
    part.numbers.assign(std::size_t(highest) + 1, -1);
    for (std::size_t i = 0; i < part.objects.size(); ++i) {
        part.objects[i].end = i + 1 < part.objects.size() ? part.objects[i + 1].offset : part.table;
        part.byNumber[std::size_t(part.objects[i].number)] = int(i);
    }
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
            int& number = part.numbers[std::size_t(object.number)];
            if (object.number == part.pageTree)
                number = p == 0 ? next++ : newNumber(parts[0], parts[0].pageTree);
            else if (p == 0 || (object.number != part.catalogue && object.number != part.information))
                number = next++;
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
        const int number = newNumber(part, match.captured(1).toInt());
        if (number < 0)
            return refused(QStringLiteral("un objeto remite a otro que no se guarda"));
        out += QStringView(text).mid(copied, match.capturedStart(1) - copied);
        out += QString::number(number) + match.captured(2);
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
            kids += QByteArray::number(newNumber(part, page)) + " 0 R\n";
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
    const int number = newNumber(part, object.number);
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
            if (newNumber(part, object.number) >= 0)
                if (const core::Result<void> written = writeObject(out, parts, part, object, offsets); !written)
                    return written;

    const qint64 table = out.position();
    QByteArray lines = "xref\n0 " + QByteArray::number(size) + "\n0000000000 65535 f \n";
    for (int number = 1; number < size; ++number) {
        lines += QByteArray::number(offsets[std::size_t(number)]).rightJustified(10, '0') + " 00000 n \n";
        if (lines.size() >= kWriteAtOnce) {
            if (!out.write(lines))
                return refused(QStringLiteral("no se puede escribir el documento"));
            lines.clear();
        }
    }
    lines += "trailer\n<<\n/Size " + QByteArray::number(size) + "\n/Root " + QByteArray::number(newNumber(first, first.catalogue))
             + " 0 R\n";
    if (newNumber(first, first.information) >= 0)
        lines += "/Info " + QByteArray::number(newNumber(first, first.information)) + " 0 R\n";
    lines += ">>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    if (!out.write(lines))
        return refused(QStringLiteral("no se puede escribir el documento"));
    return {};
}

}  // namespace reports
