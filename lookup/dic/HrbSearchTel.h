#pragma once

#include <QString>
#include <QStringList>

// Telephone search of the genre cards: the telephone directories of the
// configured search roots first, then the area of the number's first six
// digits. Modes as for the postal-code search.
class CHrbSearchTel
{
public:
    CHrbSearchTel(); // list mode
    explicit CHrbSearchTel(int bList);
    virtual ~CHrbSearchTel();

    // Returns -6 (all three empty), -17 (the first six characters other than
    // "-" are not all digits), -2 (nothing found), -3 (single mode, several
    // entries), -4 (list cancelled) or 0; on 0 tel, address and name hold the
    // chosen entry. The caller's texts change only then. count is the number
    // of entries, or a negative code.
    long SearchData(QString &tel, QString &address, QString &name, long &count);
    // What a card says when a search gave no hit: which dictionary file is
    // missing and where it goes, or that nothing was found.
    static QString NothingFoundText(long count);

private:
    long ShowList(QString &tel, QString &address, QString &name);

    int m_mode = 1;
    QStringList m_tels;
    QStringList m_addresses;
    QStringList m_names;
};

// The directory search over every search root, with the area fallback.
class CHrbTelData
{
public:
    CHrbTelData(QString tel, QString address);

    // The entries of the first root that has any (their number), else the
    // number of areas of the dial prefix, or a negative code.
    long CvtTelData(QStringList &tels, QStringList &addresses, QStringList &names);
    // Six digits from the first six characters other than "-", or 0 when
    // they are not all digits; tel receives the digits or "".
    static long GetTelDigitCount(QString &tel);

private:
    long CvtTel(QStringList &tels, QStringList &addresses, QStringList &names, const QString &root);

    QStringList m_roots;
    QString m_tel;
    QString m_address;
};

// The area fallback: which areas the number's first six digits belong to.
class CHrbDialData
{
public:
    CHrbDialData(QString tel, QString address);

    // Rows of (the number as typed, the area, ""); the number of areas, -18
    // when the dial table is missing or unreadable.
    long CvtDialData(QStringList &tels, QStringList &addresses, QStringList &names);

private:
    QString m_tel;
    QString m_address;
};
