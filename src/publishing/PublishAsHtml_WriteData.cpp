// The person page: head, heading, context diagram, ancestors page, pictures section, description and footer.

#include "publishing/PublishAsHtml.h"

#include "publishing/HtmlWords.h"

#include "publishing/HtmlContextDiagram.h"
#include "model/HtmlEscape.h"
#include "publishing/HtmlFileWriter.h"
#include "publishing/HtmlPictures.h"

#include "model/FTEvent.h"
#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/PlaceParts.h"
#include "model/LinkKinds.h"
#include "model/KnownDeath.h"
#include "model/ShownDates.h"
#include "platform/Localizer.h"
#include "platform/Prompts.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <functional>

namespace {
// Puts a person's page together as one string and hands it to the file writer.
// createHtmlWebPageFor drives the work: head and heading, diagram, link to the ancestors page,
// pictures, description, footer. The diagram image and the ancestors page are separate files
// produced along the way. Privacy is decided at two levels: a suppressed person gets no page, a
// depersonalized one a page without details, and relatives named on a page go through referenceTo
// or a privacy test of their own. The section writers append to a shared string and add nothing
// when they have nothing to show.
const QString& L(const char* key)
{
    return htmlWord(key);
}
// For text between tags. Values that already hold markup, such as the results of referenceTo and
// placeReferenceFor, must not pass through here, or their links would show as text.
QString T(const QString& text)
{
    return HtmlEscape::text(text);
}
// For values inside a quoted attribute. The pages put attributes in single quotes.
QString A(const QString& text)
{
    return HtmlEscape::attribute(text);
}
// A class attribute: the text of its key, so that the pages and the style sheet agree.
QString css(const char* key)
{
    return HtmlEscape::attribute(L(key));
}

const QString kProductWebSite = QStringLiteral("https://kinloom.org");

const QLatin1String kDoctype("<!DOCTYPE HTML PUBLIC '-//W3C//DTD HTML 4.0//EN' \n"
                             " 'http://www.w3.org/TR/REC-html40/strict.dtd'>\n");
} // namespace

// ---- References -------------------------------------------------------------------------------------------------

bool PublishAsHtml::isLinkable(const FTPerson* person) const
{
    // The set holds non-const pointers, hence the cast; the person is not changed by the lookup.
    // The null test has to stay first, as the privacy test is given the pointer.
    return person && m_peopleSet.contains(const_cast<FTPerson*>(person)) && !m_privacy->isHidden(person);
}

QString PublishAsHtml::referenceTo(const FTPerson* person) const
{
    // The privacy word is looked up before anything else, so a hidden person's name is not used
    // even when that person is in the published set. After it come two cases: a person without a
    // page is plain text, the others become a link. The result is finished HTML.
    const QString word = m_privacy->privacyWordFor(person);
    if (!word.isEmpty())
        return T(word);
    if (!m_peopleSet.contains(const_cast<FTPerson*>(person)))
        return T(person->nameWithBirthAndDeathYears());
    return QStringLiteral("<a href='%1'>  %2</a>").arg(pageLinkTo(person), T(person->nameWithBirthAndDeathYears()));
}

QString PublishAsHtml::referenceToEvent(const FTEvent* event) const
{
    if (!event)
        return {};
    // An empty result means that there is no link to offer, whether for want of an event or of a
    // usable address. placeReferenceFor relies on this to fall back to plain text.
    const QString link = HtmlEscape::httpLink(event->googleMapUrl());
    if (link.isEmpty())
        return {};
    return QStringLiteral("<a href='%1'>%2</a>").arg(link, T(PlaceParts::shownOf(event)));
}

QString PublishAsHtml::placeReferenceFor(const FTEvent* event) const
{
    if (!event)
        return {};
    // Both outcomes are already escaped, so callers insert the result as it is.
    const QString linked = referenceToEvent(event);
    return linked.isEmpty() ? T(PlaceParts::shownOf(event)) : linked;
}

QString PublishAsHtml::cleanHtmlString(const QString& text)
{
    // Called from a lambda in writeDescriptionFor that does not capture this, so it has to remain
    // a static member.
    return HtmlEscape::multiline(text);
}

