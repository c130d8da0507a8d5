#include "platform/store/UndoManager.h"

#include "platform/store/Key.h"
#include "platform/store/ObjectContextPrivate.h"

#include "platform/NotificationCenter.h"

#include <QObject>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <optional>

const QString UndoManager::kDidUndoOrRedo = QStringLiteral("UndoManagerDidUndoOrRedo");

struct UndoManager::Group {
    QString name;
    std::vector<UndoOperation> ops;
    // What derivedState() answered before the group changed it: a session's groups, a command's step, and a group
    // whose changes changed the lists carry it.
    QVariant derived;
    bool hasDerived = false;
    quint64 serial = 0; // as openGroupSerial() answered while it was open; groups made later have higher ones
};

struct UndoManager::Private {
    using Group = UndoManager::Group;
    ObjectContext* context = nullptr;
    std::vector<Group> undoStack;
    std::vector<Group> redoStack;
    std::optional<Group> open;
    QSet<const ManagedObject*> insertedInOpen; // the records the open group inserts
    int level = 0;
    bool autoOpened = false;
    quint64 openSerial = 0; // the serial number of the group opened last
    int disabled = 0;
    bool undoing = false;
    bool redoing = false;
    Group* replayTarget = nullptr;
    int levels = 0;
    QObject idle; // receives the end-of-turn close on the thread that made the manager
    bool closeQueued = false;
    int sessionLevel = 0;
    size_t sessionBase = 0; // the session's groups are undoStack[sessionBase...]
    size_t sessionRedoBase = 0; // the session's steps undone alone are redoStack[sessionRedoBase...]
    QString sessionName;
    QVariant sessionDerived; // derivedState() as the session began
    quint64 forgotten = 0; // how often kept changes were let go for good

    // A group opened by a change, with no begin of its own: the end of the event-loop turn closes it.
    void openForChange(UndoManager& manager)
    {
        if (open)
            return;
        manager.openGroup(false);
        level = 1;
        autoOpened = true;
        manager.scheduleClose();
    }

    // The oldest groups go, but never one of a session that lasts: a merge of more steps than the kept number
    // must still be taken back whole.
    void trim()
    {
        if (levels <= 0 || int(undoStack.size()) <= levels)
            return;
        size_t excess = undoStack.size() - size_t(levels);
        if (sessionLevel > 0)
            excess = std::min(excess, sessionBase);
        if (excess > 0)
            ++forgotten;
        undoStack.erase(undoStack.begin(), undoStack.begin() + qsizetype(excess));
        if (sessionLevel > 0)
            sessionBase -= excess;
    }
};

UndoManager::UndoManager()
    : d(std::make_unique<Private>())
{
}

UndoManager::~UndoManager() = default;

ObjectContext* UndoManager::context() const
{
    return d->context;
}
void UndoManager::attach(ObjectContext* context)
{
    d->context = context;
}

void UndoManager::beginUndoGrouping()
{
    if (d->level == 0) {
        openGroup(true);
        d->autoOpened = false;
    }
    ++d->level;
}

// A group opened by its first change is opened in the middle of that change, too late to read the state before it
// (and no time to read the store): it carries none until the lists themselves are about to change
// (derivedStateWillChange()), and the session's group falls back on the session's own.
void UndoManager::openGroup(bool withDerivedState)
{
    d->open.emplace();
    d->open->serial = ++d->openSerial;
    d->insertedInOpen.clear();
    if (withDerivedState && d->sessionLevel > 0) {
        d->open->derived = derivedState();
        d->open->hasDerived = true;
    }
}

void UndoManager::endUndoGrouping()
{
    if (d->level == 0) {
        qWarning("UndoManager::endUndoGrouping without an open group");
        return;
    }
    if (--d->level == 0)
        closeOpenGroups();
}

int UndoManager::groupingLevel() const
{
    return d->level;
}

int UndoManager::explicitGroupingLevel() const
{
    return d->autoOpened ? std::max(0, d->level - 1) : d->level;
}

quint64 UndoManager::openGroupSerial() const
{
    return d->open ? d->openSerial : 0;
}

void UndoManager::keepDerivedState()
{
    if (!d->open || d->open->hasDerived || !d->open->ops.empty())
        return;
    d->open->derived = derivedState();
    d->open->hasDerived = true;
}

void UndoManager::derivedStateWillChange()
{
    if (d->replayTarget || d->undoing || d->redoing || !isRecording())
        return;
    d->openForChange(*this);
    if (d->open->hasDerived)
        return;
    d->open->derived = derivedState();
    d->open->hasDerived = true;
}

