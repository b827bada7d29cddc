/*
 * Qt Test cases for the docked out-box form, run against the fixture's database, a fake SMS
 * service, and scripted message boxes, file dialogs and modal forms. Each case inserts rows
 * straight into outbox_messages through add or addFive and then docks the form with openWindow. It
 * sets the selection with select, testsupport clicks or the right-click helper, and drives
 * commands through the toolbar, context menu, main-window menu or direct calls. Results are read
 * back from the list items, the status panel, the outbox_messages and sended_messages tables and
 * the recorded boxes. init starts the fixture before each case and cleanup stops it after.
 */
#include "addressbook/mdlGroups.h"
#include "app/ChildFormCollection.h"
#include "app/FormTitle.h"
#include "app/PopupMenuControl.h"
#include "app/frmMain.h"
#include "app/mdlDataBase.h"
#include "app/mdlDialogs.h"
#include "app/mdlMainDocking.h"
#include "app/mdlSettings.h"
#include "messages/frmMessage_Export.h"
#include "messages/frmMessage_OutBox.h"
#include "messages/frmMessage_Properties.h"
#include "platform/Err.h"
#include "platform/ListView.h"
#include "platform/Recordset.h"
#include "platform/StatusBar.h"
#include "platform/Toolbar.h"
#include "platform/Twips.h"
#include "tests/support/Docking.h"
#include "tests/support/FakeSmsService.h"
#include "tests/support/Fixture.h"
#include "tests/support/Seams.h"
#include "tests/support/Views.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using testsupport::FakeSmsService;
using testsupport::itemKeys;
using testsupport::mainWindow;
using testsupport::ModalScript;
using testsupport::ScriptedFileDialogs;
using testsupport::ScriptedMessageBoxes;
using Answer = FakeSmsService::Answer;

namespace {

QString panelText()
{
    // The panel is keyed by the form's name. If it is missing, a readable marker is returned so a
    // comparison fails with clear output instead of dereferencing null.
    rt::StatusPanel* panel = mainWindow().StatusBar()->Panel(QStringLiteral("frmMessage_OutBox"));
    return panel ? panel->Text() : QStringLiteral("<no panel>");
}

bool menuEnabled(const char* name)
{
    // The action is dereferenced unchecked, so the name must be one the main window defines.
    return mainWindow().MenuItem(QLatin1String(name))->isEnabled();
}

QStringList column(const QString& table, const char* name)
{
    QStringList out;
    // The table name is joined into the SQL text, so callers pass only fixed table names. Rows
    // come back ordered by msg_id, which is insertion order here.
    rt::Recordset rs = mdlDataBase::MainDatabase().openRecordset(
        {QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY msg_id"), {}},
        rt::RecordsetType::Snapshot);
    // If the recordset fails to open, the list stays empty, so isEmpty checks cannot tell a
    // missing table from an empty one.
    for (; rs.isOpen() && !rs.eof(); rs.moveNext())
        out << rs.field(QLatin1String(name)).toString();
    return out;
}

// Column values for one out-box row. The defaults give a normal, non-flash message dated
// 2024-03-05 at 09:07 to one phone. Null QVariants are stored as SQL NULL.
struct Message {
    QString title;
    QString date = QStringLiteral("2024-03-05");
    QString time = QStringLiteral("09:07");
    QVariant schDate;
    QVariant schTime;
    bool flash = false;
    // The leading comma does not count as a recipient: itemsShowTheirRows expects this list to
    // show a count of 1.
    QString phones = QStringLiteral(",6911111111");
    QVariant error;
};

} // namespace

// The docked out-box list: what it shows, its toolbar, context menu and panel, delete,
// send one or all, and the details and export dialogs.
class tst_frmmessage_outbox : public QObject {
    Q_OBJECT

    testsupport::Fixture m_fx;