// ---- Head, heading and footer -----------------------------------------------------------------------------------

QString PublishAsHtml::documentHead(const QString& title) const
{
    // Leaves the head element open, so that writeHeaderFor can add the data comment before closing
    // it. A caller must write the closing tag itself.
    QString out = kDoctype;
    // The link climbs two folders, so a page using this head has to lie exactly two folders below
    // the one that holds the style sheet. Just the file name is taken from m_cssFilename, which is
    // a full path.
    out += QStringLiteral("<html>\n<head>\n<meta http-equiv='content-type' content='text/html; charset=utf-8' />\n"
                          "<meta name='viewport' content='width=device-width, user-scalable=yes' />\n"
                          "<title>%1</title>\n<link rel='stylesheet' href='../../%2' type='text/css'></link>\n")
               .arg(HtmlEscape::title(title), A(QFileInfo(m_cssFilename).fileName()));
    return out;
}

QString PublishAsHtml::writeHeaderFor(FTPerson* person) const
{
    QString out = documentHead(m_privacy->displayName(person));
    out += personalDataFor(person);
    out += QStringLiteral("</head>\n<body  bgcolor='#%1'>\n").arg(m_hexBgColour);
    // The matching end tag is written by createHtmlWebPageFor under the same option; the two tests
    // have to change together.
    if (m_options.centeredOnPage)
        out += QLatin1String("<center>\n");
    out += pageHeadingFor(person);
    return out;
}

QString PublishAsHtml::personalDataFor(FTPerson* person) const
{
    // The values stand inside an HTML comment, where a run of hyphens could end it early, so they
    // get the escaping for comments and not the one for text.
    const auto line = [](const char* label, const QString& value) {
        return QStringLiteral("%1: %2\n").arg(L(label), HtmlEscape::comment(value));
    };
    QString out = QStringLiteral("<!--\n");
    out += line("Database", m_modelName);
    out += line("PersonId", QString::number(person->numericId()));
    // For a depersonalized person the comment holds the database name and the number alone. A new
    // line with personal data belongs inside this block.
    if (!m_privacy->depersonalizeDetailsOfPerson(person)) {
        out += line("Name", person->name());
        out += line("Gender", person->gender());
        out += line("Title", person->title());
        out += line("FamilyName", person->familyName());
        out += line("Born", ShownDates::of(person->birth()));
        out += line("Died", KnownDeath::shownDate(person));
        // The offset is in seconds. The sign is written separately because hours and minutes come
        // from the absolute value: -12600 is 210 minutes and gives "-0330", 19800 is 330 minutes
        // and gives "+0530".
        const int offset = m_now.offsetFromUtc();
        const int minutes = std::abs(offset) / 60;
        out += line("DateGenerated", m_now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss "))
                                         + QString::asprintf("%c%02d%02d", offset < 0 ? '-' : '+', minutes / 60,
                                                             minutes % 60));
    }
    out += QLatin1String("-->\n");
    return out;
}

QString PublishAsHtml::pageHeadingFor(FTPerson* person) const
{
    // A depersonalized person still gets a heading with the link to the index, but a fixed text
    // takes the place of the name and years, and the title row is left out.
    const bool hidden = m_privacy->depersonalizeDetailsOfPerson(person);
    QString out = QStringLiteral("<table class='%1'>\n").arg(css("cssPageHeadingTable"));
    out += QStringLiteral("<tr><td class='%1'>\n<a href='../../%2'>[%3]</a>\n</td></tr>\n")
               .arg(css("cssIndex"), A(QFileInfo(m_indexFilename).fileName()), T(L("Index")));
    out += QStringLiteral("<tr><td class='%1'>%2</td></tr>\n")
               .arg(css("cssPersonName"), hidden ? T(L("HtmlDepersonalized")) : T(person->nameWithBirthAndDeathYears()));
    if (!hidden && m_options.titleOrOccupation && !person->title().isEmpty())
        out += QStringLiteral("<tr><td class='%1'>\n<b>%2</b>\n</td></tr>").arg(css("cssOccupation"), T(person->title()));
    out += QLatin1String("</table>\n");
    return out;
}

