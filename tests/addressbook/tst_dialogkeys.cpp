// The address book's dialogs with real message boxes and file dialogs, answered with real
// key events: a key of a box or file dialog answers it and never reaches the dialog behind
// it, and that dialog then does what its own command does, once.

#include "addressbook/frmGroup_Edit.h"
#include "addressbook/frmGroup_Organize.h"
#include "addressbook/frmMember_Criteria.h"
#include "addressbook/frmMember_Export.h"
#include "addressbook/frmMember_Find.h"
#include "addressbook/frmMember_List.h"
#include "addressbook/frmMobileFilter.h"
#include "addressbook/mdlGroups.h"
#include "app/Main.h"
#include "app/frmMain.h"
#include "app/mdlDataBase.h"
#include "platform/AxButton.h"
#include "platform/Cp1253.h"
#include "platform/ListView.h"
#include "platform/Recordset.h"
#include "platform/TextBox.h"
#include "platform/Toolbar.h"
#include "platform/TreeView.h"
#include "tests/support/Fixture.h"
#include "tests/support/RealKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using testsupport::activate;
using testsupport::mainWindow;
using testsupport::RealWindows;

namespace {

// Boxes appear in the lists RealWindows keeps as "box: " followed by their text, so this constant
// is compared with windows.shown() as one entry; it is the text the group name dialog shows when
// Enter is pressed with an empty name.
const QString blankNameBox =
    QStringLiteral("box: Δεν μπορείτε να καταχωρήσετε την ομάδα χωρίς όνομα.");
// The box text find reports when no member matches; findNotFoundBoxTakesOneKey expects it as the
// only window shown.
const QString notFoundBox = QStringLiteral("box: Δεν βρέθηκαν μέλη με τα στοιχεία που δώσατε.");

// Presses one key on a control of a window that has the keyboard.
void pressOn(QWidget* control, int key)
{
    // Focus has to move first: pressKeys sends the key through the control's top-level window, so
    // it lands on whichever widget holds the focus there.
    control->setFocus();
    RealWindows::pressKeys(*control->window(), {key});
}

// Reads the group tree as the user sees it, unsaved changes included.
QStringList groupNames(frmGroup_Organize& w)
{
    QStringList out;
    // Walks only the direct children of the node Item(1) returns, sibling by sibling through
    // Next() until it yields a node that tests false; deeper subgroups are not listed.
    for (rt::Node n = w.Groups()->Nodes().Item(1).Child(); n; n = n.Next())
        out << n.Text();
    return out;
}

// Ordered by member_id, so entry 0 is member 1, entry 1 is member 2 and so on, the order init adds
// them in.
QStringList mobiles()
{
    return testsupport::columnTexts(
        QStringLiteral("SELECT mobile_no FROM members ORDER BY member_id"));
}

} // namespace

// Each test slot runs between init, which starts the fixture and adds one group and three members,
// and cleanup, which stops it.
class tst_dialogkeys : public QObject {
    Q_OBJECT

    testsupport::Fixture m_fx;

private slots:
    // With boxes false, message boxes are real modal windows, so each test answers them through
    // RealWindows handlers instead of preset replies.
    void init()
    {
        // Real boxes, real file dialogs, real modal loops.
        QVERIFY2(m_fx.start({.controlLibrary = true, .boxes = false}), qPrintable(m_fx.error()));
        // Group 1, with parent 0, is the only group, so groupNames lists just this name until a
        // test adds one.
        testsupport::addGroup(1, QStringLiteral("Φίλοι"), 0);
        // The groups field "\1\" puts member 1 in group 1; its mobile begins with 0944, so a 0944
        // prefix rewrite changes it.
        testsupport::addMember(1, QStringLiteral("Παπαδόπουλος"), QStringLiteral("Νίκος"),
                               QStringLiteral("Γιατρός"), QStringLiteral("0944111111"),
                               QStringLiteral("\\1\\"));
        // Member 2 has no occupation and no group; its short number 0944222 also begins with 0944,
        // which makes the rewrite question count 2 numbers.
        testsupport::addMember(2, QStringLiteral("Αλεξίου"), QStringLiteral("Νίκη"), QVariant(),
                               QStringLiteral("0944222"), QVariant());
        // Member 3's number begins with 6944, not 0944, so every rewrite in these tests leaves it
        // as it is.
        testsupport::addMember(3, QStringLiteral("Βασιλείου"), QVariant(), QVariant(),
                               QStringLiteral("6944333333"), QVariant());
        // SwallowNextKey is static and outlives a test, so it is reset here;
        // groupNameRefusalBoxTakesOneKey checks it is still 0 at its end.
        mdlDataBase::SwallowNextKey = 0;
        // Real key events go to the active window, so the main window must have the keyboard
        // before a test presses anything.
        QVERIFY(activate(mainWindow()));
    }
    void cleanup()
    {
        // Stopping the fixture ends the run's windows and data before the static search criteria
        // are cleared.
        m_fx.stop();
        // The criteria live in mdlGroups statics and would otherwise filter the next test's lists.
        mdlGroups::ClearSearchCriteria();
    }

