// Cases for tools/check_coroutine_lifetime.py (read, never compiled): the
// lines marked as expected findings must be reported, and no other line.
class Loader : public QObject
{
    Q_OBJECT
public:
    QCoro::Task<> intoMember();
    QCoro::Task<> touchBeforeCheck();
    QCoro::Task<> checked();
    QCoro::Task<> branches();
    QCoro::Task<> signalAfter();
    QCoro::Task<> methodAfter();
    QCoro::Task<int> returned();
    QCoro::Task<> positiveGuard();
    QCoro::Task<> loopHeader();
    QCoro::Task<> detached();
    QCoro::Task<> excused();
    QCoro::Task<> leavesSwitch(int step);
    QCoro::Task<> secondAwait();
    void update();
Q_SIGNALS:
    void changed();

private:
    Services m_services;
    QList<int> m_all;
    int m_count = 0;
};

QCoro::Task<> Loader::intoMember()
{
    QPointer<Loader> self(this);
    // The assignment is part of the resumed statement, so m_all is written before the check below
    // can run.
    m_all = co_await m_services.fetch(); // expect-finding
    if (!self)
        co_return;
}

QCoro::Task<> Loader::touchBeforeCheck()
{
    QPointer<Loader> self(this);
    const QList<int> all = co_await m_services.fetch(); // expect-finding
    if (m_services.done)
        m_services.done();
    if (!self)
        co_return;
    m_all = all;
}

QCoro::Task<> Loader::checked()
{
    QPointer<Loader> self(this);
    // The result waits in a local, which lives in the coroutine's frame and not in the Loader,
    // until the check has passed.
    const QList<int> all = co_await m_services.fetch();
    if (!self || all.isEmpty())
        co_return;
    m_all = all;
}

QCoro::Task<> Loader::branches()
{
    QPointer<Loader> self(this);
    QList<int> all;
    if (m_count > 0)
        all = co_await m_services.fetch();
    else
        all = co_await m_services.fetchFirst();
    // One check after the branches join covers both awaits, as neither branch touches a member
    // once resumed.
    if (!self)
        co_return;
    m_all = all;
}

QCoro::Task<> Loader::signalAfter()
{
    co_await m_services.fetch(); // expect-finding
    // Emitting is a call on this object, so it counts as a touch like a member write.
    Q_EMIT changed();
}

QCoro::Task<> Loader::methodAfter()
{
    QPointer<Loader> self(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(10)); // expect-finding
    update();
}

QCoro::Task<int> Loader::returned()
{
    // The awaited value goes straight to the caller; nothing of the Loader is used after resuming,
    // so no guard is needed.
    co_return co_await m_services.count();
}

QCoro::Task<> Loader::positiveGuard()
{
    QPointer<Loader> self(this);
    const bool ok = co_await m_services.save();
    // A guard may also wrap the touch instead of returning early: m_count is written only while
    // self is set.
    if (ok && self)
        m_count = 1;
}

QCoro::Task<> Loader::loopHeader()
{
    QPointer<Loader> self(this);
    // The body touches no member after its await, but the header does: with m_count at 2, the
    // first pass resumes, then i < m_count reads the member unchecked.
    for (int i = 0; i < m_count; ++i) {
        const int n = co_await m_services.count(); // expect-finding
        qDebug() << n;
    }
}

QCoro::Task<> Loader::detached()
{
    QPointer<Loader> self(this);
    // The guard is passed as a parameter because a coroutine copies its parameters into its frame,
    // while captures would go with the temporary lambda. The await inside suspends only the
    // lambda, so the write to m_count below follows no await of this method.
    runDetached([](QPointer<Loader> self) -> QCoro::Task<> {
        co_await self->m_services.fetch();
        if (self)
            self->m_count = 0;
    }(self));
    m_count = 2;
    co_return;
}

QCoro::Task<> Loader::excused()
{
    co_await m_services.fetch(); // lifetime-ok: owned by the application, never closed
    m_count = 1;
}

QCoro::Task<> Loader::leavesSwitch(int step)
{
    QPointer<Loader> self(this);
    switch (step) {
    case 1:
        // With step 1 the break jumps past the check, which stands only in the default case, to
        // the write after the switch.
        co_await m_services.fetch(); // expect-finding
        break;
    default:
        if (!self)
            co_return;
    }
    m_count = step;
}

QCoro::Task<> Loader::secondAwait()
{
    QPointer<Loader> self(this);
    co_await m_services.fetch(); // expect-finding
    // Starting this second await already reads m_services, so the check below comes too late for
    // the first one.
    co_await m_services.fetchFirst();
    if (!self)
        co_return;
}

// A base class's method, and a data member by another name than m_...
class PagedBase : public QObject
{
    Q_OBJECT
public:
    void reloadPage();

protected:
    Services services;
};

class Pages : public PagedBase
{
    Q_OBJECT
public:
    QCoro::Task<> baseMethodAfter();
    QCoro::Task<> plainMemberAfter();
    QCoro::Task<> localHidesMember();
    QCoro::Task<> qtMethodAfter();

private:
    int pageCount = 0;
    std::function<void(int)> onPage;
};

QCoro::Task<> Pages::baseMethodAfter()
{
    QPointer<Pages> self(this);
    co_await QCoro::sleepFor(std::chrono::milliseconds(10)); // expect-finding
    // The method is declared in PagedBase, so the touch shows only when base classes are looked at
    // too.
    reloadPage();
}

QCoro::Task<> Pages::plainMemberAfter()
{
    QPointer<Pages> self(this);
    const int n = co_await fetchCount(); // expect-finding
    pageCount = n;
    if (!self)
        co_return;
}

QCoro::Task<> Pages::localHidesMember()
{
    QPointer<Pages> self(this);
    // From here the name means this local copy in the frame, so the calls below leave the base's
    // member alone.
    Services services = this->services;
    const int n = co_await services.count();
    services.done();
    if (!self)
        co_return;
    pageCount = n;
}

QCoro::Task<> Pages::qtMethodAfter()
{
    co_await fetchCount(); // expect-finding
    // Inherited from QObject itself, so neither class shown here declares it.
    deleteLater();
}

// A class that is no QObject: held by nobody but its caller.
class Job
{
public:
    QCoro::Task<> run();
    QCoro::Task<> held();

private:
    Services m_services;
    int done = 0;
};

QCoro::Task<> Job::run()
{
    co_await m_services.fetch(); // expect-finding
    done = 1;
}

// Held by a strong reference: alive until the coroutine ends.
QCoro::Task<> Job::held()
{
    // The strong reference sits in the frame across the await, so done can be written without a
    // check.
    auto self = shared_from_this();
    co_await m_services.fetch();
    done = 2;
}

// lifetime-ok: its owner awaits each of its coroutines.
class OwnedJob
{
public:
    QCoro::Task<> run();

private:
    int done = 0;
};

QCoro::Task<> OwnedJob::run()
{
    co_await fetchCount();
    done = 1;
}

// The program's one instance.
class Registry
{
public:
    static Registry &instance();
    QCoro::Task<> refresh();

private:
    QList<int> entries;
};

QCoro::Task<> Registry::refresh()
{
    // No guard is needed before the write to entries, as the one instance is reached through the
    // static instance().
    const QList<int> all = co_await fetchAll();
    entries = all;
}

// Its excuse stands outside the class, above run(), and so names the class in parentheses.
class NamedJob
{
public:
    QCoro::Task<> run();

private:
    int done = 0;
};

// lifetime-ok(NamedJob): its owner awaits each of its coroutines.
QCoro::Task<> NamedJob::run()
{
    co_await fetchCount();
    done = 1;
}