QString PublishAsHtml::pageFooter() const
{
    // The C locale gives English month names whatever the language of the system.
    const QString today = QLocale::c().toString(m_now.date(), QStringLiteral("dd MMM yyyy"));
    // The footer names the program, never the platform it runs on.
    const QString line = m_options.includeKinloomFooter
                             ? QStringLiteral("%1 %2 <a href='%3'>%4\u2122</a> %5 %6")
                                   .arg(L("CreatedOnAMac"), L("using"), kProductWebSite, Prompts::kAlertTitle,
                                        L("ConjunctiveOn"), today)
                             : QStringLiteral("%1 %2").arg(L("CreatedOn"), today);
    return QStringLiteral("<table class='%1'>\n<tr><td><hr/></td></tr>\n<tr><td>%2</td></tr>\n</table>\n")
        .arg(css("cssPageFooter"), line);
}

// ---- The page ---------------------------------------------------------------------------------------------------

void PublishAsHtml::createHtmlWebPageFor(FTPerson* person)
{
    setBackgroundColour();
    // Nothing has been written at this point, so a suppressed person leaves no page, diagram or
    // ancestors file behind.
    if (m_privacy->suppressDetailsOfPerson(person))
        return;
    const QString path = m_directory + QLatin1Char('/') + pagePathFor(person);
    // A withheld person's page says who is withheld and nothing more: a diagram or an ancestors page would name the
    // relatives and give the decade of birth.
    const bool withheld = m_privacy->depersonalizeDetailsOfPerson(person);
    QString page;
    // Room for a typical page, to save repeated growth while the parts are appended. It is not a
    // limit.
    page.reserve(8192);
    page += writeHeaderFor(person);
    if (m_options.includeContextDiagram && !withheld)
        page += writeCdDiagramFor(person);
    if (m_options.ancestorsTables && !withheld) {
        // Writes the other page at once and returns its path, which is empty on failure; the link
        // is left out then, so that it does not lead nowhere.
        const QString ancestors = writeAncestorsTableFor(person);
        if (!ancestors.isEmpty())
            page += QStringLiteral("<table class='notesTable'>\n<tr><td>\n<a href='../../%1/%2'>%3</a>\n"
                                   "</td></tr>\n</table>\n")
                        .arg(numberedFolder("HtmlDirAncestorsTables", folderNumberFor(person)),
                             QFileInfo(ancestors).fileName(), T(L("SixGenAncTable")));
    }
    if (!withheld)
        page += generatePicturesFor(person);
    // Returns an empty string for a withheld person, so such a page consists of the heading and
    // the footer.
    page += writeDescriptionFor(person, -1);
    page += pageFooter();
    if (m_options.centeredOnPage)
        page += QLatin1String("</center>\n");
    page += QLatin1String("</body>\n</html>\n");
    // Once the export has failed no further page is handed over. The bytes are UTF-8, as the meta
    // line in documentHead declares.
    if (!m_failed)
        m_files->write(path, page.toUtf8());
}

// ---- Context diagram --------------------------------------------------------------------------------------------

QString PublishAsHtml::writeCdDiagramFor(FTPerson* person)
{
    // The table serves both as the user's choice and as the fallback when there is no diagram
    // drawer. createTableFor keeps the generations between 1 and 12 and changes class above three:
    // with 4 it writes an ancestorsTable with 6 columns.
    if (m_options.tabularContextDiagram || !m_contextDiagram) {
        m_maxAncLevel = m_options.cdDiagramGenerations;
        return createTableFor(person, m_maxAncLevel);
    }
    QList<HtmlDiagramBox> boxes;
    // The boxes have to be filled by this call and not by the returned function, since the map is
    // built from them below while the image may not be drawn yet. The function outlives this
    // method, so it must not hold on to the local list.
    std::function<QImage()> draw = m_contextDiagram->prepareContextDiagramFor(*this, person, &boxes);
    // An empty function means that there is no diagram; neither image nor map is written then.
    if (!draw)
        return {};
    const QString folder = numberedFolder("HtmlDirDiagrams", folderNumberFor(person));
    const QString file = filenameForPerson(person) + QStringLiteral("_cd.jpg");
    // Drawn, encoded (JPEG, quality 40) and written on a worker thread while the next page is made.
    if (!m_failed)
        m_files->writeJpeg(m_directory + QLatin1Char('/') + folder + QLatin1Char('/') + file, std::move(draw), 40);
    // The usemap name has to match the id and name that hotSpotsForCdDiagram gives the map.
    return QStringLiteral("%1\n<table class='%2'>\n<tr><td><img src='../../%3/%4' alt='%5' usemap='#cdDiagram'/>"
                          "</td></tr>\n</table>\n")
        .arg(hotSpotsForCdDiagram(person, boxes), css("cssContextDiagram"), folder, file,
             A(m_privacy->fullName(person)));
}

