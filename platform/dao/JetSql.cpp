#include "platform/dao/JetSql.h"

#include "platform/dao/Storage.h"

#include <QDate>
#include <QTime>

#include <sqlite3.h>

#include <cstring>

namespace hrb::dao {

namespace {

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == u'_' || c.unicode() >= 0x80;
}

bool isIdentChar(QChar c)
{
    return isIdentStart(c) || c.isDigit() || c == u'$';
}

QString singleQuoted(const QString &text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Reads a run delimited by quote starting at i (which holds the opening
// quote); a doubled quote stands for one. Sets i past the closing quote.
bool readDelimited(const QString &s, qsizetype &i, QChar close, QString *out)
{
    out->clear();
    for (++i; i < s.size(); ++i) {
        if (s[i] == close) {
            if (close != u']' && i + 1 < s.size() && s[i + 1] == close) {
                out->append(close);
                ++i;
                continue;
            }
            ++i;
            return true;
        }
        out->append(s[i]);
    }
    return false;
}

// Walks the SQL text token by token, outside literals.
struct Token
{
    enum Kind { Word, Quoted, Literal, Symbol } kind;
    QString text;
    qsizetype begin;
    qsizetype end;
};

QList<Token> tokens(const QString &s)
{
    QList<Token> out;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        const qsizetype begin = i;
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            QString body;
            const QChar close = c == u'[' ? QChar(u']') : c;
            readDelimited(s, i, close, &body);
            out.append({c == u'\'' ? Token::Literal : Token::Quoted, body, begin, i});
        } else if (isIdentStart(c)) {
            while (i < s.size() && isIdentChar(s[i]))
                ++i;
            out.append({Token::Word, s.mid(begin, i - begin), begin, i});
        } else {
            ++i;
            out.append({Token::Symbol, QString(c), begin, i});
        }
    }
    return out;
}

QString formatDate(const DateTime &dt, const QString &pattern)
{
    // Access-style picture: yyyy yy mm m dd d hh h nn n ss s; other text kept.
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        auto run = [&](QChar ch) {
            qsizetype n = 0;
            while (i + n < pattern.size() && pattern[i + n].toLower() == ch)
                ++n;
            return n;
        };
        const QChar c = pattern[i].toLower();
        qsizetype n = 0;
        int value = -1;
        int width = 0;
        if (c == u'y') {
            n = run(u'y');
            value = n >= 4 ? dt.year() : dt.year() % 100;
            width = n >= 4 ? 4 : 2;
        } else if (c == u'm' || c == u'd' || c == u'h' || c == u'n' || c == u's') {
            n = run(c);
            value = c == u'm' ? dt.month()
                : c == u'd'   ? dt.day()
                : c == u'h'   ? dt.hour()
                : c == u'n'   ? dt.minute()
                              : dt.second();
            width = n >= 2 ? 2 : 1;
        }
        if (value < 0) {
            out.append(pattern[i]);
            ++i;
            continue;
        }
        out.append(QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')));
        i += n;
    }
    return out;
}

// Format(date, "yyyy/mm/dd") of a date as stored, in the bytes it was
// stored as: every calendar query asks it of every row it reads, and the
// general way builds a date and texts for each. False when the value or the
// picture is any other (the general way then answers, the same for these).
bool formatStoredDay(sqlite3_context *ctx, sqlite3_value *value, sqlite3_value *picture)
{
    if (sqlite3_value_type(picture) != SQLITE_TEXT || sqlite3_value_type(value) != SQLITE_TEXT)
        return false;
    const char *p = reinterpret_cast<const char *>(sqlite3_value_text(picture));
    if (sqlite3_value_bytes(picture) != 10 || qstrnicmp(p, "yyyy/mm/dd", 10) != 0)
        return false;
    const int size = sqlite3_value_bytes(value);
    const char *v = reinterpret_cast<const char *>(sqlite3_value_text(value));
    if ((size != 10 && size != 19) || v[4] != '-' || v[7] != '-')
        return false;
    auto num = [&](int at, int len) {
        int n = 0;
        for (int k = at; k < at + len; ++k) {
            if (v[k] < '0' || v[k] > '9')
                return -1;
            n = n * 10 + (v[k] - '0');
        }
        return n;
    };
    const int y = num(0, 4), m = num(5, 2), d = num(8, 2);
    const int hh = size == 19 ? num(11, 2) : 0, mm = size == 19 ? num(14, 2) : 0,
              ss = size == 19 ? num(17, 2) : 0;
    // What the general way reads as a date (else it answers the text as it is).
    if (y < 100 || y > 9999 || !QDate(y, m, d).isValid() || !QTime(hh, mm, ss).isValid()
        || (size == 19 && (v[10] != ' ' || v[13] != ':' || v[16] != ':')))
        return false;
    char out[10];
    std::memcpy(out, v, 10);
    out[4] = out[7] = '/';
    sqlite3_result_text(ctx, out, 10, SQLITE_TRANSIENT);
    return true;
}

void formatFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc < 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc >= 2 && formatStoredDay(ctx, argv[0], argv[1]))
        return;
    const auto text = [](sqlite3_value *v) {
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    };
    const QString value = text(argv[0]);
    QString result = value;
    if (argc >= 2 && sqlite3_value_type(argv[1]) != SQLITE_NULL) {
        if (const auto dt = dateFromStorage(value))
            result = formatDate(*dt, text(argv[1]));
    }
    const QByteArray utf8 = result.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// What the token before a date literal makes of it. Dates are stored as
