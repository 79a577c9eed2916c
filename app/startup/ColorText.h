#pragma once

#include <QColor>
#include <QString>

// Reads "red,green,blue" as the genre list's colour settings are written: up
// to three leading decimal numbers, a missing one 0, each taken modulo 256.
QColor ParseColorText(const QString &text);
