/*
 * Drives the saved-messages list inside the running main window over the database the fixture
 * starts. Helpers insert rows into saved_messages and read back ids, the New Message drop-down and
 * menu state. Each slot opens the list and checks its toolbar, context menu, status panel, preview
 * and dialogs. init starts the fixture with the control library and modal capture, and cleanup
 * stops it after every slot. Deletes, opens and detail requests go through the buttons and menu
 * items a user would click. Box answers and modal handlers are queued on the fixture before the
 * click that raises them.
 */
#include "app/ChildFormCollection.h"
#include "app/FormTitle.h"
#include "app/PopupMenuControl.h"
#include "app/frmMain.h"
#include "app/mdlDataBase.h"
#include "app/mdlDialogs.h"
#include "app/mdlMainDocking.h"
#include "app/mdlSettings.h"
#include "compose/MessageEditor.h"
#include "compose/frmMessage_Edit.h"
#include "messages/frmMessage_Properties.h"
#include "messages/frmMessage_Saved.h"
#include "platform/AxButton.h"
#include "platform/Err.h"
#include "platform/ListView.h"
#include "platform/MultiLineTextBox.h"
#include "platform/Recordset.h"
#include "platform/StatusBar.h"
#include "platform/Toolbar.h"
#include "tests/support/Docking.h"
#include "tests/support/Fixture.h"
#include "tests/support/Seams.h"
#include "tests/support/Views.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using testsupport::itemKeys;
using testsupport::mainWindow;

