// A person of unknown sex in every window and message that names people by their sex: named with the words for
// unknown sex ("Partner", "Parent", "their"), offered wherever a person of either sex is, and checked as strictly.
// One family in the running program; each row is one window or message.

#include "app/InstallApplication.h"

#include "diagrams/CdPerson.h"
#include "diagrams/ui/CdDiagram.h"
#include "editor/DisconnectLinks.h"
#include "editor/FamilyDialogRules.h"
#include "editor/ui/AttachParentController.h"
#include "editor/ui/FamilyDialogController.h"
#include "editor/ui/InfoAreaController.h"
#include "editor/ui/InfoArea_Family2.h"
#include "reports/DataValidation.h"

#include "model/FTEvent.h"
#include "model/FTModelDefaults.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTSpouseRel.h"
#include "model/Inconsistency.h"
#include "model/MadeUpPartner.h"

#include "../shell/ui/ApplicationFixture.h"
#include "Screenshot.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QMainWindow>

#include <functional>

namespace {

class UnknownSexEverywhere : public ApplicationFixture {
protected:
    FTPerson* born(const char* name, const QString& gender, int year)
    {
        FTPerson* p = FTPerson::initInMoc(moc, QString::fromUtf8(name), gender);
        if (year)
            p->setValueForKeyPath("birth.date", QString::number(year));
        return p;
    }
    void naturalChild(FTPerson* parent, FTPerson* child) { parent->attachChild(child, FTPcRel::kNatural, false, nullptr); }

    QStringList reasons()
    {
        QStringList out;
        for (const Inconsistency& i : DataValidation(moc).run())
            out << i.reason();
        return out;
    }

    FTMoc* moc = nullptr;
};

QString M() { return LocalizedString("MaleShort"); }
QString F() { return LocalizedString("FemaleShort"); }

} // namespace