    // Inserts one row with a parameterised statement. Text and originator are fixed, flash is
    // stored as 1 or 0, and a null title is stored as NULL rather than an empty string. Returns
    // the new msg_id, or -1 when the insert fails.
    qint64 add(const Message& m)
    {
        rt::Database& db = mdlDataBase::MainDatabase();
        const rt::DbResult done = db.execute(
            {QStringLiteral("INSERT INTO outbox_messages (msg_title, msg_text, msg_originator, "
                            "msg_flash, msg_phonelist, msg_date, msg_time, msg_schdate, "
                            "msg_schtime, msg_error) VALUES (?, 'Καλημέρα', 'Shop', ?, ?, ?, ?, "
                            "?, ?, ?)"),
             {m.title.isNull() ? QVariant() : QVariant(m.title), m.flash ? 1 : 0, m.phones, m.date,
              m.time, m.schDate, m.schTime, m.error}});
        if (!done)
            return -1;
        return testsupport::lastMessageId(QStringLiteral("outbox_messages"));
    }
    // Five messages titled M1..M5, written one minute apart.
    QList<qint64> addFive()
    {
        // Times run 09:01 to 09:05, so the list, ordered by date then time, shows M1..M5 in
        // positions 1..5, and ids[i-1] belongs to Mi.
        QList<qint64> ids;
        for (int i = 1; i <= 5; ++i) {
            Message m;
            m.title = QStringLiteral("M%1").arg(i);
            m.time = QStringLiteral("09:0%1").arg(i);
            ids << add(m);
        }
        return ids;
    }
    frmMessage_OutBox& openWindow()
    {
        // qFatal ends the whole run, not just the case, if the dock space cannot be freed.
        if (!mainWindow().FreeChildSpace(QStringLiteral("frmMessage_OutBox")))
            qFatal("docking space taken");
        // The form comes from the rt::Forms registry. Showing it loads and docks it, and later
        // cases find it again as ChildForms().Item(1).
        frmMessage_OutBox& w = rt::Forms::get<frmMessage_OutBox>();
        w.show();
        return w;
    }
    // Indexes are 1-based list positions. All items are cleared first, then the given ones are
    // selected, then current becomes the current item. nothingSelectedDeletesNothingAndAsksNothing
    // deselects item 2 again after calling this with no indexes.
    void select(frmMessage_OutBox& w, std::initializer_list<int> indexes, int current)
    {
        rt::ListItems items = w.OutList()->ListItems();
        for (rt::ListItem item : items)
            item.setSelected(false);
        for (int i : indexes)
            items.Item(i).setSelected(true);
        w.OutList()->setSelectedItem(items.Item(current));
    }
    // Opens the context menu with the right button and chooses the item (or, with an
    // empty name, notes the items' states and closes it).
    QStringList rightClick(frmMessage_OutBox& w, const QString& choose = QString())
    {
        // The zero-delay timer fires once the popup is showing and spins its event loop. Only then
        // are the item states recorded, so the lambda's reference captures must still be alive
        // while the click is in progress.
        QMenu* menu = w.mnPopup()->mnPopup();
        QStringList states;
        QTimer::singleShot(0, menu, [&] {
            for (const char* name : {"mnSend", "mnSendAll", "mnDelete", "mnProperties"})
                states << QLatin1String(name) + QLatin1Char('=') +
                              (w.mnPopup()->MenuState(QLatin1String(name)) ? "on" : "off");
            // The menu closes before the command is triggered, so any message box or modal form
            // the command opens runs without the popup on top. Items are matched by their data
            // string, not their text.
            menu->close();
            if (!choose.isEmpty()) {
                for (int i = 0; i < w.mnPopup()->ItemCount(); ++i) {
                    if (w.mnPopup()->submenu(i)->data().toString() == choose)
                        w.mnPopup()->submenu(i)->trigger();
                }
            }
        });
        // On the current item when it is selected (a right click there keeps the
        // selection), else on the empty list.
        rt::ListView* list = w.OutList();
        // Refresh lays the list out so visualRect gives real coordinates. The model row is Index()
        // - 1 because list items count from 1: current item 4 is clicked at row 3, column 1.
        list->Refresh();
        // A point near the viewport's top-left, which has no row under it when the list is empty.
        QPoint at(5, 5);
        const rt::ListItem current = list->SelectedItem();
        if (current && current.Selected())
            at = list->visualRect(list->model()->index(current.Index() - 1, 1)).center();
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
        return states;
    }

private slots:
    void init()
    {
        // Each named option turns on one fake the cases rely on. If start fails, the fixture's
        // error text becomes the failure message.
        QVERIFY2(
            m_fx.start(
                {.controlLibrary = true, .modals = true, .fileDialogs = true, .service = true}),
            qPrintable(m_fx.error()));
        // The service answers code 500 unless a case scripts another answer, as
        // aRefusedMessageStaysListedAndShowsItsFailure does.
        m_fx.service().setDefaultAnswer(Answer::code(500));
        testsupport::useTestAccount(m_fx.service());
        // The main window is shown so docking and isVisible checks reflect real widget state.
        mainWindow().show();
    }
    void cleanup() { m_fx.stop(); }

    // ---- docking -----------------------------------------------------------------------

