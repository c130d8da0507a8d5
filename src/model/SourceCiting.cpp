/*
 * Finds or makes an owner's citation of a source and then opens its sheet, in two try blocks that
 * share only `citation`, so that a failure in the first still leaves the second its chance.
 */
#include "model/SourceCiting.h"

#include "model/FTMoc.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"
#include "model/ModelFlags.h"
#include "model/ModelHooks.h"

#include "platform/AlertStyle.h"

namespace {
void report(const char* method)
{
    ModelHooks::reportException("SourceCiting", __LINE__, QString::fromLatin1(method));
}
}

FTSourceRel* SourceCiting::cite(FTSource* source) const
{
    FTMoc* moc = owner ? owner->moc() : nullptr;
    if (!source || !moc)
        return nullptr;
    FTSourceRel* citation = nullptr;
    try {
        QList<FTSourceRel*> existing;
        for (FTSourceRel* c : ownCitations)
            if (c->source() == source)
                existing << c;
        if (existing.isEmpty()) {
            // `citation` is set before the save: if saving throws, the sheet still opens on it and
            // it is returned; if making it throws, it stays null.
            citation = FTSourceRel::initInMoc(moc, source, owner, itemDescribed);
            moc->saveMoc();
        } else {
            // Several citations of one source are a problem the user is asked to mend.
            if (existing.size() == 1)
                DisplayAlert(AlertStyle::Informational, oneFound());
            else
                DisplayAlert(AlertStyle::Warning, severalFound(int(existing.size())));
            citation = existing.first();
        }
    } catch (...) {
        report("addReferenceToSource_1");
    }
    try {
        // Without dialogs no sheet opens, and `didEnd` is not called from here.
        if (citation && !moc->importThreadIsActive() && !gMergeFromAnotherDatabase)
            if (CitationDialogs* dialogs = CitationDialogs::current())
                dialogs->beginCitationSheet(kind, citation, didEnd);
    } catch (...) {
        report("addReferenceToSource_2");
    }
    return citation;
}
