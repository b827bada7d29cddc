/*
 * Tests rt::ListView and its ListItems and ListItem handles. Items are numbered from 1 and are
 * found by index or by a unique key; handles follow their item as rows move and turn null when it
 * is removed. The tests cover sorting, finding, sub-items and tags, the items' selection kept in
 * step with Qt's selection model, the click, check and column signals, ghosted drawing, and how
 * runs of changes reach Qt's model. The helpers texts and selectedTexts read the items themselves,
 * while model(), selectionModel() and the support helpers clickItems, clickRow and
 * shownSelectedRows read or drive what Qt shows, so each test can compare the two. Tests that read
 * the model call Refresh or grab first, so that it has caught up with the items.
 */
#include "platform/ImageList.h"
#include "platform/ListView.h"
#include "platform/PaintPacing.h"
#include "tests/support/Views.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using testsupport::clickItems;
using testsupport::clickRow;
using testsupport::shownSelectedRows;

namespace {

// Column 0 is the item's text; column n above 0 is its sub-item n.
QStringList texts(rt::ListView& list, int column = 0)
{
    QStringList out;
    for (const rt::ListItem& item : list.ListItems())
        out << (column == 0 ? item.Text() : item.SubItems(column));
    return out;
}

QStringList selectedTexts(rt::ListView& list)
{
    QStringList out;
    for (const rt::ListItem& item : list.ListItems()) {
        if (item.Selected())
            out << item.Text();
    }
    return out;
}

// A 16x16 square of one colour, so its middle pixel at 8,8 is that colour; the ghosting test
// relies on this.
QIcon colouredIcon(Qt::GlobalColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

} // namespace

class tst_listview : public QObject {
    Q_OBJECT

private slots:
    void keysAreUniqueAndFoundByHash()
    {
        rt::ListView list;
        rt::ListItems items = list.ListItems();
        const rt::ListItem a = items.Add(QStringLiteral("MEMBER_1"), QStringLiteral("Α"));
        QVERIFY(!a.isNull());
        // A duplicate key returns a null handle and adds nothing, so Count stays 1.
        QVERIFY(items.Add(QStringLiteral("MEMBER_1"), QStringLiteral("again")).isNull());
        QCOMPARE(items.Count(), 1);
        // Items without a key are allowed, any number of them.
        QVERIFY(!items.Add(QString(), QStringLiteral("x")).isNull());
        QVERIFY(!items.Add(QString(), QStringLiteral("y")).isNull());
        QCOMPARE(items.Count(), 3);

        // Called with a string, the collection looks an item up by key; called with a number, by
        // 1-based index.
        QVERIFY(items(QStringLiteral("MEMBER_1")) == a);
        QVERIFY(items(QStringLiteral("MEMBER_2")).isNull());
        // Indices start at 1: with three items, both 0 and 4 give a null handle.
        QVERIFY(items.Item(0).isNull());
        QVERIFY(items.Item(4).isNull());

        rt::ListItem b = items.Add(QStringLiteral("MEMBER_2"), QStringLiteral("Β"));
        // setKey refuses a key another item holds and keeps the old key.
        QVERIFY(!b.setKey(QStringLiteral("MEMBER_1")));
        QCOMPARE(b.Key(), QStringLiteral("MEMBER_2"));
        // A successful rename frees the old key, so MEMBER_2 no longer exists.
        QVERIFY(b.setKey(QStringLiteral("MEMBER_40")));
        QVERIFY(items.Exists(QStringLiteral("MEMBER_40")));
        QVERIFY(!items.Exists(QStringLiteral("MEMBER_2")));
    }

