// Spawns the child itself rather than through QProcess: QProcess reaps its
// children on its own, and the child's peak memory is only to be had from
// the wait4 call that reaps it.
#include "start_probe.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Spawns a program with its streams, working folder and environment redirected, times how long it
// takes to print its ready line and records its peak memory. makeProfile has to prepare the folder
// before measureStart, which stops with an error if the folder is not there. measureStart reads
// the child's stdout through a pipe until the deadline, then hands the child to reap, which keeps
// to the same deadline. Both share one timeout flag, so a kill in either is reported the same way.
// What the child wrote to stderr is read back from a log in the profile once it has ended.
extern char **environ;

namespace zivra {
namespace {

using Clock = std::chrono::steady_clock;

// Owns one file descriptor; -1 stands for none. Copying is ruled out because two owners would
// close the same number, and the second close could hit a descriptor opened since under that
// number.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        // Lets reset be called early, as measureStart does with the write end, without the
        // destructor closing the number again.
        m_fd = -1;
    }

private:
    int m_fd;
};

class SpawnActions
{
public:
    SpawnActions() { posix_spawn_file_actions_init(&m_actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&m_actions); }
    SpawnActions(const SpawnActions &) = delete;
    SpawnActions &operator=(const SpawnActions &) = delete;
    posix_spawn_file_actions_t *get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

// The driver's own environment, with every folder a program may write to
// pointed into the profile, so the user's own files stay untouched.
std::vector<std::string> childEnvironment(const StartSetup &setup)
{
    const QDir profile(setup.profile);
    // Collected first because the inherited entries are filtered against these names: with two
    // entries for one name, which one the child sees would depend on how it searches.
    std::vector<std::pair<std::string, QByteArray>> overrides = {
        {"QT_QPA_PLATFORM", "offscreen"},
        {"HOME", QFile::encodeName(profile.path())},
        {"XDG_CONFIG_HOME", QFile::encodeName(profile.filePath(QStringLiteral("config")))},
        {"XDG_DATA_HOME", QFile::encodeName(profile.filePath(QStringLiteral("data")))},
        {"XDG_CACHE_HOME", QFile::encodeName(profile.filePath(QStringLiteral("cache")))},
        {"XDG_STATE_HOME", QFile::encodeName(profile.filePath(QStringLiteral("state")))},
        {"XDG_RUNTIME_DIR", QFile::encodeName(profile.filePath(QStringLiteral("runtime")))},
    };
    if (setup.closeAfterFirstFrame)
        overrides.emplace_back("ZIVRA_APP_CLOSE_AFTER_FIRST_FRAME", "1");
    for (const auto &[name, value] : setup.environment)
        overrides.emplace_back(name.toStdString(), value);
    // Link echoing adds a listener the user's start does not have.
    std::vector<std::string> dropped = {"ZIVRA_APP_ECHO_LINKS", "ZIVRA_APP_CLOSE_AFTER_FIRST_FRAME"};
    for (const QByteArray &name : setup.unset)
        dropped.push_back(name.toStdString());

    std::vector<std::string> environment;
    for (char **entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        // An entry such as LANG=C.UTF-8 is compared as LANG; one without an equals sign is
        // compared whole, since find then returns npos.
        const std::string_view name = text.substr(0, text.find('='));
        bool keep = true;
        for (const auto &[overridden, value] : overrides)
            keep = keep && name != overridden;
        for (const std::string &drop : dropped)
            keep = keep && name != drop;
        if (keep)
            environment.emplace_back(text);
    }
    for (const auto &[name, value] : overrides)
        environment.push_back(name + '=' + value.toStdString());
    return environment;
}

QString stderrTail(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    constexpr int kShown = 15;
    // With 40 non-empty lines this becomes mid(25), which keeps the last 15.
    if (lines.size() > kShown)
        lines = lines.mid(lines.size() - kShown);
    return lines.isEmpty() ? QString() : QStringLiteral("\n  stderr: ") + lines.join(QStringLiteral("\n  stderr: "));
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Reaps the child, killing it once the deadline has passed: a child that has
// closed its output may still hang on its way out.
pid_t reap(pid_t pid, Clock::time_point deadline, bool *killed, int *status, rusage *usage)
{
    for (;;) {
        // Before a kill, WNOHANG makes this a check that returns 0 while the child runs; after it
        // the call may block, as SIGKILL cannot be ignored. EINTR leads to another try, any other
        // failure is returned as -1 with errno set.
        const pid_t result = ::wait4(pid, status, *killed ? 0 : WNOHANG, usage);
        if (result != 0 && !(result < 0 && errno == EINTR))
            return result;
        if (result == 0 && Clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            *killed = true;
        } else if (result == 0) {
            ::usleep(2000);
        }
    }
}

} // namespace

bool makeProfile(const QString &folder)
{
    const QDir root(folder);
    for (const char *sub : {"config", "data", "cache", "state"}) {
        if (!root.mkpath(QLatin1String(sub)))
            return false;
    }
    // Qt ignores a runtime folder that others may read.
    const QByteArray runtime = QFile::encodeName(root.filePath(QStringLiteral("runtime")));
    // mkdir makes only the last level, so it relies on the mkpath calls above having created the
    // root. A folder left from an earlier run gives EEXIST and has its mode set again, which lets
    // a profile be reused.
    return ::mkdir(runtime.constData(), 0700) == 0 || (errno == EEXIST && ::chmod(runtime.constData(), 0700) == 0);
}

StartResult measureStart(const StartSetup &setup, int timeoutMs)
{
    StartResult result;
    const QString &program = setup.program;
    const QDir profile(setup.profile);
    if (!profile.exists()) {
        result.error = QStringLiteral("no profile folder: %1").arg(setup.profile);
        return result;
    }
    const QString errorLog = profile.filePath(QStringLiteral("stderr.log"));

    int ends[2];
    // Close-on-exec keeps both original ends out of the child; the copy that dup2 puts on stdout
    // does not inherit the flag and stays open.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        result.error = QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return result;
    }
    Descriptor readEnd(ends[0]);
    Descriptor writeEnd(ends[1]);

