/*
 * Drives the sent-messages list inside the running main window over the fixture's database. The
 * clock is held at 05/03/2024 09:07:42, and resends go through the real sending window to a
 * scripted fake SMS service. Helpers insert sended_messages rows, select rows and read the context
 * menu. The slots check columns, sorting, one-message rules, resend, delete, details and export.
 * init installs the clock before starting the fixture and cleanup removes it after stopping.
 * Service answers, box answers, file paths and modal handlers are queued before the click that
 * needs them.
 */
#include "app/ChildFormCollection.h"
#include "app/FormTitle.h"
#include "app/PopupMenuControl.h"
#include "app/frmMain.h"
#include "app/mdlDataBase.h"
#include "app/mdlDialogs.h"
#include "app/mdlMainDocking.h"
#include "app/mdlSettings.h"
#include "messages/frmMessage_Export.h"
#include "messages/frmMessage_Properties.h"
#include "messages/frmMessage_Sended.h"
#include "platform/AxButton.h"
#include "platform/Clock.h"
#include "platform/Cp1253.h"
#include "platform/Err.h"
#include "platform/ListView.h"
#include "platform/Recordset.h"
#include "platform/StatusBar.h"
#include "platform/Toolbar.h"
#include "sending/frmSendMessages.h"
#include "tests/support/Docking.h"
#include "tests/support/FakeSmsService.h"
#include "tests/support/Fixture.h"
#include "tests/support/Seams.h"
#include "tests/support/Views.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using testsupport::FakeSmsService;
using testsupport::itemKeys;
using testsupport::mainWindow;
using testsupport::tableRows;
using Answer = FakeSmsService::Answer;

namespace {

// Returns the main window's status-bar panel with that key; a false result means the panel is
// gone.
rt::StatusPanel* panel(const QString& key)
{
    return mainWindow().StatusBar()->Panel(key);
}

// One sent row as the tests describe it. Title, phones and the schedule pair are QVariant, so a
// default-constructed one is stored as NULL. Empty schedule fields mark a message sent at once.
struct Sent {
    QVariant title;
    QString text;
    QVariant phones;
    QString date;
    QString time;
    QVariant schdate;
    QVariant schtime;
    bool flash = false;
};

// Inserts the row with originator Κατάστημα and both msg_SID and msg_Status set to 1. Returns the
// new id, or 0 if the insert fails.
qint64 addSent(const Sent& m)
{
    rt::Database& db = mdlDataBase::MainDatabase();
    if (!db.execute({QStringLiteral("INSERT INTO sended_messages (msg_title, msg_text, "
                                    "msg_originator, msg_flash, msg_phonelist, msg_date, "
                                    "msg_time, msg_schdate, msg_schtime, msg_SID, msg_Status) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {m.title, m.text, QStringLiteral("Κατάστημα"), m.flash, m.phones, m.date,
                      m.time, m.schdate, m.schtime, 1, 1}}))
        return 0;
    return testsupport::lastMessageId(QStringLiteral("sended_messages"));
}

// Builds the key the list gives each row, MSG_ followed by the id.
QString key(qint64 id)
{
    return QStringLiteral("MSG_%1").arg(id);
}

} // namespace

// The sent-messages list docked in the real main window, resending through the real
// sending window to the loopback service.
class tst_frmmessage_sended : public QObject {
    Q_OBJECT

    testsupport::Fixture m_fx;
    // Every slot starts at 05/03/2024 09:07:42; the resend test moves it forward so the new row
    // gets a known stamp.
    rt::TestClock m_clock{QDateTime(QDate(2024, 3, 5), QTime(9, 7, 42))};

    // The list is shown only when FreeChildSpace returns true; the form from rt::Forms::get is
    // returned either way.
    frmMessage_Sended& openList()
    {
        if (mainWindow().FreeChildSpace(QStringLiteral("frmMessage_Sended")))
            rt::Forms::get<frmMessage_Sended>().show();
        return rt::Forms::get<frmMessage_Sended>();
    }

