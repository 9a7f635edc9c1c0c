/*
 * Joins the fixed route table with the rows the features register and yields the finished route
 * tree with a list of what did not fit. The Builder first indexes all features' rows and checks
 * their pages and controllers. buildAppRoutes() then asks it for one entry per table path, nesting
 * children under their parents by hand. finish() comes last and compares the two sides, because it
 * needs to know every path the table asked for. Faults do not stop the build: they are recorded as
 * text, and an affected route falls back to the placeholder page.
 */
#include "app_router.h"

#include "route_guard.h"

#include <QFile>
#include <QHash>
#include <QResource>
#include <QSet>

namespace zivra {

namespace {

// The table's own part of a route: its path, layout flag and guard.
struct Row
{
    const char *path;
    int standalone = -1; // -1 not set, 0 false, 1 true
    bool guard = false;
};

// Two guards of one route: the first's redirect wins.
class GuardPair final : public state::RouteMiddleware
{
public:
    GuardPair(std::shared_ptr<state::RouteMiddleware> first, std::shared_ptr<state::RouteMiddleware> second)
        : m_first(std::move(first)), m_second(std::move(second))
    {
    }
    std::optional<QString> redirect(const QString &name) override
    {
        // When the first guard redirects, the second is not called at all.
        if (auto changed = m_first->redirect(name))
            return changed;
        return m_second->redirect(name);
    }

private:
    std::shared_ptr<state::RouteMiddleware> m_first;
    std::shared_ptr<state::RouteMiddleware> m_second;
};

// A feature's row as indexed by its path. The row is borrowed, not copied, so what rows() gives
// must stay in place while the Builder is in use. If resolves is false, entry() uses the
// placeholder and leaves out the row's own controllers and guard.
struct Served
{
    const RouteRow *row = nullptr;
    QString feature;
    bool resolves = false;
};

// Finds the rows' pages. A resource path is looked up in every resource
// tree the process has registered (one per QML module), so the pages of a
// folder are listed once and the rest of its rows are answered from that.
class PageFinder
{
public:
    bool exists(const QUrl &page)
    {
        // Only resource pages gain from the folder listing; other addresses are checked one at a
        // time.
        if (page.scheme() != QLatin1String("qrc"))
            return pageExists(page);
        // For qrc:/pages/home/Home.qml the path is /pages/home/Home.qml and its last slash is at
        // 11. The folder is then /pages/home, listed as :/pages/home, and the name looked for is
        // Home.qml.
        const QString path = page.path();
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return pageExists(page);
        const QString folder = path.left(slash);
        auto listed = m_folders.constFind(folder);
        // An empty listing is kept as well, so a missing folder is looked up once. Resources
        // registered after a folder was listed are not seen by this finder.
        if (listed == m_folders.constEnd())
            listed = m_folders.insert(folder, list(QLatin1Char(':') + folder));
        return listed->contains(path.mid(slash + 1));
    }

private:
    // The folder's entries by name, in one look-up (a directory iterator
    // would make one more for each entry it returns).
    class Folder : public QResource
    {
    public:
        using QResource::QResource;
        using QResource::children;
    };

    // A folder that does not exist has no children and gives an empty set, so each page in it
    // counts as missing.
    static QSet<QString> list(const QString &folder)
    {
        const QStringList names = Folder(folder).children();
        return QSet<QString>(names.cbegin(), names.cend());
    }

    QHash<QString, QSet<QString>> m_folders;
};

// A controller that a feature adds to a route through additions(). The feature's name is kept for
// the message finish() writes if no row serves that route.
struct Added
{
    RouteController controller;
    QString feature;
};

// Turns table rows into route entries. The constructor indexes the whole catalogue, entry() and
// child() use that index and note each path they are asked for, and finish() must follow the last
// of them. The catalogue and the result are held by reference and must outlive the Builder.
class Builder
{
public:
    Builder(AppController *controller, const PageCatalog &catalog, AppRoutes &out)
        : m_controller(controller), m_catalog(catalog), m_out(out)
    {
        // All features are indexed before the first entry is built, so a feature can add
        // controllers to a route whose own feature comes later in the catalogue.
        for (const RouteRows &feature : catalog.features) {
            for (const RouteRow &row : feature.rows())
                serve(feature.feature(), row);
            // Strays are reported, one problem for each controller, and are not bound to anything.
            for (const RouteRow &stray : feature.strays()) {
                for (const RouteController &c : stray.controllers)
                    problem(feature.feature(), stray.path,
                            QStringLiteral("binds %1 to a route it does not declare").arg(QString::fromLatin1(c.type)));
            }
            for (const RouteRow &addition : feature.additions()) {
                for (const RouteController &c : addition.controllers) {
                    // A bad addition is reported and dropped, but the route keeps its page. A bad
                    // controller in the route's own row, checked in serve(), makes the whole row
                    // unresolved.
                    if (!checkController(feature.feature(), addition.path, c))
                        continue;
                    m_added[addition.path].append({c, feature.feature()});
                }
            }
        }
    }