    void docksWithToolbarPanelAndMenus()
    {
        frmMessage_OutBox& w = openWindow();
        QCOMPARE(mdlMain::ChildForms().Count(), 1);
        QVERIFY(testsupport::verifyDocked(w, QStringLiteral("Εξερχόμενα Μηνύματα")));
        // Docking puts the form's own panel ahead of the two main-window panels.
        QCOMPARE(mainWindow().StatusBar()->Keys(),
                 (QStringList{QStringLiteral("frmMessage_OutBox"),
                              QStringLiteral("pnlSMSAvailable"), QStringLiteral("pnlConnection")}));
        // Each entry is key|caption|tooltip, in toolbar order.
        QCOMPARE(testsupport::toolbarButtons(w.Toolbar()),
                 (QStringList{QStringLiteral("btnSend|Αποστολή|Αποστολή Μηνυμάτων"),
                              QStringLiteral("btnDelete|Διαγραφή|Διαγραφή Μηνυμάτων"),
                              QStringLiteral("btnDetails|Ιδιότητες|Ιδιότητες Μηνύματος"),
                              QStringLiteral("btnExport|Εξαγωγή|Εχαγωγή Μηνύματος σε "
                                             "Αρχείο")}));
        QStringList menu;
        for (int i = 0; i < w.mnPopup()->ItemCount(); ++i)
            menu << (w.mnPopup()->submenu(i)->isSeparator() ? QStringLiteral("-")
                                                            : w.mnPopup()->submenu(i)->text());
        QCOMPARE(menu, (QStringList{QStringLiteral("Αποστολή Μηνύματος"),
                                    QStringLiteral("Αποστολή Όλων"), QStringLiteral("Διαγραφή"),
                                    QStringLiteral("-"), QStringLiteral("Ιδιότητες")}));
        // The separator sits at 0-based position 3, between Διαγραφή and Ιδιότητες.
        QVERIFY(w.mnPopup()->submenu(3)->isSeparator());

        // After unloading, the form's panel is removed, the toolbar's parent is the form again,
        // and the main window's delete command is off.
        QVERIFY(rt::Forms::unload(&w));
        QCOMPARE(mdlMain::ChildForms().Count(), 0);
        QCOMPARE(mainWindow().StatusBar()->Keys(),
                 (QStringList{QStringLiteral("pnlSMSAvailable"), QStringLiteral("pnlConnection")}));
        QCOMPARE(w.Toolbar()->parentWidget(), &w);
        QVERIFY(!menuEnabled("mn_DeleteMessage"));
    }

    void aDatabaseErrorWhileLoadingStillDocksTheWindow()
    {
        // Dropping the table makes the form's load query fail.
        QVERIFY(mdlDataBase::MainDatabase()
                    .execute({QStringLiteral("DROP TABLE outbox_messages"), {}})
                    .ok);
        frmMessage_OutBox& w = openWindow();
        // The failure is reported in exactly one box. The form still docks as child 1 with its
        // five-entry menu, and the wait cursor is restored.
        QCOMPARE(m_fx.boxes().shown().size(), 1);
        QVERIFY(m_fx.boxes().shown().first().text.startsWith(QStringLiteral("Σφάλμα: ")));
        QCOMPARE(mdlMain::ChildForms().Item(1), &w);
        QCOMPARE(w.mnPopup()->ItemCount(), 5);
        QVERIFY(!QGuiApplication::overrideCursor()); // the hourglass is gone again
        // It closes as usual.
        QVERIFY(rt::Forms::unload(&w));
        QCOMPARE(mdlMain::ChildForms().Count(), 0);
        QCOMPARE(mainWindow().StatusBar()->Keys(),
                 (QStringList{QStringLiteral("pnlSMSAvailable"), QStringLiteral("pnlConnection")}));
    }

    void anEmptyOutBoxDisablesEveryCommand()
    {
        frmMessage_OutBox& w = openWindow();
        QCOMPARE(w.OutList()->ListItems().Count(), 0);
        // All four toolbar buttons are checked, matching the four the dock test lists.
        for (const char* key : {"btnSend", "btnDelete", "btnDetails", "btnExport"})
            QVERIFY2(!w.Toolbar()->isButtonEnabled(QLatin1String(key)), key);
        QVERIFY(!menuEnabled("mn_SendMessage"));
        QVERIFY(!menuEnabled("mn_DeleteMessage"));
        // The panel text begins with a space, and the count is 0.
        QCOMPARE(panelText(), QStringLiteral(" 0 Μηνύματα"));
        QCOMPARE(rightClick(w),
                 (QStringList{"mnSend=off", "mnSendAll=off", "mnDelete=off", "mnProperties=off"}));
    }