namespace {

// Returns the main window's status-bar panel with that key; the tests treat a false result as the
// panel being gone.
rt::StatusPanel* panel(const QString& key)
{
    return mainWindow().StatusBar()->Panel(key);
}

// Inserts one saved message with originator Shop and flash 0, and returns the id it got, or 0 when
// the insert fails. Date and time go in as text; the list later shows 2024-03-04 and 23:59 as
// 04/03/2024 23:59.
qint64 addSaved(const QVariant& title, const QString& text, const QString& date,
                const QString& time)
{
    rt::Database& db = mdlDataBase::MainDatabase();
    if (!db.execute({QStringLiteral("INSERT INTO saved_messages (msg_title, msg_text, "
                                    "msg_originator, msg_flash, msg_datecreated, msg_timecreated) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {title, text, QStringLiteral("Shop"), 0, date, time}}))
        return 0;
    return testsupport::lastMessageId(QStringLiteral("saved_messages"));
}

// Collects every id in saved_messages in ascending order, as text, which is the form the delete
// tests compare against. A recordset that does not open gives an empty list.
QStringList savedIds()
{
    QStringList ids;
    rt::Recordset rs = mdlDataBase::MainDatabase().openRecordset(
        {QStringLiteral("SELECT msg_id FROM saved_messages ORDER BY msg_id"), {}},
        rt::RecordsetType::Snapshot);
    for (; rs.isOpen() && !rs.eof(); rs.moveNext())
        ids.append(rs.field(0).toString());
    return ids;
}

// The entries of the main window's New Message drop-down, by their keys.
QStringList dropDownKeys()
{
    QStringList keys;
    // The entries carry names msg_<id>, as deleteAsksFirst expects, while the list's own keys are
    // MSG_<id>.
    QMenu* menu = mainWindow().MainToolBar()->ButtonMenu(QStringLiteral("btnNewMessage"));
    for (QAction* action : menu->actions())
        keys.append(action->objectName());
    return keys;
}

bool menuEnabled(const QString& name)
{
    // A name with no menu item counts as disabled, so a missing item and a greyed one read the
    // same.
    QAction* item = mainWindow().MenuItem(name);
    return item && item->isEnabled();
}

} // namespace

// The saved-messages list docked in the real main window over a real database file.
class tst_frmmessage_saved : public QObject {
    Q_OBJECT

    testsupport::Fixture m_fx;

    // The form is shown only when FreeChildSpace returns true, and the call then returns whatever
    // rt::Forms::get gives for the type, shown or not.
    frmMessage_Saved& openList()
    {
        // As the main window's command opens it.
        if (mainWindow().FreeChildSpace(QStringLiteral("frmMessage_Saved")))
            rt::Forms::get<frmMessage_Saved>().show();
        return rt::Forms::get<frmMessage_Saved>();
    }

    // Five saved messages, created in this order over two days.
    QList<qint64> addFive()
    {
        // Titles run from first to fifth, and texts from κείμενο 1 to κείμενο 5, so row n's
        // preview text is κείμενο n. Ids come back in insertion order.
        return {addSaved(QStringLiteral("Πρώτο"), QStringLiteral("κείμενο 1"),
                         QStringLiteral("2024-03-01"), QStringLiteral("09:00")),
                addSaved(QStringLiteral("Δεύτερο"), QStringLiteral("κείμενο 2"),
                         QStringLiteral("2024-03-01"), QStringLiteral("10:00")),
                addSaved(QStringLiteral("Τρίτο"), QStringLiteral("κείμενο 3"),
                         QStringLiteral("2024-03-02"), QStringLiteral("08:00")),
                addSaved(QStringLiteral("Τέταρτο"), QStringLiteral("κείμενο 4"),
                         QStringLiteral("2024-03-02"), QStringLiteral("09:30")),
                addSaved(QStringLiteral("Πέμπτο"), QStringLiteral("κείμενο 5"),
                         QStringLiteral("2024-03-02"), QStringLiteral("11:45"))};
    }

    // Right-clicks the list and reports the menu's states while it is up.
    QMap<QString, bool> contextMenuStates(frmMessage_Saved& w)
    {
        // Only the three action items are asked for and the separator mnSep is left out, which is
        // why the tests expect a map of size three.
        return testsupport::contextMenuStates(
            w.mnPopup(), w.Message(),
            {QStringLiteral("mnOpen"), QStringLiteral("mnDelete"), QStringLiteral("mnDetails")});
    }

    // Triggers the context-menu item with that name, as a choice from the menu does.
    static void chooseMenuItem(frmMessage_Saved& w, const QString& name)
    {
        // Items are matched on their data string, not their caption; the separator's data, mnSep,
        // matches none of the action names.
        for (int i = 0; i < w.mnPopup()->ItemCount(); ++i) {
            if (w.mnPopup()->submenu(i)->data().toString() == name) {
                w.mnPopup()->submenu(i)->trigger();
                return;
            }
        }
        // QFAIL marks the test failed, but inside this helper it only returns from here, so the
        // caller goes on after it.
        QFAIL(qPrintable(QStringLiteral("no menu item ") + name));
    }

private slots:
    void init()
    {
        // The fixture must start first because everything after it uses the main window and
        // database it sets up. ShowDisclaimer is zeroed before the window is shown, and the box
        // log is cleared afterwards, so each slot counts only the boxes its own steps raise.
        QVERIFY2(m_fx.start({.controlLibrary = true, .modals = true}), qPrintable(m_fx.error()));
        mdlSettings::ShowDisclaimer = 0;
        mainWindow().show();
        m_fx.boxes().clear();
    }
    // Stopping after every slot lets the next init start again from nothing.
    void cleanup() { m_fx.stop(); }

    void emptyList()
    {
        frmMessage_Saved& w = openList();
        // With no rows, every command that acts on a message is off: the three toolbar buttons,
        // the main menu's delete and every context item.
        QCOMPARE(w.Message()->ListItems().Count(), 0);
        for (const char* key : {"btnEdit", "btnDelete", "btnDetails"})
            QVERIFY2(!w.Toolbar()->isButtonEnabled(QLatin1String(key)), key);
        QVERIFY(!menuEnabled(QStringLiteral("mn_DeleteMessage")));
        QVERIFY(panel(QStringLiteral("frmMessage_Saved")));
        // The panel text is a leading space, the count and the word, here with a count of 0.
        QCOMPARE(panel(QStringLiteral("frmMessage_Saved"))->Text(), QStringLiteral(" 0 Μηνύματα"));
        // No row exists to select, so the preview stays empty.
        QVERIFY(w.txtMessage()->Text().isEmpty());
        const QMap<QString, bool> states = contextMenuStates(w);
        QCOMPARE(states.size(), 3);
        for (const bool enabled : states)
            QVERIFY(!enabled);
    }

    void docksWithItsToolbarPanelAndMenu()
    {
        addFive();
        frmMessage_Saved& w = openList();
        // Opening the list with five rows docks exactly one child form.
        QCOMPARE(mdlMain::ChildForms().Count(), 1);
        QVERIFY(testsupport::verifyDocked(w, QStringLiteral("Αποθηκευμένα Μηνύματα")));
        QCOMPARE(w.Toolbar()->ButtonCaption(QStringLiteral("btnEdit")),
                 QStringLiteral("Επεξεργασία"));
        QCOMPARE(w.Toolbar()->Button(QStringLiteral("btnDetails"))->toolTip(),
                 QStringLiteral("Ιδιότητες Μηνύματος"));
        QVERIFY(menuEnabled(QStringLiteral("mn_DeleteMessage")));
        QCOMPARE(panel(QStringLiteral("frmMessage_Saved"))->Text(), QStringLiteral(" 5 Μηνύματα"));
        // Docked panels stand before the two fixed ones.
        rt::StatusBar* bar = mainWindow().StatusBar();
        // The saved list's panel sits second from the end, right before pnlSMSAvailable.
        QCOMPARE(bar->Panel(bar->Count() - 1)->Key(), QStringLiteral("pnlSMSAvailable"));
        QCOMPARE(bar->Panel(bar->Count() - 2)->Key(), QStringLiteral("frmMessage_Saved"));
        // Four popup items including the separator. Each is collected as data=caption, with - for
        // the separator, so order and labels are checked in one compare.
        QCOMPARE(w.mnPopup()->ItemCount(), 4);
        QStringList captions;
        for (int i = 0; i < 4; ++i)
            captions << w.mnPopup()->submenu(i)->data().toString() + QLatin1Char('=') +
                            (w.mnPopup()->submenu(i)->isSeparator()
                                 ? QStringLiteral("-")
                                 : w.mnPopup()->submenu(i)->text());
        QCOMPARE(
            captions,
            (QStringList{QStringLiteral("mnOpen=Επεξεργασία"), QStringLiteral("mnDelete=Διαγραφή"),
                         QStringLiteral("mnSep=-"), QStringLiteral("mnDetails=Ιδιότητες")}));
        // With rows present and one selected, all three action items are enabled.
        const QMap<QString, bool> states = contextMenuStates(w);
        QCOMPARE(states.size(), 3);
        for (const bool enabled : states)
            QVERIFY(enabled);

        // The close button takes everything back.
        w.formTitle()->cmdClose()->click();
        // Closing unloads the form, removes its child entry and panel, and turns the main menu's
        // delete off again.
        QVERIFY(!mdlDataBase::IsFormLoaded(QStringLiteral("frmMessage_Saved")));
        QCOMPARE(mdlMain::ChildForms().Count(), 0);
        QVERIFY(!panel(QStringLiteral("frmMessage_Saved")));
        QVERIFY(!menuEnabled(QStringLiteral("mn_DeleteMessage")));
    }

    void listsInCreationOrderWithPreview()
    {
        // The rows are inserted in the order late, untitled, earlier, so their ids ascend that
        // way. The expected order earlier, untitled, late follows date then time (04/03 23:59,
        // 05/03 08:15, 05/03 17:05), not id.
        const qint64 late = addSaved(QStringLiteral("Απόγευμα"), QStringLiteral("το βράδυ"),
                                     QStringLiteral("2024-03-05"), QStringLiteral("17:05"));
        // A null title is stored as NULL and shows as an empty title cell, checked below.
        const qint64 untitled = addSaved(QVariant(), QStringLiteral("χωρίς τίτλο"),
                                         QStringLiteral("2024-03-05"), QStringLiteral("08:15"));
        const qint64 earlier = addSaved(QStringLiteral("Χθες"), QStringLiteral("πρώτο"),
                                        QStringLiteral("2024-03-04"), QStringLiteral("23:59"));
        frmMessage_Saved& w = openList();
        rt::ListItems items = w.Message()->ListItems();
        QCOMPARE(itemKeys(w.Message()), (QStringList{QStringLiteral("MSG_%1").arg(earlier),
                                                     QStringLiteral("MSG_%1").arg(untitled),
                                                     QStringLiteral("MSG_%1").arg(late)}));
        // Column 1 shows the creation date as day/month/year followed by the time.
        QCOMPARE(items.Item(1).SubItems(1), QStringLiteral("04/03/2024 23:59"));
        QCOMPARE(items.Item(2).SubItems(1), QStringLiteral("05/03/2024 08:15"));
        QCOMPARE(items.Item(2).SubItems(2), QString());
        QCOMPARE(items.Item(3).SubItems(2), QStringLiteral("Απόγευμα"));
        QCOMPARE(items.Item(3).SmallIcon().index, 1);
        // The item's own text is empty; the title is in subitem 2.
        QVERIFY(items.Item(1).Text().isEmpty());

        // The preview shows the saved message selected at load, then the one clicked.
        QCOMPARE(w.txtMessage()->Text(), QStringLiteral("πρώτο"));
        // Refresh first so visualRect gives current geometry. index(2, 2) is the third row's title
        // cell, which is the late message.
        w.Message()->Refresh();
        const QRect row = w.Message()->visualRect(w.Message()->model()->index(2, 2));
        QTest::mouseClick(w.Message()->viewport(), Qt::LeftButton, {}, row.center());
        // The click moves the selection, and the preview follows it to the late message's text.
        QCOMPARE(w.Message()->SelectedItem().Key(), QStringLiteral("MSG_%1").arg(late));
        QCOMPARE(w.txtMessage()->Text(), QStringLiteral("το βράδυ"));
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QList<int>>("left");
        // What the preview shows after it: the row now selected in the first deleted
        // row's place; after No, the message it showed before.
        QTest::addColumn<QString>("preview");
        // Positions are 1-based among the five rows from addFive. After Yes, row 4 moves into row
        // 3's place, so the preview shows κείμenο 4. After No, nothing is deleted and the preview
        // keeps row 1's text, since row 1 was selected at load.
        QTest::newRow("one, yes") << QList<int>{3} << QStringLiteral("το μήνυμα \"Τρίτο\".")
                                  << int(rt::mb::Yes) << QList<int>{1, 2, 4, 5}
                                  << QStringLiteral("κείμενο 4");
        QTest::newRow("one, no") << QList<int>{3} << QStringLiteral("το μήνυμα \"Τρίτο\".")
                                 << int(rt::mb::No) << QList<int>{1, 2, 3, 4, 5}
                                 << QStringLiteral("κείμενο 1");
        // With several rows selected the subject gives the count. Deleting 2 and 4 leaves row 3 in
        // row 2's place, so the preview is κείμενο 3.
        QTest::newRow("second and fourth")
            << QList<int>{2, 4} << QStringLiteral("2 μηνύματα.") << int(rt::mb::Yes)
            << QList<int>{1, 3, 5} << QStringLiteral("κείμενο 3");
        // Deleting 1, 3 and 5 puts row 2 in the first place, so the preview is κείμενο 2.
        QTest::newRow("three") << QList<int>{1, 3, 5} << QStringLiteral("3 μηνύματα.")
                               << int(rt::mb::Yes) << QList<int>{2, 4}
                               << QStringLiteral("κείμενο 2");
    }
    void deleteAsksFirst()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QString, subject);
        QFETCH(int, answer);
        QFETCH(QList<int>, left);
        QFETCH(QString, preview);
        const QList<qint64> ids = addFive();
        // Called after the rows exist so the drop-down holds all five; the compare below then
        // shows which entries the delete removed.
        mainWindow().ReadSavedMessages();
        frmMessage_Saved& w = openList();
        rt::ListItems items = w.Message()->ListItems();
        // Row 1 comes selected at load, so it is cleared before the chosen rows are selected.
        items.Item(1).setSelected(false);
        for (const int i : selected)
            items.Item(i).setSelected(true);
        // The answer is queued before the click because the confirmation box is raised during it.
        m_fx.boxes().answer(answer);

        w.Toolbar()->Button(QStringLiteral("btnDelete"))->click();

        // Exactly one box is shown, the confirmation; neither answer raises another.
        QCOMPARE(m_fx.boxes().shown().size(), 1);
        const testsupport::ShownBox box = m_fx.boxes().shown().first();
        QCOMPARE(box.text, QStringLiteral("Πρόκειτε να διαγράψετε ") + subject +
                               QStringLiteral("\nΘέλετε να συνεχίσετε;"));
        QCOMPARE(box.style, rt::mb::YesNo | rt::mb::Question);
        QCOMPARE(box.title, QStringLiteral("ΔΙΑΓΡΑΦΗ ΜΗΝΥΜΑΤΟΣ"));

        QStringList keys;
        QStringList rows;
        QStringList entries;
        // The expected state is built from the survivors' 1-based positions: list keys MSG_<id>,
        // table ids as plain numbers and drop-down names msg_<id>.
        for (const int i : left) {
            keys << QStringLiteral("MSG_%1").arg(ids.at(i - 1));
            rows << QString::number(ids.at(i - 1));
            entries << QStringLiteral("msg_%1").arg(ids.at(i - 1));
        }
        QCOMPARE(itemKeys(w.Message()), keys);
        QCOMPARE(savedIds(), rows);
        QCOMPARE(dropDownKeys(), entries);
        QCOMPARE(panel(QStringLiteral("frmMessage_Saved"))->Text(),
                 QStringLiteral(" %1 Μηνύματα").arg(left.size()));
        // The list stays visible after the delete, whichever answer was given.
        QVERIFY(!w.Message()->isHidden());
        QCOMPARE(w.txtMessage()->Text(), preview);
    }

    void deletingTheLastDisablesTheCommands()
    {
        addSaved(QStringLiteral("Μόνο"), QStringLiteral("ένα"), QStringLiteral("2024-03-01"),
                 QStringLiteral("09:00"));
        frmMessage_Saved& w = openList();
        // Delete goes through the context menu here, acting on the single row selected at load.
        chooseMenuItem(w, QStringLiteral("mnDelete"));
        QCOMPARE(w.Message()->ListItems().Count(), 0);
        QVERIFY(savedIds().isEmpty());
        // With no row left, Edit and the main menu's delete turn off and the panel count falls to
        // 0.
        QVERIFY(!w.Toolbar()->isButtonEnabled(QStringLiteral("btnEdit")));
        QVERIFY(!menuEnabled(QStringLiteral("mn_DeleteMessage")));
        QCOMPARE(panel(QStringLiteral("frmMessage_Saved"))->Text(), QStringLiteral(" 0 Μηνύματα"));
        // The preview keeps what it showed.
        QCOMPARE(w.txtMessage()->Text(), QStringLiteral("ένα"));
    }

    // Deleted with the mouse and the toolbar: the row in the place of the first one
    // deleted is the one shown selected and the one Ιδιότητες and Επεξεργασία open.
    void theRowInTheDeletedRowsPlaceIsTheOneOpened_data()
    {
        // Positions are 1-based among the five rows; opened is the title expected in the first
        // deleted row's place afterwards.
        QTest::addColumn<QList<int>>("deleted");
        QTest::addColumn<QString>("opened"); // its title
        QTest::newRow("the second") << QList<int>{2} << "Τρίτο";
        // Row 5 has no row after it, so the new last row, Τέταρτο, is the one taken.
        QTest::newRow("the last") << QList<int>{5} << "Τέταρτο";
        QTest::newRow("second and fourth") << QList<int>{2, 4} << "Τρίτο";
    }
    void theRowInTheDeletedRowsPlaceIsTheOneOpened()
    {
        QFETCH(QList<int>, deleted);
        QFETCH(QString, opened);
        addFive();
        frmMessage_Saved& w = openList();
        rt::ListView* list = w.Message();
        // Selection is made with clicks on the view, as a user would make it.
        testsupport::clickItems(list, deleted);
        m_fx.boxes().answer(rt::mb::Yes);
        w.Toolbar()->Button(QStringLiteral("btnDelete"))->click();
        // The deleted count is converted to int so the subtraction compares against
        // savedIds().size() in a single type.
        QCOMPARE(savedIds().size(), 5 - int(deleted.size()));

        const rt::ListItem shown = list->SelectedItem();
        QCOMPARE(shown.SubItems(2), opened);
        QVERIFY(shown.Selected());
        // The view shows exactly one selected row, the item's 1-based Index turned into a 0-based
        // row.
        QCOMPARE(testsupport::shownSelectedRows(list), QList<int>{shown.Index() - 1});
        QString details;
        // The properties dialog is modal, so its handler is queued before the click. The handler
        // records the header and then closes the dialog with OK.
        m_fx.modals().then([&](rt::Form& form) {
            auto& dialog = static_cast<frmMessage_Properties&>(form);
            details = dialog.HeaderText();
            dialog.cmdOK_Click();
        });
        w.Toolbar()->Button(QStringLiteral("btnDetails"))->click();
        // The header starts with Τίτλος: , then the title, then CRLF.
        QVERIFY2(details.startsWith(QStringLiteral("Τίτλος: ") + opened + QStringLiteral("\r\n")),
                 qPrintable(details));
        // Edit then opens the same row in the editor.
        w.Toolbar()->Button(QStringLiteral("btnEdit"))->click();
        QCOMPARE(rt::Forms::get<frmMessage_Edit>().Message()->Title(), opened);
    }

    // More rows than the list shows: the vertical scroll bar takes its width from the
    // columns, so the title column gives it up; no horizontal scroll bar, the last column
    // whole.
    void theColumnsFitBesideTheScrollBar()
    {
        // Sixty rows are more than the list shows. The times are 09:01 to 09:59 and then 09:00 for
        // i = 60, because i % 60 wraps to 0; the width 2 with '0' pads single digits.
        for (int i = 1; i <= 60; ++i)
            addSaved(QStringLiteral("Μήνυμα %1").arg(i), QStringLiteral("κείμενο"),
                     QStringLiteral("2024-03-01"),
                     QStringLiteral("09:%1").arg(i % 60, 2, 10, QLatin1Char('0')));
        frmMessage_Saved& w = openList();
        rt::ListView* list = w.Message();
        // Waiting for exposure gives the header and scroll bars real sizes before they are
        // measured.
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow()));
        list->Refresh();
        // QTRY polls, since the scroll bar may only appear after pending events are processed.
        QTRY_VERIFY(list->verticalScrollBar()->isVisible());
        QVERIFY(!list->horizontalScrollBar()->isVisible());
        QHeaderView* header = list->header();
        const int last = header->count() - 1;
        // The last column ends 5 pixels short of the viewport's right edge, so it is whole and
        // needs no horizontal scrolling.
        QCOMPARE(header->sectionPosition(last) + header->sectionSize(last),
                 list->viewport()->width() - 5);
        // The first column stays 25 pixels wide.
        QCOMPARE(header->sectionSize(0), 25);
        // When that environment variable is set, a picture of the window is saved to be looked at
        // by eye.
        if (qEnvironmentVariableIsSet("VANTREL_GRAB"))
            mainWindow().grab().save(testsupport::picturePath(QStringLiteral("saved-columns.png")));
    }

