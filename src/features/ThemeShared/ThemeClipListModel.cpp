/*
 * Mirrors AppState's clips as rows. follow() builds the wanted list, removes runs of rows that
 * left, then walks the wanted positions, updating, inserting or moving rows until m_rows matches.
 * followHighlight touches only the selection flags. m_rowByUuid always mirrors m_rows and is
 * rebuilt inside every begin/end pair. Each row's actions carry the coordinator pointer.
 */
#include "features/ThemeShared/ThemeClipListModel.h"

#include "core/AppState.h"
#include "core/ViewWiring.h"
#include "features/ThemeShared/ThemeClipCardActions.h"
#include "features/ThemeShared/ThemeClipCollectionCoordinator.h"

namespace {

// Whether two records of one uuid draw the same card.
bool sameContent(const ClipRecord &a, const ClipRecord &b)
{
    // The uuid is not compared, because callers only compare records whose uuids already match.
    return a.clipType == b.clipType && a.content == b.content && a.isContentPartial == b.isContentPartial &&
           a.textPreview == b.textPreview && a.contentHash == b.contentHash && a.folderId == b.folderId &&
           a.sourceApp == b.sourceApp && a.sourceIcon == b.sourceIcon && a.metadata == b.metadata &&
           a.createdAt == b.createdAt && a.lastPastedAt == b.lastPastedAt && a.id == b.id && a.isDeleted == b.isDeleted;
}

// Roles re-sent when content changes. IsSelectedRole is added separately. UuidRole and ActionsRole
// are left out because they depend only on the uuid and the coordinator.
const QList<int> kContentRoles = {ThemeClipListModel::ClipTypeRole,
                                  ThemeClipListModel::TextPreviewRole,
                                  ThemeClipListModel::PlainTextRole,
                                  ThemeClipListModel::SourceAppRole,
                                  ThemeClipListModel::CreatedAtRole,
                                  ThemeClipListModel::ClipRecordRole,
                                  Qt::DisplayRole};

} // namespace

ThemeClipListModel::ThemeClipListModel(AppState *state, ThemeClipCollectionCoordinator *coordinator, QObject *parent)
    : QAbstractListModel(parent), m_state(state), m_coordinator(coordinator)
{
    if (!m_state) {
        qCWarning(lcViewWiring, "ThemeClipListModel: no AppState to follow");
        return;
    }
    connect(m_state, &AppState::clipsChanged, this, &ThemeClipListModel::follow);
    connect(m_state, &AppState::selectedClipIdsChanged, this, &ThemeClipListModel::followHighlight);
    follow();
}

int ThemeClipListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ThemeClipListModel::data(const QModelIndex &index, int role) const
{
    // Out-of-range or child indexes yield an invalid QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case UuidRole:
        return row.clip.uuid;
    case ClipTypeRole:
        return row.clip.clipType;
    case TextPreviewRole:
        // A missing optional is returned as an invalid QVariant.
        return row.clip.textPreview ? QVariant(*row.clip.textPreview) : QVariant();
    case Qt::DisplayRole:
    case PlainTextRole:
        return plainText(row.clip);
    case SourceAppRole:
        return row.clip.sourceApp ? QVariant(*row.clip.sourceApp) : QVariant();
    case CreatedAtRole:
        return row.clip.createdAt;
    case IsSelectedRole:
        return row.isSelected;
    case ActionsRole:
        // A fresh actions value is built on each call from the row's uuid and the coordinator.
        return QVariant::fromValue(ThemeClipCardActions(row.clip.uuid, m_coordinator));
    case ClipRecordRole:
        return QVariant::fromValue(row.clip);
    default:
        return {};
    }
}

QHash<int, QByteArray> ThemeClipListModel::roleNames() const
{
    return {{UuidRole, "uuid"},
            {ClipTypeRole, "clipType"},
            {TextPreviewRole, "textPreview"},
            {PlainTextRole, "plainText"},
            {SourceAppRole, "sourceApp"},
            {CreatedAtRole, "createdAt"},
            {IsSelectedRole, "isSelected"},
            {ActionsRole, "actions"},
            {ClipRecordRole, "clipRecord"}};
}

QStringList ThemeClipListModel::uuids() const
{
    QStringList list;
    list.reserve(m_rows.size());
    for (const Row &row : m_rows)
        list.append(row.clip.uuid);
    return list;
}

int ThemeClipListModel::rowOf(const QString &uuid) const
{
    return m_rowByUuid.value(uuid, -1);
}