QString PublishAsHtml::hotSpotsForCdDiagram(FTPerson* person, const QList<HtmlDiagramBox>& boxes) const
{
    QString out = QStringLiteral("<map id='cdDiagram' name='cdDiagram'>\n");
    for (const HtmlDiagramBox& box : boxes) {
        // Left without a hot spot are boxes with no person, the person whose page this is, and
        // people who are hidden or have no page to open.
        if (!box.person || box.person == person || !isLinkable(box.person))
            continue;
        // HTML wants left, top, right and bottom, while the box has a position and a size: x 10, y
        // 20, width 100 and height 40 become "10,20,110,60".
        out += QString::asprintf("<area shape='rect' coords='%0.0f,%0.0f,%0.0f,%0.0f' href='", box.rect.x(),
                                 box.rect.y(), box.rect.x() + box.rect.width(), box.rect.y() + box.rect.height());
        out += pageLinkTo(box.person) + QStringLiteral("' alt='") + A(m_privacy->fullName(box.person))
               + QStringLiteral("' />\n");
    }
    // The map is written even when no box qualified, so the image's usemap still finds its target.
    out += QLatin1String("</map>");
    return out;
}

QString PublishAsHtml::writeAncestorsTableFor(FTPerson* person)
{
    // Makes no privacy test of its own before naming relatives, so the caller has to rule out
    // withheld people first, as createHtmlWebPageFor does.
    const QString path = m_directory + QLatin1Char('/') + numberedFolder("HtmlDirAncestorsTables", folderNumberFor(person))
                         + QLatin1Char('/') + filenameForPerson(person) + QStringLiteral("_Anc.html");
    QString page = documentHead(m_privacy->displayName(person));
    // The page's class lets the style sheet set the heading over the table, as wide as it is.
    page += QStringLiteral("</head>\n<body  class='%1' bgcolor='#%2'>\n").arg(css("cssAncestorsPage"), m_hexBgColour);
    page += pageHeadingFor(person);
    // Six generations make 64 rows and 8 columns: children, the person with spouses, and one
    // column for each generation.
    page += createTableFor(person, 6);
    page += pageFooter();
    page += QLatin1String("</body>\n</html>\n");
    // The path doubles as the sign of success; an empty one tells the caller to leave out the
    // link.
    return writeFile(path, page) ? path : QString();
}

// ---- Pictures ---------------------------------------------------------------------------------------------------

QString PublishAsHtml::generatePicturesFor(FTPerson* person)
{
    if (!m_pictures)
        return {};
    HtmlPicturesSection section;
    // The table is opened before it is known whether there are any pictures. If the count stays at
    // 0 this text is dropped as a whole, so no empty table reaches the page.
    section.msPics = QStringLiteral("<table class='picturesTable'>\n<tr><td>");
    int count = 0;
    if (m_options.defaultPictureOfPerson)
        count = m_pictures->writeDefaultPictureFor(*this, person, section, QStringLiteral("P1"));
    if (m_options.picturesOfSpouses)
        count += m_pictures->writePicturesOfSpousesOf(*this, person, section);
    if (m_options.picturesOfChildren)
        count += m_pictures->writePicturesOfChildrenOf(*this, person, section);
    if (m_options.allPicturesOfPerson) {
        // Closes the row and starts another beneath a line, to part the person's full set from the
        // pictures above. With nothing above, the set goes into the cell already open.
        if (count > 0)
            section.msPics += QLatin1String("</td></tr>\n<tr>\n<td><hr/>\n");
        const int all = m_pictures->writeAllPicturesFor(*this, person, section);
        if (all > 0) {
            count += all;
            section.msPics += QLatin1String("<hr/>");
        }
    }
    section.msPics += QLatin1String("</td></tr></table>\n");
    QString out;
    if (count > 0)
        out += section.msPics;
    // Image maps and notes are tested on their own and not through the count, and they follow the
    // picture table because each is markup outside it.
    if (!section.imageMaps.isEmpty())
        out += section.imageMaps;
    if (!section.notes.isEmpty() && m_options.includeNotesForPictures) {
        // The writers gather the notes already escaped; their line feeds become breaks here.
        QString notes = section.notes;
        notes.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
        out += QStringLiteral("<table class='notesTable'>\n<tr><td>\n") + notes + QStringLiteral("</td></tr>\n</table>\n");
    }
    return out;
}