void UndoManager::closeOpenGroups()
{
    const bool explicitGroup = explicitGroupingLevel() > 0;
    if (d->open && !d->open->ops.empty()) {
        d->undoStack.push_back(std::move(*d->open));
        d->trim();
    }
    d->open.reset();
    d->insertedInOpen.clear();
    d->level = 0;
    d->autoOpened = false;
    if (explicitGroup)
        explicitGroupClosed();
}

// The group that the first change opened closes when the event loop of this thread next runs.
void UndoManager::scheduleClose()
{
    if (d->closeQueued)
        return;
    d->closeQueued = true;
    QMetaObject::invokeMethod(
        &d->idle,
        [this]() {
            d->closeQueued = false;
            if (d->autoOpened && d->level == 1)
                closeOpenGroups();
        },
        Qt::QueuedConnection);
}

void UndoManager::disableUndoRegistration()
{
    ++d->disabled;
}
void UndoManager::enableUndoRegistration()
{
    if (d->disabled > 0)
        --d->disabled;
}
bool UndoManager::isUndoRegistrationEnabled() const
{
    return d->disabled == 0;
}
bool UndoManager::isRecording() const
{
    return d->disabled == 0;
}

void UndoManager::record(UndoOperation&& op)
{
    if (d->replayTarget) {
        d->replayTarget->ops.push_back(std::move(op));
        return;
    }
    d->openForChange(*this);
    if (!d->redoStack.empty()) {
        d->redoStack.clear();
        d->sessionRedoBase = 0;
        ++d->forgotten;
    }
    if (op.kind == UndoOperation::Kind::Insert)
        d->insertedInOpen.insert(op.object);
    d->open->ops.push_back(std::move(op));
}

bool ObjectContext::Private::insertedInOpenUndoGroup(const ManagedObject* o) const
{
    const UndoManager::Private& u = *undo->d;
    return !u.replayTarget && !u.insertedInOpen.isEmpty() && u.insertedInOpen.contains(o);
}

bool UndoManager::canUndo() const
{
    return !d->undoStack.empty() || (d->open && !d->open->ops.empty());
}
bool UndoManager::canRedo() const
{
    return !d->redoStack.empty();
}
bool UndoManager::isUndoing() const
{
    return d->undoing;
}
bool UndoManager::isRedoing() const
{
    return d->redoing;
}

void UndoManager::undo()
{
    closeOpenGroups();
    if (d->undoStack.empty() || !d->context)
        return;
    Private::Group group = std::move(d->undoStack.back());
    d->undoStack.pop_back();
    if (d->sessionLevel > 0)
        d->sessionBase = std::min(d->sessionBase, d->undoStack.size());
    Private::Group opposite { group.name, {}, {}, false };
    d->undoing = true;
    replayGroup(group, opposite);
    d->undoing = false;
    if (!opposite.ops.empty())
        d->redoStack.push_back(std::move(opposite));
    else if (!group.ops.empty())
        ++d->forgotten;
    didUndoOrRedo(false);
}

void UndoManager::didUndoOrRedo(bool redo)
{
    NotificationCenter::defaultCenter().post(
        kDidUndoOrRedo, this, d->context, {{QStringLiteral("redo"), redo}});
}

// Replays `group` backwards into `opposite`; a group that carries derived state gives it back, and its opposite
// carries the state it replaced.
void UndoManager::replayGroup(const Group& group, Group& opposite)
{
    if (group.hasDerived) {
        opposite.derived = derivedState();
        opposite.hasDerived = true;
    }
    d->replayTarget = &opposite;
    for (auto it = group.ops.rbegin(); it != group.ops.rend(); ++it)
        d->context->d->replay(*it);
    d->replayTarget = nullptr;
    if (group.hasDerived)
        restoreDerivedState(group.derived);
}

qsizetype UndoManager::openGroupChangeCount() const
{
    return d->open ? qsizetype(d->open->ops.size()) : 0;
}

bool UndoManager::rollBackOpenGroupTo(qsizetype count)
{
    if (!d->open || !d->context || count < 0 || qsizetype(d->open->ops.size()) <= count)
        return false;
    std::vector<UndoOperation>& ops = d->open->ops;
    Private::Group tail { d->open->name, {}, {}, false };
    tail.ops.assign(std::make_move_iterator(ops.begin() + count), std::make_move_iterator(ops.end()));
    ops.erase(ops.begin() + count, ops.end());
    if (count == 0 && d->open->hasDerived) {
        tail.derived = d->open->derived;
        tail.hasDerived = true;
    }
    // The opposite is gathered, as undo() does, only to be dropped: what was taken back is not offered again.
    Private::Group opposite { tail.name, {}, {}, false };
    d->undoing = true;
    replayGroup(tail, opposite);
    d->undoing = false;
    ++d->forgotten;
    d->insertedInOpen.clear();
    for (const UndoOperation& op : ops)
        if (op.kind == UndoOperation::Kind::Insert)
            d->insertedInOpen.insert(op.object);
    return true;
}

