// Every button of every merge window, found from the window itself (its buttons as it shows them, not a list made
// here), clicked on a fresh pair whose fields are set on the other side only, on this side only, and on both with
// different values, and on a pair of which this side holds nothing but its name (a Replace there makes its birth and
// death): nothing of this side is emptied, nothing it holds is replaced without a question that names
// the value, and nothing is taken that the other side lacks. In the source windows a source deleted by the merge
// takes none of its texts away unnamed: each is in the source kept, or a question named it. No button cites the
// source the user is working from (the person windows' databases have one active) or opens a citation sheet.

#include "../../shell/ui/ApplicationFixture.h"

#include "merge/ui/CopyPersonFromOtherModel.h"
#include "merge/ui/MergeIntoTheCurrentModel.h"
#include "merge/ui/MergeTwoPeople.h"

#include "sources/ui/MergeSourcesFromAnotherDatabase.h"
#include "sources/ui/MergeTwoSources.h"
#include "sources/ui/OtherDatabaseChooser.h"

#include "model/CitationDialogs.h"
#include "model/FTEvent.h"
#include "model/FTPerson.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/store/EntityDescription.h"
#include "platform/store/PropertyDescription.h"
#include "platform/store/StoreSchema.h"

#include "Screenshot.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <map>

namespace {
// Every stored text of every live record, by "entity key.attribute"; an absent value as an empty text, so that a
// text that was taken away shows as emptied.
std::map<QString, QString> textsOf(const FTMoc& moc)
{
    std::map<QString, QString> out;
    for (const EntityDescription* e : moc.schema().entities()) {
        if (e->parent())
            continue;
        moc.forEachObject(e->name(), [&](ManagedObject* o) {
            if (o->isDeleted())
                return true;
            for (const PropertyDescription* p : o->entity()->properties()) {
                if (p->transient || p->isDerived() || p->isToOne() || p->isToMany())
                    continue;
                const QVariant v = o->value(p->key);
                if (!v.isValid() || v.typeId() == QMetaType::QString)
                    out[QString("%1 %2.%3").arg(o->entityName()).arg(o->primaryKey()).arg(p->name)] = v.toString();
            }
            return true;
        });
    }
    return out;
}

// Which side holds a field: the other side only, this side only, or both with different values.
enum Side { OtherOnly, HereOnly, Both };

// The side of the `i`th field in variant `variant`: over the first three variants every field is on each side once;
// in the last, every field is on the other side only.
constexpr int kVariants = 4;
Side sideOf(int i, int variant)
{
    return variant == kVariants - 1 ? OtherOnly : Side((i + variant) % 3);
}

// Sets the texts of two records field by field: `theirs` on the other side, `ours` here.
void setTexts(const QStringList& keys, int variant, const std::function<void(int side, const QString&, const QString&)>& set)
{
    for (int i = 0; i < keys.size(); ++i) {
        const Side side = sideOf(i, variant);
        if (side != HereOnly)
            set(0, keys[i], "their " + keys[i]);
        if (side != OtherOnly)
            set(1, keys[i], "our " + keys[i]);
    }
}

// A person's fields and events, each set as its variant says: the birth, death and an occupation with a date,
// place and notes, and the person's own texts.
void fillPerson(FTPerson* p, int which, int variant)
{
    FTMoc* moc = p->moc();
    const QStringList own { "title", "notes", "comments", "causeOfDeath" };
    setTexts(own, variant, [&](int side, const QString& key, const QString& value) {
        if (side == which)
            p->setValueForKey(key, value);
    });
    const QStringList eventKeys { "date", "place", "notes" };
    const struct {
        int type;
        const char* subtype;
        int offset; // so that each event puts its fields on other sides than the last
    } events[] = { { FTEvent::BirthEvent, "", 0 }, { FTEvent::DeathEvent, "", 1 }, { FTEvent::OtherPersonalEvent, "OCCU", 2 } };
    for (const auto& e : events) {
        FTEvent* event = nullptr;
        setTexts(eventKeys, variant == kVariants - 1 ? variant : (variant + e.offset) % 3,
            [&](int side, const QString& key, const QString& value) {
                if (side != which)
                    return;
                if (!event)
                    event = FTEvent::initInMoc(moc, e.type, p, QString::fromLatin1(e.subtype));
                // Dates that read as dates: each side its own year.
                event->setValueForKey(key, key == "date" ? (which == 0 ? "1 May 1851" : "1850") : value);
            });
    }
}

void fillSource(FTSource* s, int which, int variant)
{
    // The titles match but for letter case, so that the source windows pair them.
    s->setTitle(which == 0 ? "KEW ROLLS" : "Kew rolls");
    const QStringList keys { "type", "abbreviatedTitle", "author", "publisher", "date", "location", "notes", "userId" };
    setTexts(keys, variant, [&](int side, const QString& key, const QString& value) {
        if (side == which)
            s->setValueForKey(key, value);
    });
}

struct Click {
    QString window;
    QString button;
    QList<ScriptedPrompts::Record> asked;
};

// What the click did to this side, measured against what it held and what the other side held before.
// `goneNamed`: a record deleted with its texts must have given each to a record that stays, or named it in a
// question first.
void expectNothingLost(const Click& click, const std::map<QString, QString>& before, const std::map<QString, QString>& after,
    const QSet<QString>& given, bool goneNamed)
{
    SCOPED_TRACE(QString("%1: %2").arg(click.window, click.button).toStdString());
    QString questions;
    for (const auto& r : click.asked)
        if (r.kind == ScriptedPrompts::Choose)
            questions += r.text + "\n" + r.info + "\n";
    QSet<QString> kept;
    for (const auto& [field, value] : after)
        kept << value;
    for (const auto& [field, was] : before) {
        const auto now = after.find(field);
        if (now == after.end()) {
            EXPECT_TRUE(!goneNamed || was.isEmpty() || kept.contains(was) || questions.contains(was))
                << field.toStdString() << " deleted with \"" << was.toStdString()
                << "\", which no question named; asked: " << questions.toStdString();
            continue;
        }
        if (now->second == was)
            continue;
        const QString& is = now->second;
        if (!was.isEmpty()) {
            EXPECT_FALSE(is.isEmpty()) << field.toStdString() << " emptied: it held \"" << was.toStdString() << "\"";
            if (is.startsWith(was + "\n"))
                continue; // appended to
            EXPECT_TRUE(questions.contains(was))
                << field.toStdString() << " replaced without a question naming \"" << was.toStdString()
                << "\"; asked: " << questions.toStdString();
        }
        const QString taken = is.startsWith(was + "\n") ? is.mid(was.size() + 1) : is;
        EXPECT_TRUE(taken.isEmpty() || given.contains(taken))
            << field.toStdString() << " took \"" << taken.toStdString() << "\", which the other side lacks";
    }
}

QSet<QString> valuesOf(const std::map<QString, QString>& texts)
{
    QSet<QString> out;
    for (const auto& [field, value] : texts)
        out << value;
    return out;
}

// The buttons a person would click: shown and offered (a table's corner button is part of the table).
QList<QAbstractButton*> offeredButtons(QWidget* window)
{
    QList<QAbstractButton*> out;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(window) && b->isEnabled() && !qobject_cast<QAbstractItemView*>(b->parentWidget()))
            out << b;
    return out;
}