// ---- Description ------------------------------------------------------------------------------------------------

bool PublishAsHtml::takesRelativesOfKind(int kind) const
{
    // Foster links, links of unknown kind and those marked not related are always taken: the options choose the
    // step and adoptive relations only.
    switch (LinkKinds::kindOf(kind)) {
    case FTPcRel::kStep:
        return m_options.includeStepRels;
    case FTPcRel::kAdopted:
        return m_options.includeAdoptedRels;
    // Natural links end here too, so no option of this method can remove them.
    default:
        return true;
    }
}

QString PublishAsHtml::writeDescriptionFor(FTPerson* person, int options)
{
    Q_UNUSED(options); // every section follows the user's options
    // The test covers all the sections below at once, so a section added here needs no test of its
    // own for the page's person.
    if (m_privacy->depersonalizeDetailsOfPerson(person))
        return {};
    QString out;
    if (m_options.includeBDMInfo)
        writeBDMInfoFor(person, out);
    if (m_options.causeOfDeath)
        writeCauseOfDeathFor(person, out);
    // The near relatives' table takes the place of the separate lists. With that option on, the
    // options for parents, siblings, children and grandchildren are not consulted here.
    if (!m_options.includeNearRelatives) {
        // Each kind the options take under a caption that names it.
        const auto ofKinds = [this](const QList<LinkKinds::Group>& groups) {
            // Keeps the groups in the order they came in, and drops whole groups rather than
            // single people.
            QList<LinkKinds::Group> taken;
            for (const LinkKinds::Group& group : groups)
                if (takesRelativesOfKind(group.kind))
                    taken << group;
            return taken;
        };
        if (m_options.includeParents)
            for (const LinkKinds::Group& group : ofKinds(LinkKinds::parentsByKind(person)))
                writeParentsOf(group.kind, group.people, out);
        // Siblings are not filtered by kind as parents and children are; writeSiblingsOf puts a
        // mark beside a name instead.
        if (m_options.includeSiblings)
            writeSiblingsOf(person, out);
        if (m_options.includeChildren)
            for (const LinkKinds::Group& group : ofKinds(LinkKinds::childrenByKind(person)))
                writeChildrenOf(group.kind, group.people, out);
        if (m_options.includeGrandchildren)
            writeGrandchildrenFor(person, out);
    } else {
        writeRelativesOf(person, out);
    }
    if (m_options.includePersonalEvents)
        writeEventsFor(person, out);

    const auto notes = [&out](const char* caption, const QString& text) {
        // Tested for emptiness after cleaning, so a caption does not appear above an empty cell.
        const QString cleaned = cleanHtmlString(text);
        if (cleaned.isEmpty())
            return;
        out += QStringLiteral("<table class='%1'>\n<tr><td><b>%2:</b></td></tr>\n<tr><td>\n")
                   .arg(css("cssNotesTable"), T(L(caption)));
        out += cleaned;
        out += QLatin1String("</td></tr>\n</table>\n");
    };
    // Birth notes, like the death notes below, get a table of their own just while event notes are
    // off. The event is tested before its notes are read, as a person may have none.
    if (m_options.includeBirthNotes && !m_options.includeEventNotes && person->birth())
        notes("BirthNotes", person->birth()->notes());
    if (m_options.includeDeathNotes && !m_options.includeEventNotes && person->death())
        notes("DeathNotes", person->death()->notes());
    if (m_options.includeNotes)
        notes("PersonalNotes", person->notes());
    if (m_options.includeComments)
        notes("Comments", person->comments());
    if (m_options.includeSources)
        writeSourcesFor(person, out);
    return out;
}

