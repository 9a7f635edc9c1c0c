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
    if (!self)
        co_return;
    m_all = all;
}

QCoro::Task<> Loader::signalAfter()
{
    co_await m_services.fetch(); // expect-finding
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
    co_return co_await m_services.count();
}

QCoro::Task<> Loader::positiveGuard()
{
    QPointer<Loader> self(this);
    const bool ok = co_await m_services.save();
    if (ok && self)
        m_count = 1;
}

QCoro::Task<> Loader::loopHeader()
{
    QPointer<Loader> self(this);
    for (int i = 0; i < m_count; ++i) {
        const int n = co_await m_services.count(); // expect-finding
        qDebug() << n;
    }
}

QCoro::Task<> Loader::detached()
{
    QPointer<Loader> self(this);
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
    co_await m_services.fetchFirst();
    if (!self)
        co_return;
}