    // Row 1 goes at once to a phone list that begins with a comma, yet it is counted as 2
    // recipients. Row 2 is flash and scheduled for 07/03 at 18:30. Row 3 has no title and no phone
    // list. Their send dates, 01/03, 28/02 and 02/03, are not in id order, which the sort test
    // relies on.
    QList<qint64> addThree()
    {
        return {
            addSent({QStringLiteral("Άμεσο"), QStringLiteral("ένα"),
                     QStringLiteral(",6900000001,6900000002"), QStringLiteral("2024-03-01"),
                     QStringLiteral("09:00"), QVariant(), QVariant(), false}),
            addSent({QStringLiteral("Προγραμματισμένο"), QStringLiteral("δύο"),
                     QStringLiteral("6900000003"), QStringLiteral("2024-02-28"),
                     QStringLiteral("18:45"), QStringLiteral("2024-03-07"), QStringLiteral("18:30"),
                     true}),
            addSent({QVariant(), QStringLiteral("τρία"), QVariant(), QStringLiteral("2024-03-02"),
                     QStringLiteral("07:05"), QVariant(), QVariant(), false})};
    }

    // Clears every row's selection first, then selects only the given 1-based positions.
    void selectOnly(frmMessage_Sended& w, const QList<int>& indexes)
    {
        for (const rt::ListItem item : w.SendList()->ListItems())
            rt::ListItem(item).setSelected(false);
        for (const int i : indexes)
            w.SendList()->ListItems().Item(i).setSelected(true);
    }

    // Only the three action items are asked for; the separator is left out.
    QMap<QString, bool> contextMenuStates(frmMessage_Sended& w)
    {
        return testsupport::contextMenuStates(
            w.mnPopup(), w.SendList(),
            {QStringLiteral("mnSend"), QStringLiteral("mnDelete"), QStringLiteral("mnDetails")});
    }

private slots:
    void init()
    {
        // The clock goes in before the fixture starts, so anything stamped during start-up already
        // uses the test time.
        rt::setClock(&m_clock);
        QVERIFY2(
            m_fx.start(
                {.controlLibrary = true, .modals = true, .fileDialogs = true, .service = true}),
            qPrintable(m_fx.error()));
        // Sets up the fixture's fake service with the test account before the window is shown.
        testsupport::useTestAccount(m_fx.service());
        mdlSettings::ShowDisclaimer = 0;
        mainWindow().show();
        m_fx.boxes().clear();
    }
    void cleanup()
    {
        m_fx.stop();
        // The clock is removed only after the fixture has stopped, so shutdown still sees the test
        // time.
        rt::setClock(nullptr);
    }

    void showsEachSentMessage()
    {
        const QList<qint64> ids = addThree();
        frmMessage_Sended& w = openList();
        QVERIFY(testsupport::verifyDocked(w, QStringLiteral("Απεσταλμένα Μηνύματα")));
        QCOMPARE(itemKeys(w.SendList()), (QStringList{key(ids[0]), key(ids[1]), key(ids[2])}));
        rt::ListItems items = w.SendList()->ListItems();
        // Row 1 was sent at once: no scheduled time in column 2, type Κανονικό, its title, and a
        // recipient count of 2.
        const rt::ListItem atOnce = items.Item(1);
        QCOMPARE(atOnce.SmallIcon().index, 1);
        QCOMPARE(atOnce.SubItems(1), QStringLiteral("01/03/2024 09:00"));
        QCOMPARE(atOnce.SubItems(2), QString());
        QCOMPARE(atOnce.SubItems(3), QStringLiteral("Κανονικό"));
        QCOMPARE(atOnce.SubItems(4), QStringLiteral("Άμεσο"));
        QCOMPARE(atOnce.SubItems(5), QStringLiteral("2"));
        // Row 2 has icon 2, its schedule shown as day/month/year time, type Flash and one
        // recipient.
        const rt::ListItem scheduled = items.Item(2);
        QCOMPARE(scheduled.SmallIcon().index, 2);
        QCOMPARE(scheduled.SubItems(2), QStringLiteral("07/03/2024 18:30"));
        QCOMPARE(scheduled.SubItems(3), QStringLiteral("Flash"));
        QCOMPARE(scheduled.SubItems(5), QStringLiteral("1"));
        // Row 3 has an empty title, and its null phone list counts as 0.
        const rt::ListItem bare = items.Item(3);
        QCOMPARE(bare.SubItems(4), QString());
        QCOMPARE(bare.SubItems(5), QStringLiteral("0"));

        QCOMPARE(panel(QStringLiteral("frmMessage_Sended"))->Text(), QStringLiteral(" 3 Μηνύματα"));
        // With rows present, all four toolbar commands are on.
        for (const char* button : {"btnSend", "btnDelete", "btnDetails", "btnExport"})
            QVERIFY2(w.Toolbar()->isButtonEnabled(QLatin1String(button)), button);
        QCOMPARE(w.Toolbar()->Button(QStringLiteral("btnExport"))->toolTip(),
                 QStringLiteral("Εξαγωγή Μηνύματος σε Αρχείο"));

        // Closing unloads the form, drops its panel and leaves no child form.
        w.formTitle()->cmdClose()->click();
        QVERIFY(!mdlDataBase::IsFormLoaded(QStringLiteral("frmMessage_Sended")));
        QVERIFY(!panel(QStringLiteral("frmMessage_Sended")));
        QCOMPARE(mdlMain::ChildForms().Count(), 0);
    }