    // ---- the items -----------------------------------------------------------------------

    void itemsShowTheirRows()
    {
        // Three rows exercise each column: a scheduled flash message to three phones, one with an
        // error of -300 to two phones, and an untitled one dated earlier.
        Message later;
        later.title = QStringLiteral("Αργότερα");
        later.time = QStringLiteral("18:00");
        later.schDate = QStringLiteral("2024-03-06");
        later.schTime = QStringLiteral("08:15");
        later.flash = true;
        later.phones = QStringLiteral("6911111111,6922222222,6933333333");
        Message failed;
        failed.title = QStringLiteral("Απέτυχε");
        failed.error = -300;
        failed.phones = QStringLiteral(",6911111111,6922222222");
        Message untitled;
        untitled.title = QString();
        untitled.date = QStringLiteral("2024-03-01");
        // The order expected below is c, b, a. c is dated 2024-03-01. b and a share 2024-03-05,
        // and b's 09:07 comes before a's 18:00.
        const qint64 a = add(later);
        const qint64 b = add(failed);
        const qint64 c = add(untitled);

        frmMessage_OutBox& w = openWindow();
        rt::ListItems items = w.OutList()->ListItems();
        // In the order they were written: date, then time.
        QCOMPARE(itemKeys(w.OutList()),
                 (QStringList{QStringLiteral("MSG_%1").arg(c), QStringLiteral("MSG_%1").arg(b),
                              QStringLiteral("MSG_%1").arg(a)}));
        const rt::ListItem first = items.Item(1);
        // Column 1 shows dd/MM/yyyy - HH:mm, column 2 the scheduled time (empty without one),
        // column 3 the type, column 4 the title (empty for NULL) and column 5 the recipient count.
        QCOMPARE(first.SubItems(1), QStringLiteral("01/03/2024 - 09:07"));
        QCOMPARE(first.SubItems(2), QString());
        QCOMPARE(first.SubItems(3), QStringLiteral("Κανονικό"));
        QCOMPARE(first.SubItems(4), QString());
        QCOMPARE(first.SubItems(5), QStringLiteral("1"));
        // A row without an error gets icon 1 and tag "0". The row with an error gets icon 2 and
        // tag "2".
        QCOMPARE(first.SmallIcon(), rt::ImageRef(1));
        QCOMPARE(first.Tag(), QStringLiteral("0"));
        const rt::ListItem second = items.Item(2);
        QCOMPARE(second.SmallIcon(), rt::ImageRef(2));
        QCOMPARE(second.Tag(), QStringLiteral("2"));
        QCOMPARE(second.SubItems(5), QStringLiteral("2"));
        const rt::ListItem third = items.Item(3);
        QCOMPARE(third.SubItems(1), QStringLiteral("05/03/2024 - 18:00"));
        QCOMPARE(third.SubItems(2), QStringLiteral("06/03/2024 - 08:15"));
        QCOMPARE(third.SubItems(3), QStringLiteral("Flash"));
        QCOMPARE(third.SubItems(4), QStringLiteral("Αργότερα"));
        QCOMPARE(third.SubItems(5), QStringLiteral("3"));
        // The last one is the current item, alone selected.
        QCOMPARE(w.OutList()->SelectedItem(), third);
        QVERIFY(third.Selected() && !first.Selected() && !second.Selected());

        // With the environment variable set, a screenshot of the main window is saved. The list is
        // refreshed first so the picture shows current rows.
        if (qEnvironmentVariableIsSet("VANTREL_GRAB")) {
            w.OutList()->Refresh();
            mainWindow().grab().save(
                testsupport::picturePath(QStringLiteral("frmMessage_OutBox.png")));
        }
        QCOMPARE(panelText(), QStringLiteral(" 3 Μηνύματα"));
        for (const char* key : {"btnSend", "btnDelete", "btnDetails", "btnExport"})
            QVERIFY2(w.Toolbar()->isButtonEnabled(QLatin1String(key)), key);
        QVERIFY(menuEnabled("mn_SendMessage"));
        QVERIFY(menuEnabled("mn_DeleteMessage"));
        QCOMPARE(rightClick(w),
                 (QStringList{"mnSend=on", "mnSendAll=on", "mnDelete=on", "mnProperties=on"}));
    }

