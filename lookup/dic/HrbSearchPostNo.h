#pragma once

#include <QString>
#include <QStringList>

// Postal-code and address search of the genre cards. Single mode never shows
// a list; list mode offers several hits (or one, with DspList 1) to the user.
class CHrbSearchPostNo
{
public:
    CHrbSearchPostNo(); // list mode
    explicit CHrbSearchPostNo(int bList);
    virtual ~CHrbSearchPostNo();

    // Searches by the address, the postal code or both. Returns -6 (both
    // empty), -3 (single mode, several hits), -4 (list cancelled) or 0; on 0
    // with hits, postNo and address hold the chosen one. count is the number
    // of hits, or a negative code when the dictionary could not be used
    // (-15 no dictionary file, -9 unreadable dictionary).
    long SearchData(QString &postNo, QString &address, long &count);
    // What a card says when a search gave no hit: which dictionary file is
    // missing or unreadable and where it goes, or that nothing was found.
    static QString NothingFoundText(long count);

private:
    long ShowList(QString &postNo, QString &address);

    int m_mode = 1; // 1 list mode, 2 single mode
    QStringList m_postNos;
    QStringList m_addresses;
};

// One search against the postal dictionary.
class CHrbPostNoData
{
public:
    CHrbPostNoData() = default;
    CHrbPostNoData(QString postNo, QString address, long reserved);

    // Appends the hits, address search first, each (code, address) pair once;
    // the number of hits or a negative code.
    long GetRecordCount(QStringList &postNos, QStringList &addresses);

private:
    QString m_postNo;
    QString m_address;
};
