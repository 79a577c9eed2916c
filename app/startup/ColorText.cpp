#include "app/startup/ColorText.h"

#include <QStringList>

namespace {
// The leading decimal integer of text, like atoi: 0 when there is none.
long long leadingNumber(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i)
        value = (value * 10 + (text.at(i).unicode() - u'0')) % (1LL << 32);
    return negative ? -value : value;
}

int component(long long value)
{
    // Modulo 256 of the value as a byte keeps it: negative values wrap.
    return int(((value % 256) + 256) % 256);
}
} // namespace

QColor ParseColorText(const QString &text)
{
    const QStringList parts = text.split(u',');
    int rgb[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        rgb[i] = component(leadingNumber(parts.at(i)));
    return QColor(rgb[0], rgb[1], rgb[2]);
}