QString titleOf(const QAbstractButton* b)
{
    return !b->text().isEmpty() ? b->text() : !b->toolTip().isEmpty() ? b->toolTip() : b->objectName();
}

// The citation sheets the model asks for, counted, in place of the program's for as long as this lives.
struct CountedCitationSheets : CitationDialogs {
    CountedCitationSheets() { CitationDialogs::install(this); }
    ~CountedCitationSheets() override { CitationDialogs::install(nullptr); }
    void beginCitationSheet(Kind, FTSourceRel*, std::function<void()>) override { ++asked; }
    int asked = 0;
};

// The source the user works from in this side's database: an 1880 census, active, cited by nobody yet.
void activateCensus(FTMoc* moc)
{
    FTSource* census = FTSource::initInMoc(moc);
    census->setTitle("1880 census");
    moc->setActiveSource(census);
    moc->setActiveSourcePageRef("ED 12, p. 3");
}

int citationsOfActiveSource(const FTMoc& moc)
{
    const FTSource* active = moc.activeSource();
    return active ? moc.count<FTSourceRel>([active](const FTSourceRel* c) { return c->source() == active; }) : 0;
}
}

class EveryMergeButton : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        UserDefaults::standard().setBool("uppercaseFamilyName", false);
        start();
    }

    // Two databases of one pair each, made afresh: `make` fills them (0: the other side, 1: this one).
    struct Pair {
        std::unique_ptr<FTMoc> theirs, ours;
    };
    Pair freshPair(const std::function<void(FTMoc*, int which)>& make)
    {
        Pair pair;
        ++m_made;
        for (int which = 0; which < 2; ++which) {
            const QString path = QString("%1/%2%3.RezUdu").arg(data, which == 0 ? "Theirs" : "Ours").arg(m_made);
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.close();
            std::unique_ptr<FTMoc> moc = FTMoc::initForStoreURL(path, true);
            make(moc.get(), which);
            EXPECT_TRUE(moc->saveMoc());
            (which == 0 ? pair.theirs : pair.ours) = std::move(moc);
        }
        return pair;
    }

    // For each button the window made by `open` offers, clicked on a fresh pair of each variant: `open` makes the
    // window on the pair and answers it, its buttons are counted once, and each is clicked on a window of its own.
    // `sameDatabase`: both sides are in this side's database (the other side's records change as they move).
    // `goneNamed`: see expectNothingLost().
    void clickEveryButton(const QString& name, const std::function<void(FTMoc*, int which, int variant)>& make,
        const std::function<QWidget*(Pair&)>& open, bool sameDatabase = false, bool goneNamed = false)
    {
        for (int variant = 0; variant < kVariants; ++variant) {
            QStringList titles;
            {
                Pair pair = freshPair([&](FTMoc* moc, int which) { make(moc, which, variant); });
                std::unique_ptr<QWidget> window(open(pair));
                ASSERT_TRUE(window);
                for (QAbstractButton* b : offeredButtons(window.get()))
                    titles << titleOf(b);
                if (variant == 0)
                    saveScreenshot(window.get(), "EveryMergeButton_" + name);
                window->close();
            }
            EXPECT_GE(titles.size(), 2) << name.toStdString();
            for (qsizetype i = 0; i < titles.size(); ++i) {
                Pair pair = freshPair([&](FTMoc* moc, int which) { make(moc, which, variant); });
                std::unique_ptr<QWidget> window(open(pair));
                QList<QAbstractButton*> buttons = offeredButtons(window.get());
                ASSERT_EQ(buttons.size(), titles.size()) << name.toStdString();
                ASSERT_EQ(titleOf(buttons[i]), titles[i]);
                QPointer<QAbstractButton> button = buttons[i];
                const std::map<QString, QString> before = textsOf(*pair.ours);
                QSet<QString> given = valuesOf(textsOf(*pair.theirs));
                if (sameDatabase)
                    given += valuesOf(before);
                prompts.clear();
                const int sheets = citationSheets.asked;
                FTSource* active = pair.ours->activeSource();
                const int cited = citationsOfActiveSource(*pair.ours);
                button->click();
                QCoreApplication::processEvents();
                Click click { QString("%1 (variant %2)").arg(name).arg(variant),
                    titles[i], prompts.records };
                expectNothingLost(click, before, textsOf(*pair.ours), given, goneNamed);
                EXPECT_EQ(citationSheets.asked, sheets)
                    << click.window.toStdString() << ": " << click.button.toStdString() << " opened a citation sheet";
                EXPECT_EQ(pair.ours->activeSource(), active);
                EXPECT_EQ(citationsOfActiveSource(*pair.ours), cited)
                    << click.window.toStdString() << ": " << click.button.toStdString() << " cited the active source";
                window.reset();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }

    static FTPerson* onlyPerson(FTMoc* moc, const QString& name)
    {
        return moc->fetchFirst<FTPerson>([&](const FTPerson* p) { return p->name() == name; });
    }
    static void selectFirstRows(QWidget* window)
    {
        for (QTableView* table : window->findChildren<QTableView*>())
            if (table->model() && table->model()->rowCount() > 0)
                table->selectRow(0);
    }

    int m_made = 0;
    CountedCitationSheets citationSheets;
};

TEST_F(EveryMergeButton, MergeAPersonFromAnotherDatabase)
{
    clickEveryButton(
        "MergeIntoTheCurrentModel",
        [](FTMoc* moc, int which, int variant) {
            fillPerson(FTPerson::initInMoc(moc, "Ann Moss", "F"), which, variant);
            if (which == 1)
                activateCensus(moc);
        },
        [](Pair& pair) -> QWidget* {
            auto* w = new MergeIntoTheCurrentModel(onlyPerson(pair.theirs.get(), "Ann Moss"), onlyPerson(pair.ours.get(), "Ann Moss"));
            w->show();
            selectFirstRows(w);
            return w;
        });
}

TEST_F(EveryMergeButton, MergeTwoPeople)
{
    // Both records in this database: the duplicate with a child and a citation of its own to move.
    clickEveryButton(
        "MergeTwoPeople",
        [](FTMoc* moc, int which, int variant) {
            if (which == 0)
                return;
            for (int side = 0; side < 2; ++side) {
                FTPerson* p = FTPerson::initInMoc(moc, "Ann Moss", "F");
                p->setNumericId(side == 0 ? 2 : 1);
                fillPerson(p, side, variant);
                if (side == 0) {
                    p->attachChild(FTPerson::initInMoc(moc, "Kit Moss", "M"), 1, false, nullptr);
                    FTSource* census = FTSource::initInMoc(moc);
                    census->setTitle("Census");
                    FTSourceRel::initInMoc(moc, census, p, QString());
                } else {
                    moc->setFocalPerson(p);
                }
            }
            activateCensus(moc);
        },
        [](Pair& pair) -> QWidget* {
            FTMoc* moc = pair.ours.get();
            FTPerson* dup = moc->fetchFirst<FTPerson>([](const FTPerson* p) { return p->numericId() == 2; });
            auto* w = new MergeTwoPeople(moc, { dup });
            w->show();
            w->mergeFromComboBox()->setCurrentIndex(0);
            selectFirstRows(w);
            return w;
        },
        true);
}

TEST_F(EveryMergeButton, CopyPerson)
{
    // A namesake is here already: the copy asks about it and must leave its fields alone.
    clickEveryButton(
        "CopyPersonFromOtherModel",
        [](FTMoc* moc, int which, int variant) {
            fillPerson(FTPerson::initInMoc(moc, "Ann Moss", "F"), which, variant);
            if (which == 1) {
                fillPerson(FTPerson::initInMoc(moc, "Tom Moss", "M"), 1, variant);
                activateCensus(moc);
            }
        },
        [](Pair& pair) -> QWidget* {
            auto* w = new CopyPersonFromOtherModel(
                onlyPerson(pair.theirs.get(), "Ann Moss"), onlyPerson(pair.ours.get(), "Tom Moss"), 1, 1);
            w->show();
            return w;
        });
}

TEST_F(EveryMergeButton, MergeASourceFromAnotherDatabase)
{
    clickEveryButton(
        "MergeSourcesFromAnotherDatabase",
        [](FTMoc* moc, int which, int variant) { fillSource(FTSource::initInMoc(moc), which, variant); },
        [](Pair& pair) -> QWidget* {
            auto* w = new MergeSourcesFromAnotherDatabase(pair.ours.get());
            w->show();
            OtherDatabaseChooser* chooser = w->chooser();
            const int index = chooser->comboBox()->findText(QFileInfo(pair.theirs->databaseURL()).fileName());
            EXPECT_GE(index, 0);
            Q_EMIT chooser->comboBox()->activated(index);
            w->tv1()->selectRow(0);
            return w;
        },
        false, true);
}

TEST_F(EveryMergeButton, MergeTwoSources)
{
    clickEveryButton(
        "MergeTwoSources",
        [](FTMoc* moc, int which, int variant) {
            if (which == 0)
                return;
            for (int side = 0; side < 2; ++side) {
                FTSource* s = FTSource::initInMoc(moc);
                fillSource(s, side, variant);
                s->setNumericId(side == 0 ? 2 : 1);
            }
        },
        [](Pair& pair) -> QWidget* {
            FTMoc* moc = pair.ours.get();
            auto number = [moc](int n) { return moc->fetchFirst<FTSource>([n](const FTSource* s) { return s->numericId() == n; }); };
            auto* w = new MergeTwoSources(moc, { number(2), number(1) });
            w->show();
            return w;
        },
        true, true);
}
