#include "platform/store/UndoStep.h"

#include "platform/store/ObjectContext.h"
#include "platform/store/StoreReads.h"
#include "platform/store/UndoManager.h"

#include <utility>

void UndoStep::forgetHistory(ObjectContext* context)
{
    if (UndoManager* undo = context ? context->undoManager() : nullptr)
        undo->removeAllActions();
}

UndoStep::UndoStep(ObjectContext* context, const QString& actionName)
    : m_undo(context ? context->undoManager() : nullptr)
    , m_actionName(actionName)
{
    if (!m_undo)
        return;
    m_joined = m_undo->explicitGroupingLevel() > 0;
    // What was typed or done before belongs to an undo step of its own; an outer command's step is not closed.
    if (!m_joined)
        m_undo->closeOpenGroups();
    m_undo->beginUndoGrouping();
    if (!m_joined) {
        // The lists kept beside the records (places, recent sources) come back with them.
        m_undo->keepDerivedState();
        if (!m_actionName.isEmpty())
            m_undo->setActionName(m_actionName);
    }
    m_group = m_undo->openGroupSerial();
    m_firstChange = m_undo->openGroupChangeCount();
    m_context = context;
    m_refusedReads = StoreReads::refusedCount(*context);
}

UndoStep::~UndoStep()
{
    end();
}

bool UndoStep::stillOpen() const
{
    return m_undo && m_undo->openGroupSerial() == m_group && m_undo->explicitGroupingLevel() > 0;
}

void UndoStep::setActionName(const QString& name)
{
    if (m_joined)
        return;
    m_actionName = name;
    if (stillOpen() && m_undo->actionName() != name)
        m_undo->setActionName(name);
}

void UndoStep::end()
{
    if (!stillOpen()) {
        m_undo = nullptr;
        return;
    }
    if (const ObjectContext* context = std::exchange(m_context, nullptr);
        context && StoreReads::refusedCount(*context) != m_refusedReads) {
        m_refused = true;
        rollBack();
        return;
    }
    UndoManager* undo = std::exchange(m_undo, nullptr);
    // A setter or an inner command may have named the group meanwhile.
    if (!m_joined && !m_actionName.isEmpty() && undo->actionName() != m_actionName)
        undo->setActionName(m_actionName);
    undo->endUndoGrouping();
}

bool UndoStep::rollBack()
{
    if (!stillOpen()) {
        m_undo = nullptr;
        return false;
    }
    // A joined step takes back only what came after its beginning: the changes before it are the outer step's.
    const bool undone = m_undo->rollBackOpenGroupTo(m_firstChange);
    end();
    return undone;
}

UndoStep::Unrecorded::Unrecorded(ObjectContext* context)
    : m_undo(context ? context->undoManager() : nullptr)
{
    if (m_undo)
        m_undo->disableUndoRegistration();
}

UndoStep::Unrecorded::~Unrecorded()
{
    end();
}

void UndoStep::Unrecorded::end()
{
    if (UndoManager* undo = std::exchange(m_undo, nullptr))
        undo->enableUndoRegistration();
}
