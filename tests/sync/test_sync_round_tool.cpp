// tamberlo-sync in-process (accounts, rounds, exit codes, a wrong password) and as a process: a
// first pull on a full disk and over a link that cuts answers, a round killed with SIGKILL at
// seeded requests after which a normal round brings the store and the server to agreement, and
// rounds started together on one store; and a first pull waiting for a slow listing.
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>

#include <iostream>
#include <random>

#include "platform/profile.h"
#include "sync/account_connection.h"
#include "sync/round_lock.h"
#include "tests/sync/round_fixture.h"

namespace {

// An item saved into the store's first server calendar (the default local one when it has
// none), as a user making it there.
void Saved(const std::string& store, const std::wstring& subject, DATE start)
{
    pim::StoredItem item = Appointment(subject, start);
    std::vector<pim::Calendar> calendars;
    {
        pim::StoreDatabase db;
        db.Open(store);
        pim::CalendarList(db).All(calendars);
    }
    for (const pim::Calendar& c : calendars) {
        if (c.kind == pim::CalendarKind::Collection && item.calendar == 0) {
            item.calendar = c.id;
        }
    }
    EXPECT_GE(Save(store, item), 0);
}

} // namespace

TEST_P(RoundTest, TheToolKeepsAccountsAndRunsRounds)
{
    if (Hiding())
        GTEST_SKIP() << "the tool's commands are the same whichever way a round follows the server";
    const std::string store = Store("a.sqlite3");
    const std::string cal = calendar_.toString().toStdString();
    const std::vector<std::string> common = {"--store", store, "--profile", Store("t.ini")};
    const auto with = [&](std::vector<std::string> args) {
        args.insert(args.end(), common.begin(), common.end());
        return Tool(args);
    };
    const std::string base = server_->Base().toString().toStdString();
    // Options before the command as well as after it.
    const ToolRun discovered =
        Tool({"--store", store, "--profile", Store("t.ini"), "--password-command", "echo secret",
              "discover", base, "--user", "alice"});
    EXPECT_EQ(discovered.code, 0) << discovered.err;
    EXPECT_NE(discovered.out.find(cal + "\tCalendar\tevents, tasks\n"), std::string::npos)
        << discovered.out;
    EXPECT_NE(discovered.err.find(" is plain http: the password and the calendars travel "
                                  "unencrypted.\n"),
              std::string::npos)
        << discovered.err;
    EXPECT_EQ(with({"add", base, "--user", "alice", "--password-command", "echo secret",
                    "--calendar", calendar_.path().toStdString()})
                  .out,
              "added account 1\n");
    EXPECT_EQ(with({"list"}).out, "1\talice\t" + base + "\n\tCalendar <" + cal +
                                      ">\tevents, tasks\t0 items\nlocal\n\tPersonal\tevents, "
                                      "tasks\t0 items\n");
    // Adding again adds to the account, which has the calendar already.
    EXPECT_EQ(with({"add", base, "--user", "alice", "--calendar", cal, "--password-command",
                    "echo secret"})
                  .out,
              "added to account 1\n");

    // Each round runs the account's own command, kept by add.
    Saved(store, L"from the tool", 46370.5);
    const ToolRun first = with({});
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, "alice at 127.0.0.1: sent 1, deleted there 0, received 0, deleted "
                         "here 0, conflicts 0, left on the server 0, refused 0\n");
    EXPECT_NE(with({}).out.find(": sent 0, deleted there 0, received 0,"), std::string::npos);
    Put("odd.ics", EventText("odd", "DTSTART:20261207T090000Z\r\nRRULE:FREQ=MINUTELY\r\n"));
    const ToolRun skipped = with({});
    EXPECT_EQ(skipped.code, 1);
    EXPECT_NE(skipped.out.find("left on the server 1, refused 0\n  Left on the server as it is: "),
              std::string::npos)
        << skipped.out;

    if (GetParam().kind == DavServer::Kind::Radicale) {
        const ToolRun wrong = with({"--password-command", "echo wrong"}); // one line, as a round's
        EXPECT_EQ(wrong.code, 2);
        EXPECT_EQ(std::count(wrong.err.begin(), wrong.err.end(), '\n'), 1) << wrong.err;
    } else {
        // A second account gets its own password, never the first one's (Xandikos takes any).
        FaultProxy proxy(server_->Port());
        const std::string second = proxy.Url().toString().toStdString();
        EXPECT_EQ(with({"add", second, "--user", "alice", "--password-command", "echo other"}).out,
                  "added account 2\n");
        EXPECT_LE(with({}).code, 1);
        const QByteArray theirs = "Basic " + QByteArray("alice:other").toBase64();
        const QList<QByteArray> heads = proxy.Heads();
        EXPECT_TRUE(std::all_of(heads.begin(), heads.end(), [&](const QByteArray& head) {
            return head.contains(theirs) && !head.contains(QByteArray("alice:secret").toBase64());
        }));
        EXPECT_EQ(with({"--password-command", "echo x"}).code, 2);
        EXPECT_LE(with({"--password-command", "echo x", "--account", "2"}).code, 1);
        EXPECT_EQ(with({"remove", "2"}).out, "removed account 2\n");
    }
    EXPECT_EQ(with({"remove", "1"}).out, "removed account 1\n");
    // The calendars are kept here, with their items, as local ones.
    EXPECT_EQ(with({"list"}).out.rfind("local\n\tPersonal\tevents, tasks\t0 items\n\tCalendar\t"
                                       "events, tasks\t1 item\n",
                                       0),
              0u)
        << with({"list"}).out;
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"remove", "x"},
                                               {"add", base},
                                               {"--bogus"},
                                               {"sync"},
                                               {"remove", "7", "--store", store},
                                               {"--account", "1", "list"}})
        EXPECT_EQ(Tool(bad).code, 2);
    EXPECT_EQ(Tool({"--help"}).code, 0);
}