    void refreshKeepsTheCurrentItemAndReadsNewRows()
    {
        const QList<qint64> ids = addFive();
        frmMessage_OutBox& w = openWindow();
        // M2, which is ids[1], becomes the current item before the reload.
        select(w, {2}, 2);
        Message extra;
        extra.title = QStringLiteral("Νέο");
        extra.time = QStringLiteral("10:00");
        // At 10:00 the new row sorts after M5, so after the refresh it is item 6.
        const qint64 added = add(extra);
        w.RefreshOutBoxList();
        QCOMPARE(w.OutList()->ListItems().Count(), 6);
        QCOMPARE(w.OutList()->ListItems().Item(6).Key(), QStringLiteral("MSG_%1").arg(added));
        // The reload keeps M2 current and leaves it the only selected item.
        QCOMPARE(w.OutList()->SelectedItem().Key(), QStringLiteral("MSG_%1").arg(ids[1]));
        QVERIFY(w.OutList()->SelectedItem().Selected());
        QCOMPARE(mdlGroups::SelectedItemCount(*w.OutList()), 1);
        QCOMPARE(panelText(), QStringLiteral(" 6 Μηνύματα"));
    }

    void columnsFollowTheWidth()
    {
        addFive();
        frmMessage_OutBox& w = openWindow();
        w.resize(900, 500);
        // The list fills the form's full height and width.
        QCOMPARE(w.OutList()->geometry().bottom(), w.height() - 1);
        QCOMPARE(w.OutList()->width(), 900);
        QHeaderView* header = w.OutList()->header();
        QCOMPARE(header->sectionSize(0), 25);
        int sum = 0;
        for (int i = 0; i < header->count(); ++i)
            sum += header->sectionSize(i);
        // The first column is fixed at 25 pixels, and the sections together fill the viewport less
        // 5 pixels. For a viewport 880 wide, they would sum to 875.
        QCOMPARE(sum, w.OutList()->viewport()->width() - 5);
    }

    // ---- delete --------------------------------------------------------------------------