    void removedItemsLeaveNullHandlesAndCloseTheGap()
    {
        rt::ListView list;
        rt::ListItems items = list.ListItems();
        // Keys K1 to K6 with texts 1 to 6.
        for (int i = 1; i <= 6; ++i)
            items.Add(QStringLiteral("K%1").arg(i), QString::number(i));
        const rt::ListItem third = items(3);
        const rt::ListItem sixth = items(6);
        // From the last to the first, as the windows delete selected rows.
        for (int i = items.Count(); i >= 1; --i) {
            if (items(i).Text().toInt() % 2 == 1)
                QVERIFY(items.Remove(i));
        }
        // A handle to a removed item is null yet still gives its last text.
        QVERIFY(third.isNull());
        QCOMPARE(third.Text(), QStringLiteral("3"));
        QVERIFY(!items.Exists(QStringLiteral("K3")));
        QCOMPARE(texts(list), (QStringList{"2", "4", "6"}));
        // With 1, 3 and 5 gone, the sixth item is now third, and its handle says so.
        QCOMPARE(sixth.Index(), 3);
        QVERIFY(items.Remove(QStringLiteral("K2")));
        QCOMPARE(sixth.Index(), 2);
        // Removing a key that is gone, or a null handle, returns false.
        QVERIFY(!items.Remove(QStringLiteral("K2")));
        QVERIFY(!items.Remove(third));
        items.Clear();
        QCOMPARE(items.Count(), 0);
        // Clear makes every handle null.
        QVERIFY(sixth.isNull());
    }

    void subItemsAndTags()
    {
        rt::ListView list;
        for (const char* name : {"Επίθετο", "Όνομα", "Επάγγελμα", "Κινητό"})
            list.AddColumn(QString::fromUtf8(name), 1500);
        rt::ListItem item = list.ListItems().Add(QStringLiteral("MEMBER_7"), QStringLiteral("Π"));
        item.setSubItems(3, QStringLiteral("6912345678"));
        item.setSubItemTag(1, QStringLiteral("CHANGED"));
        item.setTag(QStringLiteral("\\0\\5\\"));
        // A sub-item never set reads as an empty string.
        QCOMPARE(item.SubItems(1), QString());
        QCOMPARE(item.SubItems(3), QStringLiteral("6912345678"));
        QCOMPARE(item.SubItemTag(1), QStringLiteral("CHANGED"));
        QCOMPARE(item.SubItemTag(2), QString());
        QCOMPARE(item.Tag(), QStringLiteral("\\0\\5\\"));

        // Refresh brings the model up to date before it is read.
        list.Refresh();
        QAbstractItemModel* model = list.model();
        QCOMPARE(model->columnCount(), 4);
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Όνομα"));
        // Sub-item 3 shows in model column 3, so sub-item n is model column n.
        QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("6912345678"));
        // ColumnWidth gives back the width passed to AddColumn.
        QCOMPARE(list.ColumnWidth(2), 1500);
    }

    void sortsGreekTextWithoutRegardToCase_data()
    {
        // 0 sorts by the item text; n above 0 by sub-item n.
        QTest::addColumn<int>("sortKey");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        // Code-point order would put the accented capital and every capital before the
        // small letters: Άλφα, Αλφα, Γάμμα, Δέλτα, βήτα, ωμέγα.
        QTest::newRow("text ascending")
            << 0 << int(rt::ListView::lvwAscending)
            << QStringList{"Αλφα", "Άλφα", "βήτα", "Γάμμα", "Δέλτα", "ωμέγα"};
        QTest::newRow("text descending")
            << 0 << int(rt::ListView::lvwDescending)
            << QStringList{"ωμέγα", "Δέλτα", "Γάμμα", "βήτα", "Άλφα", "Αλφα"};
        // Sub-item 1 holds the numbers as text: "10" sorts before "9".
        QTest::newRow("sub-item as text")
            << 1 << int(rt::ListView::lvwAscending)
            << QStringList{"Γάμμα", "ωμέγα", "Άλφα", "βήτα", "Αλφα", "Δέλτα"};
    }
    void sortsGreekTextWithoutRegardToCase()
    {
        QFETCH(int, sortKey);
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        rt::ListView list;
        const QStringList names{"Γάμμα", "Άλφα", "ωμέγα", "βήτα", "Αλφα", "Δέλτα"};
        const QStringList numbers{"1", "3", "10", "5", "7", "9"};
        // Keyless items, which any number of are allowed.
        for (int i = 0; i < names.size(); ++i)
            list.ListItems().Add(QString(), names[i]).setSubItems(1, numbers[i]);
        // Key and order are set before sorting is turned on.
        list.setSortKey(sortKey);
        list.setSortOrder(order);
        list.setSorted(true);
        QCOMPARE(texts(list), expected);
    }