void PublishAsHtml::writeBDMInfoFor(FTPerson* person, QString& out) const
{
    out += QStringLiteral("<table class='%1'>\n").arg(css("cssBDMTable"));
    // The death's line is written for every death known, "date unknown" where it has no date (KnownDeath).
    const auto lifeEvent = [&](const FTEvent* event, const char* word, bool isDeath) {
        const bool withAge = isDeath;
        // The event may be null here, as birth and death are passed on untested, so the date and
        // place helpers have to accept null.
        const QString date = isDeath ? KnownDeath::shownDate(person) : ShownDates::of(event);
        const QString place = PlaceParts::shownOf(event);
        // A date or a place alone is enough for a row; without either, the word would stand by
        // itself.
        if (date.isEmpty() && place.isEmpty())
            return;
        out += QStringLiteral("<tr><td>%1.").arg(T(L(word)));
        if (!date.isEmpty())
            out += QLatin1Char(' ') + T(date);
        if (!place.isEmpty())
            out += QStringLiteral(" %1 %2").arg(T(L("ConjunctiveAt")), placeReferenceFor(event));
        if (withAge) {
            const QString age = person->ageAtDeath();
            // The age can come back as a single space, which counts as no age; otherwise the
            // caption would be followed by nothing.
            if (!age.isEmpty() && age != QLatin1String(" "))
                out += QStringLiteral(" %1 %2").arg(T(L("AgedAtDeath")), T(age));
        }
        out += QLatin1String("</td></tr>\n");
    };
    lifeEvent(person->birth(), "BirthShort", false);

    const QList<FTSpouseRel*> couples = person->spouseRelsArray();
    for (qsizetype i = 0; i < couples.size(); ++i) {
        FTSpouseRel* couple = couples[i];
        FTEvent* marriage = couple->marriage();
        FTPerson* partner = couple->partnerOf(person);
        // A couple without a marriage event is still listed, under a plus sign in place of the
        // word for marriage.
        out += marriage ? QStringLiteral("<tr><td>%1. ").arg(T(L("MarriageShort"))) : QStringLiteral("<tr><td>+. ");
        // Numbers appear from two couples on, counted from 1: two couples give (1) and (2), a
        // single one gets none.
        if (couples.size() > 1)
            out += QStringLiteral("(%1)").arg(i + 1);
        // The partner may be unknown. The word is then empty, and the date and place of the
        // marriage are still written.
        const QString word = partner ? m_privacy->privacyWordFor(partner) : QString();
        // For a hidden partner the word replaces the whole entry: date and place are left out too,
        // as they would tell something about that person.
        if (!word.isEmpty()) {
            out += QLatin1Char(' ') + T(word);
        } else {
            const QString date = ShownDates::of(marriage);
            if (!date.isEmpty())
                out += QLatin1Char(' ') + T(date);
            if (partner) {
                // No space is added before the reference because the link text starts with spaces
                // of its own; the plain name in the other branch needs one.
                if (m_peopleSet.contains(partner))
                    out += referenceTo(partner);
                else
                    out += QLatin1Char(' ') + T(partner->nameWithBirthAndDeathYears());
            }
            // Asks for the shown place first, so that the word before it is not written without a
            // place. A missing marriage has to count as no place here.
            if (!PlaceParts::shownOf(marriage).isEmpty())
                out += QStringLiteral(" %1 %2").arg(T(L("ConjunctiveAt")), placeReferenceFor(marriage));
        }
        out += QLatin1String("</td></tr>\n");
    }

    lifeEvent(person->death(), "DeathShort", true);
    out += QLatin1String("</table>\n");
}