    void nothingSelectedAsksNothing()
    {
        addFive();
        frmMessage_Saved& w = openList();
        // Clearing the load-time selection leaves nothing selected, so DeleteMessage raises no box
        // and the five rows stay.
        w.Message()->ListItems().Item(1).setSelected(false);
        w.DeleteMessage();
        QVERIFY(m_fx.boxes().shown().isEmpty());
        QCOMPARE(savedIds().size(), 5);
    }

    void aFailingDeleteKeepsTheRestAndSaysSo()
    {
        addFive();
        frmMessage_Saved& w = openList();
        // Each item is copied into a non-const ListItem to select it, so every row ends up
        // selected.
        for (const rt::ListItem item : w.Message()->ListItems())
            rt::ListItem(item).setSelected(true);
        // Dropping the table makes the delete's database work fail.
        QVERIFY(
            mdlDataBase::MainDatabase().execute({QStringLiteral("DROP TABLE saved_messages"), {}}));
        w.DeleteMessage();
        // Two boxes appear: the confirmation, then the error text starting with Σφάλμα: . All five
        // rows stay listed.
        QCOMPARE(m_fx.boxes().shown().size(), 2);
        QVERIFY(m_fx.boxes().shown().at(1).text.startsWith(QStringLiteral("Σφάλμα: ")));
        QCOMPARE(w.Message()->ListItems().Count(), 5);
        QVERIFY(!w.Message()->isHidden());
    }

