#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace hrb::login {

// Asks for the password once: the typed text, or nothing when cancelled.
using AskPassword = std::function<std::optional<QString>()>;
// Waits the given milliseconds before the next try.
using Wait = std::function<void(int ms)>;

// The pause after the n-th wrong password in a row (1-based): 1, 2, 4, 8
// then 16 seconds, so that guessing by hand gets slow.
int delayAfterWrongAttempt(int attempt);

// Asks until the typed text opens the stored password ("パスワードが違います。"
// after each wrong one, then a growing pause) or the user cancels. An empty
// stored password asks nothing. True when the program may go on.
bool runLoginLoop(const QString &stored, const AskPassword &ask, const Wait &wait, QWidget *owner = nullptr);

// Waits while the event loop keeps running (windows still paint).
void waitWithEvents(int ms);

} // namespace hrb::login