    // Escape in the export's save dialog cancels that dialog only: nothing is written and
    // the export dialog stays; a name typed there and Enter write that file.
    void memberExportSaveDialogKeepsItsKeys_data()
    {
        // save false: Escape in the save dialog; true: type the path and press Enter.
        QTest::addColumn<bool>("save");
        QTest::newRow("Escape") << false;
        QTest::newRow("name and Enter") << true;
    }
    // The handlers run in the order they are added, one per window shown: the first takes the
    // export dialog, the second the save dialog. Pressing Εξαγωγή opens the save dialog inside the
    // first handler, so the second handler answers it in that nested modal loop and pressOn
    // returns only after the save dialog is gone.
    void memberExportSaveDialogKeepsItsKeys()
    {
        QFETCH(bool, save);
        // The directory and any exported file are removed when dir goes out of scope.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Typed without an extension; a saved export gains ".txt", as the check below expects.
        const QString path = QDir(dir.path()).filePath(QStringLiteral("μέλη"));
        RealWindows windows;
        bool openAfterSaveDialog = false;
        QString written;
        windows.thenClosed([&](QWidget& dialog) {
            // Εξαγωγή, pressed with the keyboard.
            pressOn(static_cast<frmMember_Export&>(dialog).cmdExport(), Qt::Key_Space);
            // Read after the save dialog has closed, to show the export dialog outlived it whether
            // it was saved or cancelled.
            openAfterSaveDialog =
                mdlDataBase::IsFormLoaded(QStringLiteral("frmMember_Export")) && dialog.isVisible();
            // Taken before Escape unloads the dialog, so the file can be compared with exactly the
            // text the export produced.
            written = static_cast<frmMember_Export&>(dialog).ExportText();
            // The dialog closes only by its own Cancel or Escape.
            RealWindows::pressKeys(dialog, {Qt::Key_Escape});
        });
        windows.thenClosed([&](QWidget& files) {
            if (save) {
                // Typed into whatever the save dialog focuses on opening, taken here to be its
                // file name field.
                RealWindows::typeText(files, path);
                RealWindows::pressKeys(files, {Qt::Key_Return});
            } else {
                RealWindows::pressKeys(files, {Qt::Key_Escape});
            }
        });
        // Returns only once the export dialog's modal loop, and the nested save dialog's, have
        // ended.
        mainWindow().mnExport_Click();
        // File dialogs are recorded as "file: " followed by their title, after the dialog that
        // opened them.
        QCOMPARE(windows.shown(), (QStringList{QStringLiteral("frmMember_Export"),
                                               QStringLiteral("file: Εξαγωγή Στοιχείων")}));
        QVERIFY2(windows.leftOpen().isEmpty(), qPrintable(windows.leftOpen().join(u'|')));
        // Every handler registered was used, so no window expected was skipped.
        QVERIFY(windows.unanswered().isEmpty());
        QVERIFY(openAfterSaveDialog);
        // The Escape pressed in the first handler unloaded the export dialog.
        QVERIFY(!mdlDataBase::IsFormLoaded(QStringLiteral("frmMember_Export")));
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        if (save) {
            QCOMPARE(files, QStringList{QStringLiteral("μέλη.txt")});
            // The file holds the export text encoded as cp1253, byte for byte.
            QCOMPARE(testsupport::fileBytes(path + QStringLiteral(".txt")),
                     rt::cp1253::fromUnicode(written));
        } else {
            // Cancelled: the directory stays empty, not even a partial file.
            QVERIFY(files.isEmpty());
        }
    }