    void emptyList()
    {
        frmMessage_Sended& w = openList();
        QCOMPARE(panel(QStringLiteral("frmMessage_Sended"))->Text(), QStringLiteral(" 0 Μηνύματα"));
        // With no rows, all four toolbar commands and every context item are off.
        for (const char* button : {"btnSend", "btnDelete", "btnDetails", "btnExport"})
            QVERIFY2(!w.Toolbar()->isButtonEnabled(QLatin1String(button)), button);
        const QMap<QString, bool> states = contextMenuStates(w);
        QCOMPARE(states.size(), 3);
        for (const bool enabled : states)
            QVERIFY(!enabled);
    }

    void sortingByAColumnIsAlwaysAscending()
    {
        const QList<qint64> ids = addThree();
        frmMessage_Sended& w = openList();
        // Refresh before emitting the click, so the sort acts on the current items.
        w.SendList()->Refresh();
        // Sent 01/03, 28/02 and 02/03: as text, day first.
        const QStringList ascending{key(ids[0]), key(ids[2]), key(ids[1])};
        // A second click on the same column keeps the same ascending order rather than reversing
        // it.
        for (int click = 0; click < 2; ++click) {
            emit w.SendList()->ColumnClick(2);
            QCOMPARE(itemKeys(w.SendList()), ascending);
        }
    }

