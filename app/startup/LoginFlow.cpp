/*
 * Asks for the login password until matches() accepts it against the stored text or the user
 * cancels; after each wrong try it shows an error box, then waits for a pause that doubles.
 */
#include "app/startup/LoginFlow.h"

#include "app/startup/PasswordHash.h"
#include "platform/msgbox/MessageBox.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace hrb::login {

int delayAfterWrongAttempt(int attempt)
{
    // Attempt 3 gives 1000 << 2 = 4000 ms; any attempt from 5 on is clamped to 16000 ms, and any
    // below 1 to 1000 ms.
    return 1000 << std::clamp(attempt - 1, 0, 4);
}

bool runLoginLoop(const QString &stored, const AskPassword &ask, const Wait &wait, QWidget *owner)
{
    if (stored.isEmpty())
        return true;
    for (int wrong = 1;; ++wrong) {
        const std::optional<QString> typed = ask();
        if (!typed)
            return false;
        if (matches(*typed, stored))
            return true;
        hrb::messageBox(owner, QStringLiteral("パスワードが違います。"), MsgButtons::Ok, MsgIcon::Error);
        if (wait)
            wait(delayAfterWrongAttempt(wrong));
    }
}

void waitWithEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace hrb::login