UndoManager::Mark UndoManager::mark() const
{
    return { d->openSerial, d->open ? qsizetype(d->open->ops.size()) : 0, d->open.has_value() };
}

bool UndoManager::rollBackSince(const Mark& mark)
{
    if (!d->context)
        return false;
    bool undone = false;
    if (d->open && d->openSerial >= mark.serial)
        undone = rollBackOpenGroupTo(d->openSerial == mark.serial && mark.open ? mark.count : 0);
    // The groups closed since, newest first; the one open at the mark keeps what came before it.
    d->undoing = true;
    while (!d->undoStack.empty()) {
        Private::Group& last = d->undoStack.back();
        if (last.serial < mark.serial || (last.serial == mark.serial && !mark.open))
            break;
        const qsizetype keep = last.serial == mark.serial ? mark.count : 0;
        if (qsizetype(last.ops.size()) > keep) {
            Private::Group tail { last.name, {}, {}, false };
            tail.ops.assign(std::make_move_iterator(last.ops.begin() + keep), std::make_move_iterator(last.ops.end()));
            last.ops.erase(last.ops.begin() + keep, last.ops.end());
            if (keep == 0 && last.hasDerived) {
                tail.derived = last.derived;
                tail.hasDerived = true;
            }
            // Nothing of it is offered again: the opposite is dropped.
            Private::Group opposite { tail.name, {}, {}, false };
            replayGroup(tail, opposite);
            undone = true;
        }
        if (!d->undoStack.back().ops.empty())
            break;
        d->undoStack.pop_back();
    }
    d->undoing = false;
    if (d->sessionLevel > 0)
        d->sessionBase = std::min(d->sessionBase, d->undoStack.size());
    if (undone)
        ++d->forgotten;
    return undone;
}

bool UndoManager::undoNestedGroup()
{
    if (!d->open)
        return false;
    Private::Group group = std::move(*d->open);
    d->open.reset();
    d->insertedInOpen.clear();
    d->level = 0;
    d->autoOpened = false;
    if (group.ops.empty() || !d->context)
        return false;
    // The opposite is gathered, as undo() does, only to be dropped: this group is not offered again.
    Private::Group opposite { group.name, {}, {}, false };
    d->undoing = true;
    replayGroup(group, opposite);
    d->undoing = false;
    ++d->forgotten;
    return true;
}

void UndoManager::beginUndoSession(const QString& actionName)
{
    if (d->sessionLevel++ > 0)
        return;
    // A change still waiting for the end of the turn is the user's own step, not part of the session.
    closeOpenGroups();
    d->sessionBase = d->undoStack.size();
    d->sessionRedoBase = d->redoStack.size();
    d->sessionName = actionName;
    d->sessionDerived = derivedState();
}

void UndoManager::endUndoSession()
{
    if (d->sessionLevel == 0) {
        qWarning("UndoManager::endUndoSession without a session");
        return;
    }
    if (d->sessionLevel > 1) {
        --d->sessionLevel;
        return;
    }
    closeOpenGroups();
    const size_t base = std::min(d->sessionBase, d->undoStack.size());
    if (d->undoStack.size() > base) {
        auto first = d->undoStack.begin() + qsizetype(base);
        // The state before the first step is the state before the whole session.
        Private::Group whole { d->sessionName, {}, first->hasDerived ? first->derived : d->sessionDerived, true,
            first->serial };
        size_t count = 0;
        for (auto it = first; it != d->undoStack.end(); ++it)
            count += it->ops.size();
        whole.ops.reserve(count);
        for (auto it = first; it != d->undoStack.end(); ++it)
            std::move(it->ops.begin(), it->ops.end(), std::back_inserter(whole.ops));
        d->undoStack.erase(first, d->undoStack.end());
        d->undoStack.push_back(std::move(whole));
    }
    d->sessionLevel = 0;
    d->sessionBase = 0;
    d->sessionRedoBase = 0;
    d->sessionName.clear();
    d->sessionDerived.clear();
    d->trim();
}

bool UndoManager::inUndoSession() const
{
    return d->sessionLevel > 0;
}

