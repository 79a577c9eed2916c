#pragma once

#include "converter/ConvSource.h"
#include "platform/files/Temporaries.h"

#include <QString>

#include <functional>

class QWidget;

namespace hrb::conv {

// One conversion attempt: the version check of the input, a new data file,
// every genre's tables, the records genre by genre, and only then the new
// file put in its place. The input is never changed, and a failed attempt
// leaves no partial output behind.
class CHrbConverter
{
public:
    using StageFn = std::function<void(const QString &)>;
    using ProgressFn = std::function<void(int)>;
    // Runs before every message box: nothing of the window goes on
    // animating behind it.
    using BeforeBoxFn = std::function<void()>;

    CHrbConverter(ConversionSource &source, QWidget *owner, StageFn showStage, ProgressFn showProgress = {},
        BeforeBoxFn beforeBox = {});

    bool Convert(const QString &input, const QString &output);

private:
    // Removes the work file and its journal, then shows the message, with
    // the reason on a second line; the detail goes to the log only. Always
    // false.
    bool fail(const QString &message, const QString &why = QString(), const QString &detail = QString());
    // The new file could not be put in place: the cause given, or what the
    // output folder shows, under the message; the file layer's reason goes
    // to the log only. Always false.
    bool notPlaced(const Status &why, const QString &cause = QString());
    bool ConvertAllGenres(const QString &input, const QString &workFile);
    bool PlaceResult(const QString &input, const QString &output, const QString &workFile, bool inPlace);
    void show(const QString &stage);

    ConversionSource &m_source;
    QWidget *m_owner;
    StageFn m_showStage;
    ProgressFn m_showProgress;
    BeforeBoxFn m_beforeBox;
    QString m_workFile; // removed when the attempt fails
    // Held while the work file is written, released once it is placed or
    // removed: the engine's connections to it are closed by then.
    files::TemporaryHold m_workHold;
};

// A name for the new file beside the output that no file has yet.
QString workFileFor(const QString &output);

} // namespace hrb::conv