    state::RouteEntry entry(const Row &row)
    {
        state::RouteEntry e;
        e.path = QString::fromLatin1(row.path);
        // finish() compares this set with the rows, so the full path must be noted before child()
        // shortens it.
        m_tablePaths.insert(e.path);
        const auto served = m_served.constFind(e.path);
        // With no row there is no page name to pass on, so this placeholder opens without the
        // pageName property.
        if (served == m_served.constEnd()) {
            m_out.unserved.append(e.path);
            e.page = m_catalog.placeholder;
        } else if (!served->resolves || !served->row->built) {
            // Reached by a row that failed its checks and by one declared not built yet; the
            // placeholder gets the name of the page it stands in for.
            e.page = m_catalog.placeholder;
            e.pageProperties.insert(QStringLiteral("pageName"), served->row->pageName);
        } else {
            e.page = served->row->page;
        }
        // At -1 the property is left out altogether, which differs from passing false.
        if (row.standalone >= 0)
            e.pageProperties.insert(QStringLiteral("standalone"), row.standalone == 1);
        // Another feature's controllers first: the row's own last one is the page's.
        for (const Added &added : m_added.value(e.path))
            e.bindings.append({added.controller.type, added.controller.make, added.controller.tag});
        // This tests resolves and not built: a sound row whose page is not built yet still binds
        // its controllers and keeps its guard, though it opens the placeholder. Controllers from
        // other features, bound above, do not depend on either.
        if (served != m_served.constEnd() && served->resolves) {
            for (const RouteController &c : served->row->controllers)
                e.bindings.append({c.type, c.make, c.tag});
        }
        std::shared_ptr<state::RouteMiddleware> own;
        if (served != m_served.constEnd() && served->resolves)
            own = served->row->guard;
        // The row's own guard is asked before the RouteGuard, so its redirect takes precedence.
        // With neither, the entry's guard stays null.
        if (row.guard && own)
            e.guard = std::make_shared<GuardPair>(own, std::make_shared<RouteGuard>(m_controller));
        else if (row.guard)
            e.guard = std::make_shared<RouteGuard>(m_controller);
        else
            e.guard = own;
        return e;
    }

    // Children's paths are given in full and stored relative to the parent.
    state::RouteEntry child(const state::RouteEntry &parent, const QString &parentPath, const Row &row)
    {
        Q_UNUSED(parent)
        state::RouteEntry e = entry(row);
        // The parent's length is cut off without comparing the text, so parentPath must be a true
        // prefix. With parent /app/gift, nine characters, /app/gift/send becomes /send and keeps
        // its leading slash.
        e.path = e.path.mid(parentPath.size());
        return e;
    }