    void selectionDecidesTheOneMessageCommands()
    {
        addThree();
        frmMessage_Sended& w = openList();
        // With rows 1 and 3 selected, Send and Details need exactly one message and go off, while
        // Delete takes any number and stays on.
        selectOnly(w, {1, 3});
        QMap<QString, bool> states = contextMenuStates(w);
        QCOMPARE(states.value(QStringLiteral("mnSend")), false);
        QCOMPARE(states.value(QStringLiteral("mnDetails")), false);
        QCOMPARE(states.value(QStringLiteral("mnDelete")), true);

        // Calling SendMessage anyway shows one exclamation box, queues nothing in the outbox and
        // sends no request.
        w.SendMessage();
        QCOMPARE(m_fx.boxes().shown().size(), 1);
        QCOMPARE(m_fx.boxes().shown().first().text,
                 QStringLiteral("Πρέπει να επιλέξετε μόνο ένα μήνυμα για αποστολή."));
        QCOMPARE(m_fx.boxes().shown().first().style, int(rt::mb::Exclamation));
        QCOMPARE(m_fx.boxes().shown().first().title, QStringLiteral("ΑΠΟΣΤΟΛΗ ΜΗΝΥΜΑΤΟΣ"));
        QVERIFY(tableRows(QStringLiteral("outbox_messages")).isEmpty());
        QVERIFY(m_fx.service().requests().isEmpty());

        // A click that leaves one message selected offers the toolbar's Send again.
        w.SendList()->Refresh();
        // index(1, 4) is the second row's title cell. A plain click replaces the two-row selection
        // with that row alone, so Send and Details come back on.
        const QRect row = w.SendList()->visualRect(w.SendList()->model()->index(1, 4));
        QTest::mouseClick(w.SendList()->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(w.SendList()->ListItems().Item(2).Selected(), true);
        QVERIFY(w.Toolbar()->isButtonEnabled(QStringLiteral("btnSend")));
        QVERIFY(w.Toolbar()->isButtonEnabled(QStringLiteral("btnDetails")));
    }

    void resendAddsASecondSentRow_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("how");
        // Row 1, sent at once, goes through the toolbar; row 2, the scheduled one, goes through
        // the context menu.
        QTest::newRow("at once, toolbar") << 1 << QStringLiteral("btnSend");
        QTest::newRow("scheduled, context menu") << 2 << QStringLiteral("mnSend");
    }
    void resendAddsASecondSentRow()
    {
        QFETCH(int, index);
        QFETCH(QString, how);
        const QList<qint64> ids = addThree();
        frmMessage_Sended& w = openList();
        selectOnly(w, {index});
        w.SendList()->setSelectedItem(w.SendList()->ListItems().Item(index));
        // The original row is kept to show the resend leaves it unchanged.
        const QVariantMap original = tableRows(QStringLiteral("sended_messages")).at(index - 1);
        // Two answers are scripted, one for each of the two requests expected below; the first's
        // code, 4321, ends up as the new row's msg_SID.
        m_fx.service().script(Answer::code(4321));
        m_fx.service().script(Answer::code(900));
        // The clock moves to 06/03/2024 20:15, and the new row's date and time are taken from it.
        m_clock.set(QDateTime(QDate(2024, 3, 6), QTime(20, 15)));

        if (how.startsWith(QLatin1String("btn"))) {
            w.Toolbar()->Button(how)->click();
        } else {
            // Triggers the popup item whose data matches the name.
            for (int i = 0; i < w.mnPopup()->ItemCount(); ++i) {
                if (w.mnPopup()->submenu(i)->data().toString() == how)
                    w.mnPopup()->submenu(i)->trigger();
            }
        }

        QCOMPARE(m_fx.service().requests().size(), 2);
        const QByteArray request = m_fx.service().requests().first();
        // The first request is the send. After &M= it carries the text encoded with the 1253 code
        // page, and only the scheduled row adds the schedule as 2024.03.07.18.30 after &D=.
        QVERIFY(request.startsWith("POST /prog/send.php"));
        QVERIFY(request.contains("&M=" + rt::cp1253::fromUnicode(original["msg_text"].toString())));
        QCOMPARE(request.contains("&D=2024.03.07.18.30&"), index == 2);
        // No box and an empty outbox show the send went through.
        QVERIFY(m_fx.boxes().shown().isEmpty());
        QVERIFY(tableRows(QStringLiteral("outbox_messages")).isEmpty());

        // The original row is still there, and a fourth row is added with the clock's date and
        // time, 4321 as msg_SID and every other field copied.
        const QList<QVariantMap> sent = tableRows(QStringLiteral("sended_messages"));
        QCOMPARE(sent.size(), 4);
        QCOMPARE(sent.at(index - 1), original);
        const QVariantMap again = sent.last();
        QCOMPARE(again["msg_date"].toString(), QStringLiteral("2024-03-06"));
        QCOMPARE(again["msg_time"].toString(), QStringLiteral("20:15"));
        QCOMPARE(again["msg_SID"].toInt(), 4321);
        for (const char* field : {"msg_title", "msg_text", "msg_originator", "msg_phonelist",
                                  "msg_schdate", "msg_schtime", "msg_flash"})
            QCOMPARE(again[QLatin1String(field)], original[QLatin1String(field)]);

        // The batch refreshed the docked list; the message chosen is still the selected one.
        QCOMPARE(w.SendList()->ListItems().Count(), 4);
        // The new row is listed, yet the row chosen before the resend stays selected and the panel
        // counts 4.
        QVERIFY(w.SendList()->ListItems().Exists(key(sent.last()["msg_id"].toLongLong())));
        QCOMPARE(w.SendList()->SelectedItem().Key(), key(ids[index - 1]));
        QVERIFY(w.SendList()->SelectedItem().Selected());
        QCOMPARE(panel(QStringLiteral("frmMessage_Sended"))->Text(), QStringLiteral(" 4 Μηνύματα"));
    }

