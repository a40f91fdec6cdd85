// The accounts dialog over a real store and profile: the address and Add checks, then Test, Add,
// a second Add of the same account and Remove, through the named controls.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "dialogs/calendar_accounts_dlg.h"
#include "dialogs/sync_access.h"
#include "platform/message_service.h"
#include "platform/profile.h"
#include "res/string_table.h"
#include "tests/support/temp_paths.h"

namespace {
TEST(CalendarAccountChecks, AddressesAndRefusals)
{
    const std::pair<std::wstring, QString> addresses[] = {
        {L"dav.example.org", "https://dav.example.org"},
        {L"  http://127.0.0.1:5232/alice/ ", "http://127.0.0.1:5232/alice/"},
        {L"", ""},
        {L"ftp://dav.example.org", ""},
        {L"https://alice:secret@dav.example.org", ""},
        {L"dav example org", ""},
    };
    for (const auto& [typed, url] : addresses) {
        EXPECT_EQ(CheckedServerAddress(typed).toString(), url)
            << QString::fromStdWString(typed).toStdString();
    }
    const auto refused = [](const AccountFields& fields) {
        const std::optional<AccountRefusal> refusal = CheckAccount(fields);
        return refusal ? refusal->messageId : 0;
    };
    EXPECT_EQ(refused({L"ftp://x", {L"/cal/"}}), res::IDS_ACCOUNT_NO_SERVER);
    EXPECT_EQ(refused({L"dav.example.org", {L"/tasks/"}}), 0);
}

class AccountsDialogTest : public ::testing::Test {
protected:
    // Answers like a server with three calendars.
    caldav::Discovery Discover(const caldav::Connection& connection)
    {
        asked.push_back(connection);
        caldav::Discovery found;
        for (const auto& [path, name, events, tasks] :
             {std::tuple{"home", "Home", true, false}, std::tuple{"chores", "Chores", false, true},
              std::tuple{"both", "", true, true}}) {
            caldav::RemoteCalendar& c = found.calendars.emplace_back();
            c.url = QUrl(QStringLiteral("https://dav.example.org/alice/%1/").arg(path));
            c.name = QString::fromLatin1(name);
            c.events = events;
            c.tasks = tasks;
        }
        return found;
    }
    std::unique_ptr<CCalendarAccountsDlg> Open()
    {
        auto dialog = std::make_unique<CCalendarAccountsDlg>(
            paths.StorePath(), credentials, messages,
            [this](const caldav::Connection& c) { return Discover(c); });
        dialog->show();
        return dialog;
    }
    template <typename W> static W* Find(const QDialog& d, const char* name)
    {
        auto* widget = d.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Each calendar line as "[x] text", "[-]" for one the account syncs already.
    static QStringList Entries(const QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem* line = list->item(i);
            const bool fixed = !(line->flags() & Qt::ItemIsUserCheckable);
            const bool ticked = line->checkState() == Qt::Checked;
            texts << QString(fixed ? "[-] " : ticked ? "[x] " : "[ ] ") + line->text();
        }
        return texts;
    }
    static void Test(CCalendarAccountsDlg& dialog)
    {
        QSignalSpy ended(&dialog, &CCalendarAccountsDlg::TestFinished);
        Find<QPushButton>(dialog, "test")->click();
        ASSERT_TRUE(ended.wait(10000));
    }
    std::vector<pim::SyncAccount> Stored()
    {
        std::vector<pim::SyncAccount> accounts;
        EXPECT_GE(
            WithSyncLedger(paths.StorePath(),
                           [&](pim::SyncLedger& ledger) { return ledger.Accounts(accounts); }),
            0);
        return accounts;
    }
    TempPaths paths;
    Profile profile{paths.ProfilePath()};
    SyncCredentials credentials{profile, nullptr};
    ScriptedMessageService messages;
    std::vector<caldav::Connection> asked;
};

TEST_F(AccountsDialogTest, TestChooseAddAgainAndRemove)
{
    auto dialog = Open();
    Find<QLineEdit>(*dialog, "server")->setText("dav.example.org");
    Find<QLineEdit>(*dialog, "user")->setText("alice");
    Find<QLineEdit>(*dialog, "password")->setText("secret");
    Find<QPushButton>(*dialog, "add")->click();
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0].text, res::LoadString(res::IDS_ACCOUNT_NO_CALENDARS));
    Test(*dialog);
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].server, QUrl("https://dav.example.org"));
    auto* calendars = Find<QListWidget>(*dialog, "calendarList");
    EXPECT_EQ(Entries(calendars), QStringList({"[x] Home (Appointments)", "[x] Chores (Tasks)",
                                               "[x] /alice/both/ (Appointments, Tasks)"}));
    EXPECT_EQ(Find<QLabel>(*dialog, "discoveryStatus")->text(),
              "3 calendars found on dav.example.org.");
    calendars->item(1)->setCheckState(Qt::Unchecked);
    Find<QPushButton>(*dialog, "add")->click();
    const std::wstring dav = L"https://dav.example.org";
    const pim::SyncAccount added{
        Stored().at(0).id,     dav,     L"alice",       dav + L"/alice/home/",
        dav + L"/alice/both/", L"Home", L"/alice/both/"};
    EXPECT_EQ(Stored(), std::vector<pim::SyncAccount>{added});
    EXPECT_EQ(credentials.Password(added), QString("secret"));
    // Add on a kept account says it updates it; the list marks an account whose round failed.
    EXPECT_EQ(Find<QPushButton>(*dialog, "add")->text().remove('&'), "Update");
    dialog->ShowFailures({{added.id, L"The server dav.example.org stopped answering."}});
    EXPECT_EQ(Find<QListWidget>(*dialog, "accountList")->item(0)->text(),
              "alice @ https://dav.example.org (Home, /alice/both/) - last "
              "sync failed: The server dav.example.org stopped answering.");
    // The same user at the same server again: the calendar left out before is offered and
    // joins the account's; no second account, none replaced.
    Find<QLineEdit>(*dialog, "password")->clear();
    Test(*dialog);
    EXPECT_EQ(asked.back().password, "secret"); // the kept one
    EXPECT_EQ(Entries(calendars),
              QStringList({"[-] Home (Appointments)", "[-] /alice/both/ (Appointments, Tasks)",
                           "[x] Chores (Tasks)"}));
    Find<QPushButton>(*dialog, "add")->click();
    ASSERT_EQ(Stored().size(), 1U);
    EXPECT_TRUE(dialog->Changed());
    messages.QueueAnswer(IDCANCEL);
    Find<QListWidget>(*dialog, "accountList")->setCurrentRow(0);
    Find<QPushButton>(*dialog, "remove")->click();
    EXPECT_EQ(Stored().size(), 1U);
    Find<QPushButton>(*dialog, "remove")->click();
    EXPECT_EQ(messages.shown().back().text,
              L"Remove the account of alice at https://dav.example.org? Its items stay here.");
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(credentials.Password(added), std::nullopt);
}
} // namespace
