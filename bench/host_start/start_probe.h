#pragma once

#include <QString>

namespace zivra {

// One start of a program that prints "first frame drawn" on its first frame
// and then closes its window.
struct StartSample
{
    double firstFrameMs = 0; // from just before spawning to reading that line
    double peakMiB = 0;      // the child's maximum resident set, from wait4
};

struct StartResult
{
    bool drawn = false; // the sample holds a time to first frame
    StartSample sample;
    QString error; // what went wrong, with the end of the child's stderr
    bool ok() const { return drawn && error.isEmpty(); }
};

// Starts `program` (an absolute path) offscreen on a fresh profile in a
// temporary folder (HOME and the XDG folders), with
// ZIVRA_APP_CLOSE_AFTER_FIRST_FRAME set, waits for it to end and reports the
// run. A run that does not end within `timeoutMs` of its start is killed; one
// that is killed, ends by a signal or exits with anything but 0 has an error,
// whether or not it drew its first frame.
StartResult measureStart(const QString &program, int timeoutMs);

} // namespace zivra