    // Exporting again to the same file: one key answers the overwrite question, and the
    // export writes once.
    void memberExportOverwriteQuestionTakesOneKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("replaced");
        // Return gives the question's default, replacing the old file.
        QTest::newRow("Enter answers Yes") << int(Qt::Key_Return) << true;
        // Escape declines; the export then asks for a name again, which the fourth handler
        // cancels.
        QTest::newRow("Escape answers No") << int(Qt::Key_Escape) << false;
    }
    void memberExportOverwriteQuestionTakesOneKey()
    {
        QFETCH(int, key);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Created beforehand so saving to this name raises the overwrite question.
        const QString path = QDir(dir.path()).filePath(QStringLiteral("members.txt"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Five bytes that stay in the file only if the question is answered No.
        old.write("old\r\n");
        old.close();
        RealWindows windows;
        QString written;
        windows.thenClosed([&](QWidget& dialog) {
            pressOn(static_cast<frmMember_Export&>(dialog).cmdExport(), Qt::Key_Space);
            written = static_cast<frmMember_Export&>(dialog).ExportText();
            RealWindows::pressKeys(dialog, {Qt::Key_Escape});
        });
        windows.thenClosed([&](QWidget& files) {
            RealWindows::typeText(files, path);
            RealWindows::pressKeys(files, {Qt::Key_Return});
        });
        // The third window is the overwrite question; one key must answer it.
        windows.thenClosed([key](QWidget& box) { RealWindows::pressKeys(box, {key}); });
        // No asks for another name: the save dialog again, cancelled.
        if (!replaced)
            windows.thenClosed(
                [](QWidget& files) { RealWindows::pressKeys(files, {Qt::Key_Escape}); });
        mainWindow().mnExport_Click();
        QVERIFY2(windows.leftOpen().isEmpty(), qPrintable(windows.leftOpen().join(u'|')));
        QVERIFY(windows.unanswered().isEmpty());
        // One question only, even on No: the second save dialog is cancelled, so nothing is asked
        // again.
        QCOMPARE(windows.boxTexts().size(), 1);
        QVERIFY(windows.boxTexts().first().startsWith(QStringLiteral("Το αρχείο με όνομα")));
        // Export dialog, save dialog and box make 3 windows; No adds the second save dialog for 4.
        QCOMPARE(windows.shown().size(), replaced ? 3 : 4);
        // Replaced, the file holds the new export; declined, the old five bytes are untouched.
        QCOMPARE(testsupport::fileBytes(path),
                 replaced ? rt::cp1253::fromUnicode(written) : QByteArray("old\r\n"));
    }

    // Enter on a focused command button presses it where the dialog leaves Enter to its
    // controls (the group name dialog outside its name box, the copy dialog); where the
    // dialog takes Enter to move on, it moves on from the button too, and the button's
    // command does not run.
    void enterOnAFocusedButton_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("button");
        // movesTo names the control that should have the focus after Enter when the dialog keeps
        // it.
        QTest::addColumn<QString>("movesTo"); // empty: the button is pressed
        QTest::newRow("group name, Cancel")
            << QStringLiteral("frmGroup_Edit") << QStringLiteral("cmdCancel") << QString();
        QTest::newRow("copy to group, Cancel")
            << QStringLiteral("frmCopyToTeam") << QStringLiteral("cmdCancel") << QString();
        QTest::newRow("export, Εξαγωγή")
            << QStringLiteral("frmMember_Export") << QStringLiteral("cmdExport")
            << QStringLiteral("cmdCancel");
        QTest::newRow("criteria, ΟΚ") << QStringLiteral("frmMember_Criteria")
                                      << QStringLiteral("cmdOK") << QStringLiteral("cmdClear");
        QTest::newRow("rewrite, Αλλαγή Αριθμού")
            << QStringLiteral("frmMobileFilter") << QStringLiteral("cmdOK")
            << QStringLiteral("cmdCancel");
        QTest::newRow("find, Εύρεση") << QStringLiteral("frmMember_Find")
                                      << QStringLiteral("cmdFind") << QStringLiteral("cmdCancel");
    }
    // The two modeless dialogs stay open after their menu command returns, so they are driven
    // directly; the modal ones are answered by the enter handler inside their modal loop.
    void enterOnAFocusedButton()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, button);
        QFETCH(QString, movesTo);
        // Only these two come up without a modal loop of their own.
        const bool modeless =
            dialog == QLatin1String("frmMobileFilter") || dialog == QLatin1String("frmMember_Find");
        // The organiser is opened first so its group tree can be read at the end.
        mainWindow().mnGroupOrganize_Click();
        QString focusAfter;
        bool loadedAfter = false;
        // Finds the button by object name, presses Return on it, then records whether the dialog
        // is still loaded and who has the focus before closing it. A failing QVERIFY here returns
        // from this lambda only, though the test is still marked failed.
        const auto enter = [&](QWidget& shown) {
            auto* pressed = shown.findChild<QPushButton*>(button);
            QVERIFY(pressed);
            pressOn(pressed, Qt::Key_Return);
            loadedAfter = mdlDataBase::IsFormLoaded(dialog);
            focusAfter =
                QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            // A dialog that is still there closes by its own Escape.
            if (loadedAfter)
                RealWindows::pressKeys(shown, {Qt::Key_Escape});
        };
        // Created after the menu call so that only windows from here on are recorded.
        RealWindows windows;
        if (modeless) {
            if (dialog == QLatin1String("frmMobileFilter"))
                mainWindow().mnChangeCompanyCode_Click();
            else
                mainWindow().mn_FindMembers_Click();
            rt::Form* shown = rt::Forms::findByName(dialog);
            QVERIFY(shown);
            QVERIFY(activate(*shown));
            // Pressed, the button would ask (the rewrite) or report (the find).
            if (auto* find = qobject_cast<frmMember_Find*>(shown))
                find->Text_0()->setText(QStringLiteral("Ζαχ"));
            // Filled so that a press of OK would match two numbers and ask; "Ζαχ" above matches no
            // surname, so a press of Εύρεση would show the not-found box.
            if (auto* rewrite = qobject_cast<frmMobileFilter*>(shown)) {
                rewrite->txtCode()->setText(QStringLiteral("0944"));
                rewrite->txtNewCode()->setText(QStringLiteral("0945"));
            }
            enter(*shown);
            // No box came up, so the button's command did not run.
            QCOMPARE(windows.shown(), QStringList());
        } else {
            // The modal dialog is handled as the first window it shows, inside its own loop.
            windows.thenClosed(enter);
            if (dialog == QLatin1String("frmGroup_Edit")) {
                mainWindow().mn_NewGroup_Click();
            } else if (dialog == QLatin1String("frmCopyToTeam")) {
                mainWindow().mn_CopyToGroup_Click();
            } else if (dialog == QLatin1String("frmMember_Export")) {
                mainWindow().mnExport_Click();
            } else {
                // The criteria dialog is reached through the member list's toolbar, so the list is
                // opened first.
                mainWindow().mnMemberList_Click();
                rt::Forms::get<frmMember_List>()
                    .Toolbar()
                    ->Button(QStringLiteral("btnCriteria"))
                    ->click();
            }
            // Nothing but the dialog: no save dialog, no box.
            QCOMPARE(windows.shown(), QStringList{dialog});
        }
        QVERIFY2(windows.leftOpen().isEmpty(), qPrintable(windows.leftOpen().join(u'|')));
        // The dialog is still loaded after Enter exactly in the rows where Enter moves on; a
        // pressed Cancel unloads it at once.
        QCOMPARE(loadedAfter, !movesTo.isEmpty());
        if (!movesTo.isEmpty())
            QCOMPARE(focusAfter, movesTo);
        // Either way it is gone at the end: closed by the button or by the later Escape.
        QVERIFY(!mdlDataBase::IsFormLoaded(dialog));
        // Neither the group name dialog nor the copy dialog added or moved a group.
        QCOMPARE(groupNames(rt::Forms::get<frmGroup_Organize>()),
                 QStringList{QStringLiteral("Φίλοι")});
        // Member 1's number still begins with 0944: the rewrite's command never ran.
        QCOMPARE(mobiles().first(), QStringLiteral("0944111111"));
    }

    // Enter on the title bar's close button "X" closes the docked window as its click does:
    // the organiser with unsaved changes asks first; Cancel keeps it docked with them, No
    // closes it without saving.
    void enterOnTheTitleBarsCloseButton_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        // answer is unused in this row: no question is asked, so the handler is never called.
        QTest::newRow("no changes") << false << 0 << true;
        QTest::newRow("changes, Cancel") << true << int(QMessageBox::Cancel) << false;
        QTest::newRow("changes, No") << true << int(QMessageBox::No) << true;
    }
    void enterOnTheTitleBarsCloseButton()
    {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        mainWindow().mnGroupOrganize_Click();
        frmGroup_Organize& w = rt::Forms::get<frmGroup_Organize>();
        // An unsaved change that makes the close ask first; it also enables Save, checked next.
        if (changed) {
            QString key;
            // Adds a group named Συνάδελφοι to the tree without writing it, as the checks at the
            // end show.
            w.UpdateGroup(QStringLiteral("GRP_0"), key, QStringLiteral("Συνάδελφοι"));
            QVERIFY(w.Toolbar()->Button(QStringLiteral("btnSave"))->isEnabled());
        }
        // The AxButton named cmdClose is the control Enter is pressed on here.
        auto* close = w.findChild<rt::AxButton*>(QStringLiteral("cmdClose"));
        QVERIFY(close);
        RealWindows windows;
        // Moves the focus to the button for the chosen answer, then Return presses the focused
        // button.
        windows.thenClosed([answer](QWidget& box) {
            auto* question = qobject_cast<QMessageBox*>(&box);
            QVERIFY(question);
            // The int from the data column is cast back to the standard button it names.
            question->button(QMessageBox::StandardButton(answer))->setFocus();
            RealWindows::pressKeys(box, {Qt::Key_Return});
        });
        // This test does not check unanswered(), since the row without changes leaves the handler
        // unused.
        pressOn(close, Qt::Key_Return);
        QCOMPARE(windows.boxTexts(),
                 changed ? QStringList{QStringLiteral("Έχετε κάνει αλλαγές σε κάποιες ομάδες ή σε "
                                                      "κάποια μέλη.\nΘέλετε να τις αποθηκεύσετε;")}
                         : QStringList());
        QVERIFY2(windows.leftOpen().isEmpty(), qPrintable(windows.leftOpen().join(u'|')));
        // Loaded exactly when the close was cancelled.
        QCOMPARE(mdlDataBase::IsFormLoaded(QStringLiteral("frmGroup_Organize")), !closes);
        // Cancel kept the unsaved group in the tree.
        if (!closes)
            QCOMPARE(groupNames(w),
                     (QStringList{QStringLiteral("Φίλοι"), QStringLiteral("Συνάδελφοι")}));
        // Nothing was saved.
        QCOMPARE(testsupport::columnTexts(QStringLiteral("SELECT group_name FROM groups")),
                 QStringList{QStringLiteral("Φίλοι")});
    }

    // The member dialog's occupation holds what was typed: the beginning of a stored
    // occupation is stored as typed, not completed to that occupation.
    void typedOccupationIsStoredAsTyped()
    {
        // A stored occupation that "Λογιστής" begins, so the combo could complete the typed text
        // to it.
        testsupport::addMember(4, QStringLiteral("Δημητρίου"), QStringLiteral("Άννα"),
                               QStringLiteral("Λογιστής Α"), QStringLiteral("6944444444"),
                               QVariant());
        // Opened so the list's toolbar with btnNew exists.
        mainWindow().mnMemberList_Click();
        RealWindows windows;
        QString held;
        windows.thenClosed([&held](QWidget& dialog) {
            // The phone typed here is how the stored row is found again below.
            dialog.findChild<QWidget*>(QStringLiteral("txtPhone"))->setFocus();
            RealWindows::typeText(dialog, QStringLiteral("6955555555"));
            auto* occupation = dialog.findChild<QComboBox*>(QStringLiteral("cmbOccup"));
            QVERIFY(occupation);
            occupation->setFocus();
            RealWindows::typeText(dialog, QStringLiteral("Λογιστής"));
            // Read before OK, while the combo still holds what typing left in it.
            held = occupation->currentText();
            // Enter moves on in this dialog; Space presses the focused OK.
            dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->setFocus();
            RealWindows::pressKeys(dialog, {Qt::Key_Space});
        });
        // The click returns once the member dialog's modal loop has ended.
        rt::Forms::get<frmMember_List>().Toolbar()->Button(QStringLiteral("btnNew"))->click();
        QCOMPARE(windows.shown(), QStringList{QStringLiteral("frmMember_Edit")});
        QVERIFY2(windows.leftOpen().isEmpty(), qPrintable(windows.leftOpen().join(u'|')));
        QCOMPARE(held, QStringLiteral("Λογιστής"));
        // Only the new member has this number, so one row is expected.
        QCOMPARE(testsupport::columnTexts(QStringLiteral(
                     "SELECT Occupation FROM members WHERE mobile_no = '6955555555'")),
                 QStringList{QStringLiteral("Λογιστής")});
    }

    // The group name dialog's refusal of an empty name: Enter shows the box once, one key
    // closes it, and the dialog then unloads without a new group.
    void groupNameRefusalBoxTakesOneKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void groupNameRefusalBoxTakesOneKey()
    {
        QFETCH(int, key);
        // The organiser must be open for groupNames and HasPendingChanges to be checked
        // afterwards.
        mainWindow().mnGroupOrganize_Click();
        frmGroup_Organize* organiser = rt::Forms::find<frmGroup_Organize>();
        QVERIFY(organiser);
        RealWindows windows;
        // Delete clears the selected proposed name and Return submits the empty name, which shows
        // the refusal box; the second handler answers it inside this one.
        windows.thenClosed([](QWidget& dialog) {
            // The proposed name is selected: Delete empties the box.
            RealWindows::pressKeys(dialog, {Qt::Key_Delete, Qt::Key_Return});
        });
        // One key, Enter or Escape, is all the box gets.
        windows.thenClosed([key](QWidget& box) { RealWindows::pressKeys(box, {key}); });
        mainWindow().mn_NewGroup_Click();
        // The dialog first, then its box, once.
        QCOMPARE(windows.shown(), (QStringList{QStringLiteral("frmGroup_Edit"), blankNameBox}));
        QVERIFY2(windows.leftOpen().isEmpty(), qPrintable(windows.leftOpen().join(u'|')));
        QVERIFY(windows.unanswered().isEmpty());
        // After the box the dialog unloads by itself; no handler pressed anything more in it.
        QVERIFY(!mdlDataBase::IsFormLoaded(QStringLiteral("frmGroup_Edit")));
        QCOMPARE(groupNames(*organiser), QStringList{QStringLiteral("Φίλοι")});
        // Nothing was left unsaved by the refused name.
        QVERIFY(!organiser->HasPendingChanges());
        // The box's key left SwallowNextKey at the 0 init set.
        QCOMPARE(mdlDataBase::SwallowNextKey, 0);
    }

    // Escape in the display criteria, then a new group: the name typed there keeps its
    // first letter.
    void escapeInTheCriteriaLeavesNoSwallowedKey()
    {
        mainWindow().mnMemberList_Click();
        frmMember_List* list = rt::Forms::find<frmMember_List>();
        QVERIFY(list);
        // Two handlers in order: the criteria dialog, closed by Escape, then the group name dialog
        // opened later.
        RealWindows windows;
        windows.thenClosed(
            [](QWidget& criteria) { RealWindows::pressKeys(criteria, {Qt::Key_Escape}); });
        QString typed;
        // Typed straight away, so a key swallowed after the criteria's Escape would cost the first
        // letter.
        windows.thenClosed([&typed](QWidget& dialog) {
            RealWindows::typeText(dialog, QStringLiteral("Abc"));
            // Read before Return so the whole typed text is compared, not only the saved group.
            typed = static_cast<frmGroup_Edit&>(dialog).txtName()->Text();
            RealWindows::pressKeys(dialog, {Qt::Key_Return});
        });
        // The criteria dialog's modal loop has ended when the click returns.
        list->Toolbar()->Button(QStringLiteral("btnCriteria"))->click();
        QVERIFY(!mdlDataBase::IsFormLoaded(QStringLiteral("frmMember_Criteria")));
        // The new group is added to the organiser's tree, where groupNames reads it.
        mainWindow().mnGroupOrganize_Click();
        frmGroup_Organize* organiser = rt::Forms::find<frmGroup_Organize>();
        QVERIFY(organiser);
        mainWindow().mn_NewGroup_Click();
        // Both dialogs, each shown once, in the order opened.
        QCOMPARE(windows.shown(), (QStringList{QStringLiteral("frmMember_Criteria"),
                                               QStringLiteral("frmGroup_Edit")}));
        QVERIFY2(windows.leftOpen().isEmpty(), qPrintable(windows.leftOpen().join(u'|')));
        QCOMPARE(typed, QStringLiteral("Abc"));
        QCOMPARE(groupNames(*organiser),
                 (QStringList{QStringLiteral("Φίλοι"), QStringLiteral("Abc")}));
    }

    // The prefix rewrite's boxes: Enter gives the default answer (Yes, or OK), Escape
    // answers No (or closes the box); the rewrite dialog stays open for another rewrite.
    void rewriteBoxesTakeOneKey_data()
    {
        QTest::addColumn<QString>("oldCode");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("numbers");
        // Members 1 and 2 begin with 0944, hence the 2 numbers the question counts.
        const QString question = QStringLiteral("ΠΡΟΣΟΧΗ! Πρόκειται να αντικατασταθούν 2 αριθμοί. "
                                                "Η διαδικασία\nαυτή δεν είναι ανατρέψιμη. "
                                                "Θέλετε να συνεχίσετε;");
        const QStringList unchanged{QStringLiteral("0944111111"), QStringLiteral("0944222"),
                                    QStringLiteral("6944333333")};
        // Yes replaces the prefix: 0944111111 becomes 0945111111 and 0944222 becomes 0945222,
        // while 6944333333 stays; the success box follows the question.
        QTest::newRow("Enter: Yes")
            << QStringLiteral("0944") << int(Qt::Key_Return)
            << QStringList{question, QStringLiteral("Η λειτουργία τελείωσε επιτυχώς. "
                                                    "Αντικαταστάθηκαν 2 αριθμοί.")}
            << QStringList{QStringLiteral("0945111111"), QStringLiteral("0945222"),
                           QStringLiteral("6944333333")};
        // No stops after the question, with nothing changed.
        QTest::newRow("Escape: No")
            << QStringLiteral("0944") << int(Qt::Key_Escape) << QStringList{question} << unchanged;
        // 0999 begins no number, so a single box comes up instead of the question.
        const QStringList none{
            QStringLiteral("Δεν βρέθηκαν αριθμοί που να αρχίζουν με αυτά τα ψηφία.")};
        QTest::newRow("none found, Enter")
            << QStringLiteral("0999") << int(Qt::Key_Return) << none << unchanged;
        QTest::newRow("none found, Escape")
            << QStringLiteral("0999") << int(Qt::Key_Escape) << none << unchanged;
    }
    // Each row expects its boxes in order, each closed by the same key, and the rewrite dialog
    // left open and usable.
    void rewriteBoxesTakeOneKey()
    {
        QFETCH(QString, oldCode);
        QFETCH(int, key);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, numbers);
        mainWindow().mnChangeCompanyCode_Click();
        frmMobileFilter* rewrite = rt::Forms::find<frmMobileFilter>();
        QVERIFY(rewrite);
        // The modeless dialog must have the keyboard for typed keys to reach it.
        QVERIFY(activate(*rewrite));
        // Typed as a user types them; Enter moves from the old code to the new one and on
        // to the button, which Space presses.
        rewrite->txtCode()->setFocus();
        RealWindows::typeText(*rewrite, oldCode);
        RealWindows::pressKeys(*rewrite, {Qt::Key_Return});
        // Enter in the old code box moved the focus on rather than running the rewrite.
        QCOMPARE(QApplication::focusWidget(), rewrite->txtNewCode());
        RealWindows::typeText(*rewrite, QStringLiteral("0945"));
        RealWindows::pressKeys(*rewrite, {Qt::Key_Return});
        // A second Enter reached the button without pressing it.
        QCOMPARE(QApplication::focusWidget(), rewrite->cmdOK());
        QCOMPARE(rewrite->txtCode()->Text(), oldCode);
        QCOMPARE(rewrite->txtNewCode()->Text(), QStringLiteral("0945"));

        RealWindows windows;
        // One handler per expected box, so a second box in the Yes row is answered too.
        for (qsizetype i = 0; i < boxes.size(); ++i)
            windows.thenClosed([key](QWidget& box) { RealWindows::pressKeys(box, {key}); });
        // Space presses cmdOK, which has the focus.
        RealWindows::pressKeys(*rewrite, {Qt::Key_Space});
        QCOMPARE(windows.boxTexts(), boxes);
        QVERIFY2(windows.leftOpen().isEmpty(), qPrintable(windows.leftOpen().join(u'|')));
        // No box expected was missing.
        QVERIFY(windows.unanswered().isEmpty());
        QCOMPARE(mobiles(), numbers);
        // The dialog stays loaded whichever box was shown and however it was answered.
        QVERIFY(mdlDataBase::IsFormLoaded(QStringLiteral("frmMobileFilter")));
        QVERIFY(rewrite->isVisible());
        // Both buttons enabled again, ready for another rewrite.
        QVERIFY(rewrite->cmdOK()->isEnabled());
        QVERIFY(rewrite->cmdCancel()->isEnabled());
    }

    // No member found, in the member list and in the organiser: one key closes the box,
    // and the find dialog stays open for another try, which then finds.
    void findNotFoundBoxTakesOneKey_data()
    {
        QTest::addColumn<bool>("organiser");
        QTest::addColumn<int>("key");
        QTest::newRow("member list, Enter") << false << int(Qt::Key_Return);
        QTest::newRow("member list, Escape") << false << int(Qt::Key_Escape);
        QTest::newRow("organiser, Enter") << true << int(Qt::Key_Return);
        QTest::newRow("organiser, Escape") << true << int(Qt::Key_Escape);
    }
    void findNotFoundBoxTakesOneKey()
    {
        QFETCH(bool, organiser);
        QFETCH(int, key);
        // The find works on whichever window is open, so the members list is taken from that
        // window.
        if (organiser)
            mainWindow().mnGroupOrganize_Click();
        else
            mainWindow().mnMemberList_Click();
        rt::ListView* members = organiser ? rt::Forms::get<frmGroup_Organize>().Members()
                                          : rt::Forms::get<frmMember_List>().Members();
        mainWindow().mn_FindMembers_Click();
        frmMember_Find* find = rt::Forms::find<frmMember_Find>();
        QVERIFY(find);
        QVERIFY(activate(*find));
        find->Text_0()->setFocus();
        // "Ζαχ" begins none of the three surnames, so the find reports not found.
        RealWindows::typeText(*find, QStringLiteral("Ζαχ"));

        RealWindows windows;
        // A single handler: only the not-found box is expected.
        windows.thenClosed([key](QWidget& box) { RealWindows::pressKeys(box, {key}); });
        pressOn(find->cmdFind(), Qt::Key_Space);
        // Nothing but the box came up.
        QCOMPARE(windows.shown(), QStringList{notFoundBox});
        QVERIFY2(windows.leftOpen().isEmpty(), qPrintable(windows.leftOpen().join(u'|')));
        // The box closed without closing the find dialog.
        QVERIFY(mdlDataBase::IsFormLoaded(QStringLiteral("frmMember_Find")));
        QVERIFY(find->isVisible());

        // The keyboard is back on the control that had it, as on the system the program
        // comes from; another try.
        QTRY_COMPARE(QApplication::focusWidget(), find->cmdFind());
        find->Text_0()->setFocus();
        // Three Backspaces erase the three letters typed before.
        RealWindows::pressKeys(*find, {Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace});
        // "Αλε" begins only Αλεξίου.
        RealWindows::typeText(*find, QStringLiteral("Αλε"));
        QCOMPARE(find->Text_0()->Text(), QStringLiteral("Αλε"));
        pressOn(find->cmdFind(), Qt::Key_Space);
        // No second box came up for the match.
        QCOMPARE(windows.shown().size(), 1);
        // A successful find unloads the dialog.
        QVERIFY(!mdlDataBase::IsFormLoaded(QStringLiteral("frmMember_Find")));
        QStringList selected;
        for (const rt::ListItem item : members->ListItems()) {
            if (item.Selected())
                selected << item.Text();
        }
        // The one member found is the only selected row.
        QCOMPARE(selected, QStringList{QStringLiteral("Αλεξίου")});
    }
};

// Creates the application and runs every private slot, with init before and cleanup after each
// test function, and each data row.
QTEST_MAIN(tst_dialogkeys)
#include "tst_dialogkeys.moc"