    void refusedResendStaysInTheOutBox()
    {
        addThree();
        frmMessage_Sended& w = openList();
        selectOnly(w, {1});
        // A negative code is scripted as the answer. The message then waits in outbox_messages
        // with that code in msg_error, no sent row is added, and the box text starts with Σφάλμα:
        // -700 and a newline.
        m_fx.service().script(Answer::code(-700));
        w.SendMessage();
        const QList<QVariantMap> waiting = tableRows(QStringLiteral("outbox_messages"));
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(waiting.first()["msg_error"].toInt(), -700);
        QCOMPARE(waiting.first()["msg_text"].toString(), QStringLiteral("ένα"));
        QCOMPARE(tableRows(QStringLiteral("sended_messages")).size(), 3);
        QCOMPARE(m_fx.boxes().shown().size(), 1);
        QVERIFY(m_fx.boxes().shown().first().text.startsWith(QStringLiteral("Σφάλμα: -700\n")));
        QCOMPARE(w.SendList()->ListItems().Count(), 3);
    }

    void resendRefusedByTheWriterSendsNothing()
    {
        addThree();
        frmMessage_Sended& w = openList();
        selectOnly(w, {3}); // no phone list
        // With no phone list, one box is shown and nothing is queued, requested or added to the
        // sent table.
        w.SendMessage();
        QCOMPARE(m_fx.boxes().shown().size(), 1);
        QVERIFY(tableRows(QStringLiteral("outbox_messages")).isEmpty());
        QVERIFY(m_fx.service().requests().isEmpty());
        QCOMPARE(tableRows(QStringLiteral("sended_messages")).size(), 3);
    }

