/*
 * Splits a converter command line into tokens and reads the options from them. Parse cuts at
 * blanks and keeps a double-quoted run, quotes included, as one token. readOptions then walks the
 * tokens in order and strips those quotes from path values. A later "-in" or "-out" replaces an
 * earlier one.
 */
#include "converter/CommandLine.h"

void CHrbCommandLine::Parse(const QString &commandLine)
{
    m_tokens.clear();
    QString rest = commandLine;
    while (!rest.isEmpty()) {
        const qsizetype blank = rest.indexOf(u' ');
        const qsizetype quote = rest.indexOf(u'"');
        if (blank < 0 && quote < 0) {
            m_tokens.append(rest);
            return;
        }
        qsizetype end = 0;
        if (quote < 0 || (blank >= 0 && blank < quote)) {
            m_tokens.append(rest.left(blank));
            end = blank;
        } else {
            // Text joined to a quote, as in x"y z", becomes a token of its own before the quoted
            // run.
            if (quote > 0)
                m_tokens.append(rest.left(quote));
            const qsizetype closing = rest.indexOf(u'"', quote + 1);
            // An unclosed quote takes the rest of the line as one token.
            if (closing < 0) {
                m_tokens.append(rest.mid(quote));
                return;
            }
            m_tokens.append(rest.mid(quote, closing - quote + 1));
            end = closing + 1;
        }
        // A run of blanks between tokens yields no empty tokens.
        while (end < rest.size() && rest.at(end) == u' ')
            ++end;
        rest = rest.mid(end);
    }
}

namespace hrb::conv {

namespace {
QString unquoted(const QString &token)
{
    QString t = token;
    if (t.startsWith(u'"'))
        t.remove(0, 1);
    if (t.endsWith(u'"'))
        t.chop(1);
    return t;
}
} // namespace

Options readOptions(const QStringList &tokens)
{
    Options o;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString &t = tokens.at(i);
        if (t == QLatin1String("-in")) {
            if (i + 1 < tokens.size())
                o.input = unquoted(tokens.at(++i));
        } else if (t == QLatin1String("-out")) {
            if (i + 1 < tokens.size())
                o.outputFolder = unquoted(tokens.at(++i));
        } else if (t == QLatin1String("-setup")) {
            o.setup = true;
        }
    }
    return o;
}

} // namespace hrb::conv