// What a new user may type or lack is said as such: an address with a password in it, a
// server without calendars, https assumed for a plain-HTTP server or none, no password at all.
TEST(SyncTool, SaysWhatIsMissing)
{
    DavServer server(DavServer::Kind::Radicale);
    ASSERT_TRUE(server.Running()) << server.Problem().toStdString();
    TempPaths paths;
    const std::string port = std::to_string(server.Port());
    const auto discover = [&](const std::string& url) {
        return Tool({"discover", url, "--user", "alice", "--password-command", "echo secret",
                     "--profile", paths.File("t.ini")});
    };
    const ToolRun none = discover("http://127.0.0.1:" + port + "/");
    EXPECT_EQ(none.out, "No calendars for alice at 127.0.0.1.\n");
    EXPECT_NE(discover("http://alice:secret@127.0.0.1:" + port + "/")
                  .err.find("holds a user name or password"),
              std::string::npos);
    EXPECT_NE(
        discover("127.0.0.1:" + port)
            .err.find(
                "answered in plain HTTP, where https was assumed because the address names no "
                "http:// or https://: type http://127.0.0.1:" +
                port),
        std::string::npos);
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const std::string nobody = "127.0.0.1:" + std::to_string(closed.serverPort());
    closed.close();
    EXPECT_NE(discover(nobody).err.find("cannot be reached over https, which was assumed"),
              std::string::npos);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    environment.insert("HOME", QString::fromStdString(paths.File("home")));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TAMBERLO_SYNC_PROGRAM),
                  {"--store", QString::fromStdString(paths.File("s.sqlite3")), "--profile",
                   QString::fromStdString(paths.File("t.ini")), "add",
                   QString::fromStdString("http://127.0.0.1:" + port + "/"), "--user", "alice"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(process.readAllStandardError().contains(
        "No password for alice at 127.0.0.1: give --password-command or unlock the desktop's "
        "secret store.\n"));
}

// A certificate that does not verify is refused, naming its fingerprint, until --trust keeps it
// in the profile, where later rounds find it.
TEST(SyncTool, TrustsACertificateOnlyWhenTold)
{
    DavServer server(DavServer::Kind::Radicale, true);
    ASSERT_TRUE(server.Running()) << server.Problem().toStdString();
    ASSERT_FALSE(server.MakeCalendar("cal", "Calendar").isEmpty());
    TempPaths paths;
    const std::string base = server.Base().toString().toStdString();
    const std::vector<std::string> common = {
        "--store",           paths.File("s.sqlite3"), "--profile",
        paths.File("t.ini"), "--password-command",    "echo secret"};
    const auto with = [&](std::vector<std::string> args) {
        args.insert(args.end(), common.begin(), common.end());
        return Tool(args);
    };
    const ToolRun refused = with({"add", base, "--user", "alice"});
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find(server.Fingerprint().toStdString()), std::string::npos)
        << refused.err;
    const std::string fingerprint = server.Fingerprint().toLower().toStdString();
    const ToolRun trusted = with({"add", base, "--user", "alice", "--trust", fingerprint});
    EXPECT_EQ(trusted.code, 0) << trusted.err;
    const ToolRun round = with({});
    // Trusted for this host and port only.
    const Profile profile(paths.File("t.ini"));
    EXPECT_EQ(
        caldav::TrustedFingerprints(profile),
        QStringList{
            QString("127.0.0.1:%1=%2").arg(server.Port()).arg(server.Fingerprint().toLower())});
    EXPECT_EQ(round.code, 0) << round.err;
}