TEST_F(UnknownSexEverywhere, EachWindowNamesOffersAndChecksAPersonOfUnknownSex)
{
    AppController controller;
    installApplication(controller);
    ASSERT_TRUE(controller.awakeFromNib());
    DOvurDocument* doc = controller.openDocumentWithContentsOfURL(makeDatabase(data + "/Family.RezUdu", 1));
    ASSERT_TRUE(doc);
    moc = doc->moc();
    // Dee, of unknown sex, is married to Wanda; Jordan, of unknown sex, was ten at Quinn's birth; Robin, of unknown
    // sex, was born after Sasha, Robin's child; the import made up a husband for Alex, of unknown sex.
    UserDefaults::standard().setBool("uppercaseFamilyName", false);
    FTPerson* dee = born("Dee Nosex", QString(), 1900);
    FTPerson* wanda = born("Wanda Nosex", F(), 1902);
    FTSpouseRel* married = FTSpouseRel::initInMoc(moc);
    married->addPartnersObject(dee);
    married->addPartnersObject(wanda);
    married->setValueForKeyPath("marriage.date", "1925");
    FTPerson* jordan = born("Jordan Blank", QString(), 1900);
    FTPerson* quinn = born("Quinn Blank", QString(), 1910);
    naturalChild(jordan, quinn);
    FTPerson* robin = born("Robin Void", QString(), 1950);
    naturalChild(robin, born("Sasha Void", QString(), 1940));
    FTPerson* tess = born("Tess Blank", QString(), 1930);
    FTPerson* husband = FTPerson::initInMoc(moc, QString(), M());
    FTSpouseRel* madeUp = FTSpouseRel::initInMoc(moc);
    madeUp->addPartnersObject(husband);
    FTPerson* alex = born("Alex Nosex", QString(), 1900);
    madeUp->addPartnersObject(alex);
    MadeUpPartner::make(husband, MadeUpPartner::Role::Husband, alex, QStringLiteral("F2"));
    moc->modelDefaults()->setFocalPerson(dee);
    moc->modelDefaults()->setSelectedPerson(dee);
    ASSERT_TRUE(moc->saveMoc());

    auto* editor = qobject_cast<InfoAreaController*>(doc->pInfoArea());
    ASSERT_TRUE(editor && editor->choosePage("pFamily2"));
    auto* family = qobject_cast<InfoArea_Family2*>(editor->page("pFamily2"));
    ASSERT_TRUE(family);
    QMainWindow* window = doc->dovurWindow();
    window->show();
    QApplication::processEvents();
    family->grab();
    auto* diagram = window->findChild<CdDiagram*>();
    ASSERT_TRUE(diagram);
    diagram->grab();
    saveScreenshot(window, "unknown-sex-family-page");

    struct Row {
        const char* where;
        std::function<QString()> shown;
        QString expected;
    };
    const QList<Row> rows = {
        // Dee stands on the wife's side, Wanda on the husband's: the label is hers, not her side's.
        { "Family page: the label of the wife of a person of unknown sex",
            [&] { return family->husbandLabel()->text(); }, "Wife" },
        { "Family page: the own label of a person of unknown sex says what it is and whose",
            [&] {
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(family->wifeLabel());
                return a ? a->text(QAccessible::Name) : QString();
            },
            "Family Labels, Dee Nosex" },
        // The button under each partner adds a partner to that person, named by their sex and not by the side.
        { "Family page: the button that adds a partner to a woman on the husband's side",
            [&] {
                const auto* add = family->findChild<QAbstractButton*>("addWifeButton");
                return add ? add->text() : QStringLiteral("no button");
            },
            LocalizedString("FamilyAddHusband") },
        // A person of unknown sex may have a partner of either sex, and the family dialog makes one of unknown sex.
        { "Family page: the button that adds a partner to a person of unknown sex",
            [&] {
                const auto* add = family->findChild<QAbstractButton*>("addHusbandButton");
                return add ? add->text() : QStringLiteral("no button");
            },
            LocalizedString("FamilyAddPartner") },
        { "Family diagram: the box of a person of unknown sex has no female sign",
            [&] {
                const CdPerson* box = diagram->cdLayout().findPerson(dee);
                if (!box)
                    return QStringLiteral("no box");
                return QString::fromLatin1(box->text().contains(QChar(0x2640)) ? "female sign" : "no sign");
            },
            "no sign" },
        { "Family dialog: the headings of a person of unknown sex and of his wife",
            [&] {
                FamilyDialogController dialog(dee, wanda, moc, window);
                QStringList headings;
                for (const QLabel* l : dialog.findChildren<QLabel*>())
                    if (l->text() == "Husband" || l->text() == "Wife" || l->text() == "Partner")
                        headings << l->text();
                headings.sort();
                return headings.join(", ");
            },
            "Partner, Wife" },
        { "Disconnect: the married partner of unknown sex",
            [&] {
                DisconnectLinks links(wanda);
                for (const Relative& r : links.relsArray())
                    if (r.person() == dee)
                        return r.relationship();
                return QStringLiteral("not listed");
            },
            "Spouse/Partner" },
        { "Attach an Existing Person as a parent: a person of unknown sex among the fathers",
            [&] {
                AttachParentController attach(moc, window);
                attach.setChild(tess);
                return QString::fromLatin1(attach.candidates().contains(jordan) ? "offered" : "not offered");
            },
            "offered" },
        { "Data Validation: a child born before a parent of unknown sex",
            [&] { return reasons().filter("born before").join(" | "); },
            "Sasha was born before their parent Robin Void (1950 - ) was born." },
        { "Data Validation: a parent of unknown sex aged ten at a birth",
            [&] { return reasons().filter("was aged 10").join(" | "); },
            "Parent was aged 10 at Quinn's birth" },
        { "Data Validation: the made-up husband of a person of unknown sex",
            [&] { return reasons().filter("Husband").join(" | "); },
            "Husband of Alex Nosex has no birth or death date" },
        { "A change of sex beside a spouse of unknown sex asks nothing of a spouse who is Female",
            [&] {
                FTPerson* pat = born("Pat Mann", M(), 1900);
                FTPerson* lee = born("Lee Nosex", QString(), 1900);
                FTSpouseRel* c = FTSpouseRel::initInMoc(moc);
                c->addPartnersObject(pat);
                c->addPartnersObject(lee);
                prompts.records.clear();
                pat->acceptGenderChange(QString());
                return texts().join(" | ");
            },
            "" },
        { "The parent-child dialog's word for a parent of unknown sex",
            [&] { return quinn->parentRels().value(0)->parentType(); }, "Parent" },
        // Last, as it adds a partner: one of either sex may be added, so the family dialog makes one of unknown sex.
        { "Family dialog: the partner added to a person of unknown sex",
            [&] {
                const QString title = FamilyDialogRules::title(nullptr, dee, 0);
                FTPerson* added = FamilyDialogRules::createMissingPartner(dee, "Lou Nosex", true);
                return title + " / " + (added ? "\"" + added->gender() + "\"" : QStringLiteral("none"));
            },
            "Add a partner for Dee Nosex / \"\"" },
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.shown(), r.expected) << r.where;
}
