/*
 * Pairs a text with an icon; the non-const GetText returns a reference, so callers can change the
 * text in place.
 */
#pragma once

#include <QIcon>
#include <QString>

// A text with a picture, as a value.
class CHrbSelectViewItem final
{
public:
    CHrbSelectViewItem() = default;
    CHrbSelectViewItem(const QString &text, const QIcon &image)
        : m_strText(text)
        , m_hImage(image)
    { }

    QString &GetText() { return m_strText; }
    const QString &GetText() const { return m_strText; }
    QIcon GetImage() const { return m_hImage; }

private:
    QString m_strText;
    QIcon m_hImage;
};