    // Rows for paths the table does not have: a misspelled path.
    void finish()
    {
        // QHash has no fixed order, so the order of these problems can differ from run to run.
        for (auto it = m_served.cbegin(); it != m_served.cend(); ++it) {
            if (!m_tablePaths.contains(it.key()))
                problem(it->feature, it.key(), QStringLiteral("the route table has no such route"));
        }
        for (auto it = m_added.cbegin(); it != m_added.cend(); ++it) {
            // This looks for a serving row, not a table path. An addition to a table route without
            // a row is therefore reported here although entry() has bound it.
            if (!m_served.contains(it.key())) {
                for (const Added &added : it.value())
                    problem(added.feature, it.key(),
                            QStringLiteral("adds %1 to a route no feature serves").arg(QString::fromLatin1(added.controller.type)));
            }
        }
    }

private:
    void serve(const QString &feature, const RouteRow &row)
    {
        // The first feature in catalogue order keeps the route. The later row is dropped whole,
        // before its page or controllers are checked.
        if (const auto taken = m_served.constFind(row.path); taken != m_served.constEnd()) {
            problem(feature, row.path, QStringLiteral("the route is served by %1 already").arg(taken->feature));
            return;
        }
        bool resolves = true;
        // A row not built yet may name a page that does not exist; only built ones are looked up.
        if (row.built && !m_pages.exists(row.page)) {
            problem(feature, row.path, QStringLiteral("page %1 does not exist").arg(row.page.toString()));
            resolves = false;
        }
        // The check stands to the left of && so that it runs for every controller. The other way
        // round, a missing page or a first bad controller would hide the problems after it.
        for (const RouteController &c : row.controllers)
            resolves = checkController(feature, row.path, c) && resolves;
        // Stored even when it does not resolve: the path then counts as served, stays out of the
        // unserved list and still blocks a second row.
        m_served.insert(row.path, {&row, feature, resolves});
    }

    // Accepts a controller that has both a type and a factory. One lacking both gives a single
    // problem, the missing type.
    bool checkController(const QString &feature, const QString &path, const RouteController &c)
    {
        if (!c.type.isEmpty() && c.make)
            return true;
        if (c.type.isEmpty())
            problem(feature, path, QStringLiteral("a controller has no type"));
        else
            problem(feature, path, QStringLiteral("controller %1 has no factory").arg(QString::fromLatin1(c.type)));
        return false;
    }

    void problem(const QString &feature, const QString &path, const QString &what)
    {
        // The three-argument arg() fills all places in one pass, so a percent sequence inside a
        // page address, such as %20, is not taken for a placeholder.
        m_out.problems.append(QStringLiteral("%1: %2: %3").arg(feature, path, what));
    }