    void equalTextsKeepTheirOrderAndLaterItemsTakeTheirPlace()
    {
        rt::ListView list;
        rt::ListItems items = list.ListItems();
        // ΠΑΠΑΣ and παπας are equal ignoring case, so they keep their order of adding: a before c.
        items.Add(QStringLiteral("a"), QStringLiteral("ΠΑΠΑΣ"));
        items.Add(QStringLiteral("b"), QStringLiteral("Αθανασίου"));
        items.Add(QStringLiteral("c"), QStringLiteral("παπας"));
        list.setSorted(true);
        // Added while sorting is on, Βλάχος goes to its sorted place, not to the end.
        items.Add(QStringLiteral("d"), QStringLiteral("Βλάχος"));
        QCOMPARE(texts(list), (QStringList{"Αθανασίου", "Βλάχος", "ΠΑΠΑΣ", "παπας"}));
        // Index is 1-based: Βλάχος is second.
        QCOMPARE(items(QStringLiteral("d")).Index(), 2);
        // Turning sorting off keeps the order; new items go to the end.
        list.setSorted(false);
        items.Add(QStringLiteral("e"), QStringLiteral("Άλφα"));
        // With sorting off, Άλφα goes last, fifth, though it would sort first.
        QCOMPARE(items(5).Key(), QStringLiteral("e"));
    }

