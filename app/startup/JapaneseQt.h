#pragma once

class QCoreApplication;

namespace hrb::app {

// Call before the application object is made. Qt's own dialogs take dates
// and month names from the system locale, which Qt reads from the environment
// once and which the program's default locale does not change: a file
// dialog showed "14 Dec" in a program that speaks Japanese everywhere else.
void useJapaneseSystemLocale();

// Qt's own texts (buttons, the file dialogs' column captions) in Japanese;
// the translator belongs to the application object.
void installJapaneseQtTexts(QCoreApplication &application);

} // namespace hrb::app