    const QByteArray programPath = QFile::encodeName(program);
    const QByteArray profilePath = QFile::encodeName(profile.path());
    const QByteArray errorLogPath = QFile::encodeName(errorLog);
    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDOUT_FILENO);
    // The actions run in the order they were added, so this path is resolved before the chdir
    // below. O_TRUNC keeps an earlier run's output out of this run's error.
    posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, errorLogPath.constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Anything written relative to the working folder lands in the profile too.
    posix_spawn_file_actions_addchdir_np(actions.get(), profilePath.constData());

    std::vector<std::string> environment = childEnvironment(setup);
    // These pointers lead into the strings of environment, so that vector must stay unchanged
    // until posix_spawn has returned.
    std::vector<char *> envp;
    for (std::string &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(programPath.constData()), nullptr};

    pid_t pid = -1;
    const Clock::time_point start = Clock::now();
    const int spawned = ::posix_spawn(&pid, programPath.constData(), actions.get(), nullptr, argv, envp.data());
    // posix_spawn returns its error number rather than setting errno, hence strerror(spawned).
    // There is no child to reap at this point.
    if (spawned != 0) {
        result.error =
            QStringLiteral("cannot start %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(spawned)));
        return result;
    }
    writeEnd.reset(); // the child holds the only write end, so its exit ends the stream

    const Clock::time_point deadline = start + std::chrono::milliseconds(timeoutMs);
    const QByteArray readyBytes = setup.readyLine.toUtf8();
    const std::string_view readyLine(readyBytes.constData(), static_cast<std::size_t>(readyBytes.size()));
    std::string pending;
    bool drawn = false;
    bool timedOut = false;
    char buffer[4096];
    for (;;) {
        // Worked out anew on each pass, so output or signals cannot stretch the limit. The cast
        // drops fractions: 0.6 ms left counts as 0 and so as timed out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd watched{readEnd.get(), POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            result.error = QStringLiteral("poll: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            timedOut = true; // end the child the same way
            break;
        }
        if (ready == 0)
            continue; // the deadline check above ends the loop
        // poll also returns when the write end closes, so the read is tried whatever the events
        // were and gives 0 at the end of the stream.
        const ssize_t count = ::read(readEnd.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break; // end of stream: the child has exited or closed its output
        if (drawn)
            continue; // only the first frame counts; the rest is drained
        pending.append(buffer, static_cast<std::size_t>(count));
        std::size_t lineEnd;
        // Chunks need not match lines: "first fra" stays in pending until "me drawn" and its
        // newline arrive, and only then is compared. One chunk may also hold several lines, so
        // they are taken one by one up to the ready line.
        while (!drawn && (lineEnd = pending.find('\n')) != std::string::npos) {
            std::string_view line(pending.data(), lineEnd);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (line == readyLine) {
                result.sample.firstFrameMs = millisecondsBetween(start, Clock::now());
                drawn = true;
            }
            // line points into pending, so the erase has to come after the comparison.
            pending.erase(0, lineEnd + 1);
        }
    }
    if (timedOut)
        ::kill(pid, SIGKILL);

    int status = 0;
    rusage usage{};
    // Passing timedOut as the killed flag makes reap block at once if the child was killed above,
    // and marks a kill made inside reap as a timeout here.
    if (reap(pid, deadline, &timedOut, &status, &usage) != pid) {
        result.error = QStringLiteral("wait4: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return result;
    }
    result.sample.peakMiB = usage.ru_maxrss / 1024.0; // Linux reports KiB

    result.drawn = drawn;
    const QString tail = stderrTail(errorLog);
    // The order matters: a poll failure also sets timedOut, and a child killed at the deadline
    // would otherwise be reported as ended by signal 9.
    if (!result.error.isEmpty()) {
        result.error += tail;
    } else if (timedOut) {
        result.error = (drawn ? QStringLiteral("did not end within %1 ms of its start")
                              : QStringLiteral("drew no frame within %1 ms"))
                           .arg(timeoutMs)
            + tail;
    } else if (!WIFEXITED(status)) {
        result.error = QStringLiteral("ended by signal %1").arg(WIFSIGNALED(status) ? WTERMSIG(status) : -1) + tail;
    } else if (WEXITSTATUS(status) != 0) {
        result.error = QStringLiteral("exited with %1").arg(WEXITSTATUS(status)) + tail;
    } else if (!drawn) {
        result.error = QStringLiteral("exited without printing \"%1\"").arg(setup.readyLine) + tail;
    }
    return result;
}

} // namespace zivra