// A first pull through a link that cuts a quarter of the answers, after a first attempt on a
// full disk: each attempt keeps what it applied and counts only that, and a few take
// everything in, once.
TEST_P(RoundTest, AFirstPullOverALinkThatCutsAnswersGoesOnWhereItStopped)
{
    if (Hiding()) {
        GTEST_SKIP() << "one listing either way";
    }
    const int events = qEnvironmentVariableIntValue("TAMBERLO_FIRST_PULL_EVENTS") > 0
                           ? qEnvironmentVariableIntValue("TAMBERLO_FIRST_PULL_EVENTS")
                           : 300;
    for (int i = 0; i < events; ++i) {
        Plant(QStringLiteral("e%1.ics").arg(i),
              OtherEvent(QStringLiteral("e-%1").arg(i), QStringLiteral("20261207T090000"),
                         QStringLiteral("DTEND:20261207T100000\r\n")));
    }
    const std::unique_ptr<FaultProxy> proxy = ProxyBefore();
    proxy->Set({FaultProxy::Mode::CutAnswers});
    const std::string a = Store("a.sqlite3");
    SaveAccount(a);
    // The tool on a disk that fills up on the way: no file of the store may pass 160 kB.
    QProcess full;
    full.start(QStringLiteral("/bin/sh"),
               QStringList{"-c", "trap '' XFSZ; ulimit -f 320; exec \"$0\" \"$@\"",
                           TAMBERLO_SYNC_PROGRAM} +
                   ToolRoundArguments(a, Store("t.ini")));
    // A server lists a large calendar slowly: allow it time in proportion.
    ASSERT_TRUE(full.waitForFinished(std::max(120000, events * 30)));
    EXPECT_EQ(full.exitCode(), 2);
    static const QRegularExpression count(QStringLiteral("received (\\d+),"));
    const QRegularExpressionMatch said =
        count.match(QString::fromUtf8(full.readAllStandardOutput()));
    ASSERT_TRUE(said.hasMatch());
    int received = said.captured(1).toInt();
    EXPECT_EQ(static_cast<size_t>(received), Items(a).size());
    // Many batches, each fetched ahead of the one written: at least eight, at most 500 each.
    pullBatch_ = std::clamp(events / 8, 1, caldav::RoundOptions{}.pullBatch);
    // The program closing during the pull: what was written stays and counts, the fetching
    // thread stops with it.
    const int before = proxy->Requests();
    received += Round(a, [&] { return proxy->Requests() < before + 4; }).received;
    EXPECT_EQ(static_cast<size_t>(received), Items(a).size());
    int rounds = 0;
    for (bool done = false; !done && rounds < 6; ++rounds) {
        const caldav::RoundReport report = Round(a);
        received += report.received;
        EXPECT_EQ(static_cast<size_t>(received), Items(a).size());
        done = !report.error;
        if (report.error) {
            std::cout << "attempt " << rounds + 1 << ": "
                      << QString::fromStdWString(report.error.message).toStdString() << "\n";
        }
    }
    std::cout << events << " events in " << rounds << " rounds, " << proxy->Requests()
              << " requests\n";
    EXPECT_EQ(ItemAndUidCount(a), std::make_pair(size_t(events), size_t(events)));
    EXPECT_LE(rounds, 3);
}

// A server that answers a listing only once it has read the whole collection: a first pull waits
// for it as long as a request may take, a round that holds the calendar only in proportion.
TEST_P(RoundTest, AFirstPullWaitsForASlowListing)
{
    if (Hiding()) {
        GTEST_SKIP() << "one wait either way";
    }
    Plant(QStringLiteral("slow.ics"),
          OtherEvent(QStringLiteral("slow"), QStringLiteral("20261207T090000"), {}));
    const std::unique_ptr<FaultProxy> proxy = ProxyBefore();
    connection_.timeoutMs = 300; // four stall limits: 1.2 s
    proxy->OnArrived([](int request) {
        if (request % 2 == 1) { // each round's listing
            QThread::msleep(2000);
        }
    });
    const std::string a = Store("a.sqlite3");
    const caldav::RoundReport first = Round(a);
    EXPECT_EQ(std::make_pair(first.received, first.ExitCode()), std::make_pair(1, 0));
    const caldav::RoundReport later = Round(a);
    EXPECT_EQ(later.error.failure, caldav::Failure::TimedOut);
    proxy->OnArrived({});
}

