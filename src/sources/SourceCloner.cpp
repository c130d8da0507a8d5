#include "sources/SourceCloner.h"

#include "model/FTMoc.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/AlertStyle.h"
#include "platform/Counted.h"
#include "platform/Localizer.h"
#include "platform/store/EntityDescription.h"
#include "platform/store/ReleasingWalk.h"
#include "platform/store/UndoStep.h"

#include <algorithm>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

const QString kNumericId = QStringLiteral("numericId");
const QString kLastChange = QStringLiteral("lastChange");
const Key kTitle("title");

bool byNumber(const FTSource* a, const FTSource* b)
{
    return a->numericId() < b->numericId();
}

// Whether `mine` holds `theirs`: every attribute of theirs but the number is absent or equal.
bool holds(const FTSource* mine, const FTSource* theirs)
{
    for (const QString& name : theirs->entity()->attributeNames()) {
        if (name == kNumericId)
            continue;
        const Key key(name);
        const QVariant value = theirs->value(key);
        if (value.isValid() && value != mine->value(key))
            return false;
    }
    return true;
}
}

SourceCloner::SourceCloner(FTMoc* target)
    : m_target(target)
{
}

void SourceCloner::buildIndex()
{
    if (m_indexed)
        return;
    m_indexed = true;
    m_all = m_target->fetch<FTSource>();
    std::stable_sort(m_all.begin(), m_all.end(), byNumber);
    for (FTSource* s : std::as_const(m_all))
        if (!s->isNil(kTitle))
            m_byTitle[s->title()] << s;
}

void SourceCloner::addToIndex(FTSource* source)
{
    // A copy takes the next number: it belongs at the end of both orders.
    m_all << source;
    if (!source->isNil(kTitle))
        m_byTitle[source->title()] << source;
}

FTSource* SourceCloner::findExistingSourceInTargetDatabase(const FTSource* other)
{
    if (!other || !m_target)
        return nullptr;
    buildIndex();
    // A source with a title can only be held by a source of the same title.
    const QList<FTSource*>& candidates = other->isNil(kTitle) ? m_all : m_byTitle.value(other->title());
    for (FTSource* mine : candidates)
        if (!mine->isDeleted() && holds(mine, other))
            return mine;
    return nullptr;
}

int SourceCloner::migrateAttributesFrom(const ManagedObject* from, ManagedObject* to)
{
    if (!from || !to || from->entity() != to->entity())
        return 0;
    int copied = 0;
    bool stamped = false;
    for (const QString& name : from->entity()->attributeNames()) {
        if (name == kNumericId)
            continue;
        if (name == kLastChange) {
            stamped = true;
            continue;
        }
        to->setValue(Key(name), from->value(Key(name)));
        ++copied;
    }
    // Every change above stamps the record with the time of copying; the stamp copied goes last.
    if (stamped) {
        to->setValue(Key(kLastChange), from->value(Key(kLastChange)));
        ++copied;
    }
    return copied;
}

FTSource* SourceCloner::counterpartOf(const FTSource* other)
{
    if (FTSource* copy = m_copies.value(other))
        return copy;
    return findExistingSourceInTargetDatabase(other);
}

FTSource* SourceCloner::copyOf(const FTSource* other)
{
    FTSource* copy = FTSource::initInMoc(m_target);
    migrateAttributesFrom(other, copy);
    addToIndex(copy);
    m_copies.insert(other, copy);
    return copy;
}

FTSource* SourceCloner::counterpartOrCopy(const FTSource* other)
{
    if (!other || !m_target)
        return nullptr;
    if (FTSource* here = counterpartOf(other))
        return here;
    FTSource* copy = copyOf(other);
    clonePicturesFrom(other, copy);
    return copy;
}

int SourceCloner::clonePicturesFrom(const FTSource* other, FTSource* copy)
{
    const FTPicture* picture = other ? other->picture() : nullptr;
    if (!picture || !copy)
        return 0;
    // Made without a file, then given the other record's file name: the file stays where it is, neither copied
    // nor linked again.
    FTPicture* made = FTPicture::initInMoc(m_target, QString(), copy);
    if (!made)
        return 0;
    migrateAttributesFrom(picture, made);
    for (const FTSourceRel* citation : picture->sourceRels()) {
        FTSource* cited = citation->source() ? counterpartOf(citation->source()) : nullptr;
        if (!cited) {
            ++m_citationsLeftOut;
            continue;
        }
        FTSourceRel* copied = FTSourceRel::initInMoc(m_target, cited, made, citation->itemDescribed());
        migrateAttributesFrom(citation, copied);
    }
    return 1;
}

SourceCloner::Result SourceCloner::cloneSources(const QList<FTSource*>& sources)
{
    Result result;
    result.selected = int(sources.size());
    m_citationsLeftOut = 0;
    QList<std::pair<const FTSource*, FTSource*>> copied;
    // The copies are one step, which ends after the reads: when the other database's file was written over while
    // they read it, the copies made from it are taken back.
    UndoStep step(m_target, L("CloneSourcesTitle"));
    {
        // The other database is read a little at a time (each source, then each copy's picture): one read of its
        // file.
        const ReadBurst burst(sources.isEmpty() || !sources.first() ? nullptr : sources.first()->context());
        for (const FTSource* other : sources) {
            if (!other || findExistingSourceInTargetDatabase(other)) {
                ++result.ignored;
                continue;
            }
            FTSource* copy = copyOf(other);
            copied << std::pair { other, copy };
            result.copies << copy;
            ++result.copied;
        }
        for (const auto& [other, copy] : copied)
            clonePicturesFrom(other, copy);
    }
    step.end();
    if (step.refused()) {
        result.copied = 0;
        result.copies.clear();
        result.refused = true;
        return result;
    }
    result.citationsLeftOut = m_citationsLeftOut;
    return result;
}

QString SourceCloner::reportText(const Result& result)
{
    QString text;
    if (result.ignored == 0)
        text = Counted::text(result.selected, "SourcesCopied");
    else
        text = Counted::text(result.copied, "SourcesCopiedSome") + QStringLiteral("\n\n")
            + Counted::text(result.ignored, "SourcesIgnored");
    if (result.citationsLeftOut > 0)
        text += QStringLiteral("\n\n") + Counted::text(result.citationsLeftOut, "CitationsLeftOut");
    return text;
}

void SourceCloner::tell(FTMoc& target, const Result& result)
{
    if (result.refused)
        return;
    // The count says the sources are copied: they are, once they are in the file.
    bool saved = false;
    const QString text = target.saveWithResult(reportText(result), &saved);
    DisplayAlert(result.citationsLeftOut > 0 || !saved ? AlertStyle::Warning : AlertStyle::Informational, text);
}
