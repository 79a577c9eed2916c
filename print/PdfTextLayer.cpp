/*
 * Rewrites a PDF's uncompressed ToUnicode CMaps so that a destination code in the radical blocks
 * becomes the ideograph NFKC folds it to, then corrects the byte offsets the edits shift.
 * mendPdfTextLayer finds the xref table through the last startxref and gathers in-use objects and
 * the object numbers after /ToUnicode. It mends each such object's stream with mendCMap, splices
 * the results in file order, and moves every xref offset and the startxref value by the growth of
 * the edits before it. When the structure is not what it expects, it returns its input unchanged;
 * mendPdfTextLayerFile writes only a changed result.
 */
#include "print/PdfTextLayer.h"

#include "platform/files/FileOps.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <optional>

namespace hrb::print {

namespace {

// CJK radicals supplement and Kangxi radicals: the code points that share
// their glyphs with ideographs.
constexpr uint kFirstRadical = 0x2E80;
constexpr uint kLastRadical = 0x2FDF;

// The ideograph a radical stands for; any other code point as it is.
uint ideographFor(uint code)
{
    // Every code point in the range fits in one UTF-16 unit, so the char16_t conversion below
    // keeps it whole.
    if (code < kFirstRadical || code > kLastRadical)
        return code;
    const QString folded = QString(QChar(char16_t(code))).normalized(QString::NormalizationForm_KC);
    // A fold that yields anything but one unit keeps the original code.
    return folded.size() == 1 ? folded.at(0).unicode() : code;
}

QByteArray hex4(uint value)
{
    // Uppercase hex padded to at least four digits, the length codeOf accepts.
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

// The hexadecimal tokens <...> of a line, in order.
QList<QByteArray> hexTokens(const QByteArray &line)
{
    QList<QByteArray> tokens;
    qsizetype at = 0;
    // An unterminated < ends the scan; tokens found before it are kept.
    while ((at = line.indexOf('<', at)) >= 0) {
        const qsizetype end = line.indexOf('>', at);
        if (end < 0)
            break;
        tokens.append(line.mid(at + 1, end - at - 1));
        at = end + 1;
    }
    return tokens;
}

std::optional<uint> codeOf(const QByteArray &token)
{
    // Only four-digit hex tokens count as codes; any other length, or non-hex text, gives no code.
    if (token.size() != 4)
        return std::nullopt;
    bool ok = false;
    const uint value = token.toUInt(&ok, 16);
    return ok ? std::optional<uint>(value) : std::nullopt;
}

// One entry of a bfchar or bfrange section, mended; the line as it was when
// nothing in it names a radical.
QByteArray mendEntry(const QByteArray &line, bool range)
{
    const QList<QByteArray> tokens = hexTokens(line);
    // A bfchar entry is <source> <code>; only the destination is rewritten.
    if (!range) {
        if (tokens.size() != 2)
            return line;
        const std::optional<uint> code = codeOf(tokens[1]);
        if (!code || ideographFor(*code) == *code)
            return line;
        return '<' + tokens[0] + "> <" + hex4(ideographFor(*code)) + '>';
    }
    if (tokens.size() < 3)
        return line;
    QList<uint> codes;
    // For <first> <last> [<code> ...], each listed token must be a four-digit code, or the line is
    // kept.
    if (line.contains('[')) {
        for (qsizetype i = 2; i < tokens.size(); ++i) {
            const std::optional<uint> code = codeOf(tokens[i]);
            if (!code)
                return line;
            codes.append(*code);
        }
    } else {
        // <first> <last> <code>: consecutive glyphs, consecutive code points.
        const std::optional<uint> first = codeOf(tokens[0]);
        const std::optional<uint> last = codeOf(tokens[1]);
        const std::optional<uint> code = codeOf(tokens[2]);
        if (!first || !last || !code || *last < *first)
            return line;
        // For example, <0010> <0012> <2F00> gives codes 2F00, 2F01 and 2F02.
        for (uint i = 0; i <= *last - *first; ++i)
            codes.append(*code + i);
    }
    // A range with no radical is kept; otherwise every one of its codes is written out, folded or
    // not.
    const bool radical
        = std::any_of(codes.cbegin(), codes.cend(), [](uint c) { return ideographFor(c) != c; });
    if (!radical)
        return line;
    // The ideographs are not consecutive: the range becomes a list.
    QByteArray out = '<' + tokens[0] + "> <" + tokens[1] + "> [";
    for (const uint c : std::as_const(codes))
        out += '<' + hex4(ideographFor(c)) + "> ";
    out += ']';
    return out;
}

QByteArray mendCMap(const QByteArray &cmap)
{
    // Section markers are tracked line by line; entry lines are replaced in trimmed form, and all
    // other lines are kept byte for byte.
    QList<QByteArray> lines = cmap.split('\n');
    enum class Section { None, Ranges, Chars } section = Section::None;
    for (QByteArray &line : lines) {
        const QByteArray text = line.trimmed();
        if (text.endsWith("beginbfrange"))
            section = Section::Ranges;
        else if (text.endsWith("beginbfchar"))
            section = Section::Chars;
        else if (text == "endbfrange" || text == "endbfchar")
            section = Section::None;
        else if (section != Section::None && !text.isEmpty())
            line = mendEntry(text, section == Section::Ranges);
    }
    return lines.join('\n');
}

// The unsigned number at `at` (after blanks); its end in `end`.
std::optional<qint64> numberAt(const QByteArray &bytes, qsizetype at, qsizetype *end = nullptr)
{
    // Only spaces, CR and LF are skipped; more than 12 digits counts as no number, keeping
    // toLongLong in range.
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
    qsizetype stop = at;
    while (stop < bytes.size() && bytes[stop] >= '0' && bytes[stop] <= '9')
        ++stop;
    if (stop == at || stop - at > 12)
        return std::nullopt;
    if (end)
        *end = stop;
    return bytes.mid(at, stop - at).toLongLong();
}

struct XrefEntry
{
    qint64 object;
    qsizetype position; // of the entry in the file
    qint64 offset; // of the object
};

struct Edit
{
    qsizetype start;
    qsizetype end;
    QByteArray replacement;
};

} // namespace

QByteArray mendPdfTextLayer(const QByteArray &pdf)
{
    // The cross-reference table: where each object begins.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0)
        return pdf;
    const std::optional<qint64> xrefAt = numberAt(pdf, startxref + 9);
    // The offset must lie before startxref and point at the keyword xref; anything else leaves the
    // file as it is.
    if (!xrefAt || *xrefAt < 0 || *xrefAt >= startxref || !pdf.mid(*xrefAt).startsWith("xref"))
        return pdf;
    QList<XrefEntry> entries;
    qsizetype at = *xrefAt + 4;
    for (;;) {
        qsizetype end = 0;
        // Each subsection is a header "first count" followed by count entries of exactly 20 bytes;
        // the loop ends where no number follows.
        const std::optional<qint64> first = numberAt(pdf, at, &end);
        if (!first)
            break;
        const std::optional<qint64> count = numberAt(pdf, end, &end);
        if (!count)
            return pdf;
        // Without a line end the walk went back to the file's start and, on a
        // table pointing at itself, round for ever; it only ever goes forward.
        const qsizetype lineEnd = pdf.indexOf('\n', end);
        if (lineEnd < 0)
            return pdf;
        at = lineEnd + 1;
        for (qint64 i = 0; i < *count; ++i, at += 20) {
            if (at <= 0 || at + 20 > pdf.size())
                return pdf;
            // Byte 17 of an entry is n for an object in use, and the first 10 bytes are its
            // offset.
            if (pdf[at + 17] == 'n')
                entries.append({*first + i, at, pdf.mid(at, 10).toLongLong()});
        }
    }

    // The objects named as ToUnicode maps.
    QList<qint64> maps;
    // The number after each /ToUnicode is taken as an object number, and what follows it is not
    // checked.
    for (qsizetype ref = 0; (ref = pdf.indexOf("/ToUnicode", ref)) >= 0; ref += 10) {
        if (const std::optional<qint64> object = numberAt(pdf, ref + 10))
            maps.append(*object);
    }

    QList<Edit> edits;
    for (const XrefEntry &entry : std::as_const(entries)) {
        if (!maps.contains(entry.object))
            continue;
        // The text from the first << after the object's offset to the first >> after that is taken
        // as its dictionary.
        const qsizetype dictStart = pdf.indexOf("<<", entry.offset);
        const qsizetype dictEnd = pdf.indexOf(">>", dictStart);
        if (dictStart < 0 || dictEnd < 0)
            continue;
        const QByteArray dict = pdf.mid(dictStart, dictEnd + 2 - dictStart);
        const qsizetype lengthKey = dict.indexOf("/Length");
        qsizetype lengthEnd = 0;
        const std::optional<qint64> length
            = lengthKey < 0 ? std::nullopt : numberAt(dict, lengthKey + 7, &lengthEnd);
        // A compressed map or one whose length lies elsewhere stays as it is.
        if (!length || dict.contains("/Filter") || dict.mid(lengthEnd).trimmed().startsWith("0 R"))
            continue;
        // The data begins after the stream keyword and its line end, CR LF or LF; any other byte
        // skips the object.
        qsizetype dataStart = pdf.indexOf("stream", dictEnd);
        if (dataStart < 0)
            continue;
        dataStart += 6;
        if (pdf.mid(dataStart, 2) == "\r\n")
            dataStart += 2;
        else if (pdf.mid(dataStart, 1) == "\n")
            dataStart += 1;
        else
            continue;
        const qsizetype dataEnd = dataStart + *length;
        // The stated length must end inside the file and before the same endstream the data runs
        // into.
        if (dataEnd > pdf.size() || pdf.indexOf("endstream", dataEnd) != pdf.indexOf("endstream", dataStart))
            continue;
        const QByteArray data = pdf.mid(dataStart, *length);
        const QByteArray mended = mendCMap(data);
        if (mended == data)
            continue;
        QByteArray newDict = dict;
        // Only the Length number is replaced, written after a single space.
        newDict.replace(
            lengthKey + 7, lengthEnd - lengthKey - 7, QByteArray(' ' + QByteArray::number(mended.size())));
        // An edit spans from the dictionary to the end of the data, and the bytes between >> and
        // the data are carried over unchanged.
        edits.append({dictStart, dataEnd, newDict + pdf.mid(dictEnd + 2, dataStart - dictEnd - 2) + mended});
    }
    if (edits.isEmpty())
        return pdf;
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.start < b.start; });

