#pragma once

// A card's "選択" button for the company list. Header only: the plug-ins
// that use it link HrbComDlg, the others need not.

#include "lookup/comdlg/HrbCompListDlg.h"

#include <QAbstractButton>
#include <QLineEdit>

// A click on button fills target with the company picked from the company
// list of genreId, and the focus goes back to the button. The list sits on
// the card's window, or on none when onCardWindow is off.
inline void HrbConnectCompanyList(
    QWidget *card, QAbstractButton *button, QLineEdit *target, const char *genreId, bool onCardWindow = true)
{
    QObject::connect(button, &QAbstractButton::clicked, card, [=] {
        CHrbCompListDlg dialog(onCardWindow ? card->window() : nullptr);
        dialog.SetGenreName(QString::fromLatin1(genreId));
        if (dialog.DoModal() == 1) {
            QString number, name;
            dialog.GetChoiceData(number, name);
            target->setText(name);
        }
        button->setFocus();
    });
}
