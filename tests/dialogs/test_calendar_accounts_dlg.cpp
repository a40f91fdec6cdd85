// The accounts dialog over a real store and profile: the address and Add checks as plain
// functions, then Test, the calendar choice, Add, a second Add of the same account, Remove and
// a trusted certificate, driven through the named controls.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "platform/pim/store_calendars.h"
#include "platform/pim/store_database.h"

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
        {L"https://dav.example.org/remote.php/dav", "https://dav.example.org/remote.php/dav"},
        {L"", ""},
        {L"ftp://dav.example.org", ""},
        {L"https://", ""},
        {L"https://alice:secret@dav.example.org", ""},
        {L"dav example org", ""},
    };
    for (const auto& [typed, url] : addresses)
        EXPECT_EQ(CheckedServerAddress(typed).toString(), url) << QString::fromStdWString(typed).toStdString();

    const auto refused = [](const AccountFields& fields) {
        const std::optional<AccountRefusal> refusal = CheckAccount(fields);
        return refusal ? refusal->messageId : 0;
    };
    EXPECT_EQ(refused({L"ftp://x", L"/cal/", L"/cal/"}), res::IDS_ACCOUNT_NO_SERVER);
    EXPECT_EQ(refused({L"dav.example.org", L"", L"/tasks/"}), res::IDS_ACCOUNT_NO_CALENDARS);
    EXPECT_EQ(refused({L"dav.example.org", L"/cal/", L""}), res::IDS_ACCOUNT_NO_CALENDARS);
    EXPECT_EQ(refused({L"dav.example.org", L"/cal/", L"/cal/"}), 0);
}

caldav::RemoteCalendar Calendar(const char* path, const char* name, bool events, bool tasks)
{
    caldav::RemoteCalendar calendar;
    calendar.url = QUrl(QStringLiteral("https://dav.example.org") + QLatin1String(path));
    calendar.name = QString::fromLatin1(name);
    calendar.events = events;
    calendar.tasks = tasks;
    return calendar;
}

class AccountsDialogTest : public ::testing::Test {
protected:
    // Answers like a server with three calendars, or refuses its certificate until trusted.
    caldav::Discovery Discover(const caldav::Connection& connection)
    {
        asked.push_back(connection);
        caldav::Discovery found;
        if (refuseCertificate && !connection.trustedFingerprints.contains("AB:CD")) {
            found.error = {caldav::Failure::CertificateRefused,
                           L"The certificate of dav.example.org does not verify.", "AB:CD"};
            return found;
        }
        found.calendars = {Calendar("/alice/home/", "Home", true, false),
                           Calendar("/alice/chores/", "Chores", false, true),
                           Calendar("/alice/both/", "", true, true)};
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
    static QStringList Entries(const QComboBox* combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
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
        EXPECT_GE(WithSyncLedger(paths.StorePath(),
                                 [&](pim::SyncLedger& ledger) { return ledger.Accounts(accounts); }),
                  0);
        return accounts;
    }

    TempPaths paths;
    Profile profile{paths.ProfilePath()};
    SyncCredentials credentials{profile, nullptr};
    ScriptedMessageService messages;
    std::vector<caldav::Connection> asked;
    bool refuseCertificate = false;
};

TEST_F(AccountsDialogTest, TestChooseAddAgainAndRemove)
{
    auto dialog = Open();
    Find<QLineEdit>(*dialog, "server")->setText("dav.example.org");
    Find<QLineEdit>(*dialog, "user")->setText("alice");
    Find<QLineEdit>(*dialog, "password")->setText("secret");
    Find<QPushButton>(*dialog, "add")->click();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, res::LoadString(res::IDS_ACCOUNT_NO_CALENDARS));