int UndoManager::undoSessionStepCount() const
{
    if (d->sessionLevel == 0)
        return 0;
    const size_t closed = d->undoStack.size() - std::min(d->sessionBase, d->undoStack.size());
    return int(closed) + (d->open && !d->open->ops.empty() ? 1 : 0);
}

int UndoManager::redoSessionStepCount() const
{
    if (d->sessionLevel == 0)
        return 0;
    return int(d->redoStack.size() - std::min(d->sessionRedoBase, d->redoStack.size()));
}

bool UndoManager::undoSessionSteps()
{
    if (d->sessionLevel == 0 || !d->context)
        return false;
    closeOpenGroups();
    bool undone = false;
    d->undoing = true;
    while (d->undoStack.size() > d->sessionBase) {
        Private::Group group = std::move(d->undoStack.back());
        d->undoStack.pop_back();
        // Nothing of the session is offered again: the opposite is dropped.
        Private::Group opposite { group.name, {}, {}, false };
        replayGroup(group, opposite);
        undone = undone || !group.ops.empty();
    }
    d->undoing = false;
    if (undone)
        restoreDerivedState(d->sessionDerived);
    // A step undone alone earlier would be redone onto a state it was never made in.
    if (undone || !d->redoStack.empty())
        ++d->forgotten;
    d->redoStack.clear();
    d->sessionRedoBase = 0;
    // A window's Undo All is an undo as any other to the windows that show what it took back.
    if (undone)
        didUndoOrRedo(false);
    return undone;
}

void UndoManager::redo()
{
    closeOpenGroups();
    if (d->redoStack.empty() || !d->context)
        return;
    Private::Group group = std::move(d->redoStack.back());
    d->redoStack.pop_back();
    d->sessionRedoBase = std::min(d->sessionRedoBase, d->redoStack.size());
    Private::Group opposite { group.name, {}, {}, false };
    d->redoing = true;
    replayGroup(group, opposite);
    d->redoing = false;
    if (!opposite.ops.empty()) {
        opposite.serial = ++d->openSerial;
        d->undoStack.push_back(std::move(opposite));
        d->trim();
    } else if (!group.ops.empty()) {
        ++d->forgotten;
    }
    didUndoOrRedo(true);
}

QString UndoManager::actionName() const
{
    return d->open ? d->open->name : QString();
}

void UndoManager::setActionName(const QString& name)
{
    if (d->replayTarget) {
        d->replayTarget->name = name;
        return;
    }
    if (!d->open) {
        beginUndoGrouping();
        d->autoOpened = true;
        scheduleClose();
    }
    d->open->name = name;
}

QString UndoManager::undoActionName() const
{
    if (d->open && !d->open->ops.empty())
        return d->open->name;
    return d->undoStack.empty() ? QString() : d->undoStack.back().name;
}

QString UndoManager::redoActionName() const
{
    return d->redoStack.empty() ? QString() : d->redoStack.back().name;
}

void UndoManager::setLevelsOfUndo(int levels)
{
    d->levels = std::max(0, levels);
    d->trim();
}

int UndoManager::levelsOfUndo() const
{
    return d->levels;
}

void UndoManager::removeAllActions()
{
    ++d->forgotten;
    d->sessionBase = 0;
    d->sessionRedoBase = 0;
    d->undoStack.clear();
    d->redoStack.clear();
    d->open.reset();
    d->insertedInOpen.clear();
    d->level = 0;
    d->autoOpened = false;
    if (d->context)
        d->context->d->purgeGraveyard();
}

int UndoManager::undoCount() const
{
    return int(d->undoStack.size()) + (d->open && !d->open->ops.empty() ? 1 : 0);
}
int UndoManager::redoCount() const
{
    return int(d->redoStack.size());
}

void UndoManager::forEachRecordedObject(const std::function<void(const ManagedObject*)>& fn) const
{
    forEachKept(Key(), fn, {});
}

void UndoManager::forEachKept(const Key& key, const std::function<void(const ManagedObject*)>& object,
    const std::function<void(const QVariant&)>& value) const
{
    auto visit = [&](const Private::Group& g) {
        for (const UndoOperation& op : g.ops) {
            if (object) {
                object(op.object);
                if (op.other)
                    object(op.other);
            }
            if (value && op.kind == UndoOperation::Kind::SetAttribute && op.property && op.property->key == key)
                value(op.value);
        }
    };
    for (const auto& g : d->undoStack)
        visit(g);
    for (const auto& g : d->redoStack)
        visit(g);
    if (d->open)
        visit(*d->open);
}

quint64 UndoManager::forgottenCount() const
{
    return d->forgotten;
}