void ThemeClipListModel::indexRows()
{
    m_rowByUuid.clear();
    m_rowByUuid.reserve(m_rows.size());
    // follow keeps uuids unique, so each key maps to exactly one row.
    for (qsizetype row = 0; row < m_rows.size(); ++row)
        m_rowByUuid.insert(m_rows.at(row).clip.uuid, int(row));
}

QString ThemeClipListModel::uuidAt(int row) const
{
    // Out-of-range rows give an empty string.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).clip.uuid : QString();
}

QString ThemeClipListModel::plainText(const ClipRecord &clip)
{
    // An empty preview also falls back: a clip with preview "" and type "image" shows "image".
    if (clip.textPreview && !clip.textPreview->isEmpty())
        return *clip.textPreview;
    return clip.clipType;
}

void ThemeClipListModel::follow()
{
    // The wanted rows: each uuid once, at its first occurrence.
    QList<Row> wanted;
    QSet<QString> wantedUuids;
    const QSet<QString> selected(m_state->selectedClipIds().cbegin(), m_state->selectedClipIds().cend());
    for (const ClipRecord &clip : m_state->clips()) {
        // Example: clips A, B, A become the wanted rows A, B.
        if (wantedUuids.contains(clip.uuid))
            continue;
        wantedUuids.insert(clip.uuid);
        wanted.append(Row{clip, selected.contains(clip.uuid)});
    }

    // Rows that leave, removed in runs from the end so the rows before keep their numbers.
    for (qsizetype end = m_rows.size() - 1; end >= 0;) {
        if (wantedUuids.contains(m_rows.at(end).clip.uuid)) {
            --end;
            continue;
        }
        // Example: rows A, B, C, D with A and D wanted. D stays. At C the run extends back to B
        // and stops at A, so rows 1–2 go in a single removal.
        qsizetype first = end;
        while (first > 0 && !wantedUuids.contains(m_rows.at(first - 1).clip.uuid))
            --first;
        beginRemoveRows({}, int(first), int(end));
        m_rows.remove(first, end - first + 1);
        indexRows();
        endRemoveRows();
        end = first - 1;
    }

    // The uuids still shown after the removals; it grows as rows are inserted.
    QSet<QString> present;
    for (const Row &row : std::as_const(m_rows))
        present.insert(row.clip.uuid);

    // Every row before `row` now matches `wanted`; bring the wanted uuid to `row`.
    for (qsizetype row = 0; row < wanted.size();) {
        const Row &entry = wanted.at(row);
        if (row < m_rows.size() && m_rows.at(row).clip.uuid == entry.clip.uuid) {
            Row &current = m_rows[row];
            const bool contentChanged = !sameContent(current.clip, entry.clip);
            const bool highlightChanged = current.isSelected != entry.isSelected;
            // The whole record is replaced even when nothing compared differs; no signal is sent
            // then.
            current = entry;
            if (contentChanged || highlightChanged) {
                QList<int> roles = contentChanged ? kContentRoles : QList<int>();
                if (highlightChanged)
                    roles.append(IsSelectedRole);
                emit dataChanged(index(int(row)), index(int(row)), roles);
            }
            ++row;
            continue;
        }
        if (!present.contains(entry.clip.uuid)) {
            // A run of new uuids goes in as one insertion (a page append is exactly one).
            qsizetype end = row;
            // Example: rows A, B with A, B, C, D wanted. At row 2 the run covers C and D, giving a
            // single insertion of rows 2–3.
            while (end + 1 < wanted.size() && !present.contains(wanted.at(end + 1).clip.uuid))
                ++end;
            beginInsertRows({}, int(row), int(end));
            for (qsizetype at = row; at <= end; ++at) {
                m_rows.insert(at, wanted.at(at));
                present.insert(wanted.at(at).clip.uuid);
            }
            indexRows();
            endInsertRows();
            row = end + 1;
            continue;
        }
        // A uuid already shown further on: move it up here.
        const int from = m_rowByUuid.value(entry.clip.uuid);
        beginMoveRows({}, from, from, {}, int(row));
        m_rows.move(from, row);
        indexRows();
        endMoveRows();
        // The moved row is compared (and updated) by the next turn.
    }
}

void ThemeClipListModel::followHighlight()
{
    // Only rows whose flag flips get a dataChanged.
    const QSet<QString> selected(m_state->selectedClipIds().cbegin(), m_state->selectedClipIds().cend());
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        Row &current = m_rows[row];
        const bool isSelected = selected.contains(current.clip.uuid);
        if (current.isSelected == isSelected)
            continue;
        current.isSelected = isSelected;
        emit dataChanged(index(int(row)), index(int(row)), {IsSelectedRole});
    }
}
