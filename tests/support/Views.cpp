/*
 * Test helpers for rt list and tree views: they read a list's items, click its rows through real
 * mouse events on the viewport, read back the rows Qt shows selected, and find a tree node's model
 * index. The click and selection helpers call Refresh first, so the Qt view matches the items
 * before its model is read.
 */
#include "tests/support/Views.h"

#include "platform/ListView.h"
#include "platform/TreeView.h"

#include <QItemSelectionModel>
#include <QTest>
#include <algorithm>
#include <functional>

namespace testsupport {

QStringList itemKeys(rt::ListView* list)
{
    QStringList keys;
    for (const rt::ListItem item : list->ListItems())
        keys.append(item.Key());
    return keys;
}

QStringList keysAndIcons(rt::ListView* list)
{
    QStringList out;
    for (const rt::ListItem item : list->ListItems())
        out << item.Key() + QLatin1Char('=') + QString::number(item.SmallIcon().index);
    return out;
}

void clickRow(rt::ListView* list, int row, Qt::KeyboardModifiers modifiers)
{
    list->Refresh();
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualRect(index).center());
}

void clickItems(rt::ListView* list, const QList<int>& items)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        clickRow(list, items[i] - 1, i == 0 ? Qt::NoModifier : Qt::ControlModifier);
}

QList<int> shownSelectedRows(rt::ListView* list)
{
    list->Refresh();
    QList<int> rows;
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
        rows << index.row();
    // selectedRows follows selection order, not row order, so sort for a stable ascending result.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QModelIndex nodeIndex(rt::TreeView* tree, const QString& key)
{
    const rt::Node node = tree->Nodes().Item(key);
    if (!node)
        return {};
    node.EnsureVisible();
    QAbstractItemModel* model = tree->model();
    std::function<QModelIndex(const QModelIndex&)> find = [&](const QModelIndex& parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            // Depth-first search returning the first row whose text matches, which relies on node
            // texts being unique.
            if (index.data(Qt::DisplayRole).toString() == node.Text())
                return index;
            const QModelIndex below = find(index);
            if (below.isValid())
                return below;
        }
        return QModelIndex();
    };
    return find(QModelIndex());
}

} // namespace testsupport