    void openingASavedMessage_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("toolbar") << QStringLiteral("btnEdit");
        QTest::newRow("context menu") << QStringLiteral("mnOpen");
    }
    void openingASavedMessage()
    {
        QFETCH(QString, how);
        addFive();
        frmMessage_Saved& w = openList();
        // Row 4 becomes the only selection, so both ways of opening must bring up Τέταρτο.
        w.Message()->ListItems().Item(1).setSelected(false);
        w.Message()->setSelectedItem(w.Message()->ListItems().Item(4));
        if (how.startsWith(QLatin1String("btn")))
            w.Toolbar()->Button(how)->click();
        else
            chooseMenuItem(w, how);

        // Opening replaces the list. It is unloaded and its panel removed, and the editor becomes
        // the first child form with the saved text and title.
        QVERIFY(!mdlDataBase::IsFormLoaded(QStringLiteral("frmMessage_Saved")));
        QVERIFY(!panel(QStringLiteral("frmMessage_Saved")));
        QVERIFY(mdlDataBase::IsFormLoaded(QStringLiteral("frmMessage_Edit")));
        QCOMPARE(mdlMain::ChildForms().Item(1)->Name(), QStringLiteral("frmMessage_Edit"));
        frmMessage_Edit& editor = rt::Forms::get<frmMessage_Edit>();
        QCOMPARE(editor.Message()->Text(), QStringLiteral("κείμενο 4"));
        QCOMPARE(editor.Message()->Title(), QStringLiteral("Τέταρτο"));
        QVERIFY(m_fx.boxes().shown().isEmpty());
    }

    void detailsOfTheSelectedMessage_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("toolbar") << QStringLiteral("btnDetails");
        QTest::newRow("context menu") << QStringLiteral("mnDetails");
    }
    void detailsOfTheSelectedMessage()
    {
        QFETCH(QString, how);
        addFive();
        frmMessage_Saved& w = openList();
        w.Message()->ListItems().Item(1).setSelected(false);
        w.Message()->setSelectedItem(w.Message()->ListItems().Item(4));
        QString shown;
        // The modal handler reads the header and presses OK, so the click returns with the dialog
        // closed.
        m_fx.modals().then([&](rt::Form& form) {
            auto& dialog = static_cast<frmMessage_Properties&>(form);
            shown = dialog.HeaderText();
            dialog.cmdOK_Click();
        });
        if (how.startsWith(QLatin1String("btn")))
            w.Toolbar()->Button(how)->click();
        else
            chooseMenuItem(w, how);
        // Exactly one modal was shown, the properties dialog.
        QCOMPARE(m_fx.modals().shownNames(), QStringList{QStringLiteral("frmMessage_Properties")});
        QVERIFY2(shown.startsWith(QStringLiteral("Τίτλος: Τέταρτο\r\n")), qPrintable(shown));
        // After OK the dialog is unloaded and the list is still the first child form.
        QVERIFY(!mdlDataBase::IsFormLoaded(QStringLiteral("frmMessage_Properties")));
        QCOMPARE(mdlMain::ChildForms().Item(1), &w);
    }

    void detailsOfAMessageThatCannotBeReadAreNotShown()
    {
        addFive();
        frmMessage_Saved& w = openList();
        // With the table dropped, reading the selected message fails.
        QVERIFY(
            mdlDataBase::MainDatabase().execute({QStringLiteral("DROP TABLE saved_messages"), {}}));
        w.Toolbar()->Button(QStringLiteral("btnDetails"))->click();
        // No dialog opens; one error box is shown instead, and the list stays docked as the first
        // child.
        QVERIFY(m_fx.modals().shownNames().isEmpty());
        QCOMPARE(m_fx.boxes().shown().size(), 1);
        QVERIFY(m_fx.boxes().shown().first().text.startsWith(QStringLiteral("Σφάλμα: ")));
        QVERIFY(!mdlDataBase::IsFormLoaded(QStringLiteral("frmMessage_Properties")));
        QCOMPARE(mdlMain::ChildForms().Item(1), &w);
    }
};

// QTEST_MAIN builds the application and runs each private slot in turn, with init before and
// cleanup after every one.
QTEST_MAIN(tst_frmmessage_saved)
#include "tst_frmmessage_saved.moc"
