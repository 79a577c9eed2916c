#pragma once

#include <QString>
#include <QStringList>

// The converter's command line: tokens split at blanks, a double-quoted run
// kept as one token.
class CHrbCommandLine
{
public:
    CHrbCommandLine() = default;
    virtual ~CHrbCommandLine() = default;

    // Replaces the tokens by those of the text after the program name.
    void Parse(const QString &commandLine);
    // The tokens as the system passes them (argv after the program name).
    void SetTokens(const QStringList &tokens) { m_tokens = tokens; }
    const QStringList &Tokens() const { return m_tokens; }

private:
    QStringList m_tokens;
};

namespace hrb::conv {

struct Options
{
    QString input;
    QString outputFolder;
    bool setup = false;
};

// "-in", "-out" and "-setup", compared exactly; the token after "-in" or
// "-out" is taken whatever it is. Quotes around a path are removed, since
// the path is used as a file name.
Options readOptions(const QStringList &tokens);

} // namespace hrb::conv