// The child is killed when a seeded request arrives at the proxy, or after the server answered
// it but before the answer is relayed: a PUT or DELETE done with nothing recorded.
TEST_P(RoundTest, AKilledToolLeavesAStoreTheNextRoundBringsToAgreement)
{
    const std::unique_ptr<FaultProxy> proxy = ProxyBefore();
    const std::string a = Store("a.sqlite3");
    const std::string b = Store("b.sqlite3");
    SaveAccount(a);
    std::mt19937 random(4791);
    int killed = 0;
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE(run);
        for (int i = 0; i < 6; ++i)
            Saved(a, L"item " + std::to_wstring(random() % 1000), 46370.0 + random() % 30 / 3.0);
        std::vector<pim::StoredItem> items = Items(a);
        Delete(a, items[random() % items.size()].fields.Oid);
        pim::StoredItem edited = items[random() % items.size()];
        edited.fields.Subject += L" edited";
        Save(a, edited);
        Saved(b, L"from b", 46371.5);
        ASSERT_FALSE(Round(b).error);
        const int at = 1 + static_cast<int>(random() % 8);
        killed += static_cast<int>(KilledToolRound(*proxy, a, Store("t.ini"), at, run % 2 != 0));
        for (const std::string& store : {a, b, a})
            ASSERT_FALSE(Round(store).error);
        ExpectAgreement(a, b);
        if (HasFailure())
            return;
    }
    EXPECT_GE(killed, 3);
}

// Two tools and the program's own round started together on one store: one round at a time,
// the others wait or say so and write nothing, and every server item is in the store once.
TEST_P(RoundTest, RoundsOnOneStoreRunOneAtATime)
{
    if (Hiding())
        GTEST_SKIP() << "the lock is the same whichever way a round follows the server";
    // The first answer to each round comes late, so that two rounds would read the store
    // before either wrote.
    std::atomic<int> lateUntil{0};
    const std::unique_ptr<FaultProxy> proxy = ProxyBefore();
    proxy->OnAnswered([&](int request) {
        if (request <= lateUntil)
            QThread::msleep(1500);
    });
    const std::string a = Store("a.sqlite3");
    SaveAccount(a);
    {
        const caldav::RoundLock held(a, 0);
        ASSERT_TRUE(held.Held());
        const QByteArray before = Fingerprint(a);
        caldav::RoundOptions options{kRoundNow};
        options.lockWaitMs = 100;
        const caldav::RoundReport busy =
            caldav::RunRound(a, OccurrenceOnDay, account_, connection_, options);
        EXPECT_TRUE(busy.busy);
        EXPECT_EQ(busy.ExitCode(), 0);
        EXPECT_EQ(busy.notes,
                  std::vector<std::wstring>{L"A sync round is already running on " +
                                            QString::fromStdString(a).toStdWString() + L"."});
        // The tool says only that, without counts of a round it did not run.
        QProcess tool;
        tool.start(QStringLiteral(TAMBERLO_SYNC_PROGRAM), ToolRoundArguments(a, Store("t.ini")));
        ASSERT_TRUE(tool.waitForFinished(30000));
        EXPECT_EQ(tool.exitCode(), 0);
        EXPECT_EQ(tool.readAllStandardOutput().toStdString(),
                  "A sync round is already running on " + a + ".\n");
        EXPECT_EQ(Fingerprint(a), before);
    }
    // Two tools on a first pull, then one tool and the program's own round on what came since.
    int expected = 0;
    for (const int added : {100, 20}) {
        for (int i = expected; i < expected + added; ++i)
            Put(QStringLiteral("s%1.ics").arg(i),
                OtherEvent(QStringLiteral("s-%1").arg(i), QStringLiteral("20261207T090000"),
                           QStringLiteral("DTEND:20261207T100000\r\n")));
        const bool first = expected == 0;
        expected += added;
        lateUntil = proxy->Requests() + 2;
        std::vector<std::unique_ptr<QProcess>> tools;
        for (int i = 0; i < (first ? 2 : 1); ++i) {
            tools.push_back(std::make_unique<QProcess>());
            tools.back()->start(QStringLiteral(TAMBERLO_SYNC_PROGRAM),
                                ToolRoundArguments(a, Store("t.ini")));
        }
        if (!first) {
            ASSERT_TRUE(tools.front()->waitForStarted(10000));
            EXPECT_FALSE(Round(a).error);
        }
        for (const auto& tool : tools) {
            // The round's own event loop may have seen it end already.
            ASSERT_TRUE(tool->state() == QProcess::NotRunning || tool->waitForFinished(60000));
            EXPECT_EQ(tool->exitCode(), 0) << tool->readAllStandardError().toStdString();
        }
        EXPECT_EQ(ItemAndUidCount(a), std::make_pair(size_t(expected), size_t(expected)));
    }
}
