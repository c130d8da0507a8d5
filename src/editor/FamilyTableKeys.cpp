/*
 * Maps a key command and the cell being edited to a Move that the caller carries out; nothing is
 * selected or edited here. Rows count from 0, so `n - 1` is the last row and `n - 2` the one above
 * it. pageMove treats the last row as the new-child row in every case, while dialogMove does so
 * only when told.
 */
#include "editor/FamilyTableKeys.h"

namespace {
using Move = FamilyTableKeys::Move;
using Command = FamilyTableKeys::Command;

const QString kName = QStringLiteral("name");
const QString kGender = QStringLiteral("gender");
const QString kDeathNotes = QStringLiteral("deathNotes");

Move edit(int row, const QString& column)
{
    return Move { Move::Edit, row, column };
}
// Moves without a target carry row -1 and an empty column, so two of the same kind compare equal.
Move kind(Move::Kind k)
{
    return Move { k, -1, {} };
}
bool isNotes(const QString& column)
{
    // The test is case-sensitive and looks at the end only: "deathNotes" matches, "name" does not.
    return column.endsWith(QLatin1String("Notes"));
}
}

FamilyTableKeys::Move FamilyTableKeys::pageMove(const QString& column, Command command, int row, int n)
{
    const bool notes = isNotes(column);
    switch (command) {
    case Command::MoveDown:
        if (notes)
            return kind(Move::FieldEditor);
        // With n = 4, rows 0 and 1 move down from any column that is not notes, but row 2 reaches
        // the new-child row 3 only from the name.
        if (row < n - 2 || (row == n - 2 && column == kName))
            return edit(row + 1, column);
        if (row == n - 1 && column == kName)
            return edit(row, kGender);
        // Swallows the key in the last row, or just above it, when the column is not the name.
        return kind(Move::Consumed);
    case Command::MoveRight:
    case Command::MoveLeft:
    case Command::PageUp:
    case Command::PageDown:
        if (row == n - 1 && column == kName)
            return edit(row, kGender);
        return kind(Move::FieldEditor);
    case Command::MoveUp:
        if (notes)
            return kind(Move::FieldEditor);
        return row > 0 ? edit(row - 1, column) : kind(Move::Consumed);
    case Command::InsertLineBreak:
    case Command::InsertNewlineIgnoringFieldEditor:
        // Outside the notes a line break is swallowed, so it never gets into the cell's text.
        return kind(notes ? Move::FieldEditor : Move::Consumed);
    case Command::InsertNewline:
        if (notes)
            return kind(Move::FieldEditor);
        // Nothing lies below the last row: its name leads to the gender, its other columns leave
        // the key to the table.
        if (row == n - 1)
            return column == kName ? edit(row, kGender) : kind(Move::Table);
        return edit(row + 1, kName);
    case Command::InsertTab:
        // Only the death notes of a row above the last jump to the next name; otherwise Tab is the
        // table's.
        if (row == n - 1 || column != kDeathNotes)
            return kind(Move::Table);
        return edit(row + 1, kName);
    case Command::InsertBacktab:
        if (column == kName && row > 0)
            return edit(row - 1, kName);
        return kind(Move::Table);
    case Command::Other:
        break;
    }
    // Reached only by Command::Other, as every other case returns.
    return kind(Move::FieldEditor);
}

FamilyTableKeys::Move FamilyTableKeys::dialogMove(
    const QString& column, Command command, int row, int n, bool placeholder)
{
    switch (command) {
    case Command::MoveDown:
        // Without a new-child row the last row is a row like the others.
        if (row < n - 2 || (row == n - 2 && (!placeholder || column == kName)))
            return edit(row + 1, column);
        if (placeholder && row == n - 1 && column == kName)
            return edit(row, kGender);
        return kind(Move::Consumed);
    case Command::MoveRight:
    case Command::MoveLeft:
    case Command::PageUp:
    case Command::PageDown:
        if (placeholder && row == n - 1 && column == kName)
            return edit(row, kGender);
        return kind(Move::FieldEditor);
    case Command::MoveUp:
        return row > 0 ? edit(row - 1, column) : kind(Move::Consumed);
    case Command::InsertNewline:
        // No new-child test is needed here, because the target is always the name column.
        if (row < n - 1)
            return edit(row + 1, kName);
        if (placeholder && row == n - 1 && column == kName)
            return edit(row, kGender);
        return kind(Move::Table);
    case Command::InsertTab:
        if (row < n - 1 && column == kDeathNotes)
            return edit(row + 1, kName);
        return kind(Move::Table);
    case Command::InsertBacktab:
        if (row > 0 && column == kName)
            return edit(row - 1, kName);
        return kind(Move::Table);
    // Line breaks, Alt-Return and other commands go to the table, where pageMove would swallow
    // them or hand them to the cell's editor.
    default:
        return kind(Move::Table);
    }
}
