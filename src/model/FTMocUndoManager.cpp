/*
 * Wraps the store's undo and redo with a confirmation and a running history, and links them to the
 * FTMoc that owns the records. Each call looks the context up afresh with dynamic_cast, so with no
 * FTMoc there the import check is false, the derived state is an invalid QVariant, and restoring
 * or saving does nothing.
 */
#include "model/FTMocUndoManager.h"

#include "model/FTMoc.h"

#include "platform/Localizer.h"
#include "platform/Prompts.h"

#include <utility>

FTMocUndoManager::FTMocUndoManager()
{
    setLevelsOfUndo(kLevelsOfUndo);
}

FTMocUndoManager::~FTMocUndoManager() = default;

bool FTMocUndoManager::importRunning() const
{
    const auto* moc = dynamic_cast<const FTMoc*>(context());
    return moc && moc->importThreadIsActive();
}

void FTMocUndoManager::setActionName(const QString& name)
{
    if (importRunning())
        return;
    UndoManager::setActionName(name);
    m_undoActionsArray.prepend(name);
    while (m_undoActionsArray.size() > kHistoryLength)
        m_undoActionsArray.removeLast();
}

bool FTMocUndoManager::confirm(const QString& verb, const QString& action) const
{
    if (action.isEmpty())
        return true;
    // The two-argument arg() fills both places in one pass, so a "%1" inside an action name stays
    // as typed.
    const QString question = QStringLiteral("%1: %2").arg(verb, action);
    return Prompts::current().choose(question, {}, {LocalizedString("Yes"), LocalizedString("No")}) == 0;
}

void FTMocUndoManager::undo()
{
    if (!canUndo())
        return;
    // Read before the base class undoes the step, since afterwards undoActionName() would describe
    // a different step.
    const QString action = undoActionName();
    if (!confirm(LocalizedString("Undo"), action))
        return;
    UndoManager::undo();
    m_undoActionsArray.prepend(QStringLiteral("%1: %2").arg(LocalizedString("Undid"), action));
}

void FTMocUndoManager::redo()
{
    if (!canRedo())
        return;
    const QString action = redoActionName();
    if (!confirm(LocalizedString("Redo"), action))
        return;
    UndoManager::redo();
    m_undoActionsArray.prepend(QStringLiteral("%1: %2").arg(LocalizedString("Redid"), action));
}

QString FTMocUndoManager::undoActionsList() const
{
    QString out;
    for (const QString& entry : m_undoActionsArray)
        out += QStringLiteral("  %1\n").arg(entry);
    return out;
}

QVariant FTMocUndoManager::derivedState()
{
    auto* moc = dynamic_cast<FTMoc*>(context());
    return moc && moc->isOpen() ? moc->cachedLists() : QVariant();
}

void FTMocUndoManager::restoreDerivedState(const QVariant& state)
{
    if (auto* moc = dynamic_cast<FTMoc*>(context()))
        moc->restoreCachedLists(state);
}

void FTMocUndoManager::explicitGroupClosed()
{
    // The flag is cleared before deferredSave() runs, so a request made during that call is kept
    // for the next step's end.
    if (!std::exchange(m_saveAfterStep, false))
        return;
    if (auto* moc = dynamic_cast<FTMoc*>(context()))
        moc->deferredSave();
}