    void findsByTextPartialOrWholeAndByTag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("where");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("match");
        QTest::addColumn<QString>("found"); // key, empty for none
        const int text = rt::ListView::lvwText;
        const int tag = rt::ListView::lvwTag;
        const int sub = rt::ListView::lvwSubItem;
        const int whole = rt::ListView::lvwWhole;
        const int partial = rt::ListView::lvwPartial;
        // A partial match is a case-blind prefix: "παπ" begins ΠΑΠΑΔΟΠΟΥΛΟΣ, k2.
        QTest::newRow("partial, small letters") << "παπ" << text << 1 << partial << "k2";
        // Starting at item 3 skips k2; "παπ" also begins Παππάς, k4.
        QTest::newRow("partial from a later start") << "παπ" << text << 3 << partial << "k4";
        // "δοπ" is inside ΠΑΠΑΔΟΠΟΥΛΟΣ but not at its start, so nothing is found.
        QTest::newRow("partial is a prefix, not a substring")
            << "δοπ" << text << 1 << partial << "";
        QTest::newRow("whole needs the whole text") << "παπ" << text << 1 << whole << "";
        QTest::newRow("whole, other case") << "βλάχος" << text << 1 << whole << "k3";
        // Tags are searched only with lvwTag; "17" is k3's tag.
        QTest::newRow("tag") << "17" << tag << 1 << whole << "k3";
        QTest::newRow("tag is not text") << "17" << text << 1 << whole << "";
        // "6977" is a prefix of k4's sub-item 3, 6977000000.
        QTest::newRow("sub-item") << "6977" << sub << 1 << partial << "k4";
    }
    void findsByTextPartialOrWholeAndByTag()
    {
        QFETCH(QString, text);
        QFETCH(int, where);
        QFETCH(int, start);
        QFETCH(int, match);
        QFETCH(QString, found);
        rt::ListView list;
        rt::ListItems items = list.ListItems();
        items.Add(QStringLiteral("k1"), QStringLiteral("Αντωνίου")).setTag(QStringLiteral("3"));
        items.Add(QStringLiteral("k2"), QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ")).setTag(QStringLiteral("5"));
        items.Add(QStringLiteral("k3"), QStringLiteral("Βλάχος")).setTag(QStringLiteral("17"));
        rt::ListItem fourth = items.Add(QStringLiteral("k4"), QStringLiteral("Παππάς"));
        fourth.setSubItems(3, QStringLiteral("6977000000"));
        // When nothing is found, the null handle's Key is empty, which is what the rows expect for
        // none.
        QCOMPARE(list.FindItem(text, where, start, match).Key(), found);
    }

    void singleSelectionKeepsOneItem()
    {
        rt::ListView list;
        rt::ListItems items = list.ListItems();
        for (int i = 1; i <= 4; ++i)
            items.Add(QStringLiteral("K%1").arg(i), QString::number(i));
        items(1).setSelected(true);
        // With MultiSelect off, selecting item 3 drops item 1.
        items(3).setSelected(true);
        QVERIFY(!items(1).Selected());
        QVERIFY(items(3).Selected());

        list.setMultiSelect(true);
        items(2).setSelected(true);
        // With MultiSelect on, selecting item 2 keeps item 3.
        QVERIFY(items(2).Selected() && items(3).Selected());
        // Selecting one item alone: single selection, make it the selected item, back.
        list.setMultiSelect(false);
        // Setting SelectedItem while MultiSelect is off drops every other selection; turning
        // MultiSelect back on keeps only item 4.
        list.setSelectedItem(items(4));
        list.setMultiSelect(true);
        QCOMPARE(list.SelectedItem(), items(4));
        QVERIFY(!items(2).Selected() && !items(3).Selected() && items(4).Selected());
    }

    void selectedItemFollowsTheCurrentItem()
    {
        rt::ListView list;
        list.setMultiSelect(true);
        rt::ListItems items = list.ListItems();
        for (int i = 1; i <= 3; ++i)
            items.Add(QStringLiteral("K%1").arg(i), QString::number(i));
        QVERIFY(list.SelectedItem().isNull());
        items(2).setSelected(true);
        QCOMPARE(list.SelectedItem(), items(2)); // no current item: the first selected
        list.setSelectedItem(items(3));
        QCOMPARE(list.SelectedItem(), items(3));
        // Removes the current item, item 3.
        items.Remove(3);
        // The current item is gone; nothing is current until the user or code says so.
        QCOMPARE(list.SelectedItem(), items(2));
        items(2).setSelected(false);
        // Nothing selected gives a null handle.
        QVERIFY(list.SelectedItem().isNull());
    }

    // The runtime's "select alone" (MultiSelect off, SelectedItem, MultiSelect on), as
    // the member list's edit and search boxes use it after several rows were chosen.
    void selectingAloneDropsEveryOtherSelection_data()
    {
        // 1-based items to click before choosing.
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("chosen");
        QTest::newRow("chosen among the selected") << QList<int>{1, 2, 3} << 2;
        QTest::newRow("the first of the selected") << QList<int>{1, 3} << 1;
        QTest::newRow("the last of the selected") << QList<int>{1, 4} << 4;
        // The chosen item need not be among those already selected.
        QTest::newRow("chosen beside the selected") << QList<int>{1, 3} << 2;
        QTest::newRow("already alone") << QList<int>{2} << 2;
    }
    void selectingAloneDropsEveryOtherSelection()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, chosen);
        rt::ListView list;
        list.setMultiSelect(true);
        list.AddColumn(QStringLiteral("Επίθετο"));
        rt::ListItems items = list.ListItems();
        for (int i = 1; i <= 5; ++i)
            items.Add(QStringLiteral("K%1").arg(i), QString::number(i));
        // Shown so the clicks land on real rows.
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Chosen by the user: a click, then Ctrl+clicks.
        clickItems(&list, before);
        QCOMPARE(selectedTexts(list).size(), before.size());

        list.setMultiSelect(false);
        list.setSelectedItem(items(chosen));
        items(chosen).EnsureVisible();
        list.setMultiSelect(true);

        QCOMPARE(selectedTexts(list), QStringList{QString::number(chosen)});
        QCOMPARE(list.SelectedItem(), items(chosen));
        // Qt rows are 0-based, hence chosen - 1.
        QCOMPARE(shownSelectedRows(&list), QList<int>{chosen - 1});
        QCOMPARE(list.currentIndex().row(), chosen - 1);
    }

    // The windows delete the selected rows from the last to the first with the list
    // hidden; the row in the place of the first one deleted is what the user and the
    // commands go on from.
    void aDeleteChoosesTheRowInThePlaceOfTheFirstDeleted_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("deleted");
        // A row Ctrl+clicked on and off again last: current, not selected, not deleted.
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("chosen"); // the row's text; empty for none
        // Deleting the last row leaves no row in its place, so the row before it, 5, is chosen.
        QTest::newRow("the last") << 6 << QList<int>{6} << 0 << "5";
        // Deleting row 2 moves row 3 into its place.
        QTest::newRow("the second") << 6 << QList<int>{2} << 0 << "3";
        QTest::newRow("the first") << 6 << QList<int>{1} << 0 << "2";
        QTest::newRow("second and fourth") << 6 << QList<int>{2, 4} << 0 << "3";
        // The click order does not matter; the first deleted in list order decides.
        QTest::newRow("fourth and second") << 6 << QList<int>{4, 2} << 0 << "3";
        QTest::newRow("the last two") << 6 << QList<int>{5, 6} << 0 << "4";
        // The current row, 5, is not chosen; the row in place of the first deleted, 3, is.
        QTest::newRow("the current row not among them") << 6 << QList<int>{2, 4} << 5 << "3";
        // 251 sits far below the top, so the view must scroll to it as well.
        QTest::newRow("far down the list") << 300 << QList<int>{250} << 0 << "251";
        // With every row deleted, nothing is chosen.
        QTest::newRow("every row") << 3 << QList<int>{1, 2, 3} << 0 << "";
    }
    void aDeleteChoosesTheRowInThePlaceOfTheFirstDeleted()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, deleted);
        QFETCH(int, current);
        QFETCH(QString, chosen);
        rt::ListView list;
        list.setMultiSelect(true);
        list.AddColumn(QStringLiteral("Επίθετο"));
        // Kept small so a list of 300 rows needs scrolling.
        list.resize(200, 150);
        rt::ListItems items = list.ListItems();
        for (int i = 1; i <= rows; ++i)
            items.Add(QStringLiteral("K%1").arg(i), QString::number(i));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        clickItems(&list, deleted);
        if (current > 0) {
            // Two Ctrl+clicks toggle the row on and off, leaving it current but not selected;
            // clickRow takes 0-based rows.
            clickRow(&list, current - 1, Qt::ControlModifier);
            clickRow(&list, current - 1, Qt::ControlModifier);
            QCOMPARE(list.currentIndex().row(), current - 1);
        }
        QCOMPARE(selectedTexts(list).size(), deleted.size());
        // Scrolled to the top so that a chosen row far down must be brought into view.
        list.scrollToTop();

        list.hide();
        for (int i = items.Count(); i >= 1; --i) {
            if (items(i).Selected())
                items.Remove(i);
        }
        list.show();

        QCOMPARE(items.Count(), rows - deleted.size());
        if (chosen.isEmpty()) {
            QVERIFY(selectedTexts(list).isEmpty());
            QVERIFY(list.SelectedItem().isNull());
            QVERIFY(shownSelectedRows(&list).isEmpty());
            return;
        }
        // Found by its text, which is unique here.
        const rt::ListItem row = list.FindItem(chosen);
        QCOMPARE(selectedTexts(list), QStringList{chosen});
        QCOMPARE(list.SelectedItem(), row);
        QCOMPARE(shownSelectedRows(&list), QList<int>{row.Index() - 1});
        QCOMPARE(list.currentIndex().row(), row.Index() - 1);
        const QRect rect = list.visualRect(list.model()->index(row.Index() - 1, 0));
        // The chosen row must lie wholly inside the viewport.
        QVERIFY(list.viewport()->rect().contains(rect));
        // The keys go on from it.
        if (row.Index() < items.Count()) {
            list.setFocus();
            QTest::keyClick(&list, Qt::Key_Down);
            QCOMPARE(selectedTexts(list), QStringList{items(row.Index() + 1).Text()});
        }
    }

    // A row Qt shows as current without showing it selected is no row for a command.
    void theCurrentRowCountsOnlyWhileShownSelected_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("chosen"); // what SelectedItem gives; empty for none
        // Tabbing in makes Qt put the current row on the first row without selecting it;
        // SelectedItem must stay null.
        QTest::newRow("the keyboard enters a list with nothing chosen") << "focus"
                                                                        << "";
        QTest::newRow("the current row deselected with Ctrl") << "ctrl"
                                                              << "2";
        QTest::newRow("every row deselected with Ctrl") << "ctrl-all"
                                                        << "";
    }
    void theCurrentRowCountsOnlyWhileShownSelected()
    {
        QFETCH(QString, how);
        QFETCH(QString, chosen);
        QWidget window;
        auto* before = new QLineEdit(&window);
        auto* list = new rt::ListView(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(list);
        list->setMultiSelect(true);
        list->AddColumn(QStringLiteral("Επίθετο"));
        rt::ListItems items = list->ListItems();
        for (int i = 1; i <= 4; ++i)
            items.Add(QStringLiteral("K%1").arg(i), QString::number(i));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        if (how == QLatin1String("focus")) {
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
            QTRY_VERIFY(list->hasFocus());
            QVERIFY(list->currentIndex().isValid()); // Qt's outline on the first row
        } else {
            // clickRow takes 0-based rows: row 1 holds "2" and row 3 holds "4".
            clickRow(list, 1);
            clickRow(list, 3, Qt::ControlModifier);
            clickRow(list, 3, Qt::ControlModifier);
            // Ctrl+clicking row 1 too deselects it, leaving nothing selected while row 1 is
            // current.
            if (how == QLatin1String("ctrl-all"))
                clickRow(list, 1, Qt::ControlModifier);
            QCOMPARE(list->currentIndex().row(), how == QLatin1String("ctrl") ? 3 : 1);
        }
        const rt::ListItem item = list->SelectedItem();
        // In the "ctrl" row the current row 3, "4", is not selected, so SelectedItem gives row 1,
        // "2".
        QCOMPARE(item.isNull() ? QString() : item.Text(), chosen);
        if (!item.isNull())
            QVERIFY(item.Selected());
    }

    void qtSelectionMirrorsTheItemsBothWays()
    {
        rt::ListView list;
        list.setMultiSelect(true);
        list.AddColumn(QStringLiteral("Επίθετο"));
        list.resize(300, 300);
        rt::ListItems items = list.ListItems();
        for (int i = 1; i <= 10; ++i)
            items.Add(QStringLiteral("K%1").arg(i), QString::number(i));
        // Items 1, 3, 5, 7 and 9 are selected before the view exists; item 9 is Qt row 8.
        for (int i = 1; i <= 10; i += 2)
            items(i).setSelected(true);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.selectionModel()->selectedRows().size(), 5);
        QVERIFY(list.selectionModel()->isRowSelected(8, {}));

        // A plain click selects that row alone, in the items too.
        QSignalSpy clicks(&list, &rt::ListView::ItemClick);
        // Qt row 3 is item 4.
        const QRect rect = list.visualRect(list.model()->index(3, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(clicks.size(), 1);
        // ItemClick carries the clicked item as its first argument.
        QCOMPARE(clicks.at(0).at(0).value<rt::ListItem>(), items(4));
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(items(i).Selected(), i == 4);
        QCOMPARE(list.SelectedItem(), items(4));
    }

    void userTickRaisesItemCheckCodeTickDoesNot()
    {
        rt::ListView list;
        list.setCheckboxes(true);
        list.AddColumn(QStringLiteral("Επίθετο"), 3000);
        rt::ListItem item = list.ListItems().Add(QStringLiteral("K1"), QStringLiteral("Άλφα"));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy checks(&list, &rt::ListView::ItemCheck);
        QSignalSpy clicks(&list, &rt::ListView::ItemClick);

        // Ticking from code emits no ItemCheck.
        item.setChecked(true);
        QCOMPARE(checks.size(), 0);
        list.Refresh();
        QCOMPARE(list.model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

        // The box sits at the start of the row, left of the text.
        const QRect rect = list.visualRect(list.model()->index(0, 0));
        const QPoint box(rect.left() + rect.height() / 2 + 2, rect.center().y());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box);
        // A user's click on the box emits ItemCheck once and unticks the item, but emits no
        // ItemClick.
        QCOMPARE(checks.size(), 1);
        QVERIFY(!item.Checked());
        QCOMPARE(clicks.size(), 0);
    }

    void columnClickGivesTheColumnNumber()
    {
        rt::ListView list;
        list.AddColumn(QStringLiteral("Επίθετο"), 1500);
        list.AddColumn(QStringLiteral("Όνομα"), 1500);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy columns(&list, &rt::ListView::ColumnClick);
        QHeaderView* header = list.header();
        // 10 px inside the second header section.
        const QPoint second(header->sectionViewportPosition(1) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(columns.size(), 1);
        // ColumnClick gives the column number from 1: the second section gives 2.
        QCOMPARE(columns.at(0).at(0).toInt(), 2);
    }

    void ghostedItemsAreDrawnDimmed()
    {
        rt::ImageList images;
        // The image is added under the key "member", which also makes it image 1.
        images.Add(colouredIcon(Qt::red), QStringLiteral("member"));
        rt::ListView list;
        list.setSmallIcons(&images);
        rt::ListItems items = list.ListItems();
        items.Add(QStringLiteral("a"), QStringLiteral("Άλφα"), QStringLiteral("member"));
        // Picks the same image by index, where the item above picks it by key.
        rt::ListItem cut = items.Add(QStringLiteral("b"), QStringLiteral("Βήτα"), 1);
        cut.setGhosted(true);
        list.Refresh();

        QAbstractItemModel* model = list.model();
        // An item that is not ghosted sets no foreground colour.
        QVERIFY(!model->index(0, 0).data(Qt::ForegroundRole).isValid());
        // A ghosted item's text uses the palette's disabled text colour.
        QCOMPARE(model->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
                 list.palette().color(QPalette::Disabled, QPalette::Text));
        const QImage plain =
            model->index(0, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
        const QImage dimmed =
            model->index(1, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
        QCOMPARE(plain.pixelColor(8, 8), QColor(Qt::red));
        // The dimmed pixel is no longer pure red.
        QVERIFY(dimmed.pixelColor(8, 8) != QColor(Qt::red));

        cut.setGhosted(false);
        list.Refresh();
        QVERIFY(!model->index(1, 0).data(Qt::ForegroundRole).isValid());
    }

    void ensureVisibleScrollsToTheItem()
    {
        rt::ListView list;
        list.AddColumn(QStringLiteral("Επίθετο"));
        // 500 rows in a 150 px high view, so item 400 starts out of sight.
        list.resize(200, 150);
        rt::ListItems items = list.ListItems();
        for (int i = 1; i <= 500; ++i)
            items.Add(QStringLiteral("K%1").arg(i), QString::number(i));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const rt::ListItem far = items(400);
        far.EnsureVisible();
        const QRect rect = list.visualRect(list.model()->index(399, 0));
        QVERIFY(list.viewport()->rect().contains(rect.center()));
        // HitTest at the row's centre gives back the same item.
        QCOMPARE(list.HitTest(rect.center()), far);
    }

    void qtViewCatchesUpBeforePainting()
    {
        rt::ListView list;
        list.AddColumn(QStringLiteral("Επίθετο"));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        rt::ListItems items = list.ListItems();
        for (int i = 1; i <= 3; ++i)
            items.Add(QStringLiteral("K%1").arg(i), QString::number(i));
        // Changes made after the view was shown, with no event loop pass between them and the
        // paint.
        items.Remove(2);
        // grab paints at once; the model must already have the two remaining rows, with "3" now
        // second.
        list.grab(); // paints without waiting for the event loop
        QCOMPARE(list.model()->rowCount(), 2);
        QCOMPARE(list.model()->index(1, 0).data().toString(), QStringLiteral("3"));
    }

    // One change at a time, each followed by a pass of the event loop, as a batch makes
    // them between its waits, in a window that paints at its own pace (as the main window
    // does): they reach Qt's view together, the last one included, with nothing more
    // happening after it.
    void aRunOfChangesReachesTheViewTogether_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("items removed") << "remove";
        QTest::newRow("items added") << "add";
        QTest::newRow("texts changed") << "text";
    }

    void aRunOfChangesReachesTheViewTogether()
    {
        QFETCH(QString, change);
        // 100 changes on a list of 200 rows.
        constexpr int changes = 100;
        QWidget window;
        auto* list = new rt::ListView(&window);
        list->AddColumn(QStringLiteral("Επίθετο"));
        list->resize(200, 300);
        rt::ListItems items = list->ListItems();
        for (int i = 1; i <= 2 * changes; ++i)
            items.Add(QStringLiteral("K%1").arg(i), QString::number(i));
        // The window paints at its own pace, as the main window does.
        rt::PaintPacing::install(window);
        window.resize(200, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAbstractItemModel* model = list->model();
        QCOMPARE(model->rowCount(), 2 * changes);

        // Every way the model can tell the view of a change is counted.
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy data(model, &QAbstractItemModel::dataChanged);
        for (int i = 1; i <= changes; ++i) {
            if (change == QLatin1String("remove"))
                items.Remove(items.Count());
            else if (change == QLatin1String("add"))
                items.Add(QStringLiteral("N%1").arg(i), QStringLiteral("new %1").arg(i));
            else
                items(i).setText(QStringLiteral("changed %1").arg(i));
            // A pass of the event loop after each change, as a batch makes between its waits.
            QCoreApplication::processEvents();
        }
        const qsizetype updates = resets.size() + inserts.size() + data.size();
        // Fewer than 25 model notifications for 100 changes, so they reached the view in runs, not
        // one by one.
        QVERIFY2(updates < changes / 4, qPrintable(QString::number(updates)));

        // Removing 100 of 200 leaves 100, adding 100 gives 300, and text changes keep 200.
        const int rows = change == QLatin1String("remove") ? changes
                         : change == QLatin1String("add")  ? 3 * changes
                                                           : 2 * changes;
        // The last row's text: "100" after the removals, "new 100" after the additions, and the
        // untouched "200" after the text changes.
        const QString last = change == QLatin1String("remove") ? QString::number(changes)
                             : change == QLatin1String("add")
                                 ? QStringLiteral("new %1").arg(changes)
                                 : QString::number(2 * changes);
        // Retried, since the last run may reach the model after the loop ends.
        QTRY_COMPARE(model->rowCount(), rows);
        QCOMPARE(model->index(rows - 1, 0).data().toString(), last);
        if (change == QLatin1String("text"))
            QTRY_COMPARE(model->index(changes - 1, 0).data().toString(),
                         QStringLiteral("changed %1").arg(changes));
    }
};

QTEST_MAIN(tst_listview)
#include "tst_listview.moc"