// 'yyyy-mm-dd hh:mm:ss', but a file written elsewhere may hold 'yyyy-mm-dd'
// for midnight, which sorts before the day's 'yyyy-mm-dd 00:00:00'. A
// literal of a whole day that bounds from below (x >= d, x < d, the start
// of a between) is written as the day alone, which sorts before both forms;
// one that bounds from above (x <= d, x > d, the end of a between) keeps
// its time, which sorts after both. Both forms then compare as the same
// date, and the comparison stays one an index serves.
enum class Bound { None, Below, Above };

Bound boundAfterOperator(QStringView op)
{
    return op == u"<" || op == u">=" ? Bound::Below : Bound::Above;
}

// A literal not after an operator may stand before one (d <= x is x >= d).
Bound boundBeforeOperator(const QString &jet, qsizetype i)
{
    while (i < jet.size() && jet[i].isSpace())
        ++i;
    const QStringView rest = QStringView(jet).mid(i);
    if (rest.startsWith(u"<=") || (rest.startsWith(u'>') && !rest.startsWith(u">=")))
        return Bound::Below;
    return Bound::None;
}

bool isOperatorChar(QChar c)
{
    return c == u'<' || c == u'>' || c == u'=' || c == u'!';
}

} // namespace

QString quoteIdentifier(const QString &name)
{
    QString n = name;
    while (n.endsWith(u' '))
        n.chop(1);
    return u'"' + n.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

Result translateJetSql(const QString &jet, QString *sql)
{
    QString out;
    out.reserve(jet.size() + 16);
    // Parenthesis depth and the depths of betweens still waiting for their
    // AND, so that a between's end is told from any other AND.
    int depth = 0;
    QList<int> betweens;
    Bound bound = Bound::None;
    qsizetype i = 0;
    while (i < jet.size()) {
        const QChar c = jet[i];
        if (c == u'\'') {
            const qsizetype begin = i;
            QString body;
            if (!readDelimited(jet, i, u'\'', &body))
                return Result::failure(QStringLiteral("文字列が閉じられていません: %1").arg(jet.mid(begin)));
            out.append(jet.mid(begin, i - begin));
            bound = Bound::None;
        } else if (c == u'"') {
            QString body;
            if (!readDelimited(jet, i, u'"', &body))
                return Result::failure(QStringLiteral("文字列が閉じられていません: %1").arg(jet));
            out.append(singleQuoted(body));
            bound = Bound::None;
        } else if (c == u'[') {
            QString body;
            if (!readDelimited(jet, i, u']', &body))
                return Result::failure(QStringLiteral("角かっこが閉じられていません: %1").arg(jet));
            out.append(quoteIdentifier(body));
            bound = Bound::None;
        } else if (c == u'#') {
            QString body;
            if (!readDelimited(jet, i, u'#', &body))
                return Result::failure(QStringLiteral("日付の区切り # が閉じられていません: %1").arg(jet));
            DateTime dt;
            if (!dt.parseDateTime(body.trimmed()))
                return Result::failure(QStringLiteral("日付の書式が正しくありません: #%1#").arg(body));
            QString text = dateToStorage(dt);
            const bool wholeDay = dt.hour() == 0 && dt.minute() == 0 && dt.second() == 0;
            if (bound == Bound::None)
                bound = boundBeforeOperator(jet, i);
            if (wholeDay && bound == Bound::Below)
                text.truncate(10);
            out.append(singleQuoted(text));
            bound = Bound::None;
        } else if (isIdentStart(c)) {
            const qsizetype begin = i;
            while (i < jet.size() && isIdentChar(jet[i]))
                ++i;
            const QStringView word = QStringView(jet).mid(begin, i - begin);
            // A qualified name part (T.True) stays a name.
            const bool qualified = begin > 0 && jet[begin - 1] == u'.';
            if (!qualified && word.compare(u"True", Qt::CaseInsensitive) == 0)
                out.append(u'1');
            else if (!qualified && word.compare(u"False", Qt::CaseInsensitive) == 0)
                out.append(u'0');
            else
                out.append(word);
            bound = Bound::None;
            if (qualified)
                continue;
            if (word.compare(u"BETWEEN", Qt::CaseInsensitive) == 0) {
                betweens.append(depth);
                bound = Bound::Below;
            } else if (word.compare(u"AND", Qt::CaseInsensitive) == 0 && !betweens.isEmpty()
                && betweens.last() == depth) {
                betweens.removeLast();
                bound = Bound::Above;
            }
        } else if (isOperatorChar(c)) {
            const qsizetype begin = i;
            while (i < jet.size() && isOperatorChar(jet[i]))
                ++i;
            const QStringView op = QStringView(jet).mid(begin, i - begin);
            out.append(op);
            bound = boundAfterOperator(op);
        } else {
            if (c == u'(') {
                ++depth;
            } else if (c == u')') {
                while (!betweens.isEmpty() && betweens.last() >= depth)
                    betweens.removeLast();
                --depth;
            }
            if (!c.isSpace())
                bound = Bound::None;
            out.append(c);
            ++i;
        }
    }
    *sql = out;
    return Result::success();
}

QueryShape analyseQuery(const QString &sql)
{
    QueryShape shape;
    const QList<Token> t = tokens(sql);
    if (t.isEmpty() || t[0].kind != Token::Word || t[0].text.compare(u"SELECT", Qt::CaseInsensitive) != 0)
        return shape;
    shape.afterSelect = t[0].end;
    int depth = 0;
    bool inFrom = false;
    bool multi = false;
    for (const Token &k : t) {
        if (k.kind == Token::Symbol) {
            if (k.text == u"(")
                ++depth;
            else if (k.text == u")")
                --depth;
            else if (k.text == u"," && depth == 0 && inFrom)
                multi = true;
            continue;
        }
        if (k.kind != Token::Word)
            continue;
        const QString w = k.text.toUpper();
        if (w == u"DISTINCT" || w == u"GROUP" || w == u"UNION" || w == u"HAVING" || w == u"INTERSECT"
            || w == u"EXCEPT")
            shape.grouped = true;
        if (depth != 0)
            continue;
        if (w == u"FROM")
            inFrom = true;
        else if (w == u"WHERE" || w == u"ORDER" || w == u"LIMIT")
            inFrom = false;
        else if (inFrom && w == u"JOIN")
            multi = true;
    }
    shape.singleTable = !multi && !shape.grouped;
    return shape;
}

void registerJetFunctions(sqlite3 *db)
{
    sqlite3_create_function(
        db, "Format", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, formatFunction, nullptr, nullptr);
    sqlite3_create_function(
        db, "Format", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, formatFunction, nullptr, nullptr);
}

} // namespace hrb::dao