    AppController *m_controller;
    const PageCatalog &m_catalog;
    AppRoutes &m_out;
    // Keyed by the full path and filled only by the constructor.
    QHash<QString, Served> m_served;
    QHash<QString, QList<Added>> m_added;
    QSet<QString> m_tablePaths;
    PageFinder m_pages;
};

} // namespace

bool pageExists(const QUrl &page)
{
    // QFile names resources with a leading colon, so qrc:/a/B.qml is looked up as :/a/B.qml.
    if (page.scheme() == QLatin1String("qrc"))
        return QFile::exists(QLatin1Char(':') + page.path());
    if (page.isLocalFile())
        return QFile::exists(page.toLocalFile());
    // Any other scheme, http for one, counts as not found, and nothing is fetched.
    return false;
}

AppRoutes buildAppRoutes(AppController *controller, const PageCatalog &catalog)
{
    // Declared before the Builder, which writes problems and unserved paths straight into it.
    AppRoutes out;
    Builder b(controller, catalog, out);
    const QString appPath = QStringLiteral("/app");
    const QString authPath = QStringLiteral("/app/auth");

    // The parent's full path is passed separately because a nested parent's own path is already
    // shortened: the entry for /app/gift holds only /gift. Children keep the order in which they
    // are written.
    auto under = [&b](state::RouteEntry &parent, const QString &parentPath, std::initializer_list<Row> rows) {
        for (const Row &row : rows)
            parent.children.append(b.child(parent, parentPath, row));
    };

    // The 0 sets standalone to false explicitly, while the next row leaves it unset; the last
    // value asks for the RouteGuard.
    state::RouteEntry landing = b.entry({"/app/landing", 0, true});
    state::RouteEntry location = b.entry({"/app/location"});
    state::RouteEntry privacy = b.entry({"/app/privacy", 1});
    state::RouteEntry settings = b.entry({"/app/settings"});

    state::RouteEntry auth = b.entry({"/app/auth", -1, true});
    auth.rootNavigator = true;
    under(auth, authPath, {
        {"/app/auth/otp"},
        {"/app/auth/register"},
        {"/app/auth/guest", 1},
        {"/app/auth/recovery", 1},
        {"/app/auth/firstLoginFlow", -1, true},
    });

    // The home page: the shell's page state comes before the home's own controller.
    state::RouteEntry app = b.entry({"/app", -1, true});
    app.rootNavigator = true;
    under(app, appPath, {
        {"/app/home/sub/:id"},
        {"/app/quickAccess"},
        {"/app/search"},
        {"/app/account/:id"},
        {"/app/currency/add/:currency"},
    });

    // A direct child of /app and not of the profile entry, so its stored path is
    // /profile/notifications.
    state::RouteEntry notifications = b.child(app, appPath, {"/app/profile/notifications"});
    under(notifications, QStringLiteral("/app/profile/notifications"), {
        {"/app/profile/notifications/create_details_mail"},
    });
    // append() stores a copy, so an entry's own children must be filled in before it is appended.
    // The same holds for each nested group below.
    app.children.append(notifications);

    state::RouteEntry profile = b.child(app, appPath, {"/app/profile"});
    under(profile, QStringLiteral("/app/profile"), {
        {"/app/profile/devices"},
        {"/app/profile/edit"},
        {"/app/profile/passwordChange"},
        {"/app/profile/upgrade"},
    });
    app.children.append(profile);

    under(app, appPath, {
        {"/app/reports/transactions/:id", 1},
        {"/app/favorites"},
        {"/app/subscribers"},
    });

    state::RouteEntry groups = b.child(app, appPath, {"/app/groups"});
    under(groups, QStringLiteral("/app/groups"), {
        {"/app/groups/add"},
    });
    app.children.append(groups);

    under(app, appPath, {
        {"/app/service/list/:type"},
        {"/app/service/details/:service"},
        {"/app/service/details/:service/:filter"},
        {"/app/pnpl/:id"},
        {"/app/davel"},
        {"/app/fx"},
        {"/app/harvest"},
        {"/app/agent/deposit"},
        {"/app/agent/:id"},
        {"/app/cardLess/:type"},
        {"/app/cardLess/add", 1},
        {"/app/instruction"},
    });

    state::RouteEntry gold = b.child(app, appPath, {"/app/gold"});
    under(gold, QStringLiteral("/app/gold"), {
        {"/app/gold/withdraw/:account"},
        {"/app/gold/level/:account"},
        {"/app/gold/history/:id"},
        {"/app/gold/charts/:goldAccount/:linkedAccount", 1},
    });
    app.children.append(gold);

    // The news page sits beside the gold entry, not inside it, and is stored as /gold/newsDetails.
    under(app, appPath, {
        {"/app/gold/newsDetails"},
        {"/app/wallet/virtual/:id/:type"},
    });

    state::RouteEntry loans = b.child(app, appPath, {"/app/eLoan"});
    under(loans, QStringLiteral("/app/eLoan"), {
        {"/app/eLoan/repayment/:loanAccountId"},
        {"/app/eLoan/add"},
        {"/app/eLoan/orders"},
    });
    app.children.append(loans);

    state::RouteEntry virtualCards = b.child(app, appPath, {"/app/virtualCards"});
    under(virtualCards, QStringLiteral("/app/virtualCards"), {
        {"/app/virtualCards/transactions/:cardKey", 1},
    });
    app.children.append(virtualCards);

    under(app, appPath, {
        {"/app/cards/details/:cardKey"},
        {"/app/cards/transfer/:cardKey"},
        {"/app/sharing/account"},
        {"/app/sharing/invoice"},
        {"/app/invoice/viewer/:type"},
        {"/app/sharing/merchant"},
        {"/app/qr"},
    });

    state::RouteEntry gift = b.child(app, appPath, {"/app/gift"});
    under(gift, QStringLiteral("/app/gift"), {
        {"/app/gift/send", 1},
        {"/app/gift/request"},
        {"/app/gift/claim"},
    });
    app.children.append(gift);

    under(app, appPath, {
        {"/app/requests/:type"},
        {"/app/requests"},
        {"/app/transfer/gold/:process/:from/:to"},
        {"/app/transfer/orvoMoney"},
        {"/app/transfer/group/:type", 1},
        {"/app/transfer/:type"},
        {"/app/transfer/:type/:code"},
        {"/app/business/oilPayment"},
    });

    // Must follow the last entry() and child() call; any path not yet asked for would be reported
    // as missing from the table.
    b.finish();
    // The entries are copied here, so this comes after every child has been appended.
    out.entries = {landing, location, app, auth, privacy, settings};
    return out;
}

} // namespace zivra