    void deleteNamesTheTitle_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QList<int>>("left");
        // A single row is named by its title in quotes; an untitled row gives empty quotes;
        // several rows give their count.
        QTest::newRow("one") << QList<int>{2} << QStringLiteral("το μήνυμα \"Προγραμματισμένο\".")
                             << QList<int>{1, 3};
        QTest::newRow("untitled") << QList<int>{3} << QStringLiteral("το μήνυμα \"\".")
                                  << QList<int>{1, 2};
        QTest::newRow("first and last")
            << QList<int>{1, 3} << QStringLiteral("2 μηνύματα.") << QList<int>{2};
    }
    void deleteNamesTheTitle()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QString, subject);
        QFETCH(QList<int>, left);
        const QList<qint64> ids = addThree();
        frmMessage_Sended& w = openList();
        selectOnly(w, selected);
        // No answer is queued; the checks below show the selected rows removed from the list, the
        // table and the panel count.
        w.Toolbar()->Button(QStringLiteral("btnDelete"))->click();

        QCOMPARE(m_fx.boxes().shown().size(), 1);
        QCOMPARE(m_fx.boxes().shown().first().text, QStringLiteral("Πρόκειτε να διαγράψετε ") +
                                                        subject +
                                                        QStringLiteral("\nΘέλετε να συνεχίσετε;"));
        QCOMPARE(m_fx.boxes().shown().first().title, QStringLiteral("ΔΙΑΓΡΑΦΗ ΜΗΝΥΜΑΤΟΣ"));
        QStringList keys;
        for (const int i : left)
            keys << key(ids[i - 1]);
        QCOMPARE(itemKeys(w.SendList()), keys);
        QCOMPARE(tableRows(QStringLiteral("sended_messages")).size(), left.size());
        QCOMPARE(panel(QStringLiteral("frmMessage_Sended"))->Text(),
                 QStringLiteral(" %1 Μηνύματα").arg(left.size()));
        QVERIFY(!w.SendList()->isHidden());
    }

    // Deleted with the mouse and the toolbar: the row in the place of the first one
    // deleted is shown selected, so the one-message commands are on and act on it.
    void theRowInTheDeletedRowsPlaceIsTheOneDetailed_data()
    {
        QTest::addColumn<QList<int>>("deleted");
        QTest::addColumn<QString>("detailed"); // its title
        // After deleting 1 or 3, the row left in that place, or the new last row, is
        // Προγραμματισμένο. After deleting 1 and 2 it is the untitled row, so the expected title
        // is empty.
        QTest::newRow("the first") << QList<int>{1} << "Προγραμματισμένο";
        QTest::newRow("the last") << QList<int>{3} << "Προγραμματισμένο";
        QTest::newRow("first and second") << QList<int>{1, 2} << "";
    }
    void theRowInTheDeletedRowsPlaceIsTheOneDetailed()
    {
        QFETCH(QList<int>, deleted);
        QFETCH(QString, detailed);
        addThree();
        frmMessage_Sended& w = openList();
        rt::ListView* list = w.SendList();
        // Rows are selected with clicks on the view, as a user would select them.
        testsupport::clickItems(list, deleted);
        m_fx.boxes().answer(rt::mb::Yes);
        w.Toolbar()->Button(QStringLiteral("btnDelete"))->click();
        QCOMPARE(tableRows(QStringLiteral("sended_messages")).size(), 3 - deleted.size());

        const rt::ListItem shown = list->SelectedItem();
        QCOMPARE(shown.SubItems(4), detailed);
        // Exactly one row shows as selected, so Details and Send, which need one message, are on.
        QCOMPARE(testsupport::shownSelectedRows(list), QList<int>{shown.Index() - 1});
        QVERIFY(w.Toolbar()->isButtonEnabled(QStringLiteral("btnDetails")));
        QVERIFY(w.Toolbar()->isButtonEnabled(QStringLiteral("btnSend")));
        QString details;
        // The modal handler is queued before the click; it records the header and closes the
        // dialog with OK.
        m_fx.modals().then([&](rt::Form& form) {
            auto& dialog = static_cast<frmMessage_Properties&>(form);
            details = dialog.HeaderText();
            dialog.cmdOK_Click();
        });
        w.Toolbar()->Button(QStringLiteral("btnDetails"))->click();
        QVERIFY2(details.startsWith(QStringLiteral("Τίτλος: ") + detailed + QStringLiteral("\r\n")),
                 qPrintable(details));
    }

    // More rows than the list shows: the vertical scroll bar takes its width from the
    // title column; no horizontal scroll bar, "Παραλήπτες" whole.
    void theColumnsFitBesideTheScrollBar()
    {
        // Sixty rows, all at 09:00, are more than the list shows, so the vertical scroll bar
        // appears.
        for (int i = 1; i <= 60; ++i)
            addSent({QStringLiteral("Μήνυμα %1").arg(i), QStringLiteral("κείμενο"),
                     QStringLiteral("6900000001"), QStringLiteral("2024-03-01"),
                     QStringLiteral("09:00"), QVariant(), QVariant(), false});
        frmMessage_Sended& w = openList();
        rt::ListView* list = w.SendList();
        // Waiting for exposure gives the header and scroll bars real sizes before they are
        // measured.
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow()));
        list->Refresh();
        QTRY_VERIFY(list->verticalScrollBar()->isVisible());
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        QHeaderView* header = list->header();
        const int last = header->count() - 1;
        // The last column, Παραλήπτες, ends 5 pixels short of the viewport's right edge, so it is
        // whole.
        QCOMPARE(header->sectionPosition(last) + header->sectionSize(last),
                 list->viewport()->width() - 5);
        QCOMPARE(header->sectionSize(0), 25);
        // When that environment variable is set, a picture of the window is saved to be looked at
        // by eye.
        if (qEnvironmentVariableIsSet("VANTREL_GRAB"))
            mainWindow().grab().save(testsupport::picturePath(QStringLiteral("sent-columns.png")));
    }

    void detailsOfTheSelectedMessage()
    {
        addThree();
        frmMessage_Sended& w = openList();
        // Row 2 alone is selected, so Details acts on the scheduled message.
        selectOnly(w, {2});
        QString shown;
        m_fx.modals().then([&](rt::Form& form) {
            auto& dialog = static_cast<frmMessage_Properties&>(form);
            shown = dialog.HeaderText();
            dialog.cmdOK_Click();
        });
        // Triggers the context item whose data is mnDetails.
        for (int i = 0; i < w.mnPopup()->ItemCount(); ++i) {
            if (w.mnPopup()->submenu(i)->data().toString() == QLatin1String("mnDetails"))
                w.mnPopup()->submenu(i)->trigger();
        }
        QCOMPARE(m_fx.modals().shownNames(), QStringList{QStringLiteral("frmMessage_Properties")});
        QVERIFY2(shown.startsWith(QStringLiteral("Τίτλος: Προγραμματισμένο\r\n")),
                 qPrintable(shown));
        // The send date and time, from msg_date and msg_time, show as 28/02/2024 - 18:45.
        QVERIFY(shown.contains(QStringLiteral("Αποστολή: 28/02/2024 - 18:45\r\n")));
        QVERIFY(!mdlDataBase::IsFormLoaded(QStringLiteral("frmMessage_Properties")));
    }

    void exportWritesTheSelectedMessage()
    {
        addThree();
        frmMessage_Sended& w = openList();
        selectOnly(w, {2});
        w.SendList()->setSelectedItem(w.SendList()->ListItems().Item(2));
        // The file dialog is answered with a path in the fixture's folder before the click, and
        // the export dialog's handler presses Export.
        const QString path = m_fx.folder().file(QStringLiteral("sent.txt"));
        m_fx.files().answer(path);
        m_fx.modals().then(
            [](rt::Form& form) { static_cast<frmMessage_Export&>(form).cmdExport_Click(); });
        w.Toolbar()->Button(QStringLiteral("btnExport"))->click();
        QCOMPARE(m_fx.modals().shownNames(), QStringList{QStringLiteral("frmMessage_Export")});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is read back with the 1253 code page. It holds the scheduled date line and the
        // text between CRLFs.
        const QString written = rt::cp1253::toUnicode(file.readAll());
        QVERIFY2(written.contains(QStringLiteral("Προγρ/μένη Ημ/νία: 07/03/2024 - 18:30")),
                 qPrintable(written));
        QVERIFY(written.contains(QStringLiteral("\r\nδύο\r\n")));
        QVERIFY(m_fx.boxes().shown().isEmpty());
    }

    void exportOfAMessageGoneMeanwhileReports()
    {
        const QList<qint64> ids = addThree();
        frmMessage_Sended& w = openList();
        // Row 1's record is deleted from the table while the list still shows it.
        QVERIFY(mdlDataBase::MainDatabase().execute(
            {QStringLiteral("DELETE FROM sended_messages WHERE msg_id = ?"), {ids[0]}}));
        w.Toolbar()->Button(QStringLiteral("btnExport"))->click();
        // Export reports one error box, asks for no file, loads no export dialog and leaves the
        // list as the first child.
        QCOMPARE(m_fx.boxes().shown().size(), 1);
        QVERIFY(m_fx.boxes().shown().first().text.startsWith(QStringLiteral("Σφάλμα: ")));
        QVERIFY(m_fx.files().requests().isEmpty());
        QVERIFY(!mdlDataBase::IsFormLoaded(QStringLiteral("frmMessage_Export")));
        QCOMPARE(mdlMain::ChildForms().Item(1), &w);
    }
};

// QTEST_MAIN builds the application and runs each private slot, with init before and cleanup after
// every one.
QTEST_MAIN(tst_frmmessage_sended)
#include "tst_frmmessage_sended.moc"