    void deleteAsksFirst_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("question");
        // "one" selects only M3, so the question quotes its title. "three" selects positions 1, 3
        // and 5, so the question gives a count of 3.
        QTest::newRow("one") << QList<int>{3}
                             << "Πρόκειτε να διαγράψετε το μήνυμα \"Test\".\nΘέλετε να συνεχίσετε;";
        QTest::newRow("three") << QList<int>{1, 3, 5}
                               << "Πρόκειτε να διαγράψετε 3 μηνύματα.\nΘέλετε να συνεχίσετε;";
    }
    void deleteAsksFirst()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QString, question);
        addFive();
        // M3 is renamed so the single-row question quotes a known title.
        QVERIFY(mdlDataBase::MainDatabase()
                    .execute({QStringLiteral("UPDATE outbox_messages SET msg_title='Test' "
                                             "WHERE msg_title='M3'"),
                              {}})
                    .ok);
        frmMessage_OutBox& w = openWindow();
        rt::ListItems items = w.OutList()->ListItems();
        for (rt::ListItem item : items)
            item.setSelected(false);
        for (int i : selected)
            items.Item(i).setSelected(true);
        // The current item is another one: the question names what goes.
        w.OutList()->setSelectedItem(items.Item(selected.first()));
        // The scripted No is the answer the toolbar click receives.
        m_fx.boxes().answer(rt::mb::No);
        w.Toolbar()->Button(QStringLiteral("btnDelete"))->click();
        QCOMPARE(m_fx.boxes().shown().size(), 1);
        QCOMPARE(m_fx.boxes().shown().first().text, question);
        QCOMPARE(m_fx.boxes().shown().first().title, QStringLiteral("ΔΙΑΓΡΑΦΗ ΜΗΝΥΜΑΤΟΣ"));
        // One Yes/No question box titled for deleting a message is shown. Answering No leaves all
        // five items and rows in place.
        QCOMPARE(m_fx.boxes().shown().first().style, int(rt::mb::YesNo | rt::mb::Question));
        // No keeps everything.
        QCOMPARE(items.Count(), 5);
        QCOMPARE(column(QStringLiteral("outbox_messages"), "msg_id").size(), 5);
    }

    void nothingSelectedDeletesNothingAndAsksNothing()
    {
        addFive();
        frmMessage_OutBox& w = openWindow();
        // After select, item 2 is current; deselecting it leaves no item selected, so
        // DeleteMessage asks nothing and removes nothing.
        select(w, {}, 2);
        w.OutList()->ListItems().Item(2).setSelected(false);
        w.DeleteMessage();
        QVERIFY(m_fx.boxes().shown().isEmpty());
        QCOMPARE(w.OutList()->ListItems().Count(), 5);
        QCOMPARE(column(QStringLiteral("outbox_messages"), "msg_id").size(), 5);
    }

    void deletingItemsTwoAndFourOfFive()
    {
        const QList<qint64> ids = addFive();
        frmMessage_OutBox& w = openWindow();
        // Items 2 and 4 are selected and 4 is current. Answering Yes removes M2 and M4 from both
        // the table and the list.
        select(w, {2, 4}, 4);
        m_fx.boxes().answer(rt::mb::Yes);
        w.DeleteMessage();
        QCOMPARE(column(QStringLiteral("outbox_messages"), "msg_title"),
                 (QStringList{"M1", "M3", "M5"}));
        QCOMPARE(itemKeys(w.OutList()), (QStringList{QStringLiteral("MSG_%1").arg(ids[0]),
                                                     QStringLiteral("MSG_%1").arg(ids[2]),
                                                     QStringLiteral("MSG_%1").arg(ids[4])}));
        // The list stays visible after the delete.
        QVERIFY(w.OutList()->isVisible());
        QCOMPARE(panelText(), QStringLiteral(" 3 Μηνύματα"));
    }

    // The rows chosen with the mouse and deleted: the row in the place of the first one
    // deleted is the one shown selected, and the main window's "Αποστολή Μηνύματος"
    // sends that one; with every row gone the command is off and sends nothing.
    void theRowInTheDeletedRowsPlaceIsTheOneSent_data()
    {
        // Positions are list positions, clicked in the given order.
        QTest::addColumn<QList<int>>("deleted");
        QTest::addColumn<QString>("sent"); // its title; empty for none
        // With row 5 gone nothing takes its position, so M4, now last, is shown. With rows 4 and 2
        // gone, the list is M1, M3, M5 and M3 sits at position 2, the lowest position deleted,
        // whatever the click order.
        QTest::newRow("the last") << QList<int>{5} << "M4";
        QTest::newRow("the second") << QList<int>{2} << "M3";
        QTest::newRow("second and fourth") << QList<int>{4, 2} << "M3";
        QTest::newRow("every row") << QList<int>{1, 2, 3, 4, 5} << "";
    }
    void theRowInTheDeletedRowsPlaceIsTheOneSent()
    {
        QFETCH(QList<int>, deleted);
        QFETCH(QString, sent);
        addFive();
        frmMessage_OutBox& w = openWindow();
        rt::ListView* list = w.OutList();
        testsupport::clickItems(list, deleted);
        m_fx.boxes().answer(rt::mb::Yes);
        w.Toolbar()->Button(QStringLiteral("btnDelete"))->click();
        QCOMPARE(m_fx.boxes().shown().size(), 1);
        // One question box is shown, and the list shrinks by the number of rows deleted.
        QCOMPARE(list->ListItems().Count(), 5 - int(deleted.size()));

        QAction* send = mainWindow().MenuItem(QStringLiteral("mn_SendMessage"));
        if (sent.isEmpty()) {
            // With every row gone, the command is off, no item is current, and a direct
            // SendMessage writes nothing to sended_messages.
            QVERIFY(!send->isEnabled());
            QVERIFY(list->SelectedItem().isNull());
            w.SendMessage(true);
            QVERIFY(column(QStringLiteral("sended_messages"), "msg_id").isEmpty());
            return;
        }
        const rt::ListItem shown = list->SelectedItem();
        QCOMPARE(shown.SubItems(4), sent);
        QVERIFY(shown.Selected());
        QCOMPARE(mdlGroups::SelectedItemCount(*list), 1);
        // The selection the view paints is the same single row that the list reports as current.
        QCOMPARE(testsupport::shownSelectedRows(list), QList<int>{shown.Index() - 1});
        QVERIFY(send->isEnabled());
        // Only the shown row moves to sended_messages. The box count is still 1, the delete
        // question, so this send shows no box.
        send->trigger();
        QCOMPARE(column(QStringLiteral("sended_messages"), "msg_title"), QStringList{sent});
        QCOMPARE(m_fx.boxes().shown().size(), 1);
    }

    void deletingTheLastMessageDisablesTheCommands()
    {
        Message only;
        only.title = QStringLiteral("Μόνο");
        // No selection is set: the only row is current and selected after loading, so the right
        // click lands on it.
        add(only);
        frmMessage_OutBox& w = openWindow();
        m_fx.boxes().answer(rt::mb::Yes);
        // With Yes scripted, choosing mnDelete removes the row. The table and list are then empty,
        // and the delete commands are off.
        rightClick(w, QStringLiteral("mnDelete"));
        QCOMPARE(m_fx.boxes().shown().size(), 1);
        QVERIFY(column(QStringLiteral("outbox_messages"), "msg_id").isEmpty());
        QCOMPARE(w.OutList()->ListItems().Count(), 0);
        QVERIFY(!w.Toolbar()->isButtonEnabled(QStringLiteral("btnDelete")));
        QVERIFY(!menuEnabled("mn_DeleteMessage"));
        QCOMPARE(panelText(), QStringLiteral(" 0 Μηνύματα"));
    }

    void aFailingDeleteShowsTheErrorAndKeepsTheListUsable()
    {
        addFive();
        frmMessage_OutBox& w = openWindow();
        // M1 and M5 are selected, with M5 current.
        select(w, {1, 5}, 5);
        // A trigger refuses the delete of M1 only; M5 (deleted first) goes.
        QVERIFY(mdlDataBase::MainDatabase()
                    .execute({QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON outbox_messages "
                                             "WHEN old.msg_title='M1' BEGIN SELECT "
                                             "RAISE(ABORT, 'kept'); END"),
                              {}})
                    .ok);
        m_fx.boxes().answer(rt::mb::Yes);
        w.DeleteMessage();
        // Two boxes are shown: first the question, then the error raised by the trigger.
        QCOMPARE(m_fx.boxes().shown().size(), 2);
        QVERIFY(m_fx.boxes().shown().last().text.startsWith(QStringLiteral("Σφάλμα: ")));
        // M5 is gone while M1 stays, and the list matches the table with four items.
        QCOMPARE(column(QStringLiteral("outbox_messages"), "msg_title"),
                 (QStringList{"M1", "M2", "M3", "M4"}));
        QCOMPARE(w.OutList()->ListItems().Count(), 4);
        QVERIFY(w.OutList()->isVisible());
        QCOMPARE(panelText(), QStringLiteral(" 4 Μηνύματα"));
    }

    // ---- send ------------------------------------------------------------------------------

    void toolbarSendSendsAllAndTheListLosesThem()
    {
        addFive();
        frmMessage_OutBox& w = openWindow();
        // A single selection does not limit the toolbar command: under the default answer all five
        // rows move without any box.
        select(w, {3}, 3);
        w.Toolbar()->Button(QStringLiteral("btnSend"))->click();
        QCOMPARE(m_fx.boxes().shown().size(), 0);
        QCOMPARE(column(QStringLiteral("sended_messages"), "msg_title").size(), 5);
        QVERIFY(column(QStringLiteral("outbox_messages"), "msg_id").isEmpty());
        QCOMPARE(w.OutList()->ListItems().Count(), 0);
        QCOMPARE(panelText(), QStringLiteral(" 0 Μηνύματα"));
        // With the list empty, the send button is off.
        QVERIFY(!w.Toolbar()->isButtonEnabled(QStringLiteral("btnSend")));
    }

    void sendOneSendsOnlyTheCurrentMessage_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("context menu") << true;
        QTest::newRow("main window's command") << false;
    }
    void sendOneSendsOnlyTheCurrentMessage()
    {
        QFETCH(bool, fromMenu);
        const QList<qint64> ids = addFive();
        frmMessage_OutBox& w = openWindow();
        // M2..M4 are selected with M3 current. Both routes move only M3.
        select(w, {2, 3, 4}, 3);
        if (fromMenu)
            rightClick(w, QStringLiteral("mnSend"));
        else
            w.SendMessage(true);
        QCOMPARE(column(QStringLiteral("sended_messages"), "msg_title"), QStringList{"M3"});
        QCOMPARE(column(QStringLiteral("outbox_messages"), "msg_title"),
                 (QStringList{"M1", "M2", "M4", "M5"}));
        // The sent row's key no longer exists in the list.
        QVERIFY(!w.OutList()->ListItems().Exists(QStringLiteral("MSG_%1").arg(ids[2])));
        QCOMPARE(w.OutList()->ListItems().Count(), 4);
        QCOMPARE(panelText(), QStringLiteral(" 4 Μηνύματα"));
    }

    void aRefusedMessageStaysListedAndShowsItsFailure()
    {
        const QList<qint64> ids = addFive();
        frmMessage_OutBox& w = openWindow();
        // Only the next send is answered with -300.
        m_fx.service().script(Answer::code(-300));
        w.SendMessage(true);                      // the current item: the last one
        // The message stays in the out-box and nothing reaches sended_messages.
        QCOMPARE(m_fx.boxes().shown().size(), 1); // the server's refusal
        QVERIFY(column(QStringLiteral("sended_messages"), "msg_id").isEmpty());
        QCOMPARE(w.OutList()->ListItems().Count(), 5);
        // After reloading, the refused row shows the failed icon and tag "2", like the error row
        // in itemsShowTheirRows, while the first row shows the waiting icon.
        w.RefreshOutBoxList();
        const rt::ListItem failed =
            w.OutList()->ListItems().Item(QStringLiteral("MSG_%1").arg(ids[4]));
        QCOMPARE(failed.SmallIcon(), rt::ImageRef(frmMessage_OutBox::IconFailed));
        QCOMPARE(failed.Tag(), QStringLiteral("2"));
        QCOMPARE(w.OutList()->ListItems().Item(1).SmallIcon(),
                 rt::ImageRef(frmMessage_OutBox::IconWaiting));
    }

    void contextMenuSendAllSendsEveryRow()
    {
        addFive();
        frmMessage_OutBox& w = openWindow();
        // No selection is set, and mnSendAll still moves all five rows.
        rightClick(w, QStringLiteral("mnSendAll"));
        QCOMPARE(column(QStringLiteral("sended_messages"), "msg_title").size(), 5);
        QCOMPARE(w.OutList()->ListItems().Count(), 0);
    }

    // ---- details and export ------------------------------------------------------------------

    void detailsShowTheCurrentMessage_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("toolbar") << false;
        QTest::newRow("context menu") << true;
    }
    void detailsShowTheCurrentMessage()
    {
        QFETCH(bool, fromMenu);
        addFive();
        frmMessage_OutBox& w = openWindow();
        select(w, {2, 4}, 4);
        QString shown;
        // The handler runs when the modal form opens: it reads the header, then presses OK so the
        // modal call returns.
        m_fx.modals().then([&](rt::Form& form) {
            auto& dialog = static_cast<frmMessage_Properties&>(form);
            shown = dialog.HeaderText();
            dialog.cmdOK_Click();
        });
        if (fromMenu)
            rightClick(w, QStringLiteral("mnProperties"));
        else
            w.Toolbar()->Button(QStringLiteral("btnDetails"))->click();
        QCOMPARE(m_fx.modals().shownNames(), QStringList{QStringLiteral("frmMessage_Properties")});
        // Item 4 is current, so the header shows M4 with its 09:04 time. Header lines end in \r\n.
        QVERIFY2(shown.startsWith(QStringLiteral("Τίτλος: M4\r\n")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("Αποστολή: 05/03/2024 - 09:04\r\n")));
        // After OK, the properties form is unloaded and the out-box is still child 1.
        QVERIFY(!mdlDataBase::IsFormLoaded(QStringLiteral("frmMessage_Properties")));
        QCOMPARE(mdlMain::ChildForms().Item(1), &w);
    }

    void exportWritesTheCurrentMessage()
    {
        addFive();
        frmMessage_OutBox& w = openWindow();
        select(w, {2}, 2);
        const QString path = m_fx.folder().file(QStringLiteral("m2.txt"));
        // The scripted file dialog returns this path. The export form's handler then writes the
        // file.
        m_fx.files().answer(path);
        m_fx.modals().then(
            [](rt::Form& form) { static_cast<frmMessage_Export&>(form).cmdExport_Click(); });
        w.Toolbar()->Button(QStringLiteral("btnExport"))->click();
        QCOMPARE(m_fx.files().requests().size(), 1);
        // The name offered in the dialog is the current message's title plus .txt, M2.txt here,
        // even though the file is written to the scripted path.
        QCOMPARE(m_fx.files().requests().first().fileName, QStringLiteral("M2.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("\xC1\xF0")); // "Απ" in the Greek code page
    }

    void aMessageGoneMeanwhileReportsAndStaysDocked()
    {
        const QList<qint64> ids = addFive();
        frmMessage_OutBox& w = openWindow();
        select(w, {1}, 1);
        // The row is deleted after the list has loaded, so the current item refers to a row that
        // no longer exists.
        QVERIFY(
            mdlDataBase::MainDatabase()
                .execute({QStringLiteral("DELETE FROM outbox_messages WHERE msg_id=?"), {ids[0]}})
                .ok);
        w.Toolbar()->Button(QStringLiteral("btnExport"))->click();
        // The export reports one error box, never asks for a file, and leaves the form docked.
        QCOMPARE(m_fx.boxes().shown().size(), 1);
        QVERIFY(m_fx.boxes().shown().first().text.startsWith(QStringLiteral("Σφάλμα: ")));
        QVERIFY(m_fx.files().requests().isEmpty());
        QCOMPARE(mdlMain::ChildForms().Item(1), &w);
    }
};

// QTEST_MAIN creates the application and runs each private slot. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(tst_frmmessage_outbox)
#include "tst_frmmessage_outbox.moc"
