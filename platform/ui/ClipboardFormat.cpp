/*
 * Moves byte records through the system clipboard under a MIME type derived from the format name.
 * A record is only found again under the same name. packClipboardTexts and unpackClipboardTexts
 * are inverse layouts for a list of CP932 texts.
 */
#include "platform/ui/ClipboardFormat.h"

#include "platform/text/TextCodec.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace hrb {

QString clipboardMimeType(const QString &formatName)
{
    return QStringLiteral("application/x-hrb-") + formatName;
}

void setClipboardData(const QString &formatName, const QByteArray &bytes)
{
    // The clipboard takes ownership of this QMimeData, so it is created on the heap and never
    // deleted here.
    auto *mime = new QMimeData;
    mime->setData(clipboardMimeType(formatName), bytes);
    QGuiApplication::clipboard()->setMimeData(mime);
}

std::optional<QByteArray> clipboardData(const QString &formatName)
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    const QString type = clipboardMimeType(formatName);
    if (!mime || !mime->hasFormat(type))
        return std::nullopt;
    return mime->data(type);
}

QByteArray packClipboardTexts(const QStringList &texts)
{
    QByteArray bytes;
    for (const QString &text : texts) {
        bytes += encodeCp932(text);
        bytes += '\0';
    }
    bytes += '\x01';
    return bytes;
}

std::optional<QStringList> unpackClipboardTexts(const QByteArray &bytes, int maxTexts)
{
    if (bytes.isEmpty() || bytes.back() != '\x01')
        return std::nullopt;
    QStringList texts;
    qsizetype start = 0;
    // end excludes the closing 0x01. For "ab\0\x01", end is 3 and the text "ab" is read. For
    // "ab\x01" no NUL lies before end, so the unpack fails. A lone "\x01" gives an empty list.
    const qsizetype end = bytes.size() - 1;
    while (start < end) {
        const qsizetype nul = bytes.indexOf('\0', start);
        if (nul < 0 || nul >= end)
            return std::nullopt;
        // Exceeding maxTexts rejects the whole input instead of truncating it.
        if (texts.size() >= maxTexts)
            return std::nullopt;
        texts.append(decodeCp932(bytes.mid(start, nul - start)));
        start = nul + 1;
    }
    return texts;
}

} // namespace hrb
