#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace zivra {

// One start of a program that prints a line when it is ready (by default
// "first frame drawn", on its first frame) and then closes its window.
struct StartSample
{
    double firstFrameMs = 0; // from just before spawning to reading that line
    double peakMiB = 0;      // the child's maximum resident set, from wait4
};

struct StartSetup
{
    QString program;                      // an absolute path
    QString profile;                      // the profile folder (see makeProfile)
    QString readyLine = QStringLiteral("first frame drawn");
    QList<QPair<QByteArray, QByteArray>> environment; // set in the child besides the profile's
    QList<QByteArray> unset;                          // left out of the child's environment
    bool closeAfterFirstFrame = true;                 // sets ZIVRA_APP_CLOSE_AFTER_FIRST_FRAME
};

struct StartResult
{
    bool drawn = false; // the sample holds a time to first frame
    StartSample sample;
    QString error; // what went wrong, with the end of the child's stderr
    bool ok() const { return drawn && error.isEmpty(); }
};

// Makes the folders of a profile in `folder` (HOME and the XDG folders).
bool makeProfile(const QString &folder);

// Starts the program offscreen on the run's profile, waits for it to end and reports the
// run. A run that does not end within `timeoutMs` of its start is killed; one
// that is killed, ends by a signal or exits with anything but 0 has an error,
// whether or not it printed its ready line.
StartResult measureStart(const StartSetup &setup, int timeoutMs);

} // namespace zivra
