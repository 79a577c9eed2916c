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
    // the reason on a second line; the detail goes to the log only. A work
    // file gone from its name is the reason, whatever the step saw. Always
    // false.
    bool fail(const QString &message, const QString &why = QString(), const QString &detail = QString());
    // The new file could not be put in place: the cause given, or what the
    // output folder shows, under the message; the file layer's reason goes
    // to the log only. Always false.
    // otherwise: the cause when nothing else tells one.
    bool notPlaced(const Status &why, const QString &cause, const QString &otherwise);
    // Why a step on the work file failed, as far as the work file, its
    // folder and its disk tell (engineText: the engine's or the system's
    // own words); empty when none of them does.
    QString outputCause(const QString &engineText, int engineCode = 0) const;
    // The cause when the work file is no longer under its name: removed, or
    // out of reach on a disk pulled or failing; empty while it is there.
    QString workFileLost() const;
    // The work file, made and held, with an empty database in it.
    bool makeWorkFile();
    bool ConvertAllGenres(const QString &input, const QString &workFile);
    bool PlaceResult(const QString &input, const QString &output, const QString &workFile, bool inPlace);
    void show(const QString &stage);

    ConversionSource &m_source;
    QWidget *m_owner;
    StageFn m_showStage;
    ProgressFn m_showProgress;
    BeforeBoxFn m_beforeBox;
    QString m_placeAs; // the output, made absolute
    QString m_workFile; // removed when the attempt fails
    QString m_password;
    // Held from the work file's creation, released once it is placed or
    // removed: the engine's connections to it are closed by then.
    files::TemporaryHold m_workHold;
};

} // namespace hrb::conv