void PublishAsHtml::writeCauseOfDeathFor(FTPerson* person, QString& out) const
{
    // Repeats the privacy test of writeDescriptionFor, so the method keeps the cause back even if
    // it is called from elsewhere.
    if (m_privacy->depersonalizeDetailsOfPerson(person) || person->causeOfDeath().isEmpty())
        return;
    out += QStringLiteral("<table class='%1'>\n<tr><td><b>%2:</b></td></tr>\n<tr><td>%3</td></tr>\n</table>")
               .arg(css("cssBDMTable"), T(L("CauseOfDeath")), T(person->causeOfDeath()));
}

void PublishAsHtml::writeParentsOf(int kind, const QList<FTPerson*>& parents, QString& out) const
{
    // A caption without names is avoided by leaving the table out. Unlike the tables for children
    // and siblings, this one shows no count.
    if (parents.isEmpty())
        return;
    out += QStringLiteral("<table class='%1'>\n<tr><td><b>%2:</b></td></tr>\n<tr>\n")
               .arg(css("cssPcTable"), T(LinkKinds::parentsHeading(kind)));
    // A parent the options hide is named by what was hidden.
    for (FTPerson* parent : parents)
        out += QStringLiteral("<tr><td>%1</td></tr>\n").arg(referenceTo(parent));
    out += QLatin1String("</table>\n");
}

namespace {
// Shared by children and siblings. It stands outside the class and reaches referenceTo through the
// generator, so that method has to stay public. Without kindOf no mark is written.
void writeRelativesTable(const PublishAsHtml& generator, const QString& caption, const QList<FTPerson*>& people,
                         QString& out, const std::function<QString(const FTPerson*)>& kindOf = {})
{
    if (people.isEmpty())
        return;
    // The count is the size of the list passed in, so three people give the caption followed by
    // "(3): ".
    out += QStringLiteral("<table class='%1'>\n<tr><td><b>%2 (%3): </b></td></tr>\n<tr>\n")
               .arg(css("cssPcTable"), T(caption), QString::number(people.size()));
    // A relative the options hide is named by what was hidden, and so is counted, with the kind of relative they
    // are, as the near relatives' table says it beside the same word.
    for (FTPerson* p : people) {
        // An empty mark adds no brackets, so a relative without one is shown by the reference
        // alone.
        const QString kind = kindOf ? kindOf(p) : QString();
        out += QStringLiteral("<tr><td>%1%2</td></tr>\n")
                   .arg(generator.referenceTo(p), kind.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(T(kind)));
    }
    out += QLatin1String("</table>\n");
}
} // namespace

void PublishAsHtml::writeChildrenOf(int kind, const QList<FTPerson*>& children, QString& out) const
{
    // Called once for each kind taken, so the count is per kind: two natural children and one
    // adopted give two tables, with (2) and (1).
    writeRelativesTable(*this, LinkKinds::childrenHeading(kind), children, out);
}

void PublishAsHtml::writeSiblingsOf(FTPerson* person, QString& out) const
{
    // All siblings share one table. The mark is worked out for the pair of person and sibling,
    // which is why the lambda carries the person along.
    writeRelativesTable(*this, L("Siblings"), person->siblings(), out,
        [person](const FTPerson* sibling) { return LinkKinds::siblingMark(person, sibling); });
}

void PublishAsHtml::writeGrandchildrenFor(FTPerson* person, QString& out) const
{
    const QList<FTPerson*> grandchildren = person->grandChildren();
    if (grandchildren.isEmpty())
        return;
    // The grandchildren stand in one cell as a running list, not in a row each, so this does not
    // go through writeRelativesTable.
    out += QStringLiteral("<table class='%1'>\n<tr><td><b>%2 (%3): </b></td></tr>\n<tr>\n<td>\n")
               .arg(css("cssPcTable"), T(L("Grandchildren")), QString::number(grandchildren.size()));
    bool first = true;
    // A grandchild the options hide is named by what was hidden, and so is counted.
    for (FTPerson* p : grandchildren) {
        // The separator goes before each name but the first, so three names get two commas and
        // none trails at the end.
        if (!first)
            out += QLatin1String(", \n");
        first = false;
        out += referenceTo(p);
    }
    out += QLatin1String("</td>\n</tr>\n</table>\n");
}
