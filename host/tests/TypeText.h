#pragma once

#include <QTest>
#include <QWidget>

// Types text into the focused widget as key events carrying the characters,
// also those QTest::keyClicks cannot name (kana, kanji).
inline void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