    QByteArray out;
    out.reserve(pdf.size() + 4096);
    qsizetype copied = 0;
    for (const Edit &edit : std::as_const(edits)) {
        // Overlapping edits abandon the whole mend.
        if (edit.start < copied)
            return pdf;
        out += pdf.mid(copied, edit.start - copied);
        out += edit.replacement;
        copied = edit.end;
    }
    out += pdf.mid(copied);

    // A position moves by the growth of every edit that starts before it; for example, one edit
    // 100 bytes earlier that grew by 6 moves 500 to 506.
    auto moved = [&edits](qint64 offset) {
        qint64 shift = 0;
        for (const Edit &edit : std::as_const(edits)) {
            if (edit.start < offset)
                shift += edit.replacement.size() - (edit.end - edit.start);
        }
        return offset + shift;
    };
    // Each offset field is rewritten in place as ten zero-padded digits, so every entry stays 20
    // bytes.
    for (const XrefEntry &entry : std::as_const(entries))
        out.replace(
            moved(entry.position), 10, QByteArray::number(moved(entry.offset)).rightJustified(10, '0'));
    const qsizetype newStartxref = out.lastIndexOf("startxref");
    qsizetype numberEnd = 0;
    numberAt(out, newStartxref + 9, &numberEnd);
    // The startxref number is replaced by a line end and the xref table's moved offset.
    out.replace(newStartxref + 9, numberEnd - newStartxref - 9,
        QByteArray('\n' + QByteArray::number(moved(*xrefAt))));
    return out;
}

bool mendPdfTextLayerFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pdf = file.readAll();
    file.close();
    const QByteArray mended = mendPdfTextLayer(pdf);
    // An unchanged file is not rewritten and counts as success.
    if (mended == pdf)
        return true;
    return files::replaceAtomically(path, mended).ok();
}

} // namespace hrb::print