    Test(*dialog);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].server, QUrl("https://dav.example.org"));
    EXPECT_EQ(asked[0].user, "alice");
    EXPECT_EQ(asked[0].password, "secret");
    auto* events = Find<QComboBox>(*dialog, "eventCalendar");
    auto* tasks = Find<QComboBox>(*dialog, "taskCalendar");
    EXPECT_EQ(Entries(events), QStringList({"Home", "/alice/both/"}));
    EXPECT_EQ(Entries(tasks), QStringList({"Chores", "/alice/both/"}));
    EXPECT_EQ(Find<QLabel>(*dialog, "discoveryStatus")->text(), "3 calendars found on dav.example.org.");
    tasks->setCurrentIndex(1);
    Find<QPushButton>(*dialog, "add")->click();
    const pim::SyncAccount added{Stored().at(0).id, L"https://dav.example.org", L"alice",
                                 L"https://dav.example.org/alice/home/",
                                 L"https://dav.example.org/alice/both/", L"Home",
                                 L"/alice/both/"};
    EXPECT_EQ(Stored(), std::vector<pim::SyncAccount>{added});
    EXPECT_EQ(credentials.Password(added), QString("secret"));
    EXPECT_EQ(Find<QListWidget>(*dialog, "accountList")->currentItem()->text(),
              "alice @ https://dav.example.org (Appointments: Home, Tasks: /alice/both/)");
    // Add on a kept account says it updates it; the list marks an account whose round failed.
    EXPECT_EQ(Find<QPushButton>(*dialog, "add")->text().remove('&'), "Update");
    dialog->ShowFailures({{added.id, L"The server dav.example.org stopped answering."}});
    EXPECT_EQ(Find<QListWidget>(*dialog, "accountList")->item(0)->text(),
              "alice @ https://dav.example.org (Appointments: Home, Tasks: /alice/both/) - last "
              "sync failed: The server dav.example.org stopped answering.");

    // The same user at the same server again: the calendar chosen joins the account's, no
    // second account, none replaced.
    Find<QLineEdit>(*dialog, "password")->clear();
    Test(*dialog);
    EXPECT_EQ(asked.back().password, "secret");  // the kept one
    events->setCurrentIndex(1);
    Find<QPushButton>(*dialog, "add")->click();
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].eventCalendarName, L"Home");
    pim::StoreDatabase db;
    ASSERT_EQ(db.Open(paths.StorePath()), 0);
    std::vector<pim::Calendar> calendars;
    ASSERT_EQ(pim::CalendarList(db).All(calendars), 0);
    ASSERT_EQ(calendars.size(), 3u); // Personal, and Home kept beside /alice/both/
    EXPECT_EQ(calendars[1].name + L" " + calendars[2].name + L" " +
                  std::to_wstring(calendars[2].account),
              L"Home /alice/both/ 1");
    db.Close();
    EXPECT_TRUE(dialog->Changed());

    // Editing the address forgets the calendars found for the old one.
    Find<QLineEdit>(*dialog, "server")->setText("other.example.org");
    emit Find<QLineEdit>(*dialog, "server")->textEdited("other.example.org");
    EXPECT_EQ(events->count(), 0);
    EXPECT_EQ(Find<QPushButton>(*dialog, "add")->text().remove('&'), "Add");

    messages.QueueAnswer(IDCANCEL);
    Find<QListWidget>(*dialog, "accountList")->setCurrentRow(0);
    Find<QPushButton>(*dialog, "remove")->click();
    EXPECT_EQ(Stored().size(), 1u);
    Find<QPushButton>(*dialog, "remove")->click();
    EXPECT_EQ(messages.shown().back().text,
              L"Remove the account of alice at https://dav.example.org? Its items stay here.");
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(credentials.Password(added), std::nullopt);
    EXPECT_EQ(Find<QListWidget>(*dialog, "accountList")->count(), 0);
}

TEST_F(AccountsDialogTest, ATrustedCertificateIsKeptInTheProfile)
{
    refuseCertificate = true;
    auto dialog = Open();
    Find<QLineEdit>(*dialog, "server")->setText("dav.example.org");
    messages.QueueAnswer(IDNO);
    Test(*dialog);
    EXPECT_EQ(Find<QLabel>(*dialog, "discoveryStatus")->text(),
              "The certificate of dav.example.org does not verify.");
    EXPECT_EQ(messages.shown().at(0).text,
              L"The certificate of dav.example.org does not verify.\n\nIts SHA-256 fingerprint "
              L"is\nAB:CD\n\nTrust this certificate from now on?");
    EXPECT_EQ(messages.shown()[0].flags, MB_YESNO | MB_ICONQUESTION);

    messages.QueueAnswer(IDYES);
    Test(*dialog);  // refused, trusted, then asked again with the fingerprint
    QSignalSpy again(dialog.get(), &CCalendarAccountsDlg::TestFinished);
    ASSERT_TRUE(again.wait(10000));
    EXPECT_EQ(asked.back().trustedFingerprints, QStringList{"AB:CD"});
    EXPECT_EQ(Find<QComboBox>(*dialog, "eventCalendar")->count(), 2);
    EXPECT_EQ(Profile(paths.ProfilePath()).GetString(L"sync", L"trustedcertificates", L""),
              L"AB:CD");
}

}  // namespace
